/*
 * Turns axis values into pixels and back, places the major ticks and writes their labels. MapX and
 * MapY fix the origin and signed extent of one axis in the frame, and MajorTicks runs its tick
 * values through that mapping. MajorTicks may also store a step in the axis, which TickLabelText
 * reads later to judge values near zero, so the ticks come before the labels. Logarithms and
 * rounding go through helpers that give a usable number for arguments out of range.
 */
#include "engine/plot/axis_scale.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/arithmetic.h"
#include "engine/core/sentinels.h"
#include "engine/equations/problem.h"

namespace zor {
namespace {

constexpr Real kLeastLogArgument = 1E-9L;
// In intervals: how far the range over the step may be from a whole number and still count as
// whole.
constexpr Real kWholeTicksTolerance = 1E-4L;
constexpr Real kPastEndShare = 0.001L;  // of a step: how far the last linear tick may overshoot
// A mantissa from here up counts as 1 of the next decade, which absorbs rounding errors in the
// power of ten.
constexpr Real kDecadeMantissa = 9.9999999L;
// The next tick must exceed the present mantissa by 0.1 %. Without that margin a 2 held as
// 1.9999999 would be followed by 2 again.
constexpr Real kNextMantissaShare = 1.001L;
constexpr Real kZeroLabel = 1E-15L;
constexpr Real kTinyStep = 1E-6L;
constexpr int kIntervalsWithoutStep = 5;

bool FitsInt(Real x) {
  return std::isfinite(x) && x >= std::numeric_limits<int32_t>::min() &&
         x <= std::numeric_limits<int32_t>::max();
}

AxisMapping Map(const CurveAxis& axis, int origin, int extent, bool reversed) {
  // A reversed axis starts from the other end: origin 100 with extent 400 becomes origin 500 with
  // extent -400.
  if (reversed) {
    origin += extent;
    extent = -extent;
  }
  return {axis.Min, axis.Max, axis.Log, origin, extent};
}

// The tick after `previous` on a logarithmic axis, and whether a decade, or 2 or 5 of a single decade, is
// labelled there.
AxisTick NextLogTick(const CurveAxis& axis, Real previous, int decades) {
  // trunc goes towards zero, so below 1 the first guess can be a decade too high. For 0.05 the
  // logarithm is about -1.3, k is -1 and the mantissa 0.5; the first test below makes them -2 and
  // 5.
  int k = SafeRound(std::trunc(Log10Safe(previous)));
  Real mantissa = previous / PowerOf(10, k);
  // Both tests in turn: a decade whose logarithm comes out whole but whose power of ten comes out a little
  // large gives a mantissa just below 1, which the first moves down and the second back up.
  if (mantissa < 1) {
    --k;
    mantissa *= 10;
  }
  if (mantissa >= kDecadeMantissa) {
    ++k;
    mantissa /= 10;
  }
  // 10 stands for the start of the next decade: the step without minor ticks, and also the one
  // after mantissa 9.
  int n = 10;
  if (axis.LogMinor) {
    for (int t = 1; t < 10; ++t) {
      if (t > kNextMantissaShare * mantissa) {
        n = t;
        break;
      }
    }
  }
  Real value = PowerOf(10, k) * n;
  // A tick equal to the last would make MajorTicks repeat it until kMostTicks.
  if (value == previous) value *= 10;
  const bool labelled = n == 1 || n == 10 || (decades == 1 && (n == 2 || n == 5));
  // The pixel stays 0 here; MajorTicks fills it in.
  return {value, 0, labelled};
}

bool LabelsShown(const CurveAxis& axis) {
  return axis.LabelFormat.Style != NumberStyle::Hidden && axis.LabelFormat.Style != NumberStyle::String;
}

// True for "-0.00" or "-0,0", but not for a lone "-" or a text with an exponent.
bool IsNegativeZero(const std::string& text) {
  return text.size() > 1 && text.front() == '-' &&
         std::ranges::all_of(text.substr(1), [](char c) { return c == '0' || c == '.' || c == ','; });
}

}  // namespace

Real Log10Safe(Real x) { return Log10Of(x > 0 ? x : kLeastLogArgument); }

Real PowerOf(Real base, Real exponent) { return RaiseToPower(base, exponent); }

int SafeRound(Real x) {
  const Real rounded = std::nearbyint(x);
  // The range is tested after rounding, as it is the rounded value that is cast; a cast out of
  // range is undefined.
  return FitsInt(rounded) ? static_cast<int>(rounded) : 0;
}

int RoundPixel(Real x) {
  const float single = static_cast<float>(x);
  return SafeRound(std::nearbyint(single));
}

Real DefaultStep(const CurveAxis& axis) {
  return (axis.Max - axis.Min) / (axis.Intervals > 0 ? axis.Intervals : kIntervalsWithoutStep);
}

const VariableRec* BoundLimitVariable(int number) {
  const ModuleRec& main = MainModule();
  // Variables is indexed from 1 here, so VariableCount() itself is still a valid number.
  if (number < 1 || number > main.VariableCount()) return nullptr;
  const VariableRec& variable = main.Variables[number];
  // A variable not reached yet, a local never assigned and a new variable hold marks, not limits.
  const Real value = variable.Value;
  if (variable.State == kStateUnused || value == kNoValue || value == kNotDefined || value == kNotSet)
    return nullptr;
  return &variable;
}

PlotAxis AxisOfX(const PlotRec& curve) { return curve.X.Side == kSecondarySide ? kTopX : kBottomX; }
PlotAxis AxisOfY(const PlotRec& curve) { return curve.Y.Side == kSecondarySide ? kRightY : kLeftY; }

// Takes the value's share of the range, or of its logarithms, times the extent. With Min 0, Max
// 10, Origin 500 and Extent -400, the value 2.5 gives 500 - 100 = 400.
int AxisMapping::ToPixel(Real value) const {
  const Real from = Log ? Log10Safe(Min) : Min;
  const Real to = Log ? Log10Safe(Max) : Max;
  const Real at = Log ? Log10Safe(value) : value;
  // A value far off the frame keeps its side of it, so that a line towards it leaves the frame the right way.
  const Real product = std::clamp<Real>((at - from) / (to - from) * Extent, -2 * kFarPixel, 2 * kFarPixel);
  if (to == from || !std::isfinite(product)) return kFarPixel;
  const Real pixel = Origin + std::nearbyint(static_cast<float>(product));
  return static_cast<int>(std::clamp<Real>(pixel, -kFarPixel, kFarPixel));
}

// The inverse of ToPixel without its rounding; Extent must not be 0. On a logarithmic axis from 1
// to 1000 over 300 pixels, 100 pixels from the origin is a third of three decades, so 10.
Real AxisMapping::ToValue(int pixel) const {
  const Real share = static_cast<Real>(pixel - Origin) / Extent;
  if (!Log) return Min + share * (Max - Min);
  const Real from = Log10Safe(Min);
  return PowerOf(10, from + share * (Log10Safe(Max) - from));
}

AxisMapping MapX(const PlotRec& curve, const PlotSettingsRec& settings, const SmallRectRec& frame) {
  return Map(curve.X, frame.Left, frame.Right - frame.Left, settings.Axes[AxisOfX(curve)].AxisReversed);
}

AxisMapping MapY(const PlotRec& curve, const PlotSettingsRec& settings, const SmallRectRec& frame) {
  // Values grow from the bottom, so the extent is negative when Top is the smaller pixel.
  return Map(curve.Y, frame.Bottom, frame.Top - frame.Bottom, settings.Axes[AxisOfY(curve)].AxisReversed);
}

// Rounded to the nearest count: 1 to 1000 gives 3, and 1 to 50 gives 2.
int DecadesOf(const CurveAxis& axis) { return SafeRound(Log10Safe(axis.Max) - Log10Safe(axis.Min)); }

std::vector<AxisTick> MajorTicks(CurveAxis& axis, const AxisMapping& mapping) {
  std::vector<AxisTick> ticks;
  const bool shown = LabelsShown(axis);
  if (axis.Log) {
    const int decades = DecadesOf(axis);
    AxisTick tick{axis.Min, 0, true};
    for (bool done = false; !done && std::ssize(ticks) < kMostTicks;) {
      if (!ticks.empty()) tick = NextLogTick(axis, tick.Value, decades);
      // The last tick is drawn back to the maximum and labelled, even where no decade falls there.
      // From 1 to 50 without minor ticks, the ticks are 1, 10 and 50.
      if (tick.Value >= axis.Max) {
        tick.Value = axis.Max;
        tick.Labelled = done = true;
      }
      ticks.push_back({tick.Value, mapping.ToPixel(tick.Value), tick.Labelled && shown});
    }
    return ticks;
  }

  // Stored in the caller's axis, not just used here.
  if (axis.Step == 0) axis.Step = DefaultStep(axis);
  const Real step = axis.Step;
  const Real intervals = std::abs((axis.Max - axis.Min) / step);
  // A range of whole steps starts at the minimum; otherwise ticks stand on multiples of the step.
  // From 0.7 to 5 by 1 they are 1 to 5, while from 0.3 they start at 0, before the minimum.
  Real value = std::abs(intervals - std::nearbyint(intervals)) < kWholeTicksTolerance
                   ? axis.Min
                   : std::nearbyint(axis.Min / step) * step;
  for (; std::ssize(ticks) < kMostTicks; value += step) {
    // Repeated addition gathers rounding errors, so a tick meant for the maximum may come out
    // slightly above it and must still be kept.
    if (value - axis.Max > kPastEndShare * step) break;
    ticks.push_back({value, mapping.ToPixel(value), shown});
  }
  return ticks;
}

std::string TickLabelText(const CurveAxis& axis, Real value) {
  NumberFormatRec format = axis.LabelFormat;
  // Works on a copy of the axis's format; styles other than Fixed and Auto are written as
  // Exponential.
  if (format.Style != NumberStyle::Fixed && format.Style != NumberStyle::Auto)
    format.Style = NumberStyle::Exponential;
  // Adding steps can leave a tiny remainder where 0 is meant. It is written as 0 unless the steps
  // are themselves tiny, when the value may be real.
  if (format.Style == NumberStyle::Auto && std::abs(value) < kZeroLabel) {
    if (std::abs(axis.Step) > kTinyStep) {
      value = 0;
    } else {
      format.Style = NumberStyle::Exponential;
    }
  }
  std::string text = FormatNumberUngrouped(format, value);
  if (text.size() > 255) text.resize(255);
  if (IsNegativeZero(text)) text.erase(0, 1);
  return text;
}

ScientificLabel SplitScientific(const std::string& label) {
  const size_t e = label.find('E');
  if (e == std::string::npos) return {};
  // "1E+05" becomes an empty mantissa and "5", and "2.5E-05" becomes "2.5" and "-5".
  ScientificLabel parts{label.substr(0, e), label.substr(e + 1)};
  if (parts.Mantissa == "1" || parts.Mantissa == "-1") {
    parts.Mantissa = parts.Mantissa == "1" ? "" : "-";
    parts.ShowTimes = false;
  }
  std::string& exponent = parts.Exponent;
  // The size test keeps the last digit: "+00" leaves "0", and "+0" goes to the next branch, which
  // removes only the sign.
  if (exponent.starts_with("+0") && exponent.size() > 2) {
    exponent.erase(0, 2);
  } else if (exponent.starts_with("+")) {
    exponent.erase(0, 1);
  } else if (exponent.starts_with("-0") && exponent.size() > 2) {
    exponent.erase(1, 1);
  }
  return parts;
}

std::string ShortenExponent(std::string label) {
  const size_t e = label.find('E');
  if (e == std::string::npos || label.size() - e - 1 < 2) return label;
  if (label.compare(e, 3, "E+0") == 0) {
    label.erase(e + 1, 2);
  } else if (label.compare(e, 3, "E-0") == 0) {
    label.erase(e + 2, 1);
  } else if (label.compare(e, 2, "E+") == 0) {
    label.erase(e + 1, 1);
  }
  return label;
}

}  // namespace zor
