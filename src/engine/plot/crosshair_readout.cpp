/*
 * Turns a cross-hair position in pixels into the text of its axis values. SetupCrossHairs reduces
 * each axis in use to an origin and a factor per pixel, and CoordInfo then evaluates these slots
 * for every position. The slots hold copies of limits and frame size, so the setup must be
 * repeated when either changes. For a colour-band plot, GridValue adds the height of the surface
 * under the cross hair.
 */
#include "engine/plot/crosshair_readout.h"

#include <cmath>

#include "engine/core/number_format.h"
#include "engine/plot/axis_scale.h"
#include "engine/plot/band_grid.h"

namespace zor {
namespace {

constexpr int kAxisDigits = 5;
constexpr int kValueDigits = 4;

NumberFormatRec AutomaticFormat() { return {NumberStyle::Auto, kValueDigits}; }

// `span` is the signed pixel length of the axis. A logarithmic slot is linear in the logarithm:
// from 1 to 1000 over 300 pixels the origin is 0 and the factor 0.01, so pixel 100 gives 10 to the
// power 1.
ReadoutSlot SetDForm(const CurveAxis& axis, int span) {
  ReadoutSlot slot;
  // An empty frame would divide by zero below, so the slot keeps its defaults.
  if (span == 0) return slot;
  if (axis.Log) {
    slot.Linear = false;
    slot.Origin = Log10Safe(axis.Min);
    slot.Factor = (Log10Safe(axis.Max) - slot.Origin) / span;
    slot.Format = AutomaticFormat();
  } else {
    slot.Origin = axis.Min;
    slot.Factor = (axis.Max - axis.Min) / span;
    slot.Format = ChooseDigits(kAxisDigits, axis.Max);
  }
  return slot;
}

std::string Formatted(const ReadoutSlot& slot, Real value) {
  return slot.Format.Style == NumberStyle::Auto ? FormatNumber(slot.Format, value, kValueDigits)
                                                : FormatNumber(slot.Format, value);
}

}  // namespace

// `pixels` counts from the frame's left or bottom edge, not from the window's.
Real ReadoutSlot::ValueAt(int pixels) const {
  const Real value = Origin + Factor * pixels;
  return Linear ? value : PowerOf(10, value);
}

CrossHairReadout SetupCrossHairs(const MPRRec& plot) {
  CrossHairReadout readout;
  if (plot.Curves.empty()) return readout;
  const SmallRectRec& f = plot.Settings.Frame;
  const int width = f.Right - f.Left;
  const int height = f.Top - f.Bottom;
  const PlotRec& first = plot.Curves.front();
  // The first curve sets the primary slots whichever side it uses. Among the later curves, the
  // first on a secondary side sets the second slot for that direction.
  readout.Slots[kBottomX] = SetDForm(first.X, width);
  readout.Slots[kLeftY] = SetDForm(first.Y, height);
  for (size_t i = 1; i < plot.Curves.size(); ++i) {
    const PlotRec& curve = plot.Curves[i];
    if (!readout.HasX2 && curve.X.Side == kSecondarySide) {
      readout.Slots[kTopX] = SetDForm(curve.X, width);
      readout.HasX2 = true;
    }
    if (!readout.HasY2 && curve.Y.Side == kSecondarySide) {
      readout.Slots[kRightY] = SetDForm(curve.Y, height);
      readout.HasY2 = true;
    }
  }
  const ReadoutSlot& left = readout.Slots[kLeftY];
  const ReadoutSlot& right = readout.Slots[kRightY];
  // A right axis that reads the same as the left would only repeat the Y value. This comes after
  // the loop, when both slots are final.
  if (readout.HasY2 && right.Factor == left.Factor && right.Origin == left.Origin) readout.HasY2 = false;
  return readout;
}

std::array<Real, 2> PrimaryValuesAt(const CrossHairReadout& readout, const MPRRec& plot, int x, int y) {
  const SmallRectRec& f = plot.Settings.Frame;
  return {readout.Slots[kBottomX].ValueAt(x - f.Left), readout.Slots[kLeftY].ValueAt(y - f.Bottom)};
}

std::string CoordInfo(const CrossHairReadout& readout, const MPRRec& plot, int x, int y,
                      const ReadoutLabels& labels) {
  if (plot.Curves.empty()) return {};
  const SmallRectRec& f = plot.Settings.Frame;
  const auto& slots = readout.Slots;
  const auto [bottom_x, left_y] = PrimaryValuesAt(readout, plot, x, y);
  // A label of the caller replaces the numbered one, even when a second axis is shown.
  const std::string x_label = !labels.X.empty() ? labels.X : readout.HasX2 ? "X1=" : "X=";
  const std::string y_label = !labels.Y.empty() ? labels.Y : readout.HasY2 ? "Y1=" : "Y=";
  std::string text = x_label + Formatted(slots[kBottomX], bottom_x) + labels.XUnit;
  if (readout.HasX2) text += "   X2=" + Formatted(slots[kTopX], slots[kTopX].ValueAt(x - f.Left)) + " ";
  text += "   " + y_label + Formatted(slots[kLeftY], left_y) + labels.YUnit;
  if (readout.HasY2) text += "   Y2=" + Formatted(slots[kRightY], slots[kRightY].ValueAt(y - f.Bottom));
  const PlotRec& first = plot.Curves.front();
  if (first.Kind == PlotKind::ColorBands) {
    // The primary slots were made from this same first curve, so bottom_x and left_y are in its
    // grid's coordinates.
    if (const std::optional<Real> z = GridValue(first, bottom_x, left_y))
      text += "   Z=" + FormatNumber(AutomaticFormat(), *z, kValueDigits);
  }
  return text;
}

// Interpolates on the plane through three grid nodes: the nearest one, its neighbour in x towards
// the point, and that one's neighbour in y. On a grid of unit cells from 0 to 10, the point (3.4,
// 4.8) uses nodes (3, 5), (4, 5) and (4, 4) with weights 0.6, 0.2 and 0.2.
std::optional<Real> GridValue(const PlotRec& bands, Real x, Real y) {
  const std::optional<BandGridView> grid = ReadBandGrid(bands);
  if (!grid) return std::nullopt;
  const int q = grid->Q;
  // ReadBandGrid accepts only equal counts, so rows use Q as well.
  const int r = grid->Q;
  const Real x0 = grid->X0, x_span = grid->X1 - grid->X0;
  const Real y0 = grid->Y0, y_span = grid->Y1 - grid->Y0;
  // The nearest node, kept in the grid; its triangle turns inward at the last row or column.
  const int i = std::clamp(SafeRound((x - x0) / x_span * q), 0, q);
  const int j = std::clamp(SafeRound((y - y0) / y_span * r), 0, r);
  const Real x1 = x0 + i * x_span / q;
  const Real y1 = y0 + j * y_span / r;
  int s = x > x1 ? 1 : -1;
  int t = y > y1 ? 1 : -1;
  // Q is at least 1, so the neighbour on the other side exists whenever this one does not.
  if (i + s < 0 || i + s > q) s = -s;
  if (j + t < 0 || j + t > r) t = -t;
  const Real x2 = x1 + s * x_span / q, y2 = y1;
  const Real x3 = x2, y3 = y1 + t * y_span / r;
  const Real z1 = grid->At(i, j), z2 = grid->At(i + s, j), z3 = grid->At(i + s, j + t);
  // Barycentric weights of the point in the triangle.
  const Real det = (y2 - y3) * (x1 - x3) + (x3 - x2) * (y1 - y3);
  if (det == 0 || !std::isfinite(det)) return std::nullopt;
  const Real w1 = ((y2 - y3) * (x - x3) + (x3 - x2) * (y - y3)) / det;
  const Real w2 = ((y3 - y1) * (x - x3) + (x1 - x3) * (y - y3)) / det;
  // The weights add up to 1. In cell units w2 is the point's distance from the node in x less that
  // in y, so it is negative where y is the larger.
  const Real w3 = 1 - w1 - w2;
  const Real z = w1 * z1 + w2 * z2 + w3 * z3;
  // A node without a finite z makes the sum non-finite, and CoordInfo then leaves out the Z part.
  if (!std::isfinite(z)) return std::nullopt;
  return z;
}

}  // namespace zor
