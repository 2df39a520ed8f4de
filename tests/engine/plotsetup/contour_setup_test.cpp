/*
 * Runs whole contour plots through MakeContourPlot and checks what reaches the plot list, the
 * messages and the recorded macro lines. A test takes a default set of choices, changes a few
 * fields and calls MakeContourPlot, sometimes with a ContourRun that selects overlay or edit and
 * carries state from one call to the next. Results are read back through PlotOf and PlotCount,
 * while questions, errors and macro lines are read from host_. Replies to a question must stand in
 * host_.Answers before the call that asks it. Further tests cover the proposed limits, the way
 * through a saved document, and surfaces.
 */
#include "engine/plotsetup/contour_setup.h"

#include <cmath>

#include "engine/core/run_state.h"
#include "engine/documents/document.h"
#include "engine/plot/band_grid.h"
#include "engine/plot/plot_list.h"
#include "engine/plot/plot_setup.h"
#include "engine/plot/surface_grid.h"
#include "engine/plotsetup/band_options.h"
#include "tests/support/engine_test.h"
#include "tests/support/sample_tables.h"
#include "tests/support/table_runs.h"

namespace zor {
namespace {

// GoogleTest builds this fixture anew for each test, so a test may blank cells of the bowl table
// without touching the next one.
class ContourSetupTest : public EngineTest {
 protected:
  ContourSetupTest() {
    // z = x² + y² on an 11 x 11 lattice over -1..1, a point on each row.
    TableRec& table = NewBowlTable();
    tables_.SetTable(TableKind::Lookup, TableNumberOf(table));
  }

  // The levels 0.25, 0.5 and 0.75 are circles of radius 0.5, 0.707 and 0.866, all inside the
  // square -1..1, so none is cut by the edge. Rows 1 to 121 take in all 11 x 11 points. Limits are
  // text, as typed into boxes, which lets a test enter something that is no number.
  ContourChoices Choices(ContourType type = ContourType::Lines) const {
    return {.Kind = TableKind::Lookup,
            .TableNo = tables_.TableNo(),
            .FirstRow = 1,
            .LastRow = 121,
            .X = {.Min = "-1", .Max = "1", .Step = "0.5"},
            .Y = {.Min = "-1", .Max = "1", .Step = "0.5"},
            .LevelMin = "0.25",
            .LevelMax = "0.75",
            .LevelStep = "0.25",
            .Type = type,
            .Smoothing = 1,
            .Title = "Bowl"};
  }

  // Choices reads the table number from here at each call, and the proposal and macro line tests
  // pass the same setup on.
  PlotSetup tables_;
};

TEST_F(ContourSetupTest, LevelsOfALookupTableBecomeLabelledCircles) {
  ASSERT_TRUE(MakeContourPlot(Choices()).Done);
  ASSERT_EQ(PlotCount(), 1);
  const MPRRec& plot = *PlotOf(1);
  EXPECT_EQ(plot.Title, "Bowl");
  // (0.75 - 0.25) / 0.25 + 1 = 3 levels, with one curve for each.
  ASSERT_EQ(plot.Curves.size(), 3u);
  for (const PlotRec& curve : plot.Curves) {
    EXPECT_EQ(curve.Kind, PlotKind::ContourLines);
    EXPECT_EQ(curve.X.ColumnName, "x");
    EXPECT_EQ(curve.ZColumnName, "z");
  }
  // Index 1 is the second level, 0.5, so its points must lie sqrt(0.5) = 0.707 from the origin.
  // The tolerance is needed because the line is traced on a fitted grid, not on the formula.
  const PlotRec& middle = plot.Curves[1];
  for (size_t p = 0; p < middle.X.Values.size(); ++p)
    ASSERT_NEAR(std::hypot(middle.X.Values[p], middle.Y.Values[p]), std::sqrt(0.5), 0.003);
  // The axis titles, then a label on each level.
  ASSERT_EQ(plot.Texts.size(), 5u);
  EXPECT_EQ(plot.Texts[0].Text, "x");
  EXPECT_EQ(plot.Texts[1].Orientation, TextOrientation::Vertical);
  // Texts 0 and 1 are the axis titles, so the labels start at 2 and index 3 belongs to the level
  // 0.5.
  EXPECT_EQ(plot.Texts[3].Text, "0.5");
  EXPECT_TRUE(host_.Messages.empty());
}

TEST_F(ContourSetupTest, TheXTitleStandsBelowTheAxisNumbers) {
  // Numbers larger than the standard font push the title down, for points and for a 2-D table alike.
  for (const bool grid : {false, true}) {
    ContourChoices choices = Choices(ContourType::Bands);
    // With 2-D data the cells of columns 1 to 3 are themselves the heights, so the column and row
    // positions take the place of x and y.
    choices.TableData2D = grid;
    choices.FirstColumn = 1;
    choices.LastColumn = 3;
    ASSERT_TRUE(MakeContourPlot(choices).Done);
    // The second pass adds a plot behind the first, so the newest one is at PlotCount().
    const MPRRec& plot = *PlotOf(PlotCount());
    // Pixels grow downwards. Ticks reach below the frame only when TickLength is negative: -8 adds
    // 8 pixels, while 8 adds none. The numbers follow, one text height deep.
    const int numbers_end = plot.Settings.Frame.Bottom + std::max(-plot.Settings.TickLength, 0) +
                            EstimateTextHeight(plot.Settings.Axes[kBottomX].AxisFontSize);
    EXPECT_EQ(plot.Texts[0].Text, grid ? "Column" : "x");
    EXPECT_GT(plot.Texts[0].Bounds.Top, numbers_end) << grid;
  }
}

// Counting from the top gives 0.75, 0.5 and 0.25, and the next level, 0, falls below the minimum
// of 0.2. Counting up from 0.2 would give 0.2, 0.45 and 0.7 instead, so the labels tell the two
// directions apart.
TEST_F(ContourSetupTest, ANegativeStepCountsDownFromTheHighestLevel) {
  ContourChoices choices = Choices();
  choices.LevelMin = "0.2";
  choices.LevelStep = "-0.25";
  choices.Label = true;
  ASSERT_TRUE(MakeContourPlot(choices).Done);
  std::vector<std::string> labels;
  for (const PlotTextRec& text : PlotOf(1)->Texts) labels.push_back(text.Text);
  // The order is part of the check: the titles come first, then the levels from the lowest up,
  // although the step counts down.
  EXPECT_THAT(labels, testing::ElementsAre("x", "y", "0.25", "0.5", "0.75"));
}

TEST_F(ContourSetupTest, BandsKeepTheGridAndTheLegendSetting) {
  ContourChoices choices = Choices(ContourType::Gradient);
  // On a painted plot this choice governs the colour scale, not labels on lines; the last
  // expectation depends on it.
  choices.Label = false;
  ASSERT_TRUE(MakeContourPlot(choices).Done);
  const MPRRec& plot = *PlotOf(1);
  ASSERT_EQ(plot.Curves.size(), 1u);
  EXPECT_EQ(plot.Curves[0].Kind, PlotKind::ColorBands);
  // A grid of 50 cells a side has 51 nodes each way, and three header values stand before them:
  // 2601 + 3 = 2604.
  EXPECT_EQ(plot.Curves[0].NPoints(), 51 * 51 + 3);
  EXPECT_EQ(plot.Curves[0].Y.Values[11], 5) << "a gradient plot: arrows";
  // This slot is 0 after StoreBandGrid alone and becomes 999 with StoreBandChoices, so the value
  // shows that the choices were stored after the grid.
  EXPECT_EQ(plot.Curves[0].Y.Values[20], 999);
  EXPECT_FALSE(plot.Settings.ColorScale);
}

TEST_F(ContourSetupTest, RefusalsKeepTheDialogOpenAndLeaveNoPlot) {
  struct Case {
    const char* name;
    std::function<void(ContourChoices&)> change;
    // The box whose entry was refused, or None when the trouble lies in the table or the data and
    // not in one entry.
    ContourField refused;
    // Left empty where the wording is not checked; the refusal and the missing plot still are.
    std::string message;
  };
  const Case cases[] = {
      {"too many levels",
       [](ContourChoices& c) {
         // From 0 to 1 by 0.01 would be 101 levels. The limit in the message, 0.02041, is 1/49,
         // which means 49 steps and so at most 50 levels.
         c.LevelMin = "0";
         c.LevelMax = "1";
         c.LevelStep = "0.01";
       },
       ContourField::LevelStep,
       "The interval is too small.  For the specified range, the lower limit for the interval is 0.02041."},
      {"a table that does not exist", [](ContourChoices& c) { c.Kind = TableKind::Integral; },
       ContourField::None, "Can not plot because Integral table does not exist."},
      {"a step of 0", [](ContourChoices& c) { c.LevelStep = "0"; }, ContourField::LevelStep, ""},
      {"a lowest level that is no number", [](ContourChoices& c) { c.LevelMin = "low"; },
       ContourField::LevelMin, ""},
      {"maximum below minimum", [](ContourChoices& c) { c.X.Max = "-2"; }, ContourField::XMax, ""},
      {"a logarithmic axis from 0",
       [](ContourChoices& c) {
         // Zero has no logarithm, so the lower limit is the entry refused although the range 0 to
         // 1 is in order.
         c.Y.Log = true;
         c.Y.Min = "0";
       },
       ContourField::YMin, ""},
      {"last row before the first", [](ContourChoices& c) { c.LastRow = 0; }, ContourField::LastRow, ""},
      {"too few cells of 2-D data",
       [](ContourChoices& c) {
         // Rows 1 to 6 of three columns give only 18 cells. Here the data are too few, not one
         // entry wrong, so no box is named.
         c.TableData2D = true;
         c.FirstColumn = 1;
         c.LastColumn = 3;
         c.LastRow = 6;
       },
       ContourField::None, "There is not enough data to prepare the contour plot."},
      {"no point inside for the local fit",
       [](ContourChoices& c) {
         // The samples all lie in -1..1 and the window on x is 5 to 6, so a fit that works from
         // nearby points finds none there.
         c.Method = GriddingMethod::LocalQuadratic;
         c.X.Min = "5";
         c.X.Max = "6";
       },
       ContourField::None,
       "Singularity encountered while preparing the plot - try using a higher resolution or the Radial Basis "
       "Method."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, the message of the case before would still be in the list and ElementsAre
    // would fail on two entries.
    host_.Messages.clear();
    // Each case changes a fresh copy, so no change leaks into the next case.
    ContourChoices choices = Choices();
    c.change(choices);
    const ContourResult result = MakeContourPlot(choices);
    EXPECT_FALSE(result.Done);
    EXPECT_EQ(result.Refused, c.refused);
    // The plot list is not emptied between cases, so a plot left behind by one of them fails this
    // check from there on.
    EXPECT_EQ(PlotCount(), 0);
    if (!c.message.empty()) {
      EXPECT_THAT(host_.Messages, testing::ElementsAre(testing::HasSubstr(c.message)));
    }
  }
}

TEST_F(ContourSetupTest, AnOverlayAddsLinesAndAStopLeavesThePlotAsItWas) {
  ASSERT_TRUE(MakeContourPlot(Choices(ContourType::Bands)).Done);
  // A copy, not a reference, because the overlay changes the plot in place and the comparisons
  // need its earlier state.
  const MPRRec before = *PlotOf(1);
  // Stopped while gridding: nothing changes.
  ContourRun stopped{.Mode = ContourMode::Overlay, .Plot = 1, .Progress = [](int) { return false; }};
  EXPECT_FALSE(MakeContourPlot(Choices(), stopped).Done);
  EXPECT_EQ(*PlotOf(1), before);
  // A stop comes from the progress callback returning false. It counts as not done, yet gives no
  // message, unlike a refusal.
  EXPECT_TRUE(host_.Messages.empty());

  ContourChoices choices = Choices();
  choices.Title = before.Title;
  // Without labels the overlay adds no texts, which is what the comparison of text counts further
  // down relies on.
  choices.Label = false;
  ContourRun overlay{.Mode = ContourMode::Overlay, .Plot = 1};
  ASSERT_TRUE(MakeContourPlot(choices, overlay).Done);
  ASSERT_EQ(PlotCount(), 1);
  const MPRRec& plot = *PlotOf(1);
  // The band curve stays first and the three levels follow it: 1 + 3 = 4.
  ASSERT_EQ(plot.Curves.size(), 4u);
  EXPECT_EQ(plot.Curves[0].Kind, PlotKind::ColorBands);
  EXPECT_EQ(plot.Curves[3].LineNo, 4);
  EXPECT_EQ(plot.Texts.size(), before.Texts.size());

  // No level crosses the data: the overlay leaves the plot alone.
  choices.LevelMin = "5";
  choices.LevelMax = "6";
  // The bowl reaches no higher than 2, so levels 5 and 6 cross nothing. That still counts as done,
  // and no empty curve is left in the plot.
  EXPECT_TRUE(MakeContourPlot(choices, overlay).Done);
  EXPECT_EQ(PlotOf(1)->Curves.size(), 4u);
}

TEST_F(ContourSetupTest, ProposalsRoundXOutwardsAndKeepTheLevelsOfTheData) {
  const ProposalTexts x = ProposalBoxes(ProposeContourLimits(tables_, 1, ContourAxis::X, false),
                                        ContourAxis::X, {NumberStyle::Auto, 3});
  EXPECT_EQ(x.Min, "-1");
  EXPECT_EQ(x.Max, "1");
  // Column 3 holds x² + y², which runs from 0 at the centre to 2 at the corners; a step of 0.2
  // divides that into ten.
  const ProposalTexts z = ProposalBoxes(ProposeContourLimits(tables_, 3, ContourAxis::Z, false),
                                        ContourAxis::Z, {NumberStyle::Auto, 3});
  EXPECT_EQ(z.Min, "0");
  EXPECT_EQ(z.Max, "2");
  EXPECT_EQ(z.Step, "0.2");
  // The 0 at the centre has no logarithm and is passed over. The lattice spacing of 0.2 makes 0.2²
  // = 0.04 the smallest positive value; the limits then widen to whole decades, down to 0.01 and
  // from 2 up to 10.
  const ContourProposal log = ProposeContourLimits(tables_, 3, ContourAxis::X, true);
  EXPECT_NEAR(log.Min, 0.01, 1E-15) << "the smallest positive value, 0.04, sets the start";
  EXPECT_NEAR(log.Max, 10, 1E-12);
  // A proposal without data puts its notice in the box for the minimum in place of a number.
  EXPECT_EQ(ProposalBoxes(ContourProposal{}, ContourAxis::Y, {}).Min, "No data.");
}

TEST_F(ContourSetupTest, AnEditMakesTheBandCurveAgainInItsPlace) {
  ASSERT_TRUE(MakeContourPlot(Choices(ContourType::Bands)).Done);
  ContourRun overlay{.Mode = ContourMode::Overlay, .Plot = 1};
  ASSERT_TRUE(MakeContourPlot(Choices(), overlay).Done);
  // A reference into the plot list, taken after both calls that build the plot, so the
  // expectations below see what the edit does to it.
  MPRRec& plot = *PlotOf(1);
  // Modify Plot's settings of the painting, which the new grid keeps.
  BandOptions options = BandOptionsOf(plot.Curves[0]);
  options.FullSpectrum = false;
  options.Density = 7;
  options.ArrowLength = 40;
  SetBandOptions(plot.Curves[0], options);
  // Copied after the painting settings were changed, so that it holds the state the edit starts
  // from.
  const MPRRec before = plot;

  // Plot counts from 1 and Curve from 0: this is the band curve, which lies before the overlaid
  // lines.
  ContourRun edit{.Mode = ContourMode::Edit, .Plot = 1, .Curve = 0};
  ContourChoices choices = Choices(ContourType::Gradient);
  choices.LevelMin = "0.1";
  choices.Resolution = 10;
  choices.Title = "Bowl again";
  ASSERT_TRUE(MakeContourPlot(choices, edit).Done);
  ASSERT_EQ(PlotCount(), 1);
  ASSERT_EQ(plot.Curves.size(), before.Curves.size());
  const PlotRec& bands = plot.Curves[0];
  EXPECT_EQ(bands.Kind, PlotKind::ColorBands);
  EXPECT_NE(bands.NPoints(), before.Curves[0].NPoints()) << "a finer grid";
  // Slot 3 of the Y header holds the lowest level, so the new entry of 0.1 has reached the stored
  // grid.
  EXPECT_EQ(bands.Y.Values[3], 0.1L);
  const BandOptions kept = BandOptionsOf(bands);
  EXPECT_FALSE(kept.FullSpectrum);
  // Gradient follows the type chosen for the edit, while spectrum, density and arrow length are
  // carried over from the old curve.
  EXPECT_TRUE(kept.Gradient);
  EXPECT_EQ(kept.Density, 7);
  EXPECT_EQ(kept.ArrowLength, 40);
  // The overlaid lines, the titles and the frame are not the edit's.
  EXPECT_EQ(plot.Curves[1], before.Curves[1]);
  EXPECT_EQ(plot.Texts, before.Texts);
  EXPECT_EQ(plot.Settings.Frame, before.Settings.Frame);
  EXPECT_EQ(plot.Title, "Bowl again");

  // A refusal, or a stop while gridding, leaves the edited curve as it was.
  const MPRRec edited = plot;
  choices.LevelStep = "0";
  EXPECT_FALSE(MakeContourPlot(choices, edit).Done);
  // The step is made valid again, so that the second failure can come only from the stop.
  choices.LevelStep = "0.25";
  edit.Progress = [](int) { return false; };
  EXPECT_FALSE(MakeContourPlot(choices, edit).Done);
  EXPECT_EQ(plot, edited);
}

TEST_F(ContourSetupTest, MissingDataAreAskedAboutOncePerOpening) {
  TableRec& table = *TablesOf(TableKind::Lookup).Tables.Find(tables_.TableNo());
  // Blanks in two columns show the order of the search: x is looked through before z, so the
  // question names row 30 of x although the blank in z is in row 7.
  table.Column(3).Cell(7).Value = kBlankCell;
  table.Column(1).Cell(30).Value = kBlankCell;
  // One ContourRun serves all three calls. It stands for one opening of the dialog and remembers
  // through AskMissing whether the question is still to be put.
  ContourRun run;
  // No: nothing is made, the column's name is shown as the error, and the next OK asks again.
  host_.Answers = {Answer::No};
  EXPECT_FALSE(MakeContourPlot(Choices(), run).Done);
  EXPECT_EQ(PlotCount(), 0);
  EXPECT_THAT(
      host_.Messages,
      testing::ElementsAre("Missing data in row 30 for x.  Continue plotting all remaining data? ", "x"));
  EXPECT_THAT(host_.MessageTypes, testing::ElementsAre(MessageType::Warning, MessageType::Error));
  EXPECT_TRUE(run.AskMissing);
  host_.Messages.clear();
  // Yes leaves out the rows with a blank, here and in the OKs that follow.
  host_.Answers = {Answer::Yes};
  ASSERT_TRUE(MakeContourPlot(Choices(), run).Done);
  EXPECT_FALSE(run.AskMissing);
  ASSERT_TRUE(MakeContourPlot(Choices(ContourType::Bands), run).Done);
  // Messages were cleared before the Yes, so a single entry means that the third call did not ask
  // again.
  EXPECT_EQ(host_.Messages.size(), 1u);
  EXPECT_EQ(PlotCount(), 2);
}

TEST_F(ContourSetupTest, AnArraysTableIsChosenAndReportedByItsIndices) {
  // With indices starting at 0, index i is row i + 1; messages and choices use the index, stored
  // curves the row.
  g_tables.ArraysFirstIndex = 0;
  TableRec& arrays = AddTable(MakeTable(TableKind::Arrays, "Arrays", 36, 3));
  const char* headers[] = {"x[i]", "y[i]", "z[i]"};
  for (int c = 1; c <= 3; ++c) arrays.Column(c).Header = headers[c - 1];
  // A 6 x 6 lattice with a spacing of 0.4. The whole-number division moves x on after every six
  // rows while the remainder runs y: row 8 gives x = -0.6 and y = -0.6, and row 36 gives 1 and 1.
  for (int row = 1; row <= 36; ++row) {
    const Real x = -1 + ((row - 1) / 6) * 0.4L;
    const Real y = -1 + ((row - 1) % 6) * 0.4L;
    arrays.Column(1).Cell(row).Value = x;
    arrays.Column(2).Cell(row).Value = y;
    arrays.Column(3).Cell(row).Value = x * x + y * y;
  }
  // Row 8 has index 7, which is the number the question must show.
  arrays.Column(3).Cell(8).Value = kBlankCell;
  ContourChoices choices = Choices();
  choices.Kind = TableKind::Arrays;
  choices.TableNo = 0;
  choices.FirstRow = 0;
  choices.LastRow = 35;
  // Index 35 is the last row; one below index 0 is outside the table.
  host_.Answers = {Answer::Yes};
  ASSERT_TRUE(MakeContourPlot(choices).Done);
  EXPECT_THAT(host_.Messages, testing::ElementsAre(
                                  "Missing data in row 7 for z[i].  Continue plotting all remaining data? "));
  EXPECT_EQ(PlotOf(1)->Curves.front().FirstRow, 1);
  EXPECT_EQ(PlotOf(1)->Curves.front().LastRow, 36);
  // Index -1 would be row 0, before the first row of the table.
  choices.FirstRow = -1;
  EXPECT_EQ(MakeContourPlot(choices).Refused, ContourField::FirstRow);
}

TEST_F(ContourSetupTest, AnIntegralTableGivesTheRunOfItsTab) {
  const TableRec& runs = MakeRuns("z = x^2 + y^2", {{"x", {0}}, {"y", {0}}, {"z"}});
  TableRec integral = MakeTable(TableKind::Integral, "Integral Table", 36, 3);
  for (int c = 1; c <= 3; ++c) {
    TableColumnRec& column = integral.Column(c);
    // The columns borrow the variables of the runs table, which is how they come to be called x, y
    // and z in the macro line.
    column.VariableIndex = runs.Column(c).VariableIndex;
    // Run 1 is flat; run 2 is the bowl.
    column.RunSnapshots.resize(2);
    for (int row = 1; row <= 36; ++row) {
      const Real x = -1 + ((row - 1) / 6) * 0.4L;
      const Real y = -1 + ((row - 1) % 6) * 0.4L;
      const Real values[] = {x, y, x * x + y * y};
      // Only z differs between the runs. At the corner (-1, -1) run 1 holds 1 and run 2 holds 1 +
      // 1 = 2, which is how the last check tells them apart.
      column.RunSnapshots[0].push_back(c == 3 ? 1 : values[c - 1]);
      column.RunSnapshots[1].push_back(values[c - 1]);
    }
  }
  AddTable(std::move(integral));
  g_mode.MacroRecording = true;
  ContourChoices choices = Choices(ContourType::Bands);
  choices.Kind = TableKind::Integral;
  // For an integral table the number selects the run, and the macro line writes it as INT2.
  choices.TableNo = 2;
  choices.LastRow = 36;
  ASSERT_TRUE(MakeContourPlot(choices).Done);
  // The recording flag is global, so the test turns it off again itself.
  g_mode.MacroRecording = false;
  EXPECT_THAT(host_.MacroLines, testing::ElementsAre(testing::StartsWith(
                                    "NEWCONTOURPLOT  TABLE=INT2  X=x  Y=y  Z=z  TYPE=ColorBands")));
  const PlotRec& bands = PlotOf(1)->Curves.front();
  EXPECT_EQ(bands.TableNo, 2);
  const std::optional<BandGridView> grid = ReadBandGrid(bands);
  ASSERT_TRUE(grid);
  EXPECT_NEAR(grid->At(0, 0), 2, 0.05) << "the bowl's corner, not run 1's flat 1";
}

TEST_F(ContourSetupTest, AColumnThatIsGoneIsNamedByItsKey) {
  ContourChoices choices = Choices();
  // The bowl's columns x, y and z are 1 to 3, so column 4 has no header to show and the message
  // falls back on its key.
  choices.ZColumn = 4;
  EXPECT_FALSE(MakeContourPlot(choices).Done);
  EXPECT_THAT(
      host_.Messages,
      testing::ElementsAre("The column named AxisVar=0 in the Lookup Table named Bowl was not found."));
  EXPECT_EQ(PlotCount(), 0);
}

TEST_F(ContourSetupTest, EveryContourKindComesBackFromItsDocument) {
  ASSERT_TRUE(MakeContourPlot(Choices()).Done);
  ASSERT_TRUE(MakeContourPlot(Choices(ContourType::Bands)).Done);
  ASSERT_TRUE(MakeContourPlot(Choices(ContourType::Gradient)).Done);
  ContourChoices table_data = Choices(ContourType::Bands);
  table_data.TableData2D = true;
  table_data.FirstColumn = 1;
  table_data.LastColumn = 3;
  ASSERT_TRUE(MakeContourPlot(table_data).Done);
  // The plots are copied before the list is emptied, so that what is compared afterwards can only
  // have come from the document.
  const std::vector<MPRRec> made = g_plots.PlotList;
  ASSERT_TRUE(SaveDocument(folder_ / "contours.zor"));
  g_plots.PlotList.clear();
  ASSERT_TRUE(ReadDocument(folder_ / "contours.zor"));
  ASSERT_EQ(PlotCount(), 4);
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    const MPRRec& read = *PlotOf(n);
    // This must stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(read.Curves.size(), made[n - 1].Curves.size());
    for (size_t c = 0; c < read.Curves.size(); ++c) {
      EXPECT_EQ(read.Curves[c].Kind, made[n - 1].Curves[c].Kind);
      // Exact equality, with no tolerance: saving and reading must not lose a digit. For bands
      // these values are the grid and its header.
      EXPECT_EQ(read.Curves[c].X.Values, made[n - 1].Curves[c].X.Values);
      EXPECT_EQ(read.Curves[c].Y.Values, made[n - 1].Curves[c].Y.Values);
      EXPECT_EQ(read.Curves[c].ZColumn, made[n - 1].Curves[c].ZColumn);
    }
    EXPECT_EQ(read.Texts.size(), made[n - 1].Texts.size());
    EXPECT_EQ(read.Settings.ColorScale, made[n - 1].Settings.ColorScale);
  }
  EXPECT_TRUE(ReadBandGrid(PlotOf(2)->Curves.front()).has_value());
}

TEST_F(ContourSetupTest, RecordingWritesTheLineWithTheEditedLimitsOnly) {
  g_mode.MacroRecording = true;
  ContourChoices choices = Choices(ContourType::Bands);
  // Only the level step is marked as edited, so ZINT is the one limit written; the limits on x and
  // y and the lowest and highest level are left out although they are filled in.
  choices.Edited.ZStep = true;
  ASSERT_TRUE(MakeContourPlot(choices).Done);
  EXPECT_THAT(host_.MacroLines,
              testing::ElementsAre("NEWCONTOURPLOT  TABLE=LOOK1  X=x  Y=y  Z=z  TYPE=ColorBands  LEGEND=YES  "
                                   "RESOLUTION=0  ZINT=0.25"));
  g_mode.MacroRecording = false;
}

}  // namespace
}  // namespace zor

namespace zor {
namespace {

TEST_F(ContourSetupTest, ASurfaceHoldsTheNormalisedGridAndItsTitles) {
  ContourChoices choices = Choices(ContourType::Surface);
  choices.LevelMin = "0";
  choices.LevelMax = "2";
  choices.LevelStep = "0.001";  // far more levels than lines may have: a surface draws none
  ASSERT_TRUE(MakeContourPlot(choices).Done);
  const MPRRec& plot = *PlotOf(1);
  ASSERT_EQ(plot.Curves.size(), 1u);
  const PlotRec& surface = plot.Curves[0];
  EXPECT_EQ(surface.Kind, PlotKind::Surface);
  const std::optional<SurfaceGridView> grid = ReadSurfaceGrid(surface);
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->N, 50);
  // Node 25 of 0 to 50 is the middle, x = y = 0. Heights are scaled to the level range, (z - 0) /
  // (2 - 0), so the bottom is 0 and a corner is 1.
  EXPECT_NEAR(grid->Height(25, 25), 0, 1e-6) << "the bottom of the bowl";
  EXPECT_NEAR(grid->Height(50, 50), 1, 2e-3) << "z = 2 at a corner";
  // With no colour column chosen the height itself sets the colour.
  EXPECT_EQ(grid->Color(10, 40), grid->Height(10, 40));
  EXPECT_EQ(surface.ColorColumnName, "z");
  // The readout turns the scaled height back into the value of z.
  EXPECT_EQ(*SurfaceReadout(surface, *grid, 0, 0), "at x=0 and y=0,   z=0");
  ASSERT_EQ(plot.Texts.size(), 3u);
  EXPECT_EQ(plot.Texts[0].Text, "x-axis: -1 < x < 1");
  EXPECT_EQ(plot.Texts[2].Text, "z-axis: 0 < z < 2");
  EXPECT_TRUE(host_.Messages.empty());
}

TEST_F(ContourSetupTest, AnotherColumnColoursASurfaceOverItsOwnRange) {
  // The colour column holds x, so the colour runs from 0 at x = -1 to 1 at x = 1 whatever the height.
  ContourChoices choices = Choices(ContourType::Surface);
  choices.LevelMin = "0";
  choices.LevelMax = "2";
  choices.ColorColumn = 1;
  ASSERT_TRUE(MakeContourPlot(choices).Done);
  const MPRRec& plot = *PlotOf(1);
  const PlotRec& surface = plot.Curves[0];
  const SurfaceGridView grid = *ReadSurfaceGrid(surface);
  EXPECT_EQ(grid.ColorMin, -1);
  // The range comes from the colour column, not from the levels 0 to 2. The colour is (x + 1) / 2,
  // so node 0 gives 0 and node 50 gives 1, whichever row is read.
  EXPECT_EQ(grid.ColorMax, 1);
  EXPECT_NEAR(grid.Color(0, 20), 0, 1e-6);
  EXPECT_NEAR(grid.Color(50, 20), 1, 1e-6);
  EXPECT_EQ(*SurfaceReadout(surface, grid, 0, 0), "at x=0 and y=0,   z=0 and  x=0");
  // The colour column adds a fourth title behind those of the three axes.
  ASSERT_EQ(plot.Texts.size(), 4u);
  EXPECT_EQ(plot.Texts[3].Text, "color: -1 < x < 1");
}

TEST_F(ContourSetupTest, ALogarithmicSurfaceAxisIsGriddedInDecadesWithoutTheRowsThatHaveNone) {
  ContourChoices choices = Choices(ContourType::Surface);
  // The axis runs from log10(0.1) = -1 to log10(1) = 0. Rows with x at or below 0 have no
  // logarithm and stay out of the fit.
  choices.X = {.Min = "0.1", .Max = "1", .Log = true};
  choices.LevelMax = "2";
  choices.LevelMin = "0";
  ASSERT_TRUE(MakeContourPlot(choices).Done);
  const PlotRec& surface = PlotOf(1)->Curves[0];
  const SurfaceGridView grid = *ReadSurfaceGrid(surface);
  EXPECT_NEAR(grid.XMin, -1, 1e-8);
  EXPECT_NEAR(grid.XMax, 0, 1e-8);
  EXPECT_TRUE(surface.X.Log);
  // Position 0 is the middle of the axis. On a logarithmic axis that is the exponent -0.5, so the
  // value is 10^-0.5 = 0.316 and not the mean 0.55.
  EXPECT_NEAR(PlaneValue(grid, SurfaceAxis::X, true, 0), std::sqrt(0.1), 1e-8);
}

TEST_F(ContourSetupTest, ASurfaceLineRecordsAnEmptyType) {
  // The two spaces are the gap before the next keyword, so finding them directly after the equals
  // sign shows that nothing was written for the type.
  EXPECT_NE(ContourMacroLine(Choices(ContourType::Surface), tables_, {}).find("TYPE=  "), std::string::npos);
}

}  // namespace
}  // namespace zor
