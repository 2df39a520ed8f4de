/*
 * Checks turning scattered points into a regular grid, by radial basis functions and by local
 * quadratic fits, and the thinning of dense data beforehand. Most accuracy checks sample a known
 * surface, so grid nodes can be compared with its exact values. A failure gives an empty or false
 * result and leaves a message that FailedWith reads.
 */
#include "engine/plotsetup/gridding.h"

#include <cmath>

#include "tests/support/engine_test.h"

namespace zor {
namespace {

using Gridding = EngineTest;

// z = x² + y² on an n x n lattice over -1..1.
ScatteredData Bowl(int n) {
  // Points are stored with y running fastest, so point (i, j) sits at i * n + j.
  ScatteredData data;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const Real x = -1 + 2.0L * i / (n - 1);
      const Real y = -1 + 2.0L * j / (n - 1);
      data.X.push_back(x);
      data.Y.push_back(y);
      data.Z.push_back(x * x + y * y);
    }
  }
  return data;
}

GriddingJob Job(int r, Real c = 0) { return {.Rect = {-1, 1, -1, 1}, .R = r, .Smoothing = c}; }

TEST_F(Gridding, RadialBasisPassesThroughEveryPoint) {
  for (const Real c : {0.0L, 0.02L, 0.1L}) {
    SCOPED_TRACE(static_cast<double>(c));
    // At R = 50 every fifth node is a lattice point.
    const std::optional<GriddedData> grid = GridByRadialBasis(Bowl(11), Job(50, c));
    ASSERT_TRUE(grid);
    for (int j = 0; j <= 50; j += 5) {
      for (int k = 0; k <= 50; k += 5) {
        // R intervals give R + 1 nodes, 0 to R. Lattice steps are 0.2 and node steps 0.04, hence
        // the stride of five.
        const Real x = -1 + 2.0L * j / 50;
        const Real y = -1 + 2.0L * k / 50;
        EXPECT_NEAR(grid->Z.At(j, k), x * x + y * y, 1e-12) << j << " " << k;
      }
    }
    EXPECT_NEAR(grid->Z.At(25, 25), 0, 0.01);
  }
}

TEST_F(Gridding, LocalQuadraticIsExactForQuadratics) {
  const std::optional<GriddedData> grid = GridByLocalQuadratic(Bowl(11), Job(50));
  ASSERT_TRUE(grid);
  // Mixes a corner and an edge node with ones off the lattice, such as node 13 at x = -0.48,
  // between two sample points.
  for (const auto& [j, k] : {std::pair{0, 0}, {13, 37}, {25, 25}, {50, 7}}) {
    const Real x = -1 + 2.0L * j / 50;
    const Real y = -1 + 2.0L * k / 50;
    EXPECT_NEAR(grid->Z.At(j, k), x * x + y * y, 1e-12);
  }
}

TEST_F(Gridding, CoincidentPointsWithDifferentHeightsGiveASoundGrid) {
  ScatteredData data = Bowl(11);
  // In the 11 by 11 lattice, 5 * 11 + 5 = 60 is the point at (0, 0).
  data.X.push_back(data.X[60]);
  data.Y.push_back(data.Y[60]);
  data.Z.push_back(data.Z[60] + 1);  // the centre, a second time at height 1
  const std::optional<GriddedData> grid = GridByRadialBasis(data, Job(50));
  ASSERT_TRUE(grid);
  // The bowl itself reaches 2 at the corners, so 3 leaves some room but catches a blown-up
  // solution.
  for (const Real z : grid->Z.Values) EXPECT_LT(std::abs(z), 3);
  // Heights 0 and 1 at one place are averaged.
  EXPECT_NEAR(grid->Z.At(25, 25), 0.5, 1e-9);
}

TEST_F(Gridding, RefusesDataItCannotFit) {
  ScatteredData outside = Bowl(11);
  for (Real& x : outside.X) x += 5;
  EXPECT_FALSE(GridByLocalQuadratic(outside, Job(50)));
  EXPECT_TRUE(FailedWith(Msg::PlotSingularity));

  ScatteredData few = Bowl(5);
  EXPECT_FALSE(ThinScatteredPoints(few, {-1, 1, -1, 1}, 5));  // 25 >= 5² - 6, and 16 cells keep points
  EXPECT_TRUE(FailedWith(Msg::NotEnoughContourData));
}

TEST_F(Gridding, ThinningKeepsTheFirstPointOfEachCell) {
  const int r = 50;
  ScatteredData data;
  // These points share one spot, so thinning would leave a single one; 2493 is below the threshold
  // of 2494 and they stay.
  for (int i = 0; i < r * r - 7; ++i) {  // one point fewer than thinning needs
    data.X.push_back(0.5L);
    data.Y.push_back(0.5L);
    data.Z.push_back(i);
  }
  ASSERT_TRUE(ThinScatteredPoints(data, {0, 1, 0, 1}, r));
  EXPECT_EQ(data.Count(), static_cast<size_t>(r * r - 7));

  data = {};
  for (int i = 0; i < r; ++i) {
    for (int j = 0; j < r; ++j) {
      data.X.push_back((i + 0.5L) / r);
      data.Y.push_back((j + 0.5L) / r);
      data.Z.push_back(1);
    }
  }
  data.X.push_back(0.001L);  // a second point in the first cell
  data.Y.push_back(0.001L);
  data.Z.push_back(2);
  data.X.push_back(1);  // on xmax
  data.Y.push_back(0.5L);
  data.Z.push_back(3);
  ASSERT_TRUE(ThinScatteredPoints(data, {0, 1, 0, 1}, r));
  // One point for each of the 2500 cells; the maximum of 1 shows that heights 2 and 3 were both
  // dropped.
  EXPECT_EQ(data.Count(), static_cast<size_t>(r * r));
  EXPECT_EQ(data.Z.front(), 1);
  EXPECT_EQ(*std::max_element(data.Z.begin(), data.Z.end()), 1);
}

TEST_F(Gridding, AbortStopsTheWork) {
  GriddingJob job = Job(50);
  // Returning false asks the gridding to stop, here from 30 percent on.
  job.Progress = [](int percent) { return percent < 30; };
  EXPECT_FALSE(GridByRadialBasis(Bowl(40), job));
  EXPECT_TRUE(FailedWith(Msg::Cancelled));
}

}  // namespace
}  // namespace zor
