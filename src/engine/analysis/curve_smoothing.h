#pragma once

// Smooth lines through the points of a curve: a cubic spline, a least-squares polynomial, or a weighted
// moving average. The painter evaluates them; nothing here draws.

#include <optional>
#include <span>
#include <vector>

#include "engine/plot/plot.h"

namespace zor {

// A smooth curve is evaluated at this many points on every target.
inline constexpr int kSmoothPointCount = 200;

// Curve::Smoothing.
inline constexpr int kSplineSmoothing = 1;
inline constexpr int kLastMovingAverage = 240;
inline bool IsPolynomialSmoothing(int smoothing) { return smoothing > kLastMovingAverage; }
inline int PolynomialOrder(int smoothing) { return 256 - smoothing; }

// The points through which a smooth line is fitted: all of them when they are few, else the first in each
// of `buckets` + 1 even steps of x. On a logarithmic axis the values are the decimal logarithms.
struct SmoothingData {
  std::vector<Real> X;
  std::vector<Real> Y;
};
SmoothingData PrepareSmoothingData(const PlotRec& curve, int buckets = kSmoothPointCount);

// The cubic spline of Forsythe, Malcolm and Moler (Computer Methods for Mathematical Computations, 1977,
// routines SPLINE and SEVAL): with four or more points its ends follow the cubics through the last four.
// Nothing for fewer than two points or two equal neighbouring x.
class CubicSpline {
 public:
  static std::optional<CubicSpline> Through(std::span<const Real> x, std::span<const Real> y);
  Real operator()(Real u) const;

 private:
  std::vector<Real> x_, y_, b_, c_, d_;
};

// Coefficients from the constant up, of an order lowered to the points there are. Nothing when the fit is
// refused.
std::optional<std::vector<Real>> PolynomialFit(std::span<const Real> x, std::span<const Real> y, int order);
Real PolynomialValue(std::span<const Real> coefficients, Real u);

// A weighted mean of the points around `at` (from 0), the weight falling as 1 / (distance + 1).
int MovingAverageHalfWindow(int smoothing);
Real MovingAverage(std::span<const Real> y, int at, int half_window);

// The smooth line of a curve with a spline or a polynomial, at `count` even steps between its first and
// last smoothing points, in the space of PrepareSmoothingData. A fit that fails turns the curve's smoothing
// off for good, and gives nothing.
std::optional<SmoothingData> SmoothCurvePoints(PlotRec& curve, int count = kSmoothPointCount);
// The same, leaving the curve as it is.
std::optional<SmoothingData> SmoothLine(const PlotRec& curve, int count = kSmoothPointCount);

}  // namespace zor
