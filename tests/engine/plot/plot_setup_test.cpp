/*
 * Checks the way from table columns to a finished plot and what keeps that plot right afterwards.
 * A PlotSetup picks the table and the plot, ProposeChoices fills in rows and axes, and CommitPlot
 * either refuses or adds the curves, titles and macro lines. CheckHotWire then brings tied curves,
 * automatic scales and integral texts up to date, returning true when something changed. Tables,
 * plots, settings and the diagram's buttons are global state shared by these calls, and the
 * fixture's host supplies the user's answers and collects the messages and macro lines.
 */
#include "engine/plot/plot_setup.h"

#include "engine/analysis/table_run.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/core/string_table.h"
#include "engine/diagram/diagram.h"
#include "engine/diagram/plot_buttons.h"
#include "engine/documents/document.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/plot/curve_title.h"
#include "engine/plot/hot_wire.h"
#include "engine/plot/plot_commit.h"
#include "engine/plot/plot_list.h"
#include "engine/tables/cells.h"
#include "tests/support/engine_test.h"
#include "tests/support/table_runs.h"

namespace zor {
namespace {

class PlotSetupTest : public EngineTest {
 protected:
  // y = x^2 over x = 0, 1, ... 10, solved.
  TableRec& SquaresTable() {
    std::vector<double> xs;
    for (int x = 0; x <= 10; ++x) xs.push_back(x);
    TableRec& table = MakeRuns("y=x^2", {{"x", xs}, {"y"}});
    // A failure here is reported but does not stop the test, as ASSERT_TRUE cannot be used in a
    // function that returns a value.
    EXPECT_TRUE(DoSolveTable());
    return table;
  }

  // The setup's OK with what it proposes for these columns.
  CommitResult Plot(PlotSetup& setup, int x_column, std::vector<int> y_columns) {
    return CommitPlot(setup, ProposeChoices(setup, x_column, std::move(y_columns)));
  }

  // The pointer is followed unchecked, so a plot must be shown before this is called.
  MPRRec& Shown() { return *ShownPlotRec(); }
};

TEST_F(PlotSetupTest, TwoColumnsBecomeAPlotWithNeatAxesAndTitles) {
  SquaresTable();
  PlotSetup setup = PlotSetup::ForNewPlot(false);
  ASSERT_TRUE(Plot(setup, 1, {2}).Done);

  ASSERT_EQ(g_plots.ShownPlot, 1);
  const MPRRec& plot = Shown();
  EXPECT_EQ(plot.Title, "Plot 1");
  ASSERT_EQ(plot.Curves.size(), 1U);
  const PlotRec& curve = plot.Curves[0];
  EXPECT_EQ(curve.NPoints(), 11);
  // Row 1 holds x = 0, so row 11 with x = 10 is Values[10].
  EXPECT_EQ(curve.Y.Values[10], 100);
  EXPECT_EQ(curve.X.Min, 0);
  EXPECT_EQ(curve.X.Max, 10);
  // The step follows from limits and intervals: (10 - 0) / 5 = 2, and for y 100 / 5 = 20.
  EXPECT_EQ(curve.X.Step, 2);
  EXPECT_EQ(curve.X.Intervals, 5);
  EXPECT_EQ(curve.X.MinorTicks, 4);
  EXPECT_EQ(curve.Y.Max, 100);
  EXPECT_EQ(curve.Y.Step, 20);
  EXPECT_TRUE(curve.TableTied);
  EXPECT_EQ(curve.AnimationFrame, 1);

  ASSERT_EQ(plot.Texts.size(), 2U);
  const PlotTextRec& x_title = plot.Texts[0];
  EXPECT_TRUE(x_title.Text.starts_with("x"));
  EXPECT_EQ(x_title.AxisLabelKind, AxisTitle::BottomX);
  EXPECT_GT(x_title.Bounds.Top, plot.Settings.Frame.Bottom);
  const PlotTextRec& y_title = plot.Texts[1];
  EXPECT_EQ(y_title.Orientation, TextOrientation::Vertical);
  EXPECT_EQ(y_title.AxisLabelKind, AxisTitle::LeftY);
  EXPECT_LT(y_title.Bounds.Left, plot.Settings.Frame.Left);
}

TEST_F(PlotSetupTest, TheYTitleStandsClearOfTheWidestNumberOfItsAxis) {
  std::vector<double> xs;
  for (int x = 0; x <= 10; ++x) xs.push_back(x);
  MakeRuns("w=1E-4*x", {{"x", xs}, {"w"}});
  ASSERT_TRUE(DoSolveTable());
  PlotSetup setup = PlotSetup::ForNewPlot(false);
  // The margin is read before the commit, to show later that the frame had to move right of it.
  const int frame_left = g_settings.Options.PlotMarginLeft;
  ASSERT_TRUE(Plot(setup, 1, {2}).Done);

  const MPRRec& plot = Shown();
  // Without this limit the widest number assumed below would be another one.
  ASSERT_EQ(plot.Curves[0].Y.Max, 0.001L);
  const SmallRectRec& frame = plot.Settings.Frame;
  const PlotTextRec& x_title = plot.Texts[0];
  const PlotTextRec& y_title = plot.Texts[1];
  // "0.0008", not the "0.001" of the axis's end, in the axis's own font, and beside it the title, which
  // stays in sight.
  const auto pixels = [](int points) { return static_cast<int>(points * 96 / 72.0 + 0.5); };
  // Six characters at about 0.56 of the font's height each: a font of 12 points is 16 pixels high,
  // so a digit takes 9 and the whole number 54.
  const int numbers = 6 * static_cast<int>(pixels(plot.Settings.Axes[kLeftY].AxisFontSize) * 0.56 + 0.5);
  EXPECT_GE(y_title.Bounds.Left, 5);
  // The title is vertical, so its font height is the width it takes up beside the numbers.
  EXPECT_LT(y_title.Bounds.Left + pixels(y_title.FontSize), frame.Left - numbers);
  EXPECT_GT(frame.Left, frame_left) << "The plot made room for the numbers";
  EXPECT_NEAR(x_title.Bounds.Left + EstimateTextWidth(x_title.Text, x_title.FontSize) / 2,
              (frame.Left + frame.Right) / 2, 2)
      << "The x title moved with the frame";
}

TEST_F(PlotSetupTest, RowsWithAMissingValueAreLeftOutWhenTheUserAgrees) {
  MakeRuns("", {{"x", {0, 1, 2, 3, 4}}, {"y", {0, 1, 4, kNone, 16}}});
  PlotSetup refused = PlotSetup::ForNewPlot(false);
  host_.Answers = {Answer::No};
  EXPECT_FALSE(Plot(refused, 1, {2}).Done);
  EXPECT_EQ(host_.Messages.back(), "Missing data in row 4 for y.  Continue plotting all remaining data? ");
  // The plot of the setup exists even after the refusal, but without a curve. The same setup is
  // committed again below.
  EXPECT_TRUE(PlotOf(refused.CurvePlot)->Curves.empty());

  host_.Answers = {Answer::Yes};
  ASSERT_TRUE(Plot(refused, 1, {2}).Done);
  const PlotRec& curve = Shown().Curves[0];
  EXPECT_EQ(curve.NPoints(), 4);
  // Row 4 takes its x = 3 away with the missing y, so the two lists stay equally long and matched
  // by index.
  EXPECT_EQ(curve.X.Values, (std::vector<Real>{0, 1, 2, 4}));
  EXPECT_EQ(curve.Y.Values, (std::vector<Real>{0, 1, 4, 16}));
}

TEST_F(PlotSetupTest, TheProposedRowsEndAtTheLastRowWithAValue) {
  TableRec& table = MakeRuns("", {{"x", {1, 2, 3, kNone, kNone}}, {"y", {1, 2, 3, kNone, kNone}}});
  table.LastRun = 0;
  // Rows 4 and 5 are blank in both columns, so the proposal ends at 3 and not at the 5 rows of the
  // table.
  EXPECT_EQ(PlotSetup::ForNewPlot(false).ProposedRows(), (std::pair{1, 3}));
  for (int row = 1; row <= 5; ++row) table.Column(1).Cell(row).Value = kBlankCell;
  for (int row = 1; row <= 5; ++row) table.Column(2).Cell(row).Value = kBlankCell;
  // With no value left at all the proposal is still two rows and not an empty range.
  EXPECT_EQ(PlotSetup::ForNewPlot(false).ProposedRows(), (std::pair{1, 2}));
}

TEST_F(PlotSetupTest, RefusalsNameTheBoxToCorrect) {
  SquaresTable();
  PlotSetup setup = PlotSetup::ForNewPlot(false);
  PlotChoices choices = ProposeChoices(setup, 1, {2});

  PlotChoices log = choices;
  log.X.Log = true;
  // A lower limit of 1 is fit for a logarithmic axis, so the refusal comes from the data: row 1
  // holds x = 0.
  log.X.Min = "1";
  EXPECT_FALSE(CommitPlot(setup, log).Done);
  EXPECT_EQ(host_.Messages.back(), "Log of zero or negative number in row 1");

  // Each case starts from a copy of the good choices, so one wrong entry alone decides which box
  // is named.
  PlotChoices rows = choices;
  rows.FirstRow = 12;
  EXPECT_EQ(CommitPlot(setup, rows).Refused, CommitField::FirstRow);
  rows.FirstRow = 1;
  rows.LastRow = 40000;
  EXPECT_EQ(CommitPlot(setup, rows).Refused, CommitField::LastRow);

  PlotChoices step = choices;
  // The axis runs from 0 to 10, so a step of 20 does not fit into it once.
  step.X.Step = "20";
  EXPECT_EQ(CommitPlot(setup, step).Refused, CommitField::XStep);
  PlotChoices max = choices;
  max.Y.Max = "-1";
  EXPECT_EQ(CommitPlot(setup, max).Refused, CommitField::YMax);
  // A refusal must come before anything is added, so after all of them the plot has no curve.
  EXPECT_TRUE(PlotOf(setup.CurvePlot)->Curves.empty());

  // The message names the table by its kind alone, as it adds "table" itself.
  PlotSetup lookup = PlotSetup::ForNewPlot(false);
  lookup.SetTable(TableKind::Lookup, 1);
  EXPECT_FALSE(CommitPlot(lookup, choices).Done);
  EXPECT_EQ(host_.Messages.back(), "Can not plot because Lookup table does not exist.");
}

TEST_F(PlotSetupTest, ALimitNamedByAVariableFollowsIt) {
  SquaresTable();
  PlotSetup setup = PlotSetup::ForNewPlot(false);
  PlotChoices choices = ProposeChoices(setup, 1, {2});
  choices.Y.Max = "ymax";
  choices.Y.Step = "0.002";
  host_.Answers = {Answer::Yes};
  ASSERT_TRUE(CommitPlot(setup, choices).Done);
  EXPECT_THAT(host_.Messages.back(),
              testing::StartsWith("Variable ymax does not exist.  Do you want to allocate "
                                  "variable ymax to be the maximum for this scale?"));
  const int ymax = FindVariable(MainModule(), "ymax");
  ASSERT_NE(ymax, 0);
  // Entry 1 of AxisLimitVars holds the variable of the upper limit, while the curve holds the
  // limit as a number.
  EXPECT_EQ(Shown().Settings.Axes[kLeftY].AxisLimitVars[1], ymax);
  // The limit is 0.01, five steps of 0.002 from 0, and not the 100 that was proposed for the data.
  EXPECT_EQ(Shown().Curves[0].Y.Max, 0.01L);
}

TEST_F(PlotSetupTest, SeveralYColumnsMakeOneLineEachAndAskForACommonTitle) {
  MakeRuns("", {{"x", {1, 2, 3}}, {"a", {1, 2, 3}}, {"b", {2, 3, 4}}, {"c", {3, 4, 5}}});
  g_mode.MacroRecording = true;
  PlotSetup setup = PlotSetup::ForNewPlot(false);
  PlotChoices choices = ProposeChoices(setup, 1, {2, 3, 4});
  // With automatic styles the lines of one commit get symbols 1, 2 and 3 and different colours, as
  // the macro lines below show.
  choices.Symbol = kAutoStyle;
  choices.Color = kAutoStyle;
  std::string proposed;
  // The callback stores the proposal it was given and answers with another title, so both
  // directions can be checked.
  const CommitQuestions questions{.AskYTitle = [&](const std::string& proposal) {
    proposed = proposal;
    return std::optional<std::string>("a, b and c");
  }};
  ASSERT_TRUE(CommitPlot(setup, choices, questions).Done);
  EXPECT_EQ(proposed, "a,  b,  c");
  // One commit writes one line per curve: the first makes the plot and the others overlay it.
  EXPECT_THAT(
      host_.MacroLines,
      testing::ElementsAre("NewPlot  Table=PAR1  X=x  Y=a  Rows=1..3  Line=1  Symbol=1  Color=0",
                           "OverlayPlot 1 Table=PAR1  X=x  Y=b  Rows=1..3  Line=1  Symbol=2  Color=Blue",
                           "OverlayPlot 1 Table=PAR1  X=x  Y=c  Rows=1..3  Line=1  Symbol=3  Color=Red"));
  const MPRRec& plot = Shown();
  ASSERT_EQ(plot.Curves.size(), 3U);
  EXPECT_EQ(plot.Curves[2].LineNo, 3);
  EXPECT_EQ(plot.Curves[2].AnimationFrame, 3);
  // The columns run over 1..3, 2..4 and 3..5, so the curves agree on a limit just when the scale
  // is taken from all of them together.
  EXPECT_EQ(plot.Curves[2].Y.Max, plot.Curves[0].Y.Max);
  EXPECT_EQ(plot.Texts[1].Text, "a, b and c");
}

TEST_F(PlotSetupTest, AnOverlayOnTheRightAxisGetsItsOwnScaleAndTitle) {
  MakeRuns("y=x^2; z=x^3", {{"x", {0, 1, 2, 3, 4}}, {"y"}, {"z"}});
  ASSERT_TRUE(DoSolveTable());
  PlotSetup first = PlotSetup::ForNewPlot(false);
  ASSERT_TRUE(Plot(first, 1, {2}).Done);

  // Recording starts after the first plot is made, so a single line is expected for the overlay.
  g_mode.MacroRecording = true;
  PlotSetup overlay = PlotSetup::ForOverlay(1);
  PlotChoices choices = ProposeChoices(overlay, 1, {3});
  // The overlay shares the x axis of the plot it is laid over, so that scale is not offered for
  // change.
  EXPECT_TRUE(choices.X.Locked);
  const std::optional<ScaleProposal> z = overlay.ScaleMinMax({3}, false);
  ASSERT_TRUE(z);
  // The whole y axis is replaced by a scale made for z alone, as the proposal for the overlay need
  // not suit its values up to 64.
  choices.Y = {.Min = LimitText(z->Low),
               .Max = LimitText(z->High),
               .Step = LimitText((z->High - z->Low) / z->Intervals),
               .SideShown = true,
               .Side = kSecondarySide};
  ASSERT_TRUE(CommitPlot(overlay, choices).Done);

  const MPRRec& plot = Shown();
  ASSERT_EQ(plot.Curves.size(), 2U);
  EXPECT_TRUE(Y2ScaleExists(plot));
  EXPECT_FALSE(X2ScaleExists(plot));
  EXPECT_EQ(plot.Curves[1].Y.Max, 70);
  // The first curve keeps its 16 while the second has 70, which shows that the sides are scaled
  // apart.
  EXPECT_EQ(plot.Curves[0].Y.Max, 16);
  EXPECT_EQ(plot.Texts.back().AxisLabelKind, AxisTitle::RightY);
  EXPECT_GT(plot.Texts.back().Bounds.Left, plot.Settings.Frame.Right);
  ASSERT_EQ(host_.MacroLines.size(), 1U);
  EXPECT_THAT(host_.MacroLines[0], testing::EndsWith("Color=Blue  RIGHT"));
}

TEST_F(PlotSetupTest, TiedCurvesFollowTheirTableAndAutomaticScalesFollowTheData) {
  TableRec& table = SquaresTable();
  PlotSetup setup = PlotSetup::ForNewPlot(false);
  ASSERT_TRUE(Plot(setup, 1, {2}).Done);
  // Nothing has changed since the commit, so there is nothing to update. The later calls that
  // return false check the same after an update.
  EXPECT_FALSE(CheckHotWire());

  // x now runs from 0 to 20 and y up to 400, but the limits stay at 10 and 100 because automatic
  // scaling is off.
  for (int row = 1; row <= 11; ++row) SetmyCell(table, row, 1, 2 * (row - 1), StoreMode::User);
  ASSERT_TRUE(DoSolveTable());
  EXPECT_TRUE(CheckHotWire());
  const PlotRec& curve = Shown().Curves[0];
  EXPECT_EQ(curve.Y.Values.back(), 400);
  EXPECT_EQ(curve.X.Max, 10);
  EXPECT_EQ(curve.Y.Max, 100);
  EXPECT_FALSE(CheckHotWire());

  Shown().Settings.Axes[kLeftY].AutoScale = true;
  // The values run from 0.13 to 0.13 + 0.74 = 0.87, which rounds outwards to 0.1 .. 0.9 in 8
  // intervals.
  for (int row = 1; row <= 11; ++row) table.Column(2).Cell(row).Value = 0.13L + 0.074L * (row - 1);
  EXPECT_TRUE(CheckHotWire());
  EXPECT_NEAR(curve.Y.Min, 0.1L, 1E-12L);
  EXPECT_NEAR(curve.Y.Max, 0.9L, 1E-12L);
  EXPECT_EQ(curve.Y.Intervals, 8);
}

// A row that goes blank takes its point away, not the last one's place, and gives it back when filled again.
TEST_F(PlotSetupTest, ATiedCurveHasThePointsOfTheRowsThatHoldValues) {
  TableRec& table = SquaresTable();
  PlotSetup setup = PlotSetup::ForNewPlot(false);
  ASSERT_TRUE(Plot(setup, 1, {2}).Done);
  // This reference is read after each CheckHotWire, so the curve must be rebuilt in place and not
  // replaced by another.
  const PlotRec& curve = Shown().Curves[0];
  ASSERT_EQ(curve.NPoints(), 11);

  // Row 4 holds x = 3 and y = 9, so both numbers must leave the lists and the later points move up
  // by one.
  table.Column(2).Cell(4).Value = kBlankCell;
  EXPECT_TRUE(CheckHotWire());
  EXPECT_THAT(curve.X.Values, testing::ElementsAre(0, 1, 2, 4, 5, 6, 7, 8, 9, 10));
  EXPECT_THAT(curve.Y.Values, testing::ElementsAre(0, 1, 4, 16, 25, 36, 49, 64, 81, 100));
  EXPECT_FALSE(CheckHotWire());

  table.Column(2).Cell(4).Value = 9;
  EXPECT_TRUE(CheckHotWire());
  EXPECT_EQ(curve.NPoints(), 11);
  // The point comes back between its neighbours, at index 3, and is not added at the end.
  EXPECT_EQ(curve.Y.Values[3], 9);
  EXPECT_EQ(curve.Y.Values.back(), 100);
}

TEST_F(PlotSetupTest, AnIntegralTextTakesTheNewAreaOfItsCurve) {
  TableRec& table = SquaresTable();
  PlotSetup setup = PlotSetup::ForNewPlot(false);
  ASSERT_TRUE(Plot(setup, 1, {2}).Done);
  MPRRec& plot = Shown();
  // The number of texts before the two are added is the index of the first of them.
  const size_t area = plot.Texts.size();
  plot.Texts.push_back({.Text = "Area = 12.3", .VariableNo = -1});
  plot.Texts.push_back({.Text = "no value here", .VariableNo = -1});
  // Simpson's rule is exact for y = x^2 over 0..10.
  EXPECT_TRUE(CheckHotWire());
  // The area is 10^3 / 3 = 333.3. The number inside the text is replaced and the words around it
  // stay, so a text without a number is left as it is.
  EXPECT_EQ(plot.Texts[area].Text, "Area = 333.3");
  EXPECT_EQ(plot.Texts[area + 1].Text, "no value here");
  EXPECT_FALSE(CheckHotWire()) << "an unchanged area changes nothing";

  // Neither tied nor scaled automatically: only the texts follow the curve.
  PlotRec& curve = plot.Curves[0];
  // With the tie cut the curve must ignore the 1000 put into the table: its fourth value is 2 * 9
  // = 18, and the area doubles to 666.7.
  curve.TableTied = false;
  for (AxisSettings& axis : plot.Settings.Axes) axis.AutoScale = false;
  for (Real& y : curve.Y.Values) y *= 2;
  table.Column(2).Cell(4).Value = 1000;
  EXPECT_TRUE(CheckHotWire());
  EXPECT_EQ(plot.Texts[area].Text, "Area = 666.7");
  EXPECT_EQ(curve.Y.Values[3], 18);
}

TEST_F(PlotSetupTest, ACurveFindsItsTableAgainByNameOrNumber) {
  SquaresTable();
  PlotSetup setup = PlotSetup::ForNewPlot(false);
  ASSERT_TRUE(Plot(setup, 1, {2}).Done);
  PlotRec& curve = Shown().Curves[0];

  curve.Table = nullptr;  // as a document leaves it
  // The values are zeroed so that a 9 at index 3 proves that the table was found and read again.
  curve.Y.Values.assign(11, 0);
  EXPECT_TRUE(CheckHotWire());
  EXPECT_EQ(curve.Table, CurrentTable(TableKind::Parametric));
  EXPECT_EQ(curve.Y.Values[3], 9);

  // The copy has to be made before the table is removed. Afterwards the curve's pointer leads to a
  // table that is no longer in the list, so the curve must look for the new one.
  TableRec copy = *CurrentTable(TableKind::Parametric);
  copy.TableName = "TABLE 1";
  RemoveTable(TableKind::Parametric, 1);
  AddTable(std::move(copy));
  curve.Y.Values.assign(11, 0);
  EXPECT_TRUE(CheckHotWire());
  EXPECT_EQ(curve.Table, CurrentTable(TableKind::Parametric));
  EXPECT_EQ(curve.Y.Values[3], 9);
}

TEST_F(PlotSetupTest, ATiedCurveFollowsItsTableAfterTheDocumentIsRead) {
  SquaresTable();
  PlotSetup setup = PlotSetup::ForNewPlot(false);
  ASSERT_TRUE(Plot(setup, 1, {2}).Done);
  ASSERT_TRUE(SaveDocument("squares.zor"));
  ASSERT_TRUE(ReadDocument("squares.zor"));
  ASSERT_EQ(PlotCount(), 1);
  EXPECT_EQ(g_plots.ShownPlot, 1);
  // The table is fetched again here, because reading the document has replaced the tables that
  // were there before.
  CurrentTable(TableKind::Parametric)->Column(2).Cell(4).Value = 50;
  EXPECT_TRUE(CheckHotWire());
  EXPECT_EQ(Shown().Curves[0].Y.Values[3], 50);
}

TEST_F(PlotSetupTest, AnUpperXAxisKeepsItsTitleInsideTheWindow) {
  MakeRuns("", {{"x", {1, 2, 3}}, {"t", {10, 20, 30}}, {"y", {1, 4, 9}}});
  PlotSetup first = PlotSetup::ForNewPlot(false);
  ASSERT_TRUE(Plot(first, 1, {3}).Done);
  const int frame_top = Shown().Settings.Frame.Top;
  PlotSetup overlay = PlotSetup::ForOverlay(1);
  PlotChoices choices = ProposeChoices(overlay, 2, {3});
  // The x axis proposed for an overlay is locked to the plot's own scale, so a separate one is
  // made from column 2 for the upper axis.
  choices.X = ProposeAxis(overlay, {2});
  choices.X.SideShown = true;
  choices.X.Side = kSecondarySide;
  ASSERT_TRUE(CommitPlot(overlay, choices).Done);
  const MPRRec& plot = Shown();
  EXPECT_TRUE(X2ScaleExists(plot));
  EXPECT_EQ(plot.Curves[1].X.Max, 30);
  const PlotTextRec& title = plot.Texts.back();
  EXPECT_EQ(title.AxisLabelKind, AxisTitle::TopX);
  EXPECT_EQ(title.Bounds.Top, 30);
  // The title needs room above the frame, so the frame moves down rather than the title leaving
  // the window.
  EXPECT_GT(plot.Settings.Frame.Top, frame_top);
}

TEST_F(PlotSetupTest, ARebuiltCurveKeepsItsErrorsBesideItsPoints) {
  MakeRuns("", {{"x", {1, 2, 3, 4}}, {"y", {1, kNone, 3, 4}}});
  PlotSetup setup = PlotSetup::ForNewPlot(false);
  host_.Answers = {Answer::Yes};
  PlotChoices choices = ProposeChoices(setup, 1, {2});
  ASSERT_TRUE(CommitPlot(setup, choices).Done);
  PlotRec& curve = Shown().Curves[0];
  curve.CompleteRowsOnly = true;
  curve.Y.ErrorBars = true;
  // Three errors for the three points, since row 2 had no y when the curve was made.
  curve.Y.Upper.Errors.assign(curve.NPoints(), 0.5L);
  TableRec& table = *CurrentTable(TableKind::Parametric);
  SetRowCount(table, 5);
  table.Column(1).Cell(5).Value = 5;
  table.Column(2).Cell(5).Value = 5;
  // Filling row 2 and adding row 5 raises the points from 3 to 5. The errors must grow along with
  // them, or the later points would have none to read.
  table.Column(2).Cell(2).Value = 2;
  EXPECT_TRUE(CheckHotWire());
  EXPECT_EQ(curve.NPoints(), 5);
  // The curve was made from rows 1 to 4, so its last row has moved on with the table.
  EXPECT_EQ(curve.LastRow, 5);
  EXPECT_EQ(curve.X.Values.back(), 5);
  EXPECT_EQ(curve.Y.Upper.Errors.size(), 5U);
  EXPECT_FALSE(CheckHotWire());
}

TEST_F(PlotSetupTest, DeletedAndMovedPlotsKeepTheDiagramButtonsRight) {
  for (int plot = 1; plot <= 5; ++plot) CreateMPRPtr();
  std::vector<PlotButtonRec>& buttons = g_diagram.ButtonList;
  for (int plot = 1; plot <= 5; ++plot) buttons.push_back({.Action = ButtonAction::ShowPlot, .Tag = plot});
  // This button also carries the tag 4, but it does not show a plot, so no deletion or move may
  // change it.
  buttons.push_back({.Action = ButtonAction::Calculate, .Tag = 4});
  g_plots.ShownPlot = 5;

  // The higher number goes first, as deleting plot 2 would turn plot 4 into plot 3.
  DeletePlotWithButtons(4);
  DeletePlotWithButtons(2);
  std::vector<int> tags;
  for (const PlotButtonRec& button : buttons) tags.push_back(button.Tag);
  // The buttons of the two deleted plots are gone. Those of plots 3 and 5 now carry 2 and 3, and
  // the last 4 belongs to the Calculate button.
  EXPECT_EQ(tags, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(PlotCount(), 3);
  EXPECT_EQ(g_plots.ShownPlot, 1) << "a deletion shows the first tab";
  EXPECT_EQ(PlotOf(2)->Title, "Plot 3");

  g_plots.ShownPlot = 3;
  MovePlotTab(3, 1);
  tags.clear();
  for (const PlotButtonRec& button : buttons) tags.push_back(button.Tag);
  // The third plot becomes the first and pushes the others on by one, so the tags 1, 2 and 3
  // become 2, 3 and 1. The shown plot follows its tab from 3 to 1.
  EXPECT_EQ(tags, (std::vector<int>{2, 3, 1, 4}));
  EXPECT_EQ(PlotOf(1)->Title, "Plot 5");
  EXPECT_EQ(g_plots.ShownPlot, 1);

  EXPECT_EQ(PlotOf(MakeDuplicate(1, false))->Title, "Plot 5 (copy)");
  DisposeAll();
  EXPECT_EQ(g_plots.ShownPlot, 0);
}

TEST_F(PlotSetupTest, MovingAPlotTakesItsTextsAlong) {
  MPRRec& plot = *PlotOf(CreateMPRPtr());
  g_plots.ShownPlot = 1;
  // A copy and not a reference, because MovePlot changes the frame and the old place is needed for
  // the comparison.
  const SmallRectRec frame = plot.Settings.Frame;
  PlotTextRec* text = NewText(0, "T", {});
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Bounds.Left, (frame.Left + frame.Right) / 2 - 25);
  EXPECT_EQ(text->Bounds.Top, frame.Top + 15);
  MovePlot(plot, 10, 30);
  EXPECT_EQ(plot.Settings.Frame.Top, frame.Top + 30);
  EXPECT_EQ(plot.Texts[0].Bounds.Top, frame.Top + 45);
  // The mark for an unmeasured edge must not be shifted by the 10 pixels, or it would pass for a
  // real position.
  EXPECT_EQ(plot.Texts[0].Bounds.Right, kUnmeasuredPlotText);
}

TEST_F(PlotSetupTest, AStringXAxisShowsItsTextsBelowTheFrame) {
  TableRec& table = MakeRuns("", {{"name$", {0, 0, 0}}, {"y", {1, 4, 9}}});
  for (int row = 1; row <= 3; ++row) {
    // A string cell holds a number that stands for its text, so the names A, B and C are
    // registered first.
    table.Column(1).Cell(row).Value = FindOrAddName(std::string(1, static_cast<char>('A' + row - 1)));
  }
  PlotSetup setup = PlotSetup::ForNewPlot(false);
  PlotChoices choices = ProposeChoices(setup, 1, {2});
  ASSERT_TRUE(choices.Labels.Shown);
  choices.Legend = true;
  ASSERT_TRUE(CommitPlot(setup, choices).Done);
  const MPRRec& plot = Shown();
  const PlotRec& curve = plot.Curves[0];
  EXPECT_EQ(curve.X.LabelFormat.Style, NumberStyle::String);
  // The numbers that stand for the texts would make useless positions, so the points go to 1, 2
  // and 3, with half a unit of room at both ends.
  EXPECT_EQ(curve.X.Values, (std::vector<Real>{1, 2, 3}));
  EXPECT_EQ(curve.X.Min, 0.5L);
  EXPECT_EQ(curve.X.Max, 3.5L);
  std::vector<std::string> labels;
  for (const PlotTextRec& text : plot.Texts) {
    // What is neither an axis title nor a legend line must be one of the labels.
    if (text.AxisLabelKind == AxisTitle::None && text.LegendLine == 0) labels.push_back(text.Text);
  }
  EXPECT_THAT(labels, testing::ElementsAre("A", "B", "C"));
  const PlotTextRec& legend = plot.Texts.at(2);
  EXPECT_EQ(legend.LegendLine, 1);
  EXPECT_TRUE(legend.Opaque);
}

TEST_F(PlotSetupTest, ArrayIndicesNameThePointsAndTheRowsOfTheMacroLine) {
  g_tables.ArraysFirstIndex = 0;
  TableRec& arrays = AddTable(MakeTable(TableKind::Arrays, "Arrays", 5, 2));
  arrays.Column(1).Header = "t[i]";
  arrays.Column(2).Header = "v[i]";
  for (int row = 1; row <= 5; ++row) {
    arrays.Column(1).Cell(row).Value = row;
    arrays.Column(2).Cell(row).Value = 10 * row;
  }
  g_mode.MacroRecording = true;
  PlotSetup setup = PlotSetup::ForNewPlot(false);
  ASSERT_EQ(setup.Kind(), TableKind::Arrays);
  setup.ShowArrayIndices = true;
  PlotChoices choices = ProposeChoices(setup, 1, {2});
  // The rows are offered as array indices, 0 to 4, but the macro line counts the same rows from 1
  // to 5.
  EXPECT_EQ(choices.FirstRow, 0);
  EXPECT_EQ(choices.LastRow, 4);
  ASSERT_TRUE(CommitPlot(setup, choices).Done);
  EXPECT_THAT(host_.MacroLines,
              testing::ElementsAre(testing::HasSubstr("Table=ARR  X=t[i]  Y=v[i]  Rows=1..5")));
  std::vector<std::string> indices;
  for (const PlotTextRec& text : Shown().Texts) {
    // Texts that belong to a point carry its number counted from 1, while the text shows the index
    // counted from 0.
    if (text.PointIndex > 0) indices.push_back(text.Text);
  }
  EXPECT_THAT(indices, testing::ElementsAre("0", "1", "2", "3", "4"));
}

struct TitleCase {
  PlotRec Curve;
  std::string Title;
};

TEST_F(PlotSetupTest, CurveTitlesTellWhereTheDataCameFrom) {
  const TitleCase cases[] = {
      {{.LineNo = 3,
        .X = {.ColumnName = "T"},
        .Y = {.ColumnName = "p", .Side = kSecondarySide},
        .Source = 1 - 3000},
       "3.  Power fit of p (Y2) vs T"},
      {{.LineNo = 1, .X = {.ColumnName = "t"}, .Y = {.ColumnName = "h"}, .Source = 4, .TableNo = 2},
       "1.  h vs t   (Run=2)"},
      {{.Kind = PlotKind::ColorBands, .Source = 2}, "Contour plot of Lookup table"},
      {{.X = {.ColumnName = "Line of perfect correlation"}, .Source = kRegressionDiagonal},
       "Line of perfect correlation"},
      {{.LineNo = 2, .Source = -13, .IsolineValue = 500}, "2.  P=500 [kPa]"},
      {{.LineNo = 2, .Source = -14, .IsolineValue = 0.5L}, "2.  x=0.50"},
      {{.LineNo = 5, .Source = -16, .IsolineValue = 0.0021L}, "5.  v=0.0021"},
      {{.LineNo = 6, .Source = -16, .IsolineValue = 0.015L}, "6.  v=0.015"},
      {{.LineNo = 7, .Source = -16, .IsolineValue = 0.039L}, "7.  v=0.039"},
      {{.LineNo = 8, .Source = -16, .IsolineValue = 125}, "8.  v=125"},
  };
  // The first isobar is read in kPa, the unit the test starts with, so this loop has to run before
  // the units are changed below. A LineNo left at 0 puts no number before the title.
  for (const TitleCase& c : cases) EXPECT_EQ(MakePlotLineTitle(&c.Curve), c.Title);
  EXPECT_EQ(MakePlotLineTitle(nullptr), "");

  // English units read a metric pressure code as psia.
  const PlotRec isobar = {.LineNo = 2, .Source = -13, .IsolineValue = 50};
  for (const auto& [code, title] : {std::pair{PressureUnits::Pa, "2.  P=50 [psia]"},
                                    {PressureUnits::MPa, "2.  P=50 [psia]"},
                                    {PressureUnits::Atm, "2.  P=50 [atm]"}}) {
    // The units are set as a whole on each pass, so nothing is carried over from the code before.
    g_settings.Units = {.EnglishUnits = true, .PressureUnit = code};
    EXPECT_EQ(MakePlotLineTitle(&isobar), title);
  }
}

}  // namespace
}  // namespace zor
