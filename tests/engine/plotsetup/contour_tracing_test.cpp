/*
 * Checks the two ways a grid of values becomes curves: traced as contour lines, or stored whole
 * behind a header as a band curve. TraceContourLines takes one curve of a plot as the template,
 * puts one curve per level in its place and adds the labels to the plot's texts; TraceContourLevel
 * does a single level. StoreBandGrid writes grid and header into the X and Y values of one curve,
 * and StoreBandChoices must follow it, since storing the grid resets the choices. The grids are
 * simple formulas, so the expected lines can be worked out by hand.
 */
#include "engine/plotsetup/contour_tracing.h"

#include <cmath>

#include "engine/plot/crosshair_readout.h"
#include "engine/plot/plot_setup.h"
#include "engine/plotsetup/band_options.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using ContourTracing = EngineTest;

// A plot of one curve over -1..1 on both axes, in a frame 400 pixels square.
MPRRec SquarePlot() {
  MPRRec plot;
  // The axes span 2 units over 400 pixels, or 200 pixels to a unit: x = 0 is at pixel 300 and y =
  // 0 at pixel 250.
  plot.Settings.Frame = {100, 50, 500, 450};
  PlotRec curve;
  curve.Kind = PlotKind::ContourLines;
  curve.X.Min = curve.Y.Min = -1;
  curve.X.Max = curve.Y.Max = 1;
  curve.ColorIndex = 3;
  plot.Curves.push_back(curve);
  return plot;
}

// z = x² + y² sampled on an 11 x 11 lattice and gridded through every sample.
ValueGrid BowlGrid() {
  ScatteredData data;
  for (int i = 0; i <= 10; ++i) {
    for (int j = 0; j <= 10; ++j) {
      const Real x = -1 + i / 5.0L;
      const Real y = -1 + j / 5.0L;
      data.X.push_back(x);
      data.Y.push_back(y);
      data.Z.push_back(x * x + y * y);
    }
  }
  // At the smoothing's first step: the bare cone r of c = 0 strays 0.00304 from the circle of 0.75.
  std::optional<GriddedData> gridded =
      GridByRadialBasis(data, {.Rect = {-1, 1, -1, 1}, .R = 50, .Smoothing = 0.02L});
  EXPECT_TRUE(gridded);
  // EXPECT_TRUE does not stop the test, so a failed fit still hands back a grid of the usual size
  // and the caller does not read an empty optional.
  return gridded ? gridded->Z : ValueGrid(50);
}

// A grid with every node at z; tests then raise or blank single nodes.
ValueGrid Flat(int r, Real z) {
  ValueGrid grid(r);
  std::fill(grid.Values.begin(), grid.Values.end(), z);
  return grid;
}

TEST_F(ContourTracing, LevelsOfABowlAreCirclesWithLabels) {
  MPRRec plot = SquarePlot();
  const int kept =
      TraceContourLines(plot, 0, BowlGrid(), {.Levels = {0.25, 0.75, 0.25}, .LabelFontSize = 18});
  ASSERT_EQ(kept, 3);
  ASSERT_EQ(plot.Curves.size(), 3u);
  const Real levels[] = {0.25, 0.5, 0.75};
  for (int k = 0; k < 3; ++k) {
    const PlotRec& curve = plot.Curves[k];
    EXPECT_EQ(curve.LineNo, k + 1);
    EXPECT_EQ(curve.ColorIndex, 3) << "each level keeps the template's look";
    // Points are stored in pairs, two for each segment, so an odd count would mean half a segment.
    ASSERT_EQ(curve.NPoints() % 2, 0);
    EXPECT_GT(curve.NPoints(), 100);
    for (int p = 0; p < curve.NPoints(); ++p) {
      const Real radius = std::hypot(curve.X.Values[p], curve.Y.Values[p]);
      ASSERT_NEAR(radius, std::sqrt(levels[k]), 0.003) << "level " << k << " point " << p;
    }
  }
  ASSERT_EQ(plot.Texts.size(), 3u);
  EXPECT_EQ(plot.Texts[0].Text, "0.25");
  EXPECT_EQ(plot.Texts[1].Text, "0.5");
  EXPECT_EQ(plot.Texts[2].Text, "0.75");
  // Centred on the middle point of its line, a point smaller than the axis title.
  const PlotRec& middle = plot.Curves[1];
  // The index of the middle point, counted from 0: a line of 200 points has its label at point 99.
  const size_t anchor = middle.X.Values.size() / 2 - 1;
  const PlotTextRec& label = plot.Texts[1];
  EXPECT_EQ(label.FontSize, 17);
  EXPECT_TRUE(label.Opaque);
  // The label's centre against the point in pixels, with 200 pixels to a unit. Y is subtracted
  // from 450 because pixels grow downwards while the axis grows upwards.
  EXPECT_EQ(label.Bounds.Left + EstimateTextWidth(label.Text, 17) / 2,
            std::lround(100 + (middle.X.Values[anchor] + 1) * 200));
  EXPECT_EQ(label.Bounds.Top + EstimateTextHeight(17) / 2,
            std::lround(450 - (middle.Y.Values[anchor] + 1) * 200));
  // Only the left and top edges are set when the label is placed, so tests have to estimate the
  // other two.
  EXPECT_EQ(label.Bounds.Right, kUnmeasuredPlotText);
}

// The box a label will take, as the engine estimates it.
struct LabelBox {
  int Left, Top, Right, Bottom;
};
LabelBox BoxOf(const PlotTextRec& label) {
  return {label.Bounds.Left, label.Bounds.Top,
          label.Bounds.Left + EstimateTextWidth(label.Text, label.FontSize),
          label.Bounds.Top + EstimateTextHeight(label.FontSize)};
}

TEST_F(ContourTracing, LabelsStandInsideTheFrameAndClearOfEachOther) {
  // A saddle's levels crowd together at the middle column, where the middle points of its lines lie.
  ValueGrid saddle(40);
  for (int i = 0; i <= 40; ++i) {
    for (int j = 0; j <= 40; ++j) {
      const Real x = -1 + i / 20.0L;
      const Real y = -1 + j / 20.0L;
      saddle.At(i, j) = x * x - y * y;
    }
  }
  MPRRec plot = SquarePlot();
  // From -0.9 to 0.9 by 0.1 are 19 levels, enough to make labels compete for the same place.
  const int kept = TraceContourLines(plot, 0, saddle, {.Levels = {-0.9L, 0.9L, 0.1L}, .LabelFontSize = 18});
  ASSERT_GT(kept, 10);
  // With few labels the comparison of pairs below would pass without having tested much.
  ASSERT_GT(plot.Texts.size(), 10U);
  const SmallRectRec& frame = plot.Settings.Frame;
  for (size_t a = 0; a < plot.Texts.size(); ++a) {
    const LabelBox box = BoxOf(plot.Texts[a]);
    SCOPED_TRACE(plot.Texts[a].Text);
    EXPECT_GE(box.Left, frame.Left);
    EXPECT_LE(box.Right, frame.Right);
    EXPECT_GE(box.Top, frame.Top);
    EXPECT_LE(box.Bottom, frame.Bottom);
    for (size_t b = 0; b < a; ++b) {
      const LabelBox other = BoxOf(plot.Texts[b]);
      // Two boxes are clear of each other when one ends before the other begins in either
      // direction; edges that touch are allowed.
      const bool apart = box.Right <= other.Left || other.Right <= box.Left || box.Bottom <= other.Top ||
                         other.Bottom <= box.Top;
      EXPECT_TRUE(apart) << "meets " << plot.Texts[b].Text;
    }
  }
}

TEST_F(ContourTracing, UnlabelledOverlayJoinsThePlotAfterItsCurves) {
  MPRRec plot = SquarePlot();
  plot.Curves.front().Kind = PlotKind::Curve;
  PlotRec overlay = plot.Curves.front();
  overlay.Kind = PlotKind::ContourLines;
  overlay.LineNo = 2;
  plot.Curves.push_back(overlay);
  // Curve 1 is the template, and the first of the three levels takes its place, so the plot ends
  // with 2 - 1 + 3 = 4 curves. The level 1.5 counts too: its radius of 1.22 is short of the
  // corners at 1.41, so it leaves arcs there.
  EXPECT_EQ(TraceContourLines(plot, 1, BowlGrid(), {.Levels = {0.5, 1.5, 0.5}, .Labels = false}), 3);
  ASSERT_EQ(plot.Curves.size(), 4u);
  EXPECT_EQ(plot.Curves[0].Kind, PlotKind::Curve);
  EXPECT_EQ(plot.Curves[3].LineNo, 4);
  EXPECT_TRUE(plot.Texts.empty());
}

TEST_F(ContourTracing, FlatGridGivesTheFirstTwoVerticesOfEveryTriangle) {
  PlotRec curve = SquarePlot().Curves.front();
  TraceContourLevel(curve, Flat(2, 0.5), 0.5);
  // Two by two cells of two triangles each are 8 triangles, and each gives one segment of two
  // points. All vertices lie exactly on the level, so no crossing has to be interpolated.
  ASSERT_EQ(curve.NPoints(), 16);
  // Cell (0, 0), its lower triangle: from node (0, 0) to node (1, 0).
  EXPECT_EQ(curve.X.Values[0], -1);
  EXPECT_EQ(curve.Y.Values[0], -1);
  EXPECT_EQ(curve.X.Values[1], 0);
  EXPECT_EQ(curve.Y.Values[1], -1);
}

TEST_F(ContourTracing, LevelsThatGiveNoLineAreDropped) {
  struct Case {
    const char* name;
    ValueGrid grid;
    ContourLevels levels;
    int kept;
  };
  ValueGrid corner = Flat(2, 0);
  corner.At(2, 0) = 1;  // a node of a single triangle: one segment at any level between
  ValueGrid undefined = Flat(1, 0);
  // The other three nodes equal the level 0, which would give lines if this node were defined.
  undefined.At(0, 0) = kUndefinedNode;  // on the diagonal, which both triangles share
  ValueGrid ramp(2);
  for (int i = 0; i <= 2; ++i)
    for (int j = 0; j <= 2; ++j) ramp.At(i, j) = i;
  // The ramp runs from 0 to 2, so 1.5 is kept and 2.5 is not. Adding 1E-30 to 0.5 leaves it
  // unchanged, so the tracing has to end after one line instead of drawing the same level again
  // and again.
  const Case cases[] = {
      {"one segment", corner, {0.5, 0.5, 1}, 0},
      {"undefined nodes", undefined, {-1, 1, 0.5}, 0},
      {"above the grid", ramp, {3, 4, 0.5}, 0},
      {"last level fails", ramp, {1.5, 2.5, 1}, 1},
      {"a step too small to move", ramp, {0.5, 1, 1E-30L}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MPRRec plot = SquarePlot();
    EXPECT_EQ(TraceContourLines(plot, 0, c.grid, {.Levels = c.levels}), c.kept);
    // With nothing kept, the template goes too, and the plot has no curve left.
    EXPECT_EQ(plot.Curves.size(), static_cast<size_t>(c.kept));
    EXPECT_EQ(plot.Texts.size(), static_cast<size_t>(c.kept));
  }
}

TEST_F(ContourTracing, EachLevelIsCountedFromTheLowest) {
  // z = x² - y² on a 5 x 5 lattice: its zero level runs along both diagonals.
  ValueGrid saddle(4);
  for (int i = 0; i <= 4; ++i) {
    for (int j = 0; j <= 4; ++j) {
      const Real x = -1 + i / 2.0L;
      const Real y = -1 + j / 2.0L;
      saddle.At(i, j) = x * x - y * y;
    }
  }
  MPRRec plot = SquarePlot();
  // Level k is -1 + k * 0.1, so k = 10 gives 0. Adding 0.1 ten times would gather rounding errors
  // and could label that level with a tiny number in E notation.
  ASSERT_GT(TraceContourLines(plot, 0, saddle, {.Levels = {-1, 1, 0.1L}}), 0);
  std::vector<std::string> labels;
  for (const PlotTextRec& text : plot.Texts) labels.push_back(text.Text);
  EXPECT_THAT(labels, testing::Contains("0"));
  EXPECT_THAT(labels, testing::Contains("0.7"));
  EXPECT_THAT(labels, testing::Each(testing::Not(testing::HasSubstr("E"))));
}

TEST_F(ContourTracing, ALevelWithoutMemoryTakesBackTheLinesWithMessage75) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer ends the process at an allocation this large";
#endif
  ValueGrid huge;
  // Only R is set and the values stay empty: the allocation has to fail before a node is read.
  huge.R = 100'000'000;  // the segments of one level would need 3E17 bytes
  MPRRec plot = SquarePlot();
  plot.Texts.push_back({.Text = "a title"});
  EXPECT_EQ(TraceContourLines(plot, 0, huge, {.Levels = {0, 1, 0.5}}), 0);
  EXPECT_TRUE(FailedWith(Msg::NotEnoughMemoryForProcess));
  EXPECT_TRUE(plot.Curves.empty());
  // The title was there before the tracing, so undoing the lines must not remove it.
  EXPECT_EQ(plot.Texts.size(), 1U);
}

TEST_F(ContourTracing, BandCurveHoldsTheGridBehindItsHeader) {
  PlotRec curve = SquarePlot().Curves.front();
  const ValueGrid grid = BowlGrid();
  StoreBandGrid(curve, grid, {.Levels = {0, 2, 0.1}, .XKey = 1, .YKey = 2, .ZKey = 3, .Gradient = false});
  ASSERT_TRUE(IsBandCurve(curve));
  ASSERT_EQ(curve.NPoints(), 51 * 51 + 3);
  ASSERT_EQ(curve.Y.Values.size(), curve.X.Values.size());
  EXPECT_EQ(curve.X.Values[0], 50);
  EXPECT_EQ(curve.X.Values[2], 1);
  // The header takes X slots 0 to 2, and node (i, j) follows at 3 + i * 51 + j: node (7, 9) is at
  // 3 + 357 + 9 = 369.
  EXPECT_EQ(curve.X.Values[3 + 7 * 51 + 9], grid.At(7, 9));
  // The level was given as the double 0.1 and then widened, so the comparison widens the same
  // double; 0.1L would be a different number where Real is wider than double.
  EXPECT_EQ(curve.Y.Values[5], Real{0.1});
  EXPECT_EQ(curve.Y.Values[9], 3);
  EXPECT_EQ(curve.Y.Values[11], -5) << "colour bands: the arrow density negative";
  EXPECT_EQ(curve.Y.Values[13], 60);
  // 0.3² + 0.4² = 0.25. The point (0.3, -0.4) falls on nodes along x and y only by the grid's
  // spacing of 0.04 if at all, so the result is read within a tolerance.
  const std::optional<Real> z = GridValue(curve, 0.3L, -0.4L);
  ASSERT_TRUE(z);
  EXPECT_NEAR(*z, 0.25, 0.002);

  // Made again as a gradient plot, it keeps the settings edited since.
  BandOptions edited = BandOptionsOf(curve);
  edited.Density = 3;
  edited.ArrowLength = 40;
  edited.FullSpectrum = false;
  SetBandOptions(curve, edited);
  // Stored ahead of the second grid on purpose, to show that StoreBandGrid clears the choices
  // while it keeps the painting options.
  StoreBandChoices(curve, 1, 0, 1, 2);
  StoreBandGrid(curve, grid, {.Levels = {0, 1, 0.25}, .Gradient = true});
  const BandOptions kept = BandOptionsOf(curve);
  EXPECT_TRUE(kept.Gradient);
  EXPECT_EQ(kept.Density, 3);
  EXPECT_EQ(kept.ArrowLength, 40);
  EXPECT_FALSE(kept.FullSpectrum);
  EXPECT_EQ(curve.Y.Values[20], 0) << "the choices are written after the grid, by the dialog";
  StoreBandChoices(curve, 1, 0, 1, 2);
  EXPECT_EQ(curve.Y.Values[20], 999);
  EXPECT_EQ(curve.Y.Values[24], 2);
}

}  // namespace
}  // namespace zor
