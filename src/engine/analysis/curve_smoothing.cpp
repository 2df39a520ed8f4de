/*
 * Turns the points of a curve into a smooth line. PrepareSmoothingData thins the points and takes
 * logarithms where an axis is logarithmic; SmoothLine then fits a spline or a polynomial through
 * them and evaluates it at even steps. SmoothCurvePoints does the same but also switches off a
 * smoothing that cannot be fitted. The moving average stands apart: it works directly on the y
 * values it is given. Failed fits come back as empty optionals, not as pending errors.
 */
#include "engine/analysis/curve_smoothing.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "engine/analysis/curve_fit.h"
#include "engine/core/arithmetic.h"
#include "engine/core/errors.h"
#include "engine/core/sentinels.h"

namespace zor {
namespace {

// Zero and negative values have no logarithm; they count as 1E-9, which gives -9.
Real SafeLog10(Real x) { return Log10Of(x > 0 ? x : 1E-9L); }

bool AllFinite(std::span<const Real> values) {
  return std::all_of(values.begin(), values.end(), [](Real v) { return std::isfinite(v); });
}

}  // namespace

SmoothingData PrepareSmoothingData(const PlotRec& curve, int buckets) {
  const std::vector<Real>& xs = curve.X.Values;
  const std::vector<Real>& ys = curve.Y.Values;
  const size_t count = std::min(xs.size(), ys.size());
  std::vector<size_t> taken;
  if (count <= static_cast<size_t>(buckets)) {
    for (size_t at = 0; at < count; ++at) taken.push_back(at);
  } else {
    Real low = kInfinity;
    Real high = -kInfinity;
    for (size_t at = 0; at < count; ++at) {
      low = std::min(low, xs[at]);
      high = std::max(high, xs[at]);
    }
    // When the x values do not differ, the limits of the axis serve as the range.
    if (!(low < high)) {
      low = curve.X.Min;
      high = curve.X.Max;
    }
    low = std::max(low, curve.X.Min);
    high = std::max(high, curve.X.Max);
    // The first point of each bucket stands for it.
    std::vector<std::optional<size_t>> bucket(static_cast<size_t>(buckets) + 1);
    for (size_t at = 0; at < count; ++at) {
      // With x from 0 to 10 and 200 buckets, 0.26 gives 5.2 and so bucket 5, while 10 gives bucket
      // 200, hence the one extra bucket. Points well outside the axis get a number out of range
      // and are dropped.
      const int k = RoundToInt(static_cast<float>((xs[at] - low) / (high - low) * buckets));
      if (k < 0 || k > buckets || bucket[k]) continue;
      bucket[k] = at;
    }
    // Reading the buckets in order yields rising x, whatever the order of the curve's points.
    for (const std::optional<size_t>& at : bucket) {
      if (at) taken.push_back(*at);
    }
  }
  SmoothingData data;
  for (const size_t at : taken) {
    data.X.push_back(curve.X.Log ? SafeLog10(xs[at]) : xs[at]);
    data.Y.push_back(curve.Y.Log ? SafeLog10(ys[at]) : ys[at]);
  }
  return data;
}

std::optional<CubicSpline> CubicSpline::Through(std::span<const Real> x, std::span<const Real> y) {
  const size_t n = std::min(x.size(), y.size());
  if (n < 2) return std::nullopt;
  CubicSpline spline;
  spline.x_.assign(x.begin(), x.begin() + n);
  spline.y_.assign(y.begin(), y.begin() + n);
  // The search below wants increasing x.
  if (spline.x_[1] < spline.x_[0]) {
    std::reverse(spline.x_.begin(), spline.x_.end());
    std::reverse(spline.y_.begin(), spline.y_.end());
  }
  const std::vector<Real>& xs = spline.x_;
  const std::vector<Real>& ys = spline.y_;
  // Each step between neighbors is a divisor below, so none may be zero.
  for (size_t i = 1; i < n; ++i) {
    if (xs[i] == xs[i - 1]) return std::nullopt;
  }
  std::vector<Real>& b = spline.b_;
  std::vector<Real>& c = spline.c_;
  std::vector<Real>& d = spline.d_;
  b.assign(n, 0);
  c.assign(n, 0);
  d.assign(n, 0);
  const size_t last = n - 1;
  if (n == 2) {
    b[0] = b[1] = (ys[1] - ys[0]) / (xs[1] - xs[0]);
    return spline;
  }
  // A tridiagonal system for the second derivatives: d holds the steps, b the diagonal, c the right side.
  d[0] = xs[1] - xs[0];
  c[1] = (ys[1] - ys[0]) / d[0];
  // c[i + 1] holds the slope of the interval to the right until the next pass, so c[i] becomes the
  // difference of two slopes. For (0,0), (1,1), (2,4) the slopes are 1 and 3, which makes c[1] 2
  // and b[1] 4.
  for (size_t i = 1; i < last; ++i) {
    d[i] = xs[i + 1] - xs[i];
    b[i] = 2 * (d[i - 1] + d[i]);
    c[i + 1] = (ys[i + 1] - ys[i]) / d[i];
    c[i] = c[i + 1] - c[i];
  }
  // The ends: the third derivative matches that of the cubic through the four points at each end.
  b[0] = -d[0];
  b[last] = -d[last - 1];
  c[0] = c[last] = 0;
  // Three points fix no cubic, so the right sides at the ends stay 0. The points above then give
  // 1/3 for every c, and the spline is the parabola x squared.
  if (n > 3) {
    c[0] = c[2] / (xs[3] - xs[1]) - c[1] / (xs[2] - xs[0]);
    c[last] = c[last - 1] / (xs[last] - xs[last - 2]) - c[last - 2] / (xs[last - 1] - xs[last - 3]);
    c[0] = c[0] * d[0] * d[0] / (xs[3] - xs[0]);
    c[last] = -c[last] * d[last - 1] * d[last - 1] / (xs[last] - xs[last - 3]);
  }
  // Elimination from the top down; the second loop then solves from the last row back.
  for (size_t i = 1; i <= last; ++i) {
    const Real t = d[i - 1] / b[i - 1];
    b[i] -= t * d[i - 1];
    c[i] -= t * c[i - 1];
  }
  c[last] /= b[last];
  for (size_t i = last; i-- > 0;) c[i] = (c[i] - d[i] * c[i + 1]) / b[i];
  b[last] = (ys[last] - ys[last - 1]) / d[last - 1] + d[last - 1] * (c[last - 1] + 2 * c[last]);
  // Here b, c and d turn into the coefficients of each interval. The order matters: b[i] needs
  // d[i] while it is still the step, and c[i] may be tripled only after both have used it.
  for (size_t i = 0; i < last; ++i) {
    b[i] = (ys[i + 1] - ys[i]) / d[i] - d[i] * (c[i + 1] + 2 * c[i]);
    d[i] = (c[i + 1] - c[i]) / d[i];
    c[i] *= 3;
  }
  c[last] *= 3;
  d[last] = d[last - 1];
  if (!AllFinite(b) || !AllFinite(c) || !AllFinite(d)) return std::nullopt;
  return spline;
}

Real CubicSpline::operator()(Real u) const {
  // The interval that holds u; beyond the ends, the end's cubic goes on.
  const auto upper = std::upper_bound(x_.begin() + 1, x_.end() - 1, u);
  // The search leaves out the first and last x, so i stays between 0 and n - 2. For x of 0, 1, 2,
  // a u of 5 gives interval 1 and a u of -3 gives interval 0.
  const size_t i = static_cast<size_t>(upper - x_.begin()) - 1;
  const Real dx = u - x_[i];
  return y_[i] + dx * (b_[i] + dx * (c_[i] + dx * d_[i]));
}

std::optional<std::vector<Real>> PolynomialFit(std::span<const Real> x, std::span<const Real> y, int order) {
  const size_t n = std::min(x.size(), y.size());
  // Three points carry at most order 2, so a request for order 5 is lowered to 2.
  order = std::min(order, static_cast<int>(n) - 1);
  if (order < 1) return std::nullopt;
  std::vector<Real> inputs(x.begin(), x.begin() + n);
  inputs.insert(inputs.end(), y.begin(), y.begin() + n);
  std::vector<Real> coefficients(static_cast<size_t>(order) + 1);
  // CallCurveFit1D reports refusal through g_error. Saving and restoring it hides that refusal and
  // preserves an error that was already pending.
  const ErrorState before = g_error;
  ClearError();
  CallCurveFit1D(fmt::format("POLY{}", order), inputs, coefficients);
  const bool refused = Failed();
  g_error = before;
  if (refused || !AllFinite(coefficients)) return std::nullopt;
  return coefficients;
}

Real PolynomialValue(std::span<const Real> coefficients, Real u) {
  Real value = 0;
  // Horner's rule from the highest power down: for 1, 2, 3 at u = 2 the value goes 3, 8, 17.
  for (size_t j = coefficients.size(); j-- > 0;) value = value * u + coefficients[j];
  return value;
}

// A smoothing of 6 gives 2 to the 4th, 16, and so a half window of 8.
int MovingAverageHalfWindow(int smoothing) { return RoundToInt(RaiseToPower(2, smoothing - 2)) / 2; }

Real MovingAverage(std::span<const Real> y, int at, int half_window) {
  const int n = static_cast<int>(y.size());
  half_window = std::min(half_window, std::max(n - 1, 0));
  Real sum = 0;
  Real weights = 0;
  for (int i = std::max(at - half_window, 0); i <= std::min(at + half_window, n - 1); ++i) {
    // For y of 2, 4, 9 around the middle the weights are 0.5, 1, 0.5, giving 9.5 / 2 = 4.75. Near
    // an end the window is cut short, and dividing by the weights actually used makes up for it.
    const Real weight = 1 / static_cast<Real>(std::abs(i - at) + 1);
    sum += weight * y[i];
    weights += weight;
  }
  return sum / weights;
}

std::optional<SmoothingData> SmoothCurvePoints(PlotRec& curve, int count) {
  std::optional<SmoothingData> points = SmoothLine(curve, count);
  // SmoothLine also gives nothing for a moving average or no smoothing, and those settings must
  // stay.
  if (!points && (curve.Smoothing == kSplineSmoothing || IsPolynomialSmoothing(curve.Smoothing))) {
    curve.Smoothing = 0;
    curve.SmoothingAvailable = 0;
  }
  return points;
}

std::optional<SmoothingData> SmoothLine(const PlotRec& curve, int count) {
  const bool spline = curve.Smoothing == kSplineSmoothing;
  if (!spline && !IsPolynomialSmoothing(curve.Smoothing)) return std::nullopt;
  const SmoothingData data = PrepareSmoothingData(curve);
  std::optional<CubicSpline> through;
  std::optional<std::vector<Real>> polynomial;
  if (spline) {
    through = CubicSpline::Through(data.X, data.Y);
  } else {
    polynomial = PolynomialFit(data.X, data.Y, PolynomialOrder(curve.Smoothing));
  }
  // Past this point a fit exists, which takes at least two points, so data.X is not empty.
  if (!through && !polynomial) return std::nullopt;
  SmoothingData points;
  const Real first = data.X.front();
  const Real last = data.X.back();
  for (int i = 0; i < count; ++i) {
    // A single point would divide by zero, so it is put at the start. Five steps from 0 to 8 fall
    // at 0, 2, 4, 6, 8.
    const Real u = count > 1 ? first + (last - first) * i / (count - 1) : first;
    points.X.push_back(u);
    points.Y.push_back(through ? (*through)(u) : PolynomialValue(*polynomial, u));
  }
  return points;
}

}  // namespace zor
