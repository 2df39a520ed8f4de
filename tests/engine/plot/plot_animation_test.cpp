/*
 * Checks which items of a plot show in a given frame of an animation and how the plot is put back
 * afterwards. AnimationFrameNumbers gathers the frames to play, ShowAnimationFrame marks the items
 * that stay out of one, and ShowWholePlot takes the marks away again. The marks sit in the plot's
 * own items, so one record is changed and restored. The last test ties the rows of a table to the
 * points of the curve made from it.
 */
#include "engine/plot/plot_animation.h"

#include "engine/analysis/table_run.h"
#include "engine/plot/hot_wire.h"
#include "engine/plot/plot_commit.h"
#include "engine/plot/plot_list.h"
#include "engine/plot/plot_setup.h"
#include "tests/support/engine_test.h"
#include "tests/support/table_runs.h"

namespace zor {
namespace {

using testing::ElementsAre;

// A curve numbered 0, an object numbered 1, and texts numbered 2 and -2.
MPRRec AnimatedPlot() {
  MPRRec plot;
  // Neither style is 0, so a change of sign can hide the curve and still keep which style it had.
  plot.Curves.push_back({.LineStyle = 2, .SymbolKind = 5, .AnimationFrame = 0});
  plot.Objects.push_back({.AnimationFrame = 1});
  plot.Texts.push_back({.Text = "two", .AnimationFrame = 2});
  plot.Texts.push_back({.Text = "from two", .AnimationFrame = -2});
  return plot;
}

TEST(PlotAnimationTest, FramesAreTheDistinctNumbersInOrder) {
  // The sign does not count here: 2 and -2 are one frame.
  EXPECT_THAT(AnimationFrameNumbers(AnimatedPlot()), ElementsAre(0, 1, 2));
  EXPECT_TRUE(AnimationFrameNumbers(MPRRec{}).empty()) << "Nothing to play";
  MPRRec one;
  one.Texts.push_back({.AnimationFrame = -3});
  EXPECT_THAT(AnimationFrameNumbers(one), ElementsAre(3)) << "Frame 0 only when an item carries 0";

  MPRRec many;
  // The items run from 250 down to 1, so the numbers must be sorted before they are cut to 200;
  // otherwise 250 .. 51 would stay.
  for (int n = 250; n >= 1; --n) many.Texts.push_back({.AnimationFrame = n});
  const std::vector<int> frames = AnimationFrameNumbers(many);
  ASSERT_EQ(frames.size(), kMostAnimationFrames);
  EXPECT_EQ(frames.front(), 1);
  EXPECT_EQ(frames.back(), 200) << "The smallest numbers are played";
}

TEST(PlotAnimationTest, AFrameShowsItsOwnItemsAndThoseThatStayed) {
  struct Case {
    int Frame;
    bool Curve, Object, Two, FromTwo;
  };
  // An item numbered 2 shows in frame 2 alone, one numbered -2 from frame 2 onwards, and the curve
  // numbered 0 in all four frames.
  const Case kCases[] = {{0, true, false, false, false},
                         {1, true, true, false, false},
                         {2, true, false, true, true},
                         {3, true, false, false, true}};
  for (const Case& c : kCases) {
    MPRRec plot = AnimatedPlot();
    ShowAnimationFrame(plot, c.Frame);
    EXPECT_EQ(plot.Curves[0].LineStyle > 0, c.Curve) << c.Frame;
    EXPECT_EQ(!plot.Objects[0].HiddenInFrame, c.Object) << c.Frame;
    EXPECT_EQ(plot.Texts[0].Visibility >= 0, c.Two) << c.Frame;
    EXPECT_EQ(plot.Texts[1].Visibility >= 0, c.FromTwo) << c.Frame;
  }
}

TEST(PlotAnimationTest, AfterPlayEveryItemShowsWithItsOwnStyle) {
  MPRRec plot = AnimatedPlot();
  // With 1 in place of 0 the curve is left out of frame 2, which negates both its styles.
  plot.Curves[0].AnimationFrame = 1;
  ShowAnimationFrame(plot, 2);
  EXPECT_EQ(plot.Curves[0].LineStyle, -2);
  EXPECT_EQ(plot.Curves[0].SymbolKind, -5);
  EXPECT_TRUE(IsShowingFrame(plot));
  ShowWholePlot(plot);
  EXPECT_FALSE(IsShowingFrame(plot));
  // The comparison takes in the whole plot, so marks left on the object or the texts would show as
  // well as a style left negative.
  MPRRec expected = AnimatedPlot();
  expected.Curves[0].AnimationFrame = 1;
  EXPECT_EQ(plot, expected);
}

TEST(PlotAnimationTest, SpeedGivesTheDelayOfAFrame) {
  // Zero and negative speeds share one delay, and at 1000 the delay is 0 rather than negative.
  const std::pair<int, int> kDelays[] = {{10, 2510}, {100, 20},   {1, 5000},
                                         {0, 27410}, {-5, 27410}, {1000, 0}};
  for (const auto& [speed, ms] : kDelays) EXPECT_EQ(AnimationDelayMs(speed), ms) << speed;
}

TEST(PlotAnimationTest, FrameFilesNumberTheName) {
  // The number goes before the last dot, so my.plot.bmp keeps its first one, and the extension JPG
  // comes out in lower case.
  EXPECT_EQ(AnimationFrameFile("out/plot.jpg", 1), std::filesystem::path("out/plot_1.jpg"));
  EXPECT_EQ(AnimationFrameFile("plot.jpeg", 12), std::filesystem::path("plot_12.jpeg"));
  EXPECT_EQ(AnimationFrameFile("my.plot.bmp", 3), std::filesystem::path("my.plot_3.bmp"));
  EXPECT_EQ(AnimationFrameFile("dir/PLOT.JPG", 1), std::filesystem::path("dir/PLOT_1.jpg"));
}

class MarkedPointTest : public EngineTest {};

TEST_F(MarkedPointTest, TheRowBeingSolvedIsThePointItGave) {
  TableRec& table = MakeRuns("y=x^2", {{"x", {1, 2, 3, 4, 5}}, {"y"}});
  ASSERT_TRUE(DoSolveTable());
  PlotSetup setup = PlotSetup::ForNewPlot(false);
  ASSERT_TRUE(CommitPlot(setup, ProposeChoices(setup, 1, {2})).Done);
  PlotRec& curve = PlotOf(1)->Curves.front();
  // Rows 2 and 4 now give no point.
  table.Column(1).Cell(2).Value = kBlankCell;
  table.Column(2).Cell(4).Value = kBlankCell;
  const std::pair<int, std::optional<int>> kRows[] = {{1, 1}, {2, std::nullopt}, {3, 2}, {4, std::nullopt},
                                                      {5, 3}, {6, std::nullopt}};
  // Points are counted over the rows that still have both values, so rows 1, 3 and 5 are points 1,
  // 2 and 3. Row 6 lies beyond the table.
  for (const auto& [row, point] : kRows) EXPECT_EQ(PointOfRow(curve, row), point) << row;

  MPRRec& plot = *PlotOf(1);
  plot.Settings.Frame = {100, 50, 500, 350};
  const std::optional<std::pair<int, int>> first = PointPixel(plot, curve, 1);
  ASSERT_TRUE(first);
  EXPECT_GE(first->first, 100);
  EXPECT_LE(first->second, 350);
  // The curve still holds the five points it was built with, as nothing here has rebuilt it since
  // the cells went blank.
  EXPECT_FALSE(PointPixel(plot, curve, 6)) << "A curve of 5 points has no sixth";
}

}  // namespace
}  // namespace zor
