/*
 * Feeds short equation texts holding $ directives to the engine and compares what they leave in
 * its shared state, such as settings, window choices, traces and the host's messages. Check
 * compiles a text and still gives values that can be worked out directly, while Solve goes on to
 * the $DOLAST section and the traces. Settings outlive the text that made them, so the order of
 * calls within a test matters, whereas window choices and reference states follow the latest text.
 * Conditions go through IsOn, which lets an $IF line pick between two equations.
 */
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/core/unit_system.h"
#include "engine/core/warnings.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/trace.h"
#include "engine/equations/variables.h"
#include "engine/language/compiler/compile_state.h"
#include "engine/language/directives/directive_state.h"
#include "engine/language/directives/item_lists.h"
#include "engine/language/driver.h"
#include "engine/tables/table.h"
#include "tests/support/engine_test.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using DirectivesTest = EngineTest;

// Puts the condition in front of on=1 with on=0 in the $ELSE branch, so the value of "on" tells
// which branch was compiled. F$ and M$ are set first because a string condition needs a constant
// to compare with.
bool IsOn(const std::string& directive) {
  EXPECT_TRUE(Check("F$='Water'; M$='Uncertainty or min/max'\n" + directive + "\non=1\n$ELSE\non=0\n$ENDIF"))
      << directive;
  return ValueOf("on") == 1;
}

// 'water' matches 'Water', so case does not count, and the ENG branch is off, leaving x=2 as the
// one live equation. The skipped branch names a file that was never written and holds an $IF of
// its own, whose $ELSE and $ENDIF must not be taken for those of the enclosing block.
TEST_F(DirectivesTest, SwitchesNestedBranchesAndColoursThem) {
  ASSERT_TRUE(
      Solve("F$='Water'\n$IF F$='water' {c}\n$IF UNITSYSTEM('ENG')\n$INCLUDE missing.txt\n"
            "$IF MACRO\n$ELSE\n$ENDIF\n$ELSE\nx=2\n$ENDIF\n$ELSE\nx=(\n$ENDIF"));
  EXPECT_EQ(ValueOf("x"), 2);
  EXPECT_THAT(host_.Messages, testing::IsEmpty());

  // Spans are gathered by class in the order they are stored, which the ElementsAre lists below
  // rely on.
  std::map<TextClass, std::vector<std::string>> colored;
  for (const ColorSpan& span : g_source.ColorSpans) {
    colored[span.Class].push_back(g_source.Text.substr(span.Range.Start, span.Range.Length()));
  }
  EXPECT_THAT(colored[TextClass::Inactive],
              ElementsAre("$INCLUDE missing.txt", "$IF MACRO", "$ELSE", "$ENDIF", "x=("));
  // The six are the two live $IF lines with their own $ELSE and $ENDIF. The $IF MACRO trio is
  // coloured inactive instead.
  EXPECT_EQ(colored[TextClass::Directive].size(), 6u);
  EXPECT_THAT(colored[TextClass::Comment], ElementsAre("{c}"));
}

// $IFNOT negates the whole condition: MACRO is false and SI is true, so "MACRO OR SI" is true and
// the $IFNOT is off. Negating MACRO alone would have turned it on. The M$ row has "or" inside its
// quotes, which must not split the condition.
TEST_F(DirectivesTest, EvaluatesConditionsOutsideAnyRun) {
  const std::pair<std::string, bool> kCases[] = {
      {"$IF PARAMETRICTABLE", false},
      {"$IFNOT PARAMETRIC", true},
      {"$IFNOT UNCERTAINTYTABLE", false},
      {"$IFNOT UNCERTAINTY", true},
      {"$IF DIAGRAMWINDOW", false},
      {"$IF MACRO OR UNITSYSTEM('kPa')", true},
      {"$IFNOT MACRO OR UNITSYSTEM('SI')", false},
      {"$IF UNITSYSTEM('K')", false},
      {"$IF M$='Uncertainty or min/max'", true},
      {"$IFNOT F$ = 'Steam' trailing", true},
      {"$IF INTEGRALTABLE\n$INTEGRALTABLE t", false},
  };
  for (const auto& [directive, on] : kCases) EXPECT_EQ(IsOn(directive), on) << directive;

  // Here the $INTEGRALTABLE stands below the block and counts for the condition above it. In the
  // last row of the list it stands inside the very branch that asks for it, and the condition is
  // off.
  ASSERT_TRUE(Check("$IF INTEGRALTABLE\nseen=1\n$ENDIF\n$INTEGRALTABLE t:0.1, y"));
  EXPECT_EQ(ValueOf("seen"), 1);
}

// Sets the run state by hand, as if run 3 of a five-run table were being solved in min/max mode.
// IsOn's text gives S$ no value, so the S$ row leans on the cell entered for that run.
TEST_F(DirectivesTest, EvaluatesConditionsInATableRun) {
  ASSERT_TRUE(Check("S$='x'"));
  TableRec& table = AddTable(MakeParametricTable("Table 1", 5, {FindVariable(MainModule(), "S$")}));
  // The value comes from the Check above, which has to run first so that S$ exists and holds 'x'.
  table.Column(1).Cell(3) = {.Value = VariableOf("S$").Value, .Entered = true};
  g_run.TableRunNumber = 3;
  g_run.MinMaxMode = true;

  struct Case {
    std::string Directive;
    bool On;
    bool DependsOnRun = false;
  };
  const Case kCases[] = {
      {"$IF PARAMETRIC", true},
      {"$IF PARAMETRIC='table 1'", true},
      {"$IF MINMAXTABLE='Other'", false},
      {"$IF MIN/MAXTABLE", true},
      {"$IF MINMAX", false},
      {"$IFNOT MINMAX", false},
      {"$IFNOT UNCERTAINTYTABLE", true},
      {"$IF TABLERUN#=2", false},
      {"$IF TABLERUN#=3", true, true},
      {"$IF TABLERUN# <= 4", true, true},
      {"$IF TABLERUN#>=4", false, true},
      {"$IF TABLERUN#<3", false, true},
      {"$IFNOT TABLERUN#>2", false, true},
      {"$IF S$='X'", true, true},
  };
  for (const Case& row : kCases) {
    EXPECT_EQ(IsOn(row.Directive), row.On) << row.Directive;
    // Conditions on the kind of table leave the flag false, since their outcome is the same for
    // all runs of that table. Comparing S$ sets it, because another row of the table may hold
    // another string.
    EXPECT_EQ(g_compile.DependsOnRun, row.DependsOnRun) << row.Directive;
  }
}

// The $IF rows have no $ENDIF either, yet a faulty condition must be reported ahead of the missing
// end. $IFNOT MACRO is a sound condition, so there the missing $ENDIF is what remains to report.
TEST_F(DirectivesTest, ReportsFaultyDirectives) {
  const std::pair<std::string, Msg> kCases[] = {
      {"$IF nonsense", Msg::UnknownIfDirective},
      {"$IF TABLERUN#=x", Msg::UnknownIfDirective},
      {"$IF UNITSYSTEM('furlong')", Msg::UnknownIfDirective},
      {"$IF B$='x'", Msg::StringMustBeConstant},
      {"$IF A$", Msg::UnrecognizedDirectiveFormat},
      {"$IFNOT MACRO", Msg::MissingEndIfDirective},
      {"$ELSE", Msg::DirectiveWithoutIf},
      {"$ENDIF", Msg::DirectiveWithoutIf},
      {"$DOLAST", Msg::MissingEndDoLast},
      {"$ENDDOLAST", Msg::EndDoLastWithoutDoLast},
      {"$CONSTANT k#", Msg::UnrecognizedDirectiveFormat},
      {"$CONSTANT k=2", Msg::BadConstantName},
      {"$REFERENCE R134a", Msg::UnrecognizedDirectiveFormat},
      {"$REFERENCE Treacle NBP", Msg::UnknownSubstance},
      {"$REFERENCE Air NBP", Msg::ReferenceStateFixed},
      {"$REFERENCE R134a XYZ", Msg::UnknownReferenceState},
  };
  for (const auto& [directive, number] : kCases) {
    const SolveError error = ErrorOf("A$='a'\n" + directive + "\ny=1");
    EXPECT_EQ(error.Number, number) << directive << ": " << error.Shown;
    // The selection must cover the directive's own line and nothing of the equations above and
    // below it.
    EXPECT_EQ(error.Selected, directive);
  }
  EXPECT_EQ(ErrorOf("MODULE m(a:b)\n$COMPLEX ON\nb=a\nEND").Number, Msg::RoutineInComplexMode);
  EXPECT_FALSE(Solve("x=1\n$NONSENSE"));
}

// The rest gives x=2 and y=1. Then the last section can use x as the upper bound of its DUPLICATE,
// finds s=1.5 and t=0.5, and sets z[2]=2*1.5=3.
TEST_F(DirectivesTest, SolvesTheDoLastSectionAfterTheRest) {
  const std::string text =
      "x+y=3\n$DOLAST\nDUPLICATE i=1,x; z[i]=i*s; END\ns+t=x; s-t=y\n$ENDDOLAST\nx-y=1\n$SHOWWINDOW PLOT";
  ASSERT_TRUE(Check(text));
  // A check leaves the last section uncompiled, so s is not yet a variable and the lookup gives 0.
  EXPECT_EQ(FindVariable(MainModule(), "s"), 0);
  ASSERT_TRUE(Solve(text));
  EXPECT_NEAR(ValueOf("x"), 2, 1e-9);
  EXPECT_NEAR(ValueOf("z[2]"), 3, 1e-9);
  EXPECT_EQ(g_directives.Windows.ShowWindowChoice, ChildWindowTag::Plot);
  // With x=1 the division fails while the last section is being solved, and the error must still
  // point at the statement in the source text.
  EXPECT_EQ(ErrorOf("x=1\n$DOLAST\ny=1/(x-1)\n$ENDDOLAST").Selected, "y=1/(x-1)");
}

// COS(pi) is -1 in radians, although the directive that asks for radians comes after the equation.
// In the same way k# is 4 in an equation above its $CONSTANT line, so b=8.
TEST_F(DirectivesTest, ASettingHoldsForTheEquationsAboveItsDirective) {
  ASSERT_TRUE(Solve("a=COS(pi); b=k#*2\n$UNITSYSTEM SI, MOLAR RADIANS K MPa J\n$CONSTANT k# = 4 [m]"));
  EXPECT_NEAR(ValueOf("a"), -1, 1e-9);
  EXPECT_EQ(ValueOf("b"), 8);
  EXPECT_EQ(g_settings.Units, (UnitSystemRec{false, true, TemperatureScale::Absolute, PressureUnits::MPa,
                                             AngleUnits::Radians, EnergyUnits::J, 1}));
  ASSERT_TRUE(Solve("b=k#*2\n$CONSTANT k#=5\n$UNITSYSTEM ENG"));
  EXPECT_EQ(ValueOf("b"), 10);
  // Switching to ENG leaves the stored MPa from the text before untouched, while the unit given
  // for pressures becomes psia.
  EXPECT_EQ(g_settings.Units.PressureUnit, PressureUnits::MPa);
  EXPECT_EQ(GetPropertyUnits(PropertyKind::Pressure), "psia");
}

// Each word in its turn: a metric pressure unit counts only while the units are SI, and switching to English
// leaves the code as it is.
TEST_F(DirectivesTest, UnitWordsTakeEffectInTheirOrder) {
  // Settings carry over from row to row, so each text opens with its own SI line. In the first row
  // PA follows ENG and is ignored, leaving KPa; in the second it comes before ENG and is taken.
  // The third shows that MPa lasts through English units and back.
  const struct {
    const char* Directive;
    bool English;
    PressureUnits Pressure;
  } kCases[] = {
      {"$UNITSYSTEM SI KPA\n$UNITSYSTEM ENG PA", true, PressureUnits::KPa},
      {"$UNITSYSTEM SI KPA\n$UNITSYSTEM PA ENG", true, PressureUnits::Pa},
      {"$UNITSYSTEM SI KPA\n$UNITSYSTEM MPA ENG\n$UNITSYSTEM SI", false, PressureUnits::MPa},
      {"$UNITSYSTEM SI KPA\n$UNITSYSTEM ENG ATM", true, PressureUnits::Atm},
      {"$UNITSYSTEM SI BAR\n$UNITSYSTEM ENG PSIA", true, PressureUnits::Psia},
  };
  for (const auto& test : kCases) {
    ASSERT_TRUE(Check(test.Directive)) << test.Directive;
    EXPECT_EQ(g_settings.Units.EnglishUnits, test.English) << test.Directive;
    EXPECT_EQ(g_settings.Units.PressureUnit, test.Pressure) << test.Directive;
  }
}

// Repeating the same directive changes nothing, so one pass is enough. Dropping it puts the fluid
// back to DFT, and that change costs a second pass.
TEST_F(DirectivesTest, AReferenceStateLastsAsLongAsItsDirective) {
  const SubstanceRec& fluid = SubstanceAt(Substance::CarbonDioxide);
  ASSERT_TRUE(Check("$REFERENCE R744 iir"));
  EXPECT_EQ(fluid.RefStateOption, ReferenceState::IIR);
  ASSERT_TRUE(Check("$REFERENCE R744 iir"));
  EXPECT_EQ(g_compile.CompilePass, 1);
  ASSERT_TRUE(Check("x=1"));
  EXPECT_EQ(fluid.RefStateOption, ReferenceState::DFT);
  EXPECT_EQ(g_compile.CompilePass, 2);
}

// Items may be parted by commas or blanks, with or without spaces around the equals sign. Step
// counts are stored as fractions of the interval: MIN=10 becomes 0.1, MAX=1000 becomes 0.001, and
// FIXED=50 becomes -0.02, with a minus sign.
TEST_F(DirectivesTest, SetsStopCriteriaAndIntegralSteps) {
  ASSERT_TRUE(
      Check("$StopCriteria Iter = 100, Res=1E-8 Variables=1e-12 Time =60\n"
            "$INTEGRALAUTOSTEP FIXED=50 VARY=2 MIN=10 MAX=1000 REDUCE=1E-1 INCREASE=1E-3 RICHARDSON=ON"));
  EXPECT_EQ(g_settings.StopCriteria, (StopCriteriaRec{1E-8L, 1E-12L, 100, 12, 60}));
  EXPECT_EQ(g_settings.Integral, (IntegralSettingsRec{2, 0.001L, 0.1L, 0.1L, 0.001L, -0.02L, true}));
  EXPECT_THAT(host_.Messages, testing::IsEmpty());

  // A syntax error in these directives is reported but does not fail the check. The iteration
  // limit stays at the 100 set above, and each message comes once even though the change to
  // radians is in the same text.
  ASSERT_TRUE(Check("$STOPCRITERIA ITER=abc\n$INTEGRALAUTOSTEP FIXED=0\n$UNITSYSTEM RAD"));
  EXPECT_THAT(host_.Messages, ElementsAre("Syntax error in the $StopCriteria directive.",
                                          "Syntax error in the $INTEGRALAUTOSTEP directive."));
  EXPECT_EQ(g_settings.StopCriteria.MaxIterations, 100);
  EXPECT_EQ(g_settings.Integral.StepFraction, 0.004L);
}

// Without a unit the numbers are centimetres: 2.54 is one inch, stored as 9600, so .5 in gives
// 4800. There are ten stops, unused ones are 0, and an eleventh number makes the check fail.
TEST_F(DirectivesTest, SetsTabStops) {
  const auto& stops = g_settings.Options.TabStops;
  ASSERT_TRUE(Check("$TABSTOPS 2.54, 5.08"));
  EXPECT_THAT(stops, ElementsAre(9600, 19200, 0, 0, 0, 0, 0, 0, 0, 0));
  ASSERT_TRUE(Check("$TABWIDTH .5 in"));
  EXPECT_EQ(stops[0], 4800);
  EXPECT_FALSE(Check("$TABSTOPS 1 2 3 4 5 6 7 8 9 10 11 in"));
  EXPECT_THAT(host_.Messages, ElementsAre(HasSubstr("TABSTOPS")));
}

// Several directives may share a line, parted by semicolons. $REQUIREDOUTPUTS 0 lets the CALL name
// one output although p has two.
TEST_F(DirectivesTest, SetsTheSimpleSwitches) {
  ASSERT_TRUE(
      Solve("PROCEDURE p(a: b, c)\n$PRIVATE\n$REQUIREDOUTPUTS 0\nb:=a; c:=a\nEND\n"
            "$warnings off; $LOCAL OFF; $ARRAYS OFF; $SUMROW ON; $AUTOSETUNITS maybe; $UPDATE\n"
            "$BOOKMARK Second half\nCALL p(2: x)\n$CHECKUNITS OFF\ny^2=9\n$CHECKUNITS AUTOOFF"));
  const OptionsRec& options = g_settings.Options;
  EXPECT_FALSE(options.ShowWarnings || g_warnings.AlwaysShowWarnings || options.ShowLocalVariables ||
               options.UseArrayWindow || options.CheckUnitsAutomatically);
  EXPECT_TRUE(options.TableSumRow && options.SetUnitsAutomatically && g_problem.Routines[1].Private);
  // $CHECKUNITS OFF stands between the CALL and y^2=9, so it leaves the first equation checked and
  // the last one not.
  EXPECT_TRUE(MainModule().Equations.front()->CheckUnits);
  EXPECT_FALSE(MainModule().Equations.back()->CheckUnits);
  // $UPDATE turns the solved value of y into its next guess.
  EXPECT_NEAR(VariableOf("y").Guess, 3, 1e-5);
  ASSERT_EQ(g_directives.BookmarkList.size(), 1u);
  EXPECT_EQ(g_directives.BookmarkList[0].Name, "SECOND HALF");
  EXPECT_EQ(g_directives.BookmarkList[0].Line, 7);
}

// Of the names "x, missing x" one trace remains: the unknown name is passed over and the repeated
// x is not added twice. The /3 asks for three values, and the first is x before the solver has
// moved it from 1.
TEST_F(DirectivesTest, TracesVariablesDuringTheSolveCommandOnly) {
  const std::string text = "$TRACE /3 x, missing x\nx^2+y^2=25; x-y=1";
  ASSERT_TRUE(Check(text));
  EXPECT_THAT(g_trace.TracedVariables, testing::IsEmpty());
  ASSERT_TRUE(Solve(text));
  ASSERT_EQ(g_trace.TracedVariables.size(), 1u);
  EXPECT_EQ(g_trace.TracedVariables[0].Values.size(), 3u);
  EXPECT_EQ(g_trace.TracedVariables[0].Values[0], 1);
}

TEST_F(DirectivesTest, NotesWhichWindowsToShowAndHide) {
  const WindowChoices& windows = g_directives.Windows;
  host_.ShownWindows = {ChildWindowTag::Diagram, ChildWindowTag::Report};
  // A window that does not exist lets the next name in the text be tried.
  ASSERT_TRUE(
      Check("$SHOWWINDOW Plot Efficiency\n$HIDEWINDOW Diagram\n$HIDEWINDOW Arrays\n$HIDEWINDOW Solution\n"
            "$HIDEWINDOW Residuals\n$HIDEWINDOW Plot Report"));
  EXPECT_EQ(windows.ShowWindowChoice, ChildWindowTag::Plot);
  EXPECT_EQ(windows.ShowWindowTabName, "EFFICIENCY");
  // The order is not that of the text, where Diagram comes ahead of Solution. Arrays and Residuals
  // leave no entry.
  EXPECT_THAT(windows.HideWindowFlags,
              ElementsAre(ChildWindowTag::Solution, ChildWindowTag::Diagram, ChildWindowTag::Report));
  EXPECT_THAT(host_.ShownWindows, testing::IsEmpty());

  // The unknown name xyz does not undo NONE, and the hide list of the previous text is gone.
  ASSERT_TRUE(Check("$SHOWWINDOW NONE\n$SHOWWINDOW xyz"));
  EXPECT_TRUE(windows.ShowNoWindow);
  EXPECT_THAT(windows.HideWindowFlags, testing::IsEmpty());
}

// Quotes and brackets keep an item whole, and the empty item between two commas is dropped. Bounds
// are rounded, so N=1.6 counts as 2 and .6 as 1; the last subscript runs fastest and the :F2
// suffix is left off. A range that runs backwards gives an empty list, not an error.
TEST_F(DirectivesTest, SplitsItemListsAndExpandsRanges) {
  EXPECT_THAT(SplitItems("'A B.csv' T[1, 2],, x"), ElementsAre("'A B.csv'", "T[1, 2]", "x"));
  ASSERT_TRUE(Check("N=1.6; u+v=1\n$CONSTANT Count#=5"));
  EXPECT_THAT(*ExpandItemRange("X[1..N, 4..Count#]:F2"), ElementsAre("X[1,4]", "X[1,5]", "X[2,4]", "X[2,5]"));
  EXPECT_THAT(*ExpandItemRange("X[7,3..2]"), testing::IsEmpty());
  EXPECT_THAT(*ExpandItemRange("X[.6..2]"), ElementsAre("X[1]", "X[2]"));
  for (const auto& [item, number] : {std::pair{"X[4]", Msg::SyntaxError},
                                     {"X[1..u]", Msg::BadArrayRange},
                                     {"X[1..1E9]", Msg::BadArrayRange}}) {
    // Clears the number left by the row before, so that the one compared below belongs to this
    // item.
    ClearError();
    EXPECT_FALSE(ExpandItemRange(item)) << item;
    EXPECT_EQ(g_error.ErrorNumber, number) << item;
  }
}

}  // namespace
}  // namespace zor
