#pragma once

// How a curve's values land on the pixels of its plot's frame, where the ticks of an axis stand, and what
// their labels say. Pixels are those of the unscrolled window, multiplied by the drawing scale.

#include <string>
#include <vector>

#include "engine/equations/variable.h"
#include "engine/plot/plot.h"

namespace zor {

// Far enough outside any frame to be clipped, near enough to stay a 16-bit coordinate.
inline constexpr int kFarPixel = 32600;
// A tick loop stops here whatever its step, which a variable may give.
inline constexpr int kMostTicks = 1001;

// ln(x)/ln(10), with a value that is not positive counting as 1E-9.
Real Log10Safe(Real x);
// base^exponent for a positive base, else 0.
Real PowerOf(Real base, Real exponent);
// The nearest integer; 0 for what is not finite or does not fit 32 bits.
int SafeRound(Real x);
// The nearest integer of x taken in single precision, halves to even, as the plot's pixel arithmetic does.
int RoundPixel(Real x);

// The step of a linear axis that has none: its range over its count of intervals, or over 5 without one.
Real DefaultStep(const CurveAxis& axis);

// The main program's variable `number` when an axis limit bound to it can follow it: one that the
// equations reach and that holds a value. Nothing otherwise, and the limit keeps what it had.
const VariableRec* BoundLimitVariable(int number);

// The axis of a plot that a curve's x or y uses.
PlotAxis AxisOfX(const PlotRec& curve);
PlotAxis AxisOfY(const PlotRec& curve);

// One axis of one curve laid over the frame.
struct AxisMapping {
  Real Min = 0;
  Real Max = 1;
  bool Log = false;
  int Origin = 0;  // the pixel of the minimum
  int Extent = 1;  // signed: the pixel of the maximum less the origin

  // Clamped to ±kFarPixel; a range that cannot be mapped, or a value that is no number, gives kFarPixel.
  int ToPixel(Real value) const;
  // The value at a pixel, on a logarithmic axis by powers of 10.
  Real ToValue(int pixel) const;
};

AxisMapping MapX(const PlotRec& curve, const PlotSettingsRec& settings, const SmallRectRec& frame);
AxisMapping MapY(const PlotRec& curve, const PlotSettingsRec& settings, const SmallRectRec& frame);

struct AxisTick {
  Real Value = 0;
  int Pixel = 0;
  bool Labelled = false;
};

// The major ticks from the axis minimum on, the first possibly outside the frame. A linear axis without a
// step gets its default step.
std::vector<AxisTick> MajorTicks(CurveAxis& axis, const AxisMapping& mapping);

// Whole decades between the limits of a logarithmic axis.
int DecadesOf(const CurveAxis& axis);

// The label of a tick in the axis's format; "-0" reads "0".
std::string TickLabelText(const CurveAxis& axis, Real value);

// "2.5E+05" as a mantissa and an exponent for "2.5 × 10⁵": a mantissa of 1 is dropped and -1 becomes "-";
// the exponent loses "+", leading zeros and the zero after "-". Empty parts when there is no exponent.
struct ScientificLabel {
  std::string Mantissa;
  std::string Exponent;
  bool ShowTimes = true;  // false when the mantissa is dropped or "-"
};
ScientificLabel SplitScientific(const std::string& label);

// "1.5E+05" as "1.5E5", "1E-05" as "1E-5": the shorter form of labels that cannot be set as powers of ten.
std::string ShortenExponent(std::string label);

}  // namespace zor
