/*
 * Changes a plot's curves and frame in place and keeps the texts that refer to them in step.
 * Curves are stored by place from 0, but texts name them by number from 1, so deleting and
 * reordering build a table from old to new numbers, run it over the texts and then rewrite LineNo.
 * Deleting also ends in CheckX2Y2Scales, which brings the first curve back to the primary axes.
 * The size functions convert through the plot's screen resolution, and a new frame size carries
 * texts and objects along.
 */
#include "engine/plotsetup/modify_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/settings.h"
#include "engine/equations/problem.h"
#include "engine/platform/text.h"
#include "engine/plot/axis_scale.h"
#include "engine/plot/plot_editing.h"
#include "engine/plot/plot_list.h"
#include "engine/plot/plot_setup.h"
#include "engine/tables/table.h"

namespace zor {
namespace {

constexpr Real kCentimetresPerInch = 2.54L;
constexpr Real kLeastInches = 0.5L;
constexpr int kBold = 1;
constexpr int kRightTitleGap = 55;  // from the frame, past the right axis's numbers

// The member pointer chooses X or Y, so one body serves both directions. A plot without curves
// gives false for either side.
bool Carries(const MPRRec& plot, CurveAxis PlotRec::*direction, int side) {
  return std::ranges::any_of(plot.Curves,
                             [&](const PlotRec& curve) { return (curve.*direction).Side == side; });
}

void RemoveTitles(MPRRec& plot, AxisTitle kind) {
  std::erase_if(plot.Texts, [kind](const PlotTextRec& text) { return text.AxisLabelKind == kind; });
}

// Without `flip` every curve goes to the primary side; with it the two sides trade places.
void SetSides(MPRRec& plot, CurveAxis PlotRec::*direction, bool flip) {
  for (PlotRec& curve : plot.Curves) {
    int& side = (curve.*direction).Side;
    side = flip && side == kPrimarySide ? kSecondarySide : kPrimarySide;
  }
}

// The number of curve `old` after a change; 0 when it is gone.
using Renumbering = std::vector<int>;  // by old number from 1; entry 0 unused

// A text refers to a curve in one of two ways: a negative VariableNo is minus the curve's number,
// otherwise a LegendLine other than 0 holds the number with a sign that must survive. When curve 3
// becomes 2, -3 becomes -2 in either field. Numbers outside the table stay as they are.
void RenumberTexts(MPRRec& plot, const Renumbering& renumbered) {
  const auto new_number = [&](int old) {
    return old >= 1 && old < std::ssize(renumbered) ? renumbered[old] : old;
  };
  for (PlotTextRec& text : plot.Texts) {
    if (text.VariableNo < 0) {
      text.VariableNo = -new_number(-text.VariableNo);
    } else if (text.LegendLine != 0) {
      const int number = new_number(std::abs(text.LegendLine));
      text.LegendLine = text.LegendLine < 0 ? -number : number;
    }
  }
}

void Renumber(MPRRec& plot) {
  int line = 0;
  for (PlotRec& curve : plot.Curves) curve.LineNo = ++line;
}

Real PixelsPerUnit(int ppi, SizeUnit unit) {
  // At 96 pixels per inch a centimetre is 96 / 2.54, about 37.8 pixels; the result is not rounded
  // here.
  return unit == SizeUnit::Inches ? ppi : ppi / kCentimetresPerInch;
}

}  // namespace

bool CanSmoothIt(const PlotRec& curve) {
  const std::vector<Real>& x = curve.X.Values;
  if (x.size() < 3) return false;
  const bool decreasing = x[0] > x[1];
  for (size_t i = 2; i < x.size(); ++i) {
    if (x[i] == x[i - 1] || (x[i] < x[i - 1]) != decreasing) return false;
  }
  return true;
}

void CheckX2Y2Scales(MPRRec& plot) {
  if (!Carries(plot, &PlotRec::X, kSecondarySide)) RemoveTitles(plot, AxisTitle::TopX);
  if (!Carries(plot, &PlotRec::Y, kSecondarySide)) RemoveTitles(plot, AxisTitle::RightY);
  // The tests below read the first curve, so an empty plot must leave here, after its secondary
  // titles are gone.
  if (plot.Curves.empty()) return;
  if (!Carries(plot, &PlotRec::X, kPrimarySide)) {
    plot.Settings.X2LabelOffset = 0;
    SetSides(plot, &PlotRec::X, false);
  }
  if (!Carries(plot, &PlotRec::Y, kPrimarySide)) {
    plot.Settings.Y2LabelOffset = 0;
    SetSides(plot, &PlotRec::Y, false);
  }
  // Other code takes the first curve as the one that defines the lower x and left y axes. If it
  // sits on the secondary side while others do not, all sides are exchanged: secondary, primary
  // becomes primary, secondary.
  if (plot.Curves.front().X.Side != kPrimarySide) {
    plot.Settings.X2LabelOffset = 0;
    SetSides(plot, &PlotRec::X, true);
  }
  if (plot.Curves.front().Y.Side != kPrimarySide) {
    plot.Settings.Y2LabelOffset = 0;
    SetSides(plot, &PlotRec::Y, true);
  }
}

std::vector<PlotRec> DeleteCurves(MPRRec& plot, std::vector<int> places) {
  // Going from the highest place down keeps the remaining places valid: for 1 and 3, removing 3
  // first leaves 1 pointing at the same curve. Duplicates must go, or a second removal would hit
  // the curve that moved into the gap.
  std::ranges::sort(places, std::greater<>());
  places.erase(std::unique(places.begin(), places.end()), places.end());
  std::vector<PlotRec> removed;
  for (const int place : places) {
    if (place < 0 || place >= std::ssize(plot.Curves)) continue;
    const int n = place + 1;
    // A curve's own texts go; those of later curves follow them one number down.
    std::erase_if(plot.Texts, [n](const PlotTextRec& text) {
      return text.VariableNo < 0 ? -text.VariableNo == n : std::abs(text.LegendLine) == n;
    });
    // Must follow the removal of texts above: once renumbered, the next curve's texts carry n
    // themselves and would be erased too. Deleting curve 2 of 4 maps 1, 3, 4 to 1, 2, 3.
    Renumbering renumbered(plot.Curves.size() + 1);
    for (int old = 1; old < std::ssize(renumbered); ++old) renumbered[old] = old > n ? old - 1 : old;
    RenumberTexts(plot, renumbered);
    // Places are handled in descending order, so inserting at the front returns the curves in
    // their original order.
    removed.insert(removed.begin(), std::move(plot.Curves[place]));
    plot.Curves.erase(plot.Curves.begin() + place);
  }
  Renumber(plot);
  CheckX2Y2Scales(plot);
  return removed;
}

void ReorderCurves(MPRRec& plot, const std::vector<int>& order) {
  if (order.size() != plot.Curves.size()) return;
  std::vector<PlotRec> curves;
  Renumbering renumbered(order.size() + 1);
  for (size_t place = 0; place < order.size(); ++place) {
    const int old = order[place];
    // An entry other than 0 means that the old place was already used. The whole order is checked
    // before the first curve is moved, so an order with a repeated or unknown place leaves the
    // plot untouched. The order 2, 0, 1 turns old numbers 1, 2, 3 into 2, 3, 1.
    if (old < 0 || old >= std::ssize(plot.Curves) || renumbered[old + 1] != 0) return;
    renumbered[old + 1] = static_cast<int>(place) + 1;
  }
  curves.reserve(order.size());
  for (const int old : order) curves.push_back(std::move(plot.Curves[old]));
  plot.Curves = std::move(curves);
  RenumberTexts(plot, renumbered);
  Renumber(plot);
}

void MoveToNewRightAxis(int plot_no, int place) {
  MPRRec* plot = PlotOf(plot_no);
  if (!plot || place < 0 || place >= std::ssize(plot->Curves)) return;
  PlotRec& curve = plot->Curves[place];
  curve.Y.Side = kSecondarySide;
  curve.Y.LabelFormat = curve.X.LabelFormat;
  AxisSettings& right = plot->Settings.Axes[kRightY];
  const AxisSettings& left = plot->Settings.Axes[kLeftY];
  right.AutoScale = true;
  right.AxisFontIndex = left.AxisFontIndex;
  right.AxisFontSize = left.AxisFontSize;
  right.AxisFontStyle = left.AxisFontStyle;
  right.AxisColor = left.AxisColor;
  if (std::ranges::any_of(plot->Texts,
                          [](const PlotTextRec& text) { return text.AxisLabelKind == AxisTitle::RightY; }))
    return;
  std::string text = MarkSymbolSubscript(FixedVarName(curve.Y.ColumnName)) + "  ";
  const ModuleRec& main = MainModule();
  // Units are added only when the curve comes from the parametric table and its column is a
  // main-module variable; "-" counts as having none.
  if (curve.Source == static_cast<int>(TableKind::Parametric) && main.Variables.Has(curve.Y.Column)) {
    const std::string& units = main.Variables[curve.Y.Column].Units;
    if (!units.empty() && units != "-") text += UnitsToPlotText("[" + units + "]");
  }
  const OptionsRec& options = g_settings.Options;
  const SmallRectRec frame = plot->Settings.Frame;
  PlotTextRec& title = *NewText(plot_no, text,
                                {.Orientation = TextOrientation::Vertical,
                                 .FontIndex = options.PlotTextFont[1],
                                 .FontSize = options.PlotTextSize[1] * 5 / 4,
                                 .FontStyle = kBold});
  title.AxisLabelKind = AxisTitle::RightY;
  title.Bounds.Left = frame.Right + kRightTitleGap;
  // The title runs vertically, so its estimated width lies along the frame's height. For a frame
  // from 100 to 500 and a width of 80, the top is 300 - 40 = 260.
  title.Bounds.Top = (frame.Top + frame.Bottom) / 2 - EstimateTextWidth(text, title.FontSize) / 2;
  title.Bounds.Right = title.Bounds.Bottom = kUnmeasuredPlotText;
}

void ExchangeXY(MPRRec& plot) {
  for (PlotRec& curve : plot.Curves) {
    // Read before the swap, since afterwards this format belongs to X.
    const bool y_hidden = curve.Y.LabelFormat.Style == NumberStyle::Hidden;
    // The sides and the logarithmic ticks stay with their axes.
    std::swap(curve.X.Side, curve.Y.Side);
    // Exchanged here and again with the whole axes on the next line, so sides and logarithmic
    // ticks end where they began.
    std::swap(curve.X.LogMinor, curve.Y.LogMinor);
    std::swap(curve.X, curve.Y);
    if (y_hidden) curve.Y.LabelFormat.Style = NumberStyle::Hidden;
  }
  // The first two texts are taken as the axis titles: their wording changes places while their
  // positions stay.
  if (plot.Texts.size() < 2) return;
  std::swap(plot.Texts[0].Text, plot.Texts[1].Text);
  const SmallRectRec& area = plot.Settings.Frame;
  const Real x_span = area.Width();
  const Real y_span = area.Height();
  if (x_span == 0 || y_span == 0) return;
  for (size_t i = 2; i < plot.Texts.size(); ++i) {
    PlotTextRec& text = plot.Texts[i];
    const Real fx = (text.Bounds.Left - area.Left) / x_span;
    const Real fy = (text.Bounds.Top - area.Top) / y_span;
    // Texts on the frame's edge or outside it are not turned.
    if (!(fx > 0 && fx < 1 && fy > 0 && fy < 1)) continue;
    // Pixels count downwards, so a text's height in data terms is 1 - fy; that becomes its new x
    // share, and fx becomes its new height. In a 400 by 200 frame at the origin, a text at (100,
    // 50) has fx = fy = 0.25 and moves to (300, 150).
    OffsetText(text, area.Left + RoundPixel((1 - fy) * x_span) - text.Bounds.Left,
               area.Top + RoundPixel((1 - fx) * y_span) - text.Bounds.Top);
    if (text.Orientation != TextOrientation::AtAngle) {
      text.Orientation = text.Orientation == TextOrientation::Horizontal ? TextOrientation::Vertical
                                                                         : TextOrientation::Horizontal;
    }
  }
}

std::optional<SizeUnit> SizeUnitByName(std::string_view name) {
  if (EqualsNoCase(name, "in")) return SizeUnit::Inches;
  if (EqualsNoCase(name, "cm")) return SizeUnit::Centimetres;
  return std::nullopt;
}

Real InchesOf(Real size, SizeUnit unit) {
  return unit == SizeUnit::Inches ? size : size / kCentimetresPerInch;
}

Real FrameWidth(const MPRRec& plot, SizeUnit unit) {
  return plot.Settings.Frame.Width() / PixelsPerUnit(plot.Settings.ScreenPpiX, unit);
}

Real FrameHeight(const MPRRec& plot, SizeUnit unit) {
  return plot.Settings.Frame.Height() / PixelsPerUnit(plot.Settings.ScreenPpiY, unit);
}

SizeRefusal SetFrameSize(MPRRec& plot, Real width, Real height, SizeUnit unit) {
  SmallRectRec& frame = plot.Settings.Frame;
  const auto edge = [&](Real size, int ppi, int from) -> std::optional<int> {
    const Real inches = InchesOf(size, unit);
    // The finite test is needed for NaN, which would pass the comparison with the least size.
    if (!std::isfinite(inches) || inches < kLeastInches) return std::nullopt;
    // Worked out as a Real, so that a huge size is caught by the limit below before the conversion
    // to int. At 96 pixels per inch, 5.08 cm is 2 inches or 192 pixels, so a left edge at 100
    // gives 292.
    const Real far = from + std::nearbyint(ppi * inches);
    if (far > kFarPixel) return std::nullopt;
    return static_cast<int>(far);
  };
  const std::optional<int> right = edge(width, plot.Settings.ScreenPpiX, frame.Left);
  if (!right) return SizeRefusal::Width;
  const std::optional<int> bottom = edge(height, plot.Settings.ScreenPpiY, frame.Top);
  if (!bottom) return SizeRefusal::Height;
  // `frame` refers into the plot, so the old rectangle must be copied before the edges change; the
  // mapping below needs both. The two edges were worked out first so that a refusal changes
  // nothing.
  const SmallRectRec old = frame;
  frame.Right = *right;
  frame.Bottom = *bottom;
  // As when the frame's corner is dragged: the axis titles, the legend and the rest keep their places
  // relative to the frame, and their fonts follow its size.
  MapPlotText(plot, old, /*keep_font_sizes=*/false);
  MapObjects(plot, old);
  return SizeRefusal::None;
}

}  // namespace zor
