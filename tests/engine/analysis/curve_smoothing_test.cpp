/*
 * Checks the steps from a curve's points to a smoothed line: the spline itself, the choice and
 * failure of a fit, the thinning of large data sets and the moving average. The expected values
 * come from curves whose course is known exactly.
 */
#include "engine/analysis/curve_smoothing.h"

#include "tests/support/engine_test.h"

namespace zor {
namespace {

using CurveSmoothingTest = EngineTest;

// The range is taken from the first and last x, so xs must not be empty and must run upwards.
PlotRec CurveOf(std::vector<Real> xs, std::vector<Real> ys, int smoothing = 0) {
  PlotRec curve;
  curve.X.Values = std::move(xs);
  curve.Y.Values = std::move(ys);
  curve.X.Min = curve.X.Values.front();
  curve.X.Max = curve.X.Values.back();
  curve.Smoothing = smoothing;
  return curve;
}

// x^3-2x gives 10.625 at 2.5. A spline with its curvature forced to zero at the ends would miss
// that, as the cubic's second derivative is 30 at x=5. Two points give a straight line.
TEST_F(CurveSmoothingTest, TheSplineHoldsACubicWhicheverWayTheXRun) {
  const std::vector<Real> xs = {0, 1, 2, 3, 4, 5};
  std::vector<Real> ys;
  for (const Real x : xs) ys.push_back(x * x * x - 2 * x);
  const std::optional<CubicSpline> spline = CubicSpline::Through(xs, ys);
  ASSERT_TRUE(spline);
  EXPECT_NEAR((*spline)(2.5L), 2.5L * 2.5L * 2.5L - 5, 1E-12L);

  std::vector<Real> backwards_x(xs.rbegin(), xs.rend());
  std::vector<Real> backwards_y(ys.rbegin(), ys.rend());
  const std::optional<CubicSpline> reversed = CubicSpline::Through(backwards_x, backwards_y);
  ASSERT_TRUE(reversed);
  EXPECT_NEAR((*reversed)(3.3L), (*spline)(3.3L), 1E-12L);

  const std::optional<CubicSpline> line =
      CubicSpline::Through(std::vector<Real>{1, 3}, std::vector<Real>{2, 6});
  ASSERT_TRUE(line);
  EXPECT_NEAR((*line)(2), 4, 1E-15L);
}

TEST_F(CurveSmoothingTest, AFailedFitTurnsSmoothingOffForGood) {
  // Two different y values at x=1 make a spline impossible.
  PlotRec curve = CurveOf({0, 1, 1, 2}, {0, 1, 2, 3}, kSplineSmoothing);
  curve.SmoothingAvailable = 1;
  EXPECT_FALSE(SmoothCurvePoints(curve));
  EXPECT_EQ(curve.Smoothing, 0);
  EXPECT_EQ(curve.SmoothingAvailable, 0);

  PlotRec single = CurveOf({1}, {1}, 256 - 3);
  EXPECT_FALSE(SmoothCurvePoints(single));
  EXPECT_EQ(single.Smoothing, 0);
}

TEST_F(CurveSmoothingTest, APolynomialIsLoweredToThePointsThereAre) {
  // Three points determine at most a parabola. Five points over 0 to 2 lie 0.5 apart, so the
  // second is 1+0.5^2=1.25. The setting itself stays as requested.
  PlotRec curve = CurveOf({0, 1, 2}, {1, 2, 5}, 256 - 3);  // 1 + x^2
  const std::optional<SmoothingData> points = SmoothCurvePoints(curve, 5);
  ASSERT_TRUE(points);
  ASSERT_EQ(points->X.size(), 5U);
  EXPECT_NEAR(points->X[1], 0.5L, 1E-15L);
  EXPECT_NEAR(points->Y[1], 1.25L, 1E-9L);
  EXPECT_EQ(curve.Smoothing, 256 - 3);
}

TEST_F(CurveSmoothingTest, ManyPointsAreThinnedToOnePerStepOfX) {
  std::vector<Real> xs;
  for (int i = 0; i <= 30000; ++i) xs.push_back(i / 3000.0L);
  PlotRec curve = CurveOf(xs, xs, kSplineSmoothing);
  const SmoothingData data = PrepareSmoothingData(curve);
  EXPECT_EQ(data.X.size(), static_cast<size_t>(kSmoothPointCount) + 1);
  EXPECT_EQ(data.X.front(), 0);
  EXPECT_NEAR(data.X.back(), 9.975L, 1E-12L);  // the first point of the last step
  EXPECT_TRUE(std::is_sorted(data.X.begin(), data.X.end()));

  curve.X.Log = true;
  curve.X.Values = {1, 10, 100};
  const SmoothingData logs = PrepareSmoothingData(curve);
  ASSERT_EQ(logs.X.size(), 3U);
  // On a logarithmic axis the data are decimal logarithms, so 100 becomes 2.
  EXPECT_NEAR(logs.X[2], 2, 1E-6L);
}

TEST_F(CurveSmoothingTest, TheMovingAverageWeighsNeighboursByDistance) {
  const std::vector<Real> ys = {1, 2, 4, 8, 16, 32, 64};
  EXPECT_EQ(MovingAverageHalfWindow(2), 0);
  EXPECT_EQ(MovingAverageHalfWindow(4), 2);
  EXPECT_EQ(MovingAverage(ys, 3, 0), 8);
  // A neighbour at distance d weighs 1/(d+1), and the sum is divided by the weights used. At the
  // end of the data the missing side drops out of both, as the next check shows.
  const Real expected =
      (2 / 3.0L + 4 / 2.0L + 8 + 16 / 2.0L + 32 / 3.0L) / (1 / 3.0L + 0.5L + 1 + 0.5L + 1 / 3.0L);
  EXPECT_NEAR(MovingAverage(ys, 3, 2), expected, 1E-15L);
  EXPECT_NEAR(MovingAverage(ys, 0, 2), (1 + 2 / 2.0L + 4 / 3.0L) / (1 + 0.5L + 1 / 3.0L), 1E-15L);
}

}  // namespace
}  // namespace zor
