#include "engine/plot/surface_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/plotsetup/surface_setup.h"

namespace zor {
namespace {

// A surface over x, y in -1..1 whose heights and colours `height` gives for each node, n intervals a side.
MPRRec SurfacePlot(int n, const std::function<Real(Real x, Real y)>& height, Real z_max = 1) {
  MPRRec plot;
  PlotRec curve{.Kind = PlotKind::Surface};
  curve.X.Min = curve.Y.Min = -1;
  curve.X.Max = curve.Y.Max = 1;
  curve.X.ColumnName = "x";
  curve.Y.ColumnName = "y";
  curve.ZColumnName = curve.ColorColumnName = "z";
  plot.Curves = {curve};
  ValueGrid z;
  z.R = n;
  z.Values.resize(static_cast<size_t>((n + 1) * (n + 1)));
  for (int j = 0; j <= n; ++j)
    for (int k = 0; k <= n; ++k) z.At(j, k) = height(-1 + 2.0L * j / n, -1 + 2.0L * k / n);
  StoreSurfaceGrid(plot, z, nullptr, {.ZMin = 0, .ZMax = z_max, .LevelStep = 0.1, .Legend = true});
  return plot;
}

Real Bowl(Real x, Real y) { return x * x + y * y; }

// The scene without grid planes and axes, which would cover the surface's own pixels.
SurfaceScene BareScene(const MPRRec& plot) {
  SurfaceScene scene = SceneOf(plot);
  scene.GridShown = {false, false, false};
  scene.Axes = SurfaceAxes::None;
  scene.XLines = scene.YLines = false;
  return scene;
}

constexpr uint32_t kBackground = 0xFF808080U;

uint32_t PixelAt(const SurfaceRaster& raster, float x, float y) {
  return raster.Pixels[static_cast<size_t>(std::floor(y)) * static_cast<size_t>(raster.Width) +
                       static_cast<size_t>(std::floor(x))];
}
int Red(uint32_t pixel) { return static_cast<int>(pixel >> 16 & 0xFF); }
int Green(uint32_t pixel) { return static_cast<int>(pixel >> 8 & 0xFF); }
int Blue(uint32_t pixel) { return static_cast<int>(pixel & 0xFF); }

TEST(SurfaceGridTest, TheSetUpStoresTheNormalisedGridBehindItsHeader) {
  const MPRRec plot = SurfacePlot(2, Bowl, 2);
  const PlotRec& curve = plot.Curves.front();
  ASSERT_EQ(curve.NPoints(), 9 + 20);
  const std::vector<Real>& h = curve.X.Values;
  const std::vector<Real>& c = curve.Y.Values;
  EXPECT_EQ(h[0], 2);
  EXPECT_EQ(c[0], 2);
  EXPECT_EQ(h[3], 0);
  EXPECT_EQ(c[3], 2);
  EXPECT_EQ(h[4], 1);
  EXPECT_EQ(c[4], Real(0.1));
  EXPECT_EQ((std::vector<Real>(h.begin() + 5, h.begin() + 10)), (std::vector<Real>{3, 4, 8, -1, 1}));
  EXPECT_EQ((std::vector<Real>(c.begin() + 5, c.begin() + 10)), (std::vector<Real>{1, 1, 1, -1, 1}));
  // Node (0, 0) at (-1, -1) is z = 2, the top of the range; the centre node (1, 1) is 0.
  EXPECT_EQ(h[20], 1);
  EXPECT_EQ(h[20 + 1 * 3 + 1], 0);
  EXPECT_EQ(h[20 + 1 * 3 + 0], 0.5);
  // Without a colour variable a node's colour is its height.
  EXPECT_EQ(std::vector<Real>(c.begin() + 20, c.end()), std::vector<Real>(h.begin() + 20, h.end()));
  EXPECT_EQ(plot.Settings.Surface.FocalPos, 100);
  EXPECT_EQ(plot.Settings.Surface.ColorBarPos, 500);
  EXPECT_FALSE(plot.Settings.ColorScale);
}

TEST(SurfaceGridTest, ADamagedHeaderIsNotRead) {
  const MPRRec good = SurfacePlot(4, Bowl);
  ASSERT_TRUE(ReadSurfaceGrid(good.Curves.front()));
  const std::function<void(PlotRec&)> damages[] = {
      [](PlotRec& s) { s.Y.Values[0] = 3; },                        // counts differ
      [](PlotRec& s) { s.X.Values[0] = s.Y.Values[0] = 0; },        // no interval
      [](PlotRec& s) { s.X.Values[0] = s.Y.Values[0] = 101; },      // beyond the largest grid
      [](PlotRec& s) { s.X.Values[0] = s.Y.Values[0] = 1E3999L; },  // not a count at all
      [](PlotRec& s) { s.X.Values.pop_back(); },                    // a node short
      [](PlotRec& s) { s.Y.Values.resize(10); },                    // the header short
      [](PlotRec& s) { s.X.Values[2] = s.X.Values[1]; },            // x limits not increasing
      [](PlotRec& s) { s.Y.Values[1] = NAN; },                      // y limit not a number
      [](PlotRec& s) { s.Y.Values[3] = -5; },                       // z range upside down
      [](PlotRec& s) { s.Y.Values[10] = INFINITY; },                // colour range not finite
  };
  for (size_t k = 0; k < std::size(damages); ++k) {
    PlotRec damaged = good.Curves.front();
    damages[k](damaged);
    EXPECT_FALSE(ReadSurfaceGrid(damaged)) << "damage " << k;
    // The scene still draws, with nothing but its planes.
    MPRRec plot = good;
    plot.Curves.front() = damaged;
    EXPECT_EQ(RenderSurface(SceneOf(plot), nullptr, 40, 30, 1, kBackground).Pixels.size(), 1200U);
  }
}

TEST(SurfaceGridTest, SamplesTakeTheNearestNodeAndItsColour) {
  MPRRec plot = SurfacePlot(
      2, [](Real x, Real y) { return (x + 1) * 3 + (y + 1) / 2; }, 8);
  const SurfaceGridView grid = *ReadSurfaceGrid(plot.Curves.front());
  // (1, 1) is the last node, (-1, -1) the first.
  EXPECT_FLOAT_EQ(SampleSurface(grid, 1, 1, SurfaceColoring::Rainbow, 1).Z, 7.0F / 8 * 2 - 1);
  EXPECT_FLOAT_EQ(SampleSurface(grid, -1, -1, SurfaceColoring::Rainbow, 1).Z, -1);
  EXPECT_FLOAT_EQ(SampleSurface(grid, 0.4F, -0.6F, SurfaceColoring::Rainbow, 1).Z, 3.0F / 8 * 2 - 1);

  const struct {
    Real Value;
    SurfaceColoring Coloring;
    double Factor;
    std::array<float, 3> Rgb;
  } colours[] = {
      {1, SurfaceColoring::Rainbow, 1, {1, 0, 0}},      // high is red
      {0, SurfaceColoring::Rainbow, 1, {0, 0, 1}},      // low is blue
      {0.5, SurfaceColoring::Rainbow, 1, {0.5, 1, 0}},  // the middle between yellow and green
      {0.5, SurfaceColoring::Rainbow, 2, {1, 0, 0}},    // the colour bar at its end: from a half up, red
      {0.25, SurfaceColoring::BlueRed, 1, {0.25, 0, 0.75}},
      {0.75, SurfaceColoring::Grey, 2, {1.5, 1.5, 1.5}},  // grey is not held to 1
  };
  for (const auto& c : colours) {
    plot.Curves.front().Y.Values[20] = c.Value;
    const SurfaceGridView view = *ReadSurfaceGrid(plot.Curves.front());
    const std::array<float, 3> rgb = SampleSurface(view, -1, -1, c.Coloring, c.Factor).Rgb;
    for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(rgb[k], c.Rgb[k], 1e-6) << c.Value << " channel " << k;
  }
}

TEST(SurfaceGridTest, PlaneValuesReadBackAndTheReadoutNamesThePointUnderThePlanes) {
  MPRRec plot = SurfacePlot(50, Bowl, 2);
  PlotRec& curve = plot.Curves.front();
  const SurfaceGridView grid = *ReadSurfaceGrid(curve);
  EXPECT_EQ(PlaneValue(grid, SurfaceAxis::X, false, 0), 0);
  EXPECT_EQ(PlaneValue(grid, SurfaceAxis::Z, false, 500), 2);
  EXPECT_EQ(*SurfaceReadout(curve, grid, 0, 0), "at x=0 and y=0,   z=0");
  EXPECT_EQ(*SurfaceReadout(curve, grid, 500, -500), "at x=1 and y=-1,   z=2");

  // On a logarithmic x axis the header holds decades: a typed value goes back to the position it came from.
  curve.X.Log = true;
  curve.X.Values[1] = 0;
  curve.X.Values[2] = 3;
  const SurfaceGridView decades = *ReadSurfaceGrid(curve);
  for (const int position : {-500, -137, 0, 333, 500}) {
    const Real shown = PlaneValue(decades, SurfaceAxis::X, true, position);
    EXPECT_EQ(PlanePositionOf(decades, SurfaceAxis::X, true, shown), position);
  }
  EXPECT_NEAR(PlaneValue(decades, SurfaceAxis::X, true, -500 + 1000 / 3), 10, 0.1);

  // A colour variable other than z joins the readout, over its own range.
  curve.ColorColumnName = "T";
  curve.X.Values[10] = 100;
  curve.Y.Values[10] = 200;
  curve.Y.Values[20 + 25 * 51 + 25] = 0.5;
  EXPECT_EQ(*SurfaceReadout(curve, *ReadSurfaceGrid(curve), 0, 0), "at x=31.62 and y=0,   z=0 and  T=150");
}

TEST(SurfaceGridTest, LimitsDialogValuesConvertBothWays) {
  const auto [shown_min, shown_max] = SamplingToLimits(10, 20, -1, 1);
  EXPECT_EQ(shown_min, 10);
  EXPECT_EQ(shown_max, 20);
  const auto [from, to] = LimitsToSampling(10, 20, 12.5, 15);
  EXPECT_EQ(from, -0.5);
  EXPECT_EQ(to, 0);
  const auto [back_min, back_max] = SamplingToLimits(10, 20, from, to);
  EXPECT_EQ(back_min, 12.5);
  EXPECT_EQ(back_max, 15);
}

TEST(SurfaceSceneTest, TheCameraTurnsAroundItsTargetWithoutPassingThePoles) {
  const Vec3 start{3, 4, 8};
  const auto distance = [](Vec3 p) { return std::sqrt(p.X * p.X + p.Y * p.Y + (p.Z - 1) * (p.Z - 1)); };
  Vec3 camera = start;
  for (int k = 0; k < 100; ++k) camera = MoveAroundTarget(camera, 7, 13);
  EXPECT_NEAR(distance(camera), distance(start), 1e-9);
  // However far the pitch goes, the camera stays this side of straight above or below.
  const Vec3 top = MoveAroundTarget(start, -1000, 0);
  EXPECT_GT(top.Y, 0.999 * distance(start));
  EXPECT_LT(top.Y, distance(start));
  EXPECT_LT(MoveAroundTarget(start, 1000, 0).Y, -0.999 * distance(start));

  // The near side of the surface follows the pointer: a drag to the right (a negative turn) moves it right,
  // a drag down (a negative pitch) moves it down.
  const MPRRec plot = SurfacePlot(4, Bowl);
  SurfaceScene scene = SceneOf(plot);
  const auto near_corner = [&](const SurfaceScene& s) {
    const SurfaceProjection projection(s, 600, 400, 1);
    return projection.Project(projection.World(1, -1, 0));
  };
  const SurfaceProjection::Point before = near_corner(scene);
  scene.View.Camera = {MoveAroundTarget(start, 0, -10).X, MoveAroundTarget(start, 0, -10).Y,
                       MoveAroundTarget(start, 0, -10).Z};
  EXPECT_GT(near_corner(scene).X, before.X);
  const Vec3 lifted = MoveAroundTarget(start, -10, 0);
  scene.View.Camera = {lifted.X, lifted.Y, lifted.Z};
  EXPECT_GT(near_corner(scene).Y, before.Y);
}

TEST(SurfaceSceneTest, TheDefaultViewFillsTheViewerAndPerspectiveMatchesItAtTheTarget) {
  const MPRRec plot = SurfacePlot(4, Bowl);
  SurfaceScene scene = SceneOf(plot);
  const SurfaceProjection orthogonal(scene, 634, 384, 1);
  // The target sits in the middle; a unit at the target's depth is 96 pixels at focal length 10.
  const SurfaceProjection::Point centre = orthogonal.Project({0, 0, 1});
  EXPECT_FLOAT_EQ(centre.X, 317);
  EXPECT_FLOAT_EQ(centre.Y, 192);
  EXPECT_NEAR(orthogonal.Project({0, 1, 1}).Y, 192 - 96 * std::sqrt(1 - 16.0 / 74), 1e-3);
  scene.Perspective = true;
  scene.FocalLength = FocalLengthOf(100, true);
  const SurfaceProjection perspective(scene, 634, 384, 1);
  EXPECT_NEAR(perspective.Project({0, 0.01, 1}).Y, orthogonal.Project({0, 0.01, 1}).Y, 1e-2);
  // Twice the drawing scale, twice the picture.
  const SurfaceProjection doubled(SceneOf(plot), 1268, 768, 2);
  EXPECT_NEAR(doubled.Project({0, 1, 1}).Y, 2 * orthogonal.Project({0, 1, 1}).Y, 1e-3);
}

TEST(SurfaceSceneTest, TheSurfaceIsDrawnWithoutCracksAndNearerPartsHideFartherOnes) {
  // A flat surface seen from straight above covers its square completely.
  MPRRec flat = SurfacePlot(10, [](Real, Real) { return 0.5; });
  SurfaceScene scene = BareScene(flat);
  scene.View.Camera = {0, 8.608521, 1.008608};
  scene.SamplingStep = SamplingStepOf(100);
  const SurfaceGridView flat_grid = *ReadSurfaceGrid(flat.Curves.front());
  const SurfaceRaster top = RenderSurface(scene, &flat_grid, 400, 400, 1, kBackground);
  const SurfaceProjection projection(scene, 400, 400, 1);
  const SurfaceProjection::Point a = projection.Project(projection.World(-0.98, -0.98, 0));
  const SurfaceProjection::Point b = projection.Project(projection.World(0.98, 0.98, 0));
  int holes = 0;
  for (int y = static_cast<int>(std::min(a.Y, b.Y)); y <= static_cast<int>(std::max(a.Y, b.Y)); ++y)
    for (int x = static_cast<int>(std::min(a.X, b.X)); x <= static_cast<int>(std::max(a.X, b.X)); ++x)
      if (PixelAt(top, static_cast<float>(x), static_cast<float>(y)) == kBackground) ++holes;
  EXPECT_EQ(holes, 0);
  EXPECT_EQ(Green(PixelAt(top, 200, 200)), 255);

  // A high red half on the camera's side hides the low blue half behind it, although the blue half is drawn
  // after it. The line of sight through (0.9, 0) on the low half meets the high one at x = -0.6.
  MPRRec step = SurfacePlot(10, [](Real x, Real) { return x < 0 ? 1 : 0; });
  scene = BareScene(step);
  scene.View.Camera = {-6, 8, 1};
  const SurfaceGridView step_grid = *ReadSurfaceGrid(step.Curves.front());
  const SurfaceRaster side = RenderSurface(scene, &step_grid, 600, 400, 1, kBackground);
  const SurfaceProjection seen(scene, 600, 400, 1);
  const SurfaceProjection::Point hidden = seen.Project(seen.World(0.9, 0, -1));
  ASSERT_TRUE(hidden.Visible);
  const uint32_t pixel = PixelAt(side, hidden.X, hidden.Y);
  EXPECT_EQ(Red(pixel), 255);
  EXPECT_EQ(Blue(pixel), 0);
}

TEST(SurfaceSceneTest, AxesGridsAndLinesFollowTheirBoxes) {
  const MPRRec plot = SurfacePlot(10, Bowl);
  SurfaceScene scene = SceneOf(plot);
  const SurfaceGridView grid = *ReadSurfaceGrid(plot.Curves.front());
  EXPECT_EQ(RenderSurface(scene, &grid, 300, 200, 1, kBackground).Letters.size(), 3U);
  scene.Axes = SurfaceAxes::Plain;
  EXPECT_TRUE(RenderSurface(scene, &grid, 300, 200, 1, kBackground).Letters.empty());

  const auto count = [&](const SurfaceScene& s, uint32_t colour) {
    const SurfaceRaster raster = RenderSurface(s, &grid, 300, 200, 1, kBackground);
    return std::ranges::count(raster.Pixels, colour);
  };
  scene = BareScene(plot);
  EXPECT_EQ(count(scene, 0xFF000000U), 0);
  scene.XLines = true;
  EXPECT_GT(count(scene, 0xFF000000U), 100);
  scene = BareScene(plot);
  const auto blue = count(scene, 0xFF0000FFU);  // the bottom of the bowl
  scene.GridShown[2] = true;
  EXPECT_GT(count(scene, 0xFF0000FFU), blue + 100);
  // A plane outside its limits is not drawn.
  scene.GridLimits[2] = {0.5, 1};
  EXPECT_EQ(count(scene, 0xFF0000FFU), blue);
}

TEST(SurfaceSceneTest, TheLegendReadsTheRangeInTenthsWithThreeDigits) {
  EXPECT_EQ(SurfaceLegendLabels(-3.99L, 3.99L, 1),
            (std::array<std::string, 11>{"-3.99", "-3.19", "-2.39", "-1.6", "-0.798", "0", "0.798", "1.6",
                                         "2.39", "3.19", "3.99"}));
  // The colour bar at twice its middle halves every number.
  EXPECT_EQ(SurfaceLegendLabels(0, 10, 2)[10], "5");
  EXPECT_EQ(SurfaceLegendLabels(0, 10, 2)[1], "0.5");
}

TEST(SurfaceSceneTest, MeshLinesFadeIntoTheirFaces) {
  const MPRRec plot = SurfacePlot(10, Bowl);
  const SurfaceGridView grid = *ReadSurfaceGrid(plot.Curves.front());
  SurfaceScene scene = BareScene(plot);
  const SurfaceRaster bare = RenderSurface(scene, &grid, 300, 200, 1, kBackground);
  scene.XLines = scene.YLines = true;
  const SurfaceRaster lined = RenderSurface(scene, &grid, 300, 200, 1, kBackground);
  // Beside each black line lie pixels part way between black and the face: darker than the face, not black.
  int whole = 0, part = 0;
  for (size_t i = 0; i < lined.Pixels.size(); ++i) {
    if (lined.Pixels[i] == bare.Pixels[i]) continue;
    if (lined.Pixels[i] == 0xFF000000U) {
      ++whole;
    } else {
      EXPECT_LE(Red(lined.Pixels[i]), Red(bare.Pixels[i]));
      EXPECT_LE(Green(lined.Pixels[i]), Green(bare.Pixels[i]));
      EXPECT_LE(Blue(lined.Pixels[i]), Blue(bare.Pixels[i]));
      ++part;
    }
  }
  EXPECT_GT(whole, 100);
  EXPECT_GT(part, whole / 2);
}

// On steep walls at a large size a line and its face differ in depth by more than any fixed allowance, and
// lines broke into dashes. Whether a point of a line is seen is found here by following the ray from the
// camera over the heights: a point in sight must be drawn black, one that the surface hides must not.
TEST(SurfaceSceneTest, MeshLinesAreWholeOnTheirFacesAndHiddenBehindNearerOnes) {
  const auto peak = [](Real x, Real y) { return std::exp(-12 * (x * x + y * y)); };
  const auto saddle = [](Real x, Real y) { return (x * x * x * x - y * y * y * y + 1) / 2; };
  for (const auto& height_of :
       {std::function<Real(Real, Real)>(peak), std::function<Real(Real, Real)>(saddle)}) {
    const MPRRec plot = SurfacePlot(kMostSurfaceIntervals, height_of);
    const SurfaceGridView grid = *ReadSurfaceGrid(plot.Curves.front());
    SurfaceScene scene = BareScene(plot);
    scene.XLines = scene.YLines = true;
    scene.SamplingStep = 0.005;  // the finest: each node's terrace has steep walls between its samples
    constexpr int kWidth = 2400, kHeight = 1500;
    const SurfaceRaster raster = RenderSurface(scene, &grid, kWidth, kHeight, 1, kBackground);
    const SurfaceProjection projection(scene, kWidth, kHeight, 1);
    const auto& camera = scene.View.Camera;
    // The height of the drawn faces: each square of samples cut into two triangles along its diagonal.
    const auto sample = [&](int i, int j) {
      return static_cast<double>(SampleSurface(grid, static_cast<float>(-1 + i * scene.SamplingStep),
                                               static_cast<float>(-1 + j * scene.SamplingStep),
                                               scene.Coloring, 1)
                                     .Z);
    };
    const auto height = [&](double x, double y) {
      const double fi = (x + 1) / scene.SamplingStep, fj = (y + 1) / scene.SamplingStep;
      const int i = static_cast<int>(std::floor(fi)), j = static_cast<int>(std::floor(fj));
      const double u = fi - i, v = fj - j;
      const double h00 = sample(i, j), h11 = sample(i + 1, j + 1);
      return u >= v ? h00 + u * (sample(i + 1, j) - h00) + v * (h11 - sample(i + 1, j))
                    : h00 + v * (sample(i, j + 1) - h00) + u * (h11 - sample(i, j + 1));
    };
    const auto black = [&](int x, int y) {
      return x >= 0 && y >= 0 && x < kWidth && y < kHeight &&
             raster.Pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)] == 0xFF000000U;
    };
    int seen = 0, seen_drawn = 0, hidden = 0, hidden_drawn = 0;
    for (int line = -9; line <= 9; ++line) {
      for (int k = -96; k <= 96; k += 2) {
        for (const bool across : {false, true}) {
          const double x = across ? k / 100.0 : line / 10.0, y = across ? line / 10.0 : k / 100.0;
          const Vec3 at = projection.World(x, y, height(x, y));
          // The ray's clearance over the surface between the camera and the point, in steps finer than the
          // terraces of the nodes, from where it comes down below the highest heights; world (X, Y, Z) is the
          // surface's (x, height, 1 - y).
          const double cx = static_cast<double>(camera[0]), cy = static_cast<double>(camera[1]),
                       cz = static_cast<double>(camera[2]);
          const double from = (cy - 1) / (cy - at.Y);
          const int steps = static_cast<int>(std::hypot(at.X - cx, at.Z - cz) * (1 - from) / 1E-3) + 1;
          // Close to the point the ray runs close to its face, so only the clearance beyond is weighed.
          double clearance = 1E9;
          for (int step = 0; step < steps; ++step) {
            const double t = from + (1 - from) * step / steps;
            const double rx = cx + t * (at.X - cx), ry = cy + t * (at.Y - cy), rz = cz + t * (at.Z - cz);
            const double distance = std::hypot(rx - at.X, rz - at.Z);
            if (std::fabs(rx) < 1 && std::fabs(1 - rz) < 1 && distance > 0.01)
              clearance = std::min(clearance, ry - height(rx, 1 - rz) - (distance < 0.03 ? 0.0 : 0.02));
          }
          // Where the faces are seen edge on, at the outline, a line may rightly thin to nothing.
          const double e = 1E-3;
          const double hx = (height(x + e, y) - height(x - e, y)) / (2 * e);
          const double hy = (height(x, y + e) - height(x, y - e)) / (2 * e);
          const double vx = static_cast<double>(camera[0]) - at.X, vy = static_cast<double>(camera[1]) - at.Y,
                       vz = static_cast<double>(camera[2]) - at.Z;
          const double facing =
              (-hx * vx + vy + hy * vz) / std::sqrt((hx * hx + 1 + hy * hy) * (vx * vx + vy * vy + vz * vz));
          const SurfaceProjection::Point pixel = projection.Project(at);
          const int px = static_cast<int>(std::floor(pixel.X)), py = static_cast<int>(std::floor(pixel.Y));
          if (clearance > 0 && facing > 0.2) {
            ++seen;
            bool drawn = false;
            for (int dy = -1; dy <= 1; ++dy)
              for (int dx = -1; dx <= 1; ++dx) drawn = drawn || black(px + dx, py + dy);
            seen_drawn += drawn;
            if (!drawn)
              std::fprintf(stderr, "miss %g %g clear %g facing %g px %d:%d\n", x, y, clearance, facing, px,
                           py);
          } else if (clearance < -0.02) {
            ++hidden;
            hidden_drawn += black(px, py);
          }
        }
      }
    }
    // A hidden point lies on a line in sight no more often than any point of the surface does.
    const double lined =
        static_cast<double>(std::ranges::count(raster.Pixels, 0xFF000000U)) /
        static_cast<double>(raster.Pixels.size() - std::ranges::count(raster.Pixels, kBackground));
    std::fprintf(stderr, "seen %d/%d hidden %d/%d lined %g\n", seen_drawn, seen, hidden_drawn, hidden, lined);
    ASSERT_GT(hidden, 100);
    EXPECT_EQ(seen_drawn, seen) << "of the line points in sight";
    EXPECT_LT(hidden_drawn, 2 * lined * hidden) << "of the hidden ones, only where a line in sight crosses";
  }
}

}  // namespace
}  // namespace zor
