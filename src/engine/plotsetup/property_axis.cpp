// Nice round scales for the axes of a property plot. Unlike the New Plot setup, this looks at every curve of
// the new plot, tightens the limits to the data where a division can go, and lets a psychrometric chart's
// temperature axis span exactly its saturation line.

#include <algorithm>
#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/core/settings.h"
#include "engine/plotsetup/property_plot.h"

namespace zor {
namespace {

// The low bound starts here and the high bound at its negative, so the first value replaces both.
// With no values the range stays negative and Run skips the linear scaling.
constexpr Real kNoData = 1e60L;
constexpr int kMostTighteningPasses = 64;

// Exact, so that limits on round numbers meet data on them.
Real PowerOfTen(int exponent) {
  Real power = 1;
  for (int i = 0; i < std::abs(exponent); ++i) power *= 10;
  return exponent < 0 ? 1 / power : power;
}

CurveAxis& AxisOf(PlotRec& curve, int axis) { return axis == 1 ? curve.X : curve.Y; }
const CurveAxis& AxisOf(const PlotRec& curve, int axis) { return axis == 1 ? curve.X : curve.Y; }

// Works on the last curve's axis as its draft: current_ refers to it directly, each step reads
// what the one before left there, and WriteIntoEveryCurve finally copies the result to all curves.
class AxisScaler {
 public:
  AxisScaler(MPRRec& plot, int axis, bool psychrometric_temperature)
      : plot_(plot),
        axis_(axis),
        temperature_(psychrometric_temperature),
        current_(AxisOf(plot.Curves.back(), axis)) {}

  void Run();

 private:
  void FindAxisDataRange();
  void ChooseAxisDivisions();
  void ChooseAxisDigits();
  void TightenAxisLimits();
  void ScaleLog();
  void WriteIntoEveryCurve();

  MPRRec& plot_;
  const int axis_;
  const bool temperature_;
  CurveAxis& current_;
  Real lo0_ = kNoData;
  Real hi0_ = -kNoData;
  int exponent_ = 0;  // of the data range
  Real step_ = 1;
};

void AxisScaler::Run() {
  FindAxisDataRange();
  if (current_.Log) {
    ScaleLog();
  } else if (hi0_ - lo0_ > 0) {
    const Real range = hi0_ - lo0_;
    exponent_ = static_cast<int>(std::trunc(Log10Of(range)));
    step_ = PowerOfTen(exponent_);
    // The exponent is cut towards zero, so a range below 1 can get a step larger than itself. A
    // range of 0.03 gives exponent -1 and step 0.1; a fifth of it is too small, but half, 0.05,
    // still covers the range.
    if (step_ / 5 > range) {
      step_ /= 5;
    } else if (step_ / 2 > range) {
      step_ /= 2;
    }
    // Cutting towards zero rounds a negative number up, and the loop then brings it below the
    // data: -30 with step 100 gives 0, then -100.
    current_.Min = std::trunc(lo0_ / step_) * step_;
    while (current_.Min > lo0_) current_.Min -= step_;
    // Adding 0.99 of a step rounds up but leaves round values alone: with step 100, 370 gives 400
    // and 400 stays 400. The loop catches a value just past a step, such as 400.5.
    current_.Max = std::trunc((hi0_ + 0.99L * step_) / step_) * step_;
    while (current_.Max < hi0_) current_.Max += step_;
    ChooseAxisDivisions();
    ChooseAxisDigits();
    TightenAxisLimits();
  }
  // The exact limits replace the rounded ones, so divisions and digits have to be chosen again.
  if (temperature_) {
    current_.Min = lo0_;
    current_.Max = hi0_;
    ChooseAxisDivisions();
    ChooseAxisDigits();
  }
  WriteIntoEveryCurve();
}

// A psychrometric chart's range is that of its saturation line, the first curve.
void AxisScaler::FindAxisDataRange() {
  for (const PlotRec& curve : plot_.Curves) {
    for (const Real value : AxisOf(curve, axis_).Values) {
      lo0_ = std::min(lo0_, value);
      hi0_ = std::max(hi0_, value);
    }
    if (temperature_) break;
  }
  current_.Min = lo0_;
  current_.Max = hi0_;
}

void AxisScaler::ScaleLog() {
  // Done before the test for positive data, so the axis has its divisions even when no decades can
  // be chosen.
  ChooseAxisDivisions();
  if (!(lo0_ > 0)) return;
  constexpr Real kSlack = 1e-9L;
  Real low = 1;
  if (low <= lo0_ + kSlack) {
    while (10 * low <= lo0_ + kSlack) low *= 10;
  } else {
    while (low > lo0_ + kSlack) low /= 10;
  }
  // Both ends go to whole decades: data from 0.03 to 250 give limits of 0.01 and 1000.
  Real high = 1;
  if (high < hi0_ - kSlack) {
    while (high < hi0_ - kSlack) high *= 10;
  } else {
    while (high / 10 >= hi0_ - kSlack) high /= 10;
  }
  current_.Min = low;
  current_.Max = high;
  current_.LabelFormat = {NumberStyle::Exponential, 0};
}

void AxisScaler::ChooseAxisDivisions() {
  if (current_.Log) {
    current_.Intervals = 5;
    current_.MinorTicks = 1;
    return;
  }
  Real a = (current_.Max - current_.Min) / step_;
  // A span of zero or less would never reach 10 in the loop below, so it takes five divisions at
  // once.
  if (!(a > 0) || !std::isfinite(a)) {
    current_.Intervals = 5;
    return;
  }
  while (a < 10) a *= 10;
  current_.Intervals = 5;
  // Tries the largest count first and takes one that divides the scaled span evenly. A span of 400
  // with step 100 gives 4, scaled to 40: 9 fails and 8 fits, so each division is 50. Five remains
  // when none fits.
  for (int n = 9; n >= 4; --n) {
    if (std::abs(std::nearbyint(a / n) * n - a) < 1e-6L) {
      current_.Intervals = n;
      return;
    }
  }
}

void AxisScaler::ChooseAxisDigits() {
  const Real tick = (current_.Max - current_.Min) / current_.Intervals;
  const int c = tick > 0 ? static_cast<int>(std::nearbyint(Log10Of(tick))) : 0;
  // Decimals follow the size of a division: 0.05 rounds to exponent -1 and gets two, 50 rounds to
  // 2 and gets none.
  const int digits = c <= 0 ? 1 - c : 0;
  if (std::abs(exponent_) < 5) {
    current_.LabelFormat = {NumberStyle::Fixed, digits};
  } else {
    current_.LabelFormat = {NumberStyle::Exponential, g_settings.Units.UsesJoules() ? 1 : 0};
  }
}

// Drops a division at either end that holds no data, as long as one can go.
void AxisScaler::TightenAxisLimits() {
  // Gives the count after one division is dropped; below five it is doubled, which halves the
  // divisions: 8 becomes 7, and 5 becomes 8.
  const auto next = [](int n) {
    --n;
    return n < 5 ? 2 * n : n;
  };
  for (int pass = 0; pass < kMostTighteningPasses; ++pass) {
    bool changed = false;
    // Five divisions are treated as ten, so that half of one can be dropped. For data from 10 to
    // 330 on 0 to 400 with 8 divisions, the first pass lowers the top to 350 with 7; the next
    // would need 300, below the data, so it stops.
    int n = current_.Intervals == 5 ? 10 : current_.Intervals;
    const Real upper = current_.Min + (n - 1) * (current_.Max - current_.Min) / n;
    if (!(hi0_ > upper)) {
      changed = current_.Max != upper;
      current_.Max = upper;
      n = next(n);
      current_.Intervals = n;
    }
    const Real lower = current_.Min + (current_.Max - current_.Min) / n;
    if (!(lo0_ < lower)) {
      changed = changed || current_.Min != lower;
      current_.Min = lower;
      n = next(n);
      current_.Intervals = n;
      ChooseAxisDigits();
    }
    if (!changed) return;
  }
}

void AxisScaler::WriteIntoEveryCurve() {
  plot_.Settings.WhiteBackground = false;
  const PlotRec& last = plot_.Curves.back();
  const CurveAxis scale = current_;
  const NumberFormatRec x_format = last.X.LabelFormat;
  const NumberFormatRec y_format = last.Y.LabelFormat;
  for (PlotRec& curve : plot_.Curves) {
    curve.X.Side = kPrimarySide;
    curve.ZColumn = 0;
    CurveAxis& axis = AxisOf(curve, axis_);
    axis.Min = scale.Min;
    axis.Max = scale.Max;
    axis.Intervals = scale.Intervals;
    // Derived from the final limits, so step and intervals agree: 0 to 350 in 7 gives 50.
    axis.Step = (scale.Max - scale.Min) / scale.Intervals;
    curve.X.LabelFormat = x_format;
    curve.Y.LabelFormat = y_format;
  }
}

}  // namespace

void ScalePropertyAxis(MPRRec& plot, int axis, bool psychrometric_temperature) {
  if (plot.Curves.empty()) return;
  AxisScaler(plot, axis, psychrometric_temperature).Run();
}

int PropertyValueToPixel(const MPRRec& plot, int axis, Real value) {
  if (plot.Curves.empty()) return kNoPixel;
  const CurveAxis& scale = AxisOf(plot.Curves.back(), axis);
  const SmallRectRec& frame = plot.Settings.Frame;
  // Pixels grow downwards, so the y axis runs from the frame's bottom to its top.
  const int from = axis == 1 ? frame.Left : frame.Bottom;
  const int to = axis == 1 ? frame.Right : frame.Top;
  Real low = scale.Min;
  Real high = scale.Max;
  if (scale.Log) {
    // No logarithm exists for these, so kNoPixel is returned rather than a position.
    if (!(value > 0) || !(low > 0) || !(high > 0)) return kNoPixel;
    value = Log10Of(value);
    low = Log10Of(low);
    high = Log10Of(high);
  }
  if (high == low || !std::isfinite(value)) return kNoPixel;
  const Real pixel = from + (value - low) / (high - low) * (to - from);
  // The clamp bounds a value far outside the scale before the conversion to int. On a frame from
  // 100 to 500 with a scale of 0 to 400, the value 100 lands on pixel 200.
  return static_cast<int>(std::clamp<Real>(std::nearbyint(pixel), -32766, 32766));
}

}  // namespace zor
