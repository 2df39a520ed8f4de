/*
 * Checks that a plot's look survives a trip through a template file and that curves keep pointing
 * at their data when table columns move. The template tests start from one small plot, save or
 * build template lines, apply them to a fresh copy and compare fields. The column test puts curves
 * into the global plot list and edits a table inside scopes that hold a follower object.
 */
#include "engine/plot/plot_template.h"

#include "engine/platform/text.h"
#include "engine/plot/table_columns.h"
#include "engine/tables/edits.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using PlotTemplateTest = EngineTest;

MPRRec PlainPlot() {
  return {.Settings = {.Frame = {100, 50, 500, 350}},
          .Curves = std::vector<PlotRec>(2),
          .Texts = {{.Text = "\\bTime\\b", .Bounds = {110, 360, 150, 380}},
                    {.Text = "T", .Bounds = {20, 60, 40, 100}, .Orientation = TextOrientation::Vertical},
                    {.Text = "legend", .Bounds = {300, 200, 340, 210}}}};
}

TEST_F(PlotTemplateTest, CarriesTheLookToAnotherPlot) {
  MPRRec model = PlainPlot();
  model.Settings.Frame = {100, 50, 900, 350};
  model.Settings.TickLength = -4;
  model.Settings.Axes[kBottomX].AxisFontSize = 22;
  model.Settings.Axes[kTopX].AxisLabelAngle = 45;
  model.Texts[2].ColorIndex = 2;
  // Resizing fills only curves 2 to 4 with symbol 3, so the 9 set on curve 1 shows that styles are
  // matched by position.
  model.Curves.resize(5, {.SymbolKind = 3});
  model.Curves[1].SymbolKind = 9;
  ASSERT_TRUE(SaveTemplate(model, "look.EPT"));
  const std::vector<std::string> lines = SplitLines(ReadFile("look.EPT"));
  // "V1" stands where the values go: four blanks, then the two of every comment.
  EXPECT_EQ(lines[0], "V1      \\\\version number for .ept file - do not change");
  EXPECT_EQ(lines[16], "0 0 45 0  \\\\angle of axis text, bottom, left, top, right");
  EXPECT_EQ(lines[33], "-999  \\\\terminator");

  MPRRec plot = PlainPlot();
  ASSERT_TRUE(LoadTemplate(plot, "look.EPT"));
  EXPECT_EQ(plot.Settings.Frame, model.Settings.Frame);
  EXPECT_EQ(plot.Settings.TickLength, -4);
  // Size 22 was set on the bottom axis alone, yet the right axis receives it too.
  EXPECT_EQ(plot.Settings.Axes[kRightY].AxisFontSize, 22);
  EXPECT_EQ(plot.Curves[1].SymbolKind, 9);
  EXPECT_EQ(plot.Texts[0].Text, "Time");
  EXPECT_EQ(plot.Texts[0].FontStyle, 1);
  // The 40 wide title is centred under the wider frame: (100 + 900) / 2 - 20 = 480.
  EXPECT_EQ(plot.Texts[0].Bounds.Left, 480);
  // Vertical text is centred on the frame's height instead: (50 + 350) / 2 - 20 = 180.
  EXPECT_EQ(plot.Texts[1].Bounds.Top, 180);
  EXPECT_EQ(plot.Texts[2].ColorIndex, 2);
}

TEST_F(PlotTemplateTest, UnchangedMarksAndDamagedFilesLeaveThePlotAlone) {
  MPRRec plot = PlainPlot();
  EXPECT_TRUE(ApplyPlotTemplate(plot, JoinLines(std::vector<std::string>(30, "-99 -99 -99 -99"))));
  // Sevens would show up in the final comparison if a refused file were applied in part.
  std::vector<std::string> cut(20, "7 7 7 7");
  EXPECT_FALSE(LoadTemplate(plot, WriteFile("cut.ept", JoinLines(cut))));
  EXPECT_TRUE(Failed());
  EXPECT_TRUE(plot == PlainPlot());
}

TEST_F(PlotTemplateTest, CurvesFollowTheMovedColumnsOfTheirOwnTable) {
  TableRec& table = AddTable(MakeTable(TableKind::Lookup, "Data", 1, 3));
  const PlotRec curve{
      .X = {.Column = 1}, .Y = {.Column = 3}, .Source = static_cast<int>(table.Kind), .TableNo = 1};
  // The reference reaches into the global list, so the checks below see the edits made there.
  std::vector<PlotRec>& curves = g_plots.PlotList.emplace_back().Curves = {curve, curve};
  curves[1].TableNo = 2;
  {
    // The inner block ends the follower's life before the curves are checked.
    const CurvesFollowColumns follow(table);
    Reorder(table, 3, 1);
  }
  // Moving column 3 to the front pushes column 1 to 2, so (1, 3) becomes (2, 1).
  EXPECT_EQ(std::pair(curves[0].X.Column, curves[0].Y.Column), std::pair(2, 1));
  EXPECT_EQ(curves[1].Y.Column, 3);

  curves[0].Y.ColumnName = "Column3";
  {
    const CurvesFollowColumns follow(table);
    // Column 1 now holds Y's data; clearing it moves X from 2 to 1, and the undo must restore
    // both.
    Clear(table, {1, 1, 1, 1});
  }
  EXPECT_EQ(curves[0].X.Column, 1);
  {
    const CurvesFollowColumns follow(table);
    Undo(table.Kind);
  }
  EXPECT_EQ(std::pair(curves[0].X.Column, curves[0].Y.Column), std::pair(2, 1));
}

}  // namespace
}  // namespace zor
