/*
 * Checks the editor for one axis of a plot, from the form it proposes to the plot it changes.
 * AxisEditor::Open picks the axis, Defaults gives its form, and Accept or SwitchTo validates the
 * edited form and writes it to the plot, or names the refused field. SwitchTo then moves on to
 * another axis, while Cancel puts the plot back as it was at opening. A limit may also be a
 * variable name, which ties the axis to that variable. The fixture commits plot 1 before each
 * test.
 */
#include "engine/plotsetup/modify_axis.h"

#include "engine/analysis/table_run.h"
#include "engine/core/run_state.h"
#include "engine/core/sentinels.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/plot/axis_scale.h"
#include "engine/plot/colors.h"
#include "engine/plot/plot_commit.h"
#include "engine/plot/plot_list.h"
#include "tests/support/engine_test.h"
#include "tests/support/table_runs.h"

namespace zor {
namespace {

// y = x^2 over x = 0 .. 4: its x axis runs 0..4 and its y axis 0..16.
class ModifyAxisTest : public EngineTest {
 protected:
  // The table must be solved before the plot is committed, since y has no values until then.
  // EXPECT is used because an ASSERT cannot return from a constructor.
  ModifyAxisTest() {
    MakeRuns("y=x^2", {{"x", {0, 1, 2, 3, 4}}, {"y"}});
    EXPECT_TRUE(DoSolveTable());
    PlotSetup setup = PlotSetup::ForNewPlot(false);
    EXPECT_TRUE(CommitPlot(setup, ProposeChoices(setup, 1, {2})).Done);
  }

  // Another curve of y against x on the right axis.
  void AddRightCurve() {
    PlotSetup setup = PlotSetup::ForOverlay(1);
    PlotChoices choices = ProposeChoices(setup, 1, {2});
    choices.Y = ProposeAxis(setup, {2});
    choices.Y.SideShown = true;
    choices.Y.Side = kSecondarySide;
    ASSERT_TRUE(CommitPlot(setup, choices).Done);
  }

  AxisEditor Open(PlotAxis axis) {
    std::optional<AxisEditor> editor = AxisEditor::Open(1, axis);
    EXPECT_TRUE(editor);
    return *editor;
  }

  // The edited marks go with the new texts, so the form looks as if both limits had been typed.
  static AxisForm Limits(AxisForm form, std::string min, std::string max, std::string step) {
    form.Min = std::move(min);
    form.Max = std::move(max);
    form.Interval = std::move(step);
    form.MinEdited = form.MaxEdited = true;
    return form;
  }

  MPRRec& Plot() { return *PlotOf(1); }
  PlotRec& First() { return Plot().Curves.front(); }

  std::vector<std::pair<std::string, std::string>> questions_;
  // Agrees to every new variable and records its name and the word for the limit, so tests can
  // check what was asked.
  NewLimitVariableQuestion yes_ = [this](const std::string& name, std::string_view word) {
    questions_.emplace_back(name, word);
    return true;
  };
};

TEST_F(ModifyAxisTest, OkWritesTheAxisAndRecordsTheLineThatReplaysIt) {
  // Set before Accept, which records the macro line checked at the end.
  g_mode.MacroRecording = true;
  AxisEditor editor = Open(kLeftY);
  AxisForm form = Limits(*editor.Defaults(), "0", "250", "50");
  form.Size = "14";
  form.Bold = true;
  form.Color = *ColorByName("Red");
  form.Grid = true;
  form.StyleLetter = 'F';
  form.Digits = 1;
  form.AutoScale = false;
  ASSERT_EQ(editor.Accept(form, yes_), AxisField::None);

  const CurveAxis& y = First().Y;
  EXPECT_EQ(y.Min, 0);
  EXPECT_EQ(y.Max, 250);
  EXPECT_EQ(y.Step, 50);
  // Follows from the limits and the step: (250 - 0) / 50 = 5.
  EXPECT_EQ(y.Intervals, 5);
  EXPECT_TRUE(y.Grid);
  EXPECT_EQ(y.LabelFormat, (NumberFormatRec{NumberStyle::Fixed, 1}));
  const AxisSettings& settings = Plot().Settings.Axes[kLeftY];
  EXPECT_EQ(settings.AxisFontSize, 14);
  EXPECT_EQ(settings.AxisFontStyle, 1);
  EXPECT_EQ(settings.AxisColor, 2);
  EXPECT_FALSE(settings.AutoScale);
  ASSERT_EQ(host_.MacroLines.size(), 1U);
  EXPECT_EQ(
      host_.MacroLines[0],
      "ModifyAxis Y Plot=1 Min=0 Max=250 Int=50 Size=14 Style=Bold Color=Red Linear Grids=ON Format=F1");
}

TEST_F(ModifyAxisTest, BadEntriesAreRefusedAtTheirBox) {
  struct Case {
    const char* Min;
    const char* Max;
    const char* Step;
    const char* Minor;
    const char* Size;
    AxisField Refused;
  };
  // Each row spoils one entry and keeps the rest valid. The step must be above 0 and smaller than
  // the whole range, and 1a is neither a number nor a possible variable name.
  const Case kCases[] = {
      {"0", "", "1", "0", "12", AxisField::Max},
      {"0", "250", "300", "0", "12", AxisField::Interval},  // beyond the range
      {"0", "250", "250", "0", "12", AxisField::Interval},  // the whole range
      {"0", "250", "0", "0", "12", AxisField::Interval},
      {"300", "250", "50", "0", "12", AxisField::Max},  // a minimum above the maximum
      {"0", "250", "50", "-1", "12", AxisField::MinorTicks},
      {"0", "250", "50", "1.5x", "12", AxisField::MinorTicks},
      {"0", "250", "50", "0", "0", AxisField::Size},
      {"0", "1a", "50", "0", "12", AxisField::Max},  // no name
  };
  for (const Case& c : kCases) {
    AxisEditor editor = Open(kLeftY);
    AxisForm form = Limits(*editor.Defaults(), c.Min, c.Max, c.Step);
    form.MinorCount = c.Minor;
    form.Size = c.Size;
    EXPECT_EQ(editor.Accept(form, yes_), c.Refused) << c.Min << " " << c.Max << " " << c.Step;
    editor.Cancel();
    EXPECT_EQ(First().Y.Max, 16);
  }
}

TEST_F(ModifyAxisTest, ALogarithmicMinimumOfZeroBecomesAThousandth) {
  AxisEditor editor = Open(kBottomX);
  // A logarithmic axis cannot start at 0. The replacement is 0.001 itself, not a thousandth of the
  // maximum, which would be 0.004.
  AxisForm form = Limits(*editor.Defaults(), "0", "4", "1");
  form.Log = true;
  ASSERT_EQ(editor.Accept(form, yes_), AxisField::None);
  EXPECT_EQ(First().X.Min, 0.001L);
  EXPECT_EQ(First().X.Max, 4);
  EXPECT_TRUE(First().X.Log);
}

TEST_F(ModifyAxisTest, ANewNameBecomesTheVariableThatGivesTheLimit) {
  AxisEditor refused = Open(kLeftY);
  // Answering no refuses the form at the box that held the name, and leaves the limit unbound.
  const auto no = [](const std::string&, std::string_view) { return false; };
  EXPECT_EQ(refused.Accept(Limits(*refused.Defaults(), "0", "top", "5"), no), AxisField::Max);
  EXPECT_EQ(Plot().Settings.Axes[kLeftY].AxisLimitVars[1], 0);
  refused.Cancel();

  AxisEditor editor = Open(kLeftY);
  ASSERT_EQ(editor.Accept(Limits(*editor.Defaults(), "0", "top", "5"), yes_), AxisField::None);
  EXPECT_EQ(questions_, (decltype(questions_){{"top", "maximum"}}));
  const int top = FindVariable(MainModule(), "top");
  ASSERT_GT(top, 0);
  EXPECT_EQ(Plot().Settings.Axes[kLeftY].AxisLimitVars[1], top);
  EXPECT_EQ(MainModule().Variables[top].Value, -9999);
  // Shown as a number until the equations give the variable a value.
  EXPECT_NE(Open(kLeftY).Defaults()->Max, "top");

  VariableRec& variable = MainModule().Variables[top];
  variable.Value = 300;
  // A usable number with this state makes the variable count as a followed limit, so the form now
  // shows its name.
  variable.State = -1;
  const AxisForm bound = *Open(kLeftY).Defaults();
  EXPECT_EQ(bound.Max, "top");
  EXPECT_TRUE(bound.LimitsBound);
  EXPECT_FALSE(bound.AutoScale);

  // The minimum asks with the word the message has always had.
  AxisEditor minimum = Open(kLeftY);
  ASSERT_EQ(minimum.Accept(Limits(*minimum.Defaults(), "bottom", "16", "4"), yes_), AxisField::None);
  EXPECT_EQ(questions_.back(), (std::pair<std::string, std::string>{"bottom", "mininum"}));
}

// The dialog names a bound limit exactly when the plot follows it, whatever mark the variable holds.
TEST_F(ModifyAxisTest, ABoundLimitIsNamedWhenThePlotFollowsIt) {
  // Bound directly, without the editor, so that only the variable's contents decide the outcome.
  const int top = NewVariable(MainModule(), "top");
  Plot().Settings.Axes[kLeftY].AxisLimitVars[1] = top;
  // State -1 with a real number is followed; the same state with one of the three special values
  // is not, nor is 300 once the state is kStateUnused.
  const struct {
    Real Value;
    int State;
    bool Followed;
  } kCases[] = {{300, -1, true},
                {kNoValue, -1, false},
                {kNotDefined, -1, false},
                {kNotSet, -1, false},
                {300, kStateUnused, false}};
  for (const auto& row : kCases) {
    VariableRec& variable = MainModule().Variables[top];
    variable.Value = row.Value;
    variable.State = row.State;
    // The form and BoundLimitVariable are held to one answer, so a change to either rule alone
    // fails here.
    EXPECT_EQ(Open(kLeftY).Defaults()->Max == "top", row.Followed) << static_cast<double>(row.Value);
    EXPECT_EQ(BoundLimitVariable(top) != nullptr, row.Followed) << static_cast<double>(row.Value);
  }
}

TEST_F(ModifyAxisTest, CancelAfterSwitchesPutsEveryAxisBack) {
  const MPRRec before = Plot();
  AxisEditor editor = Open(kBottomX);
  AxisForm x = Limits(*editor.Defaults(), "1", "8", "1");
  x.Reverse = true;
  // Carries the size 30 over to the left axis as well, which is checked below.
  x.SameFont = true;
  x.Size = "30";
  // The switch already writes the x form to the plot, so Cancel has more than one axis to undo.
  ASSERT_EQ(editor.SwitchTo(kLeftY, x, yes_), AxisField::None);
  EXPECT_EQ(editor.Axis(), kLeftY);
  EXPECT_EQ(First().X.Max, 8);
  ASSERT_EQ(editor.SwitchTo(kBottomX, Limits(*editor.Defaults(), "0", "top", "5"), yes_), AxisField::None);
  EXPECT_EQ(Plot().Settings.Axes[kLeftY].AxisFontSize, 30);

  editor.Cancel();
  EXPECT_EQ(Plot(), before);
}

TEST_F(ModifyAxisTest, AFailedSwitchKeepsTheAxis) {
  AxisEditor editor = Open(kBottomX);
  EXPECT_EQ(editor.SwitchTo(kLeftY, Limits(*editor.Defaults(), "0", "", "1"), yes_), AxisField::Max);
  EXPECT_EQ(editor.Axis(), kBottomX);
}

TEST_F(ModifyAxisTest, TheLeftScaleIsSharedByTheLeftCurvesOnly) {
  // Two curves on the right show that an edit there reaches both, while the first curve stays on
  // the left.
  AddRightCurve();
  AddRightCurve();
  ASSERT_EQ(Plot().Curves.size(), 3U);
  const Real right_max = Plot().Curves[1].Y.Max;
  AxisEditor left = Open(kLeftY);
  ASSERT_EQ(left.Accept(Limits(*left.Defaults(), "0", "40", "10"), yes_), AxisField::None);
  EXPECT_EQ(Plot().Curves[1].Y.Max, right_max);

  AxisEditor right = Open(kRightY);
  ASSERT_EQ(right.Accept(Limits(*right.Defaults(), "0", "20", "5"), yes_), AxisField::None);
  EXPECT_EQ(First().Y.Max, 40);
  EXPECT_EQ(Plot().Curves[1].Y.Max, 20);
  EXPECT_EQ(Plot().Curves[2].Y.Max, 20);
  EXPECT_EQ(Plot().Curves[2].Y.Step, 5);
}

TEST_F(ModifyAxisTest, ARightAxisWithoutACurveChangesNothing) {
  const MPRRec before = Plot();
  // Opening succeeds even with no curve on the right; the missing axis shows as empty defaults and
  // a refusal from Accept.
  AxisEditor editor = Open(kRightY);
  EXPECT_FALSE(editor.Defaults());
  EXPECT_EQ(editor.Accept(AxisForm{}, yes_), AxisField::Axis);
  EXPECT_EQ(Plot(), before);
}

TEST_F(ModifyAxisTest, TextsInsideThePlotKeepTheirValues) {
  const SmallRectRec frame = Plot().Settings.Frame;
  const int middle = (frame.Left + frame.Right) / 2;
  // Placed at mid-frame, where x = 2 on the 0 .. 4 axis. On 0 .. 8 the same value lies a quarter
  // of the way along, and the tolerance of 1 allows for rounding to whole coordinates.
  Plot().Texts.push_back({.Bounds = {middle, frame.Top + 10, middle + 4, frame.Top + 20}});
  AxisEditor editor = Open(kBottomX);
  ASSERT_EQ(editor.Accept(Limits(*editor.Defaults(), "0", "8", "1"), yes_), AxisField::None);
  EXPECT_NEAR(Plot().Texts.back().Bounds.Left, frame.Left + frame.Width() / 4.0, 1);
}

}  // namespace
}  // namespace zor
