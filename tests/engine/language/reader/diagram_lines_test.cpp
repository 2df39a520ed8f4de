/*
 * Places inputs, check boxes, radio groups and link buttons in the shared g_diagram and checks how
 * the statements made from them join the equation text of a Solve or a Check. The fixture shows
 * the Diagram window first, and its helpers add the items. An input refers to its variable by
 * number, so the variable is created in the main module before the item. Errors in these
 * statements carry a prefix that tells them from errors in the typed equations.
 */
#include "engine/diagram/diagram.h"
#include "engine/diagram/input_commit.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/language/compile_statistics.h"
#include "engine/language/reading_inputs.h"
#include "tests/support/engine_test.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

using testing::HasSubstr;

class DiagramLinesTest : public EngineTest {
 protected:
  DiagramLinesTest() { host_.ShowWindow(ChildWindowTag::Diagram); }

  static DiagramTextRec& AddInput(std::string_view name, Real value = 0) {
    const int number = NewVariable(MainModule(), name);
    MainModule().Variables[number].Value = value;
    return g_diagram.TextList.emplace_back(DiagramTextRec{.Kind = TextItemKind::Input, .VarNo = number});
  }

  static CheckBoxRec& AddCheckBox(std::string checked_statements) {
    CheckBoxRec& box = g_diagram.CheckBoxList.emplace_back();
    box.Checked = true;
    box.CheckedStatements = std::move(checked_statements);
    return box;
  }
};

TEST_F(DiagramLinesTest, InputsJoinTheEquationsAsTheyAreShown) {
  AddInput("T", 300.26L);
  VariableOf("T").Format = {NumberStyle::Fixed, 1};
  AddInput("N", 2);
  AddInput("Fluid$").Text = "Water";
  const std::string text =
      "FUNCTION f(x);f:=2*x;END\n$IF Fluid$='water'\nDUPLICATE i=1,N;y[i]=f(T);END\n$ENDIF";
  ASSERT_TRUE(Solve(text));
  // One decimal is shown, so T enters the equations as 300.3 and y[2] is 600.6; the full 300.26
  // would give 600.52. That y[2] exists at all needs N from the Diagram, and Fluid$ to match
  // 'water' whatever its case.
  EXPECT_NEAR(ValueOf("y[2]"), 600.6, 1e-9);
  EXPECT_THAT(MakeCompileStatistics(MainModule()).Text,
              HasSubstr("2 equations and 5 variables with 3 set in the Diagram.  No syntax"));

  ASSERT_TRUE(Solve("{no equations}"));
  // The rounding reaches the variable itself, even when no equation uses it.
  EXPECT_NEAR(ValueOf("T"), 300.3, 1e-9);

  g_reading_inputs.UseDiagramInputs = false;
  ASSERT_TRUE(Check("y=T"));
  EXPECT_TRUE(VariableOf("T").IsUnknown());
}

TEST_F(DiagramLinesTest, ControlsAddTheStatementsOfTheirChoice) {
  WriteFile("extra.txt", "e=5");
  AddCheckBox("a=1 {on}; b=2\r\n$INCLUDE extra.txt\r\n").UncheckedStatements = "a=0\r\n";
  RadioGroupRec& group = g_diagram.RadioGroupList.emplace_back();
  group.Buttons = {{"One", "mode=1\r\n"}, {"Two", "mode=2\r\n"}};
  // The index counts from zero, so this chooses the button Two.
  group.ChosenIndex = 1;
  group.ExecuteOnChange = true;
  // What follows the slashes in the chosen entry is read as statements: k becomes 45, while the
  // question mark gives rho no value and no variable.
  AddInput("Metal$").DropDown = {.Entries = {"Tin", "Steel // k=45; rho = ?"}, .DropIndex = 1};
  g_diagram.ButtonList.push_back({.Action = ButtonAction::Link,
                                  .Caption = " Data file",
                                  .ActionOption = static_cast<int>(LinkKind::LookupFile),
                                  .Target = "a;b.lkt"});

  ASSERT_TRUE(Solve("s=a+b+e+mode+k"));
  // The parts are a=1, b=2, e=5 from the included file, mode=2 and k=45.
  EXPECT_NEAR(ValueOf("s"), 55, 1e-9);
  // The caption loses its leading blank, and the inner one becomes an underscore. The semicolon in
  // the target does not split the statement, as it stands inside quotes.
  EXPECT_EQ(StringOf("Data_file$"), "a;b.lkt");
  EXPECT_EQ(FindVariable(MainModule(), "rho"), 0);

  g_reading_inputs.DiagramUpdate = true;
  ASSERT_TRUE(Check("s=a+mode"));
  // With DiagramUpdate set, the check box no longer gives a its value, while the group with
  // ExecuteOnChange still sets mode.
  EXPECT_TRUE(VariableOf("a").IsUnknown());
  EXPECT_TRUE(VariableOf("mode").IsKnown());
}

TEST_F(DiagramLinesTest, AnInputThatAChoiceHidesGivesNoValue) {
  AddInput("T", 300).HideVar = NewVariable(MainModule(), "T.hide");
  // T.Hide in the checked statements takes the input's 300 out of the reading, so T=20 is the only
  // setting and T is not set twice.
  AddCheckBox("T=20\r\nT.Hide\r\n");
  ASSERT_TRUE(Solve("y=T"));
  EXPECT_NEAR(ValueOf("y"), 20, 1e-9);
}

TEST_F(DiagramLinesTest, ErrorsNameTheDiagram) {
  AddCheckBox("T=5\r\n");
  const SolveError twice_set = ErrorOf("T=1");
  EXPECT_EQ(twice_set.Shown, "Diagram input error: The value of variable T has been previously set. T=5");
  // Nothing is selected, because the faulty statement is not part of the equation text; the
  // message quotes it instead.
  EXPECT_EQ(twice_set.Selected, "");
}

// An input's line is compiled like any statement, so a variable that the equations or another input also set
// is set twice; only a variable known before the lines are made cannot be an input at all.
TEST_F(DiagramLinesTest, AnInputOfAVariableThatIsSetAlsoIsSetTwice) {
  const struct {
    std::string_view Equations;
    int Inputs;
    std::string_view Shown;
    std::string_view Selected;
  } kCases[] = {
      {"T=1", 1, "Diagram input error: The value of variable T has been previously set. T=300", ""},
      {"y=2\nT=1", 1, "The value of variable T has been previously set.", "T=1"},
      {"y=T", 2, "Diagram input error: The value of variable T has been previously set. T=300", ""},
  };
  for (const auto& c : kCases) {
    g_diagram.TextList.clear();
    for (int input = 0; input < c.Inputs; ++input) AddInput("T", 300);
    const SolveError error = ErrorOf(c.Equations);
    EXPECT_EQ(error.Number, Msg::VariableAlreadySet) << c.Equations;
    EXPECT_THAT(error.Shown, testing::StartsWith(c.Shown)) << c.Equations;
    EXPECT_EQ(error.Selected, c.Selected) << c.Equations;
    // What the user typed outlives the failed compile, in the variable and in the item that shows it.
    EXPECT_EQ(ValueOf("T"), 300) << c.Equations;
    EXPECT_EQ(InputText(g_diagram.TextList.front()), "300") << c.Equations;
  }

  g_diagram.TextList.clear();
  AddInput("A$");
  // The copy has the same VarNo, so two items are inputs of one variable.
  const DiagramTextRec item = g_diagram.TextList.back();
  g_diagram.TextList.push_back(item);
  EXPECT_EQ(ErrorOf("x=1").Shown,
            "A$ has already been specified in the Equations, Diagram or Parametric Table windows.  This "
            "variable cannot be reset in the Diagram Window.  ");
}

TEST_F(DiagramLinesTest, AGroupWithNothingChosenLeavesTheOthersAlone) {
  g_diagram.RadioGroupList.emplace_back().Buttons = {{"One", "mode=1\r\n"}};
  g_diagram.RadioGroupList.back().ChosenIndex = -1;
  // ChosenIndex keeps its default here, which picks the only button: 300+2 = 302.
  RadioGroupRec& chosen = g_diagram.RadioGroupList.emplace_back();
  chosen.Buttons = {{"Two", "mode=2\r\n"}};
  AddInput("T", 300);
  ASSERT_TRUE(Solve("y=T+mode"));
  EXPECT_NEAR(ValueOf("y"), 302, 1e-9);
}

TEST_F(DiagramLinesTest, AFileNameCannotEndItsQuotes) {
  // A quote or a line break in the target would end the quoted string early and let the rest be
  // read as statements. Both targets end in an error that shows the line.
  for (const std::string target : {"a'b.lkt", "a.lkt\r\n$INCLUDE x"}) {
    g_diagram.ButtonList = {{.Action = ButtonAction::Link,
                             .Caption = "Data",
                             .ActionOption = static_cast<int>(LinkKind::LookupFile),
                             .Target = target}};
    EXPECT_THAT(ErrorOf("y=1").Shown, HasSubstr("Diagram input error: Data$='a")) << target;
  }
}

}  // namespace
}  // namespace zor
