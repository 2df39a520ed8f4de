/*
 * Draws a whole plot: curves with their axes, then objects, then texts, and returns the box of
 * what was drawn. PreparePlot comes first, since it settles in the plot the limits, steps, fits
 * and error bars that the drawing reads and cannot change. PlotGeometry holds the places of frame,
 * texts and objects apart from the plot, so that one plot can be drawn at several scales.
 * DisplayPlot makes a new Painter for each pass, whose flags remember which secondary axes and
 * grids earlier curves have drawn. Data become pixels through the AxisMapping of each curve's two
 * axes.
 */
#include "desktop/plot/plot_painter.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPolygon>
#include <cmath>

#include "desktop/plot/contour_painter.h"
#include "desktop/plot/plot_objects.h"
#include "desktop/plot/plot_style.h"
#include "desktop/plot/plot_text.h"
#include "desktop/plot/surface_painter.h"
#include "engine/analysis/curve_smoothing.h"
#include "engine/core/errors.h"
#include "engine/core/sentinels.h"
#include "engine/equations/problem.h"
#include "engine/plot/axis_scale.h"
#include "engine/plot/plot_list.h"
#include "engine/plot/surface_grid.h"

namespace zor {
namespace {

constexpr int kBoxMargin = 25;
constexpr int kErrorCapHalfWidth = 3;
constexpr int kLeastLabelGap = 10;  // between two labels of a y axis
constexpr int kLabelPadding = 4;    // a right-aligned label ends this far before its anchor
constexpr int kRightLabelGap = 3;   // between the frame and the labels of the right axis

// A QRect made from two points includes both, so right() and bottom() give back the record's own
// Right and Bottom, and the width is Right - Left + 1.
QRect FrameRect(const SmallRectRec& frame) {
  return {QPoint(frame.Left, frame.Top), QPoint(frame.Right, frame.Bottom)};
}

// The limits of an axis that variables of the main program give, when they have a value.
void ApplyBoundLimits(CurveAxis& axis, const AxisSettings& settings) {
  // The order must match the slots of AxisLimitVars: minimum, maximum, step. A slot without a
  // variable leaves the axis's own number in place.
  Real* targets[] = {&axis.Min, &axis.Max, &axis.Step};
  for (size_t slot = 0; slot < settings.AxisLimitVars.size(); ++slot) {
    if (const VariableRec* variable = BoundLimitVariable(settings.AxisLimitVars[slot]))
      *targets[slot] = variable->Value;
  }
}

// Clears both errors of a point when either end of its bar is not finite, so that the bar shrinks
// to the point and no infinite end reaches the pixel mapping. With a value of 5, an infinite upper
// error and a lower one of 1, both become 0. `direction` picks the X or the Y axis of the curve.
void SettleErrors(PlotRec& curve, CurveAxis PlotRec::*direction) {
  CurveAxis& axis = curve.*direction;
  if (!axis.ErrorBars) return;
  std::vector<Real>& upper = axis.Upper.Errors;
  std::vector<Real>& lower = axis.Lower.Errors;
  for (size_t point = 0; point < upper.size() && point < axis.Values.size(); ++point) {
    const Real value = axis.Values[point];
    const bool lower_too = point < lower.size();
    if (std::isfinite(value + upper[point]) && (!lower_too || std::isfinite(value - lower[point]))) continue;
    upper[point] = 0;
    if (lower_too) lower[point] = 0;
  }
}

// Serves one pass over one plot. It keeps references to the canvas, the plot and the geometry,
// which must outlive it, and its flags are not reset, so a second Paint() would leave out
// secondary axes.
class Painter {
 public:
  Painter(const PlotCanvas& canvas, const MPRRec& plot, const PlotGeometry& geometry)
      : canvas_(canvas),
        p_(canvas.Painter),
        plot_(plot),
        settings_(plot.Settings),
        geometry_(geometry),
        frame_(FrameRect(geometry.Frame)),
        upper_x_(X2ScaleExists(plot)),
        right_y_(Y2ScaleExists(plot)) {}

  QRect Paint();

 private:
  // Where the last label of an axis stood: an x label's reach to either side, a y label's tick.
  struct LabelMemory {
    bool Any = false;
    int Start = 0;
    int End = 0;
  };
  struct PowerLabel;

  int Left() const { return frame_.left(); }
  int Right() const { return frame_.right(); }
  int Top() const { return frame_.top(); }
  int Bottom() const { return frame_.bottom(); }

  void Thin(int color_index) { SetPlotLineStyle(canvas_, kSolidThin, color_index); }
  // A label in the painter's font, whose place counts towards the box of what was drawn.
  void Label(QPointF top_left, const QString& text) {
    DrawPlainText(p_, top_left, text);
    const QRectF place(top_left, QSizeF(p_.fontMetrics().horizontalAdvance(text), p_.fontMetrics().height()));
    // The painter may be shifted and turned at this moment, as in DrawRotated. The current
    // transform followed by the inverse of the base one brings the label's place back to the
    // plot's own coordinates, in which box_ is kept.
    box_ |= (p_.worldTransform() * base_.inverted()).mapRect(place).toAlignedRect();
  }
  void Line(int x1, int y1, int x2, int y2) { p_.drawLine(x1, y1, x2, y2); }

  // How much further from the frame than the window's, stretched, the left labels stand on this target.
  int LeftLabelDrift() const;
  void DrawCurveWithAxes(const PlotRec& curve);
  void DrawAxis(const PlotRec& curve, PlotAxis axis, const AxisMapping& mapping);
  void SelectAxisFont(PlotAxis axis);
  void DrawXLabel(PlotAxis axis, int x, int y, const std::string& label, LabelMemory& memory);
  void DrawYLabel(PlotAxis axis, int x, int y, const std::string& label);
  void DrawRotated(const QString& text, QPointF start, int angle, bool bottom_aligned);
  void DrawGridLine(QPoint from, QPoint to);
  void DrawCurve(const PlotRec& curve, const AxisMapping& x_map, const AxisMapping& y_map);
  // The line's corners: its points, or the smooth line's.
  QPolygon CurvePixels(const PlotRec& curve, const AxisMapping& x_map, const AxisMapping& y_map) const;
  void DrawSymbols(const PlotRec& curve, const AxisMapping& x_map, const AxisMapping& y_map);
  void DrawErrorBars(const PlotRec& curve, const AxisMapping& x_map, const AxisMapping& y_map);
  void DrawPlotFrame();
  void DrawZeroLines(const PlotRec& curve, const AxisMapping& x_map, const AxisMapping& y_map);

  const PlotCanvas& canvas_;
  QPainter& p_;
  const MPRRec& plot_;
  const PlotSettingsRec& settings_;
  const PlotGeometry& geometry_;
  const QRect frame_;
  const bool upper_x_;
  const bool right_y_;

  bool x2_drawn_ = false;
  bool y2_drawn_ = false;
  // Set once a curve with a y grid has had its axes handled; y axes drawn after that get no major
  // tick lines.
  bool y_grid_drawn_ = false;
  // The colour of the axis whose font was selected last. It stays in force for later curves that
  // draw no axis, and colours their zero lines too.
  int axis_color_now_ = 0;
  int major_tick_ = 0;
  QFont axis_font_;
  QRect box_;
  QTransform base_;  // of the plot's own coordinates
};

QRect Painter::Paint() {
  base_ = p_.worldTransform();
  const bool surface = IsSurfacePlot(plot_);
  if (surface) {
    box_ = DrawSurfaceScene(canvas_, plot_, geometry_.Frame);
  } else {
    p_.fillRect(frame_, Qt::white);
    box_ = frame_;
    for (const PlotRec& curve : plot_.Curves) {
      DrawCurveWithAxes(curve);
      // Set only after the call, because DrawCurveWithAxes reads the flag to decide whether this
      // curve still has to draw the upper axis.
      if (curve.X.Side == kSecondarySide) x2_drawn_ = true;
    }
    box_ |= frame_.adjusted(-kBoxMargin, -kBoxMargin, kBoxMargin, kBoxMargin);
  }
  // Geometry and plot run in parallel: entry `index` of one belongs to entry `index` of the other.
  // Texts follow the objects and so lie over them.
  for (size_t index = 0; index < plot_.Objects.size(); ++index)
    box_ |= DrawPlotObject(canvas_, plot_.Objects[index], geometry_.Objects[index], geometry_.Frame);
  for (size_t index = 0; index < plot_.Texts.size(); ++index) {
    const PlotTextRec& item = plot_.Texts[index];
    if (item.Visibility < 0) continue;
    SmallRectRec place = geometry_.Texts[index];
    // Only the drawn place moves; the geometry itself stays as it was given.
    if (item.AxisLabelKind == AxisTitle::LeftY) {
      place.Left -= LeftLabelDrift();
      place.Right -= LeftLabelDrift();
    }
    const SmallRectRec drawn = DrawPlotTextItem(canvas_, plot_, item, place);
    box_ |= QRect(QPoint(drawn.Left, drawn.Top), QPoint(drawn.Right, drawn.Bottom));
  }
  if (surface) Draw3DLegend(canvas_, plot_, geometry_.Frame);
  return box_;
}

// A level label on the left ends 3 x (scale - 1) further out than the window's, stretched: the left y
// title moves out with it, so that a page keeps the room between them that the window shows.
int Painter::LeftLabelDrift() const {
  // Labels at an angle are placed without the extra distance, so the title need not move.
  if (settings_.Axes[kLeftY].AxisLabelAngle != 0) return 0;
  // The sum repeats what DrawAxis and DrawYLabel put between the frame and the end of a left
  // label, and must change with them. If 1, 4 and 5 scale to 3, 12 and 15, the reach is 3 + 6 + 12
  // = 21, and the drift is 21 - 15 = 6.
  const int reach = canvas_.Scaled(1) + 3 * (canvas_.Scaled(1) - 1) + canvas_.Scaled(kLabelPadding);
  return std::max(0, reach - canvas_.Scaled(1 + kLabelPadding));
}

void Painter::DrawCurveWithAxes(const PlotRec& curve) {
  major_tick_ = canvas_.Scaled(settings_.TickLength);
  const AxisMapping x_map = MapX(curve, settings_, geometry_.Frame);
  const AxisMapping y_map = MapY(curve, settings_, geometry_.Frame);
  p_.setRenderHint(QPainter::Antialiasing, false);
  const bool upper = curve.X.Side == kSecondarySide;
  // The first curve draws the axes of its own sides. A later curve draws one only if it lies on a
  // secondary side where no earlier curve has, so a second curve on the left and bottom axes adds
  // none.
  if (curve.LineNo == 1 || (upper && !x2_drawn_)) DrawAxis(curve, AxisOfX(curve), x_map);
  const bool right = curve.Y.Side == kSecondarySide;
  if (curve.LineNo == 1 || (right && !y2_drawn_)) DrawAxis(curve, AxisOfY(curve), y_map);
  if (curve.Y.Grid) y_grid_drawn_ = true;
  if (right) y2_drawn_ = true;

  p_.save();
  // Intersecting keeps a clip that the caller has already set. The clip holds for the curve, its
  // error bars and its symbols, and ends with restore(), before the colour scale, the frame and
  // the zero lines.
  p_.setClipRect(frame_.adjusted(0, 0, 1, 1), Qt::IntersectClip);
  if (curve.Kind == PlotKind::ContourLines) {
    if (curve.LineStyle >= 1 && curve.LineStyle <= kGridDotted)
      DrawContourLines(canvas_, curve, x_map, y_map);
  } else if (curve.Kind == PlotKind::ColorBands) {
    DrawContourFill(canvas_, curve, x_map, y_map);
  } else {
    DrawCurve(curve, x_map, y_map);
    DrawErrorBars(curve, x_map, y_map);
    DrawSymbols(curve, x_map, y_map);
  }
  p_.restore();
  if (curve.Kind == PlotKind::ColorBands && settings_.ColorScale)
    box_ |= DrawColourScale(canvas_, curve, settings_, frame_);
  p_.setRenderHint(QPainter::Antialiasing, false);
  // Drawn again after each curve, so that the frame lies over the ink that reaches it. It leaves
  // its own pen behind, hence the Thin() before the zero lines.
  DrawPlotFrame();
  Thin(axis_color_now_);
  DrawZeroLines(curve, x_map, y_map);
}

// Sets the painter's font as well as axis_font_ and axis_color_now_. The label routines measure
// with the one and draw with the other, so the two must agree when they are called.
void Painter::SelectAxisFont(PlotAxis axis) {
  const AxisSettings& look = settings_.Axes[axis];
  axis_font_ = PlotFont(look.AxisFontIndex, look.AxisFontSize, look.AxisFontStyle, canvas_.DrawScale);
  p_.setFont(axis_font_);
  axis_color_now_ = look.AxisColor;
}

// One routine serves the four axes: along the axis run the ticks, across it the tick lines, from the edge of
// the frame that the axis labels inwards.
void Painter::DrawAxis(const PlotRec& curve, PlotAxis axis, const AxisMapping& mapping) {
  const bool vertical = axis == kLeftY || axis == kRightY;
  const bool secondary = axis == kTopX || axis == kRightY;
  CurveAxis scale = vertical ? curve.Y : curve.X;
  SelectAxisFont(axis);
  const qreal line_height = QFontMetricsF(axis_font_).height();

  // Where the labels stand: below or above the frame, or left or right of it.
  int anchor = 0;
  if (vertical) {
    // A negative tick length turns the ticks outwards, and the labels then move out by the length
    // of a tick.
    const int outside = settings_.TickLength < 0 ? std::abs(major_tick_) : 0;
    anchor = secondary ? Right() + canvas_.Scaled(kRightLabelGap) + canvas_.Scaled(settings_.Y2LabelOffset) +
                             outside
                       : Left() - canvas_.Scaled(1) - outside;
  } else {
    // The anchor is the bottom of the label's text. With a line height of 14, inward ticks and no
    // offset, u is 17: labels below the frame end 19 pixels under it and start 5 under it, while
    // labels above end 4 pixels over it.
    int u = RoundPixel(1.2 * line_height);
    if (settings_.TickLength < 0) u += std::abs(RoundPixel(settings_.TickLength * canvas_.DrawScale / 2));
    anchor = secondary ? Top() + canvas_.Scaled(settings_.X2LabelOffset) - 2 * u / 7 : Bottom() + 8 * u / 7;
  }
  // Labels of a y axis closer than their own height would stand on each other, as those of many decades do.
  const qreal least_y_gap = settings_.Axes[axis].AxisLabelAngle == 0
                                ? std::max<qreal>(kLeastLabelGap * canvas_.DrawScale, line_height)
                                : kLeastLabelGap * canvas_.DrawScale;

  // Tick lines start at the primary edge, and mirror there on the far edge until a curve has a scale of
  // its own on that side; a secondary axis draws only at its own edge.
  const bool other_scale = vertical ? right_y_ : upper_x_;
  // A left axis without a right scale draws its ticks on both sides. Once some curve has a right
  // scale, the left axis keeps to the left edge and the right axis to the right one.
  const struct {
    int Edge;
    int Inward;  // the sign of a step into the frame
    bool Drawn;
  } sides[] = {{vertical ? Left() : Bottom(), vertical ? 1 : -1, !secondary},
               {vertical ? Right() : Top(), vertical ? -1 : 1, secondary || !other_scale}};
  const int from = vertical ? Top() : Left();
  const int to = vertical ? Bottom() : Right();
  const auto tick_line = [&](int at, int length) {
    for (const auto& side : sides) {
      if (!side.Drawn) continue;
      // A negative length steps out of the frame instead of into it.
      const int end = side.Edge + side.Inward * length;
      vertical ? Line(side.Edge, at, end, at) : Line(at, side.Edge, at, end);
    }
  };
  const auto grid_line = [&](int at) {
    vertical ? DrawGridLine({Right() - 1, at}, {Left() + 1, at})
             : DrawGridLine({at, Top()}, {at, Bottom() - 1});
  };
  // A grid line would cover a tick that points inwards, so such ticks are left out when the grid
  // is on; ticks that point outwards remain.
  const bool ticks = !(scale.Grid && settings_.TickLength >= 0) && !(vertical && y_grid_drawn_);
  // The sign chooses the form and the size gives the number between two major ticks: 4 draws four
  // short ticks, -4 four grid lines, 0 nothing.
  const int minor_count = scale.MinorTicks;
  const bool minors = minor_count != 0 && !scale.Log;
  const int minor_length = canvas_.Scaled(settings_.MinorTickLength);

  LabelMemory memory;
  int previous = 0;
  bool first = true;
  for (const AxisTick& tick : MajorTicks(scale, mapping)) {
    const int at = tick.Pixel;
    const bool inside = at >= from && at <= to;
    if (tick.Labelled && inside) {
      p_.setPen(canvas_.IndexColor(axis_color_now_));
      const std::string label = TickLabelText(scale, tick.Value);
      if (!vertical) {
        // An x label decides for itself whether it has room and updates `memory`; for y labels
        // that is done here.
        DrawXLabel(axis, at, anchor, label, memory);
      } else if (!memory.Any || std::abs(at - memory.End) > least_y_gap) {
        DrawYLabel(axis, anchor, RoundPixel(at - canvas_.DrawScale), label);
        // Remembered only when a label is drawn, so the gap counts from the last label that
        // stands. With ticks 8 pixels apart and a least gap of 14, every second label is drawn.
        memory = {true, at, at};
      }
    }
    Thin(settings_.FrameColor);
    if (ticks && inside) tick_line(at, major_tick_);
    if (scale.Grid) grid_line(at);
    if (minors && !first) {
      // A major grid line leaves the axis colour in the pen, so the frame's colour has to be set
      // again for the minor ticks.
      Thin(settings_.FrameColor);
      const int count = std::abs(minor_count);
      for (int k = 1; k <= count; ++k) {
        // The product is taken in 64 bits, as major ticks may lie far apart in pixels. From 100 to
        // 150 with four minor ticks this gives 110, 120, 130 and 140. A falling pixel position, as
        // on a y axis, works the same way with a negative distance.
        const int minor = previous + static_cast<int>(int64_t{at - previous} * k / (count + 1));
        if (minor <= from || minor >= to) continue;
        if (minor_count < 0) {
          grid_line(minor);
        } else {
          tick_line(minor, minor_length);
        }
      }
    }
    // Ticks outside the frame count too, so that the minor ticks between such a tick and the first
    // one inside are still drawn.
    previous = at;
    first = false;
  }
}

// "2.5E+05" set as 2.5 × 10 with a raised 5: its pieces, in the axis font and the smaller one.
struct Painter::PowerLabel {
  QString Mantissa, Times, Exponent;
  QFont Small;
  qreal Width = 0;      // of the whole
  qreal HeadWidth = 0;  // of all but the exponent

  PowerLabel(const std::string& label, const QFont& font, int size, qreal scale) : Small(font) {
    const ScientificLabel parts = SplitScientific(label);
    Mantissa = QString::fromLatin1(parts.Mantissa);
    Times = parts.ShowTimes ? QString(QChar(0x00D7)) : QString();
    Exponent = QString::fromLatin1(parts.Exponent);
    // At scale 1 an axis font of size 18 gives 12 x 4 / 3 = 16 pixels, and one of size 12 gives 10
    // x 4 / 3, rounded to 13. The lower bound of 1 serves tiny sizes, since Qt accepts only pixel
    // sizes above zero.
    Small.setPixelSize(std::max(1, RoundPixel((size > 15 ? size * 2 / 3 : size - 2) * scale * 4 / 3)));
    const QFontMetricsF metrics(font);
    const QFontMetricsF small(Small);
    HeadWidth = metrics.horizontalAdvance(Mantissa) + small.horizontalAdvance(Times) +
                metrics.horizontalAdvance("10");
    Width = HeadWidth + small.horizontalAdvance(Exponent);
  }
};

void Painter::DrawXLabel(PlotAxis axis, int x, int y, const std::string& label, LabelMemory& memory) {
  const int angle = settings_.Axes[axis].AxisLabelAngle;
  const bool reversed = settings_.Axes[axis].AxisReversed;
  const QFontMetricsF metrics(axis_font_);

  if (angle == 0 && label.find('E') != std::string::npos) {
    const PowerLabel power(label, axis_font_, settings_.Axes[axis].AxisFontSize, canvas_.DrawScale);
    const QFontMetricsF small_metrics(power.Small);
    qreal at = x - power.Width / 2;
    // Too near the last label, or over it: the gap is signed, so a label that overlaps it is dropped too.
    const qreal gap = reversed ? memory.Start - (at + power.Width) : at - memory.End;
    if (memory.Any && gap < power.Width / 2) return;
    const qreal left = at;
    const qreal ten_height = metrics.height();
    const qreal bottom = y;
    Label({at, bottom - ten_height}, power.Mantissa);
    at += metrics.horizontalAdvance(power.Mantissa);
    p_.setFont(power.Small);
    Label({at, bottom - small_metrics.height() - ten_height / 10}, power.Times);
    at += small_metrics.horizontalAdvance(power.Times);
    p_.setFont(axis_font_);
    Label({at, bottom - ten_height}, "10");
    at += metrics.horizontalAdvance("10");
    memory = {true, static_cast<int>(left), static_cast<int>(at)};
    p_.setFont(power.Small);
    Label({at, bottom + canvas_.Scaled(1) - 3 * ten_height / 8 - small_metrics.height()}, power.Exponent);
    // Label() draws in whatever font the painter holds, so the axis font has to be back before the
    // next tick's label.
    p_.setFont(axis_font_);
    return;
  }

  const QString text = QString::fromLatin1(ShortenExponent(label));
  const qreal width = metrics.horizontalAdvance(text);
  // Labels at an angle neither read nor set `memory`, so none is dropped for want of room.
  if (angle != 0) {
    const qreal rad = qDegreesToRadians(qreal(angle));
    const qreal line = metrics.height();
    QPointF start(x, y);
    if (angle > 0) {
      // A positive angle makes the text climb, so it starts below the anchor and ends level with
      // it: at 90 degrees a text 30 wide starts 30 lower.
      start +=
          QPointF(-RoundPixel((std::cos(rad) * width + line) * 1.01) / 2, RoundPixel(std::sin(rad) * width));
    } else {
      start += QPointF(line / 2, 0);
    }
    return DrawRotated(text, start, angle, true);
  }
  // A label's place reaches a whole width past its anchor, towards the labels to come.
  if (memory.Any && (reversed ? x > memory.Start : x < memory.End)) return;
  Label({x - width / 2, y - metrics.height()}, text);
  // A label 30 wide at 100 is remembered as 70 to 130. The next label is dropped at 125 and drawn
  // at 130, where one of equal width just touches it.
  memory = {true, static_cast<int>(x - width), static_cast<int>(x + width)};
}

void Painter::DrawYLabel(PlotAxis axis, int x, int y, const std::string& label) {
  const bool right = axis == kRightY;
  const int angle = settings_.Axes[axis].AxisLabelAngle;
  const QFontMetricsF metrics(axis_font_);
  // This is the top of the text, half a line above `y`, so that the label is centred on its tick.
  const qreal middle = y - metrics.height() / 2;
  // A label on the left ends this far before its anchor: past the window's, stretched, by LeftLabelDrift.
  const auto start_of = [&](qreal width) {
    // Right labels begin at their anchor and left ones end before it, so only the left ones depend
    // on their width.
    return right ? x : x - 3 * (canvas_.Scaled(1) - 1) - width - canvas_.Scaled(kLabelPadding);
  };
  if (angle == 0 && label.find('E') != std::string::npos) {
    const PowerLabel power(label, axis_font_, settings_.Axes[axis].AxisFontSize, canvas_.DrawScale);
    qreal at = start_of(power.Width);
    Label({at, middle}, power.Mantissa + power.Times + "10");
    at += metrics.horizontalAdvance(power.Mantissa + power.Times + "10");
    p_.setFont(power.Small);
    Label({at, middle - metrics.height() / 4}, power.Exponent);
    p_.setFont(axis_font_);
    return;
  }
  const QString text = QString::fromLatin1(ShortenExponent(label));
  const qreal width = metrics.horizontalAdvance(text);
  if (angle != 0) {
    const qreal rad = qDegreesToRadians(qreal(angle));
    const qreal line = metrics.height();
    QPointF start(x, y);
    if (right) {
      start += angle > 0 ? QPointF(0, RoundPixel(std::sin(rad) * width + line / 2))
                         : QPointF(RoundPixel(line / 2), RoundPixel(line / 2));
    } else if (angle > 0) {
      // The start is moved back by the text's own reach, so that a climbing label runs towards the
      // axis. At 90 degrees, 30 wide and 14 high, it starts 14 to the left of the anchor and 30
      // below it.
      start += QPointF(-RoundPixel(std::cos(rad) * width * 1.01 + std::sin(rad) * line),
                       RoundPixel(std::sin(rad) * width));
    } else {
      start += QPointF(-RoundPixel(std::cos(rad) * width * 1.01) + 3 * (canvas_.Scaled(1) - 1),
                       -RoundPixel(line / 2));
    }
    return DrawRotated(text, start, angle, right);
  }
  Label({start_of(width), middle}, text);
}

void Painter::DrawRotated(const QString& text, QPointF start, int angle, bool bottom_aligned) {
  const QFontMetricsF metrics(axis_font_);
  p_.save();
  p_.translate(start);
  // Qt turns clockwise for a positive angle, so the minus sign makes labels with a positive angle
  // read upwards.
  p_.rotate(-angle);
  Label({0, bottom_aligned ? -metrics.height() : -metrics.height() / 2}, text);
  p_.restore();
}

void Painter::DrawGridLine(QPoint from, QPoint to) {
  const bool vertical = from.x() == to.x();
  // A grid line on the edge itself is left out, since the frame is drawn there.
  if (vertical ? (from.x() <= Left() || from.x() >= Right()) : (from.y() <= Top() || from.y() >= Bottom()))
    return;
  const QPainter::CompositionMode mode = p_.compositionMode();
  // The grid passes under what is dark.
  if (canvas_.RasterOps) p_.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
  const int style = settings_.GridStyle == 1 ? kGridDotted : kGridSolid;
  const DashPattern pattern = SetPlotLineStyle(canvas_, style, settings_.GridColor);
  if (pattern == DashPattern::Solid) {
    p_.drawLine(from, to);
  } else {
    DashedLine(pattern, canvas_.DrawScale).Draw(p_, from, to);
  }
  p_.setCompositionMode(mode);
  // The pen goes back to a thin one in the axis colour, not to the one it had before the call; a
  // caller that needs another colour must set it again.
  Thin(axis_color_now_);
}

void Painter::DrawCurve(const PlotRec& curve, const AxisMapping& x_map, const AxisMapping& y_map) {
  if (curve.LineStyle < 1 || curve.LineStyle > kGridDotted) return;
  // Contour lines, colour bands and surfaces have painters of their own; an unfinished plot shows nothing.
  if (curve.Kind != PlotKind::Curve && curve.Kind != PlotKind::PropertyCurve) return;
  const int n = curve.NPoints();
  // CurvePixels reads n values of both axes without checking, and relies on this test for the
  // length of the y values and for having a first point.
  if (n < 2 || std::ssize(curve.Y.Values) < n) return;
  const DashPattern pattern = SetPlotLineStyle(canvas_, curve.LineStyle, curve.ColorIndex);
  p_.setRenderHint(QPainter::Antialiasing, canvas_.Target != PlotTarget::Printer);
  const QPolygon points = CurvePixels(curve, x_map, y_map);
  if (IsPlainCurveStyle(curve.LineStyle)) return p_.drawPolyline(points);
  DashedLine dashes(pattern, canvas_.DrawScale);
  for (int i = 1; i < points.size(); ++i) dashes.Draw(p_, points[i - 1], points[i]);
}

QPolygon Painter::CurvePixels(const PlotRec& curve, const AxisMapping& x_map,
                              const AxisMapping& y_map) const {
  const int n = curve.NPoints();
  QPolygon points;
  // No smoothing, the spline and the kinds above the moving averages go through SmoothLine; when
  // that has no line to give, the raw points are joined. The remaining values are moving averages.
  if (curve.Smoothing == 0 || curve.Smoothing > kLastMovingAverage || curve.Smoothing == kSplineSmoothing) {
    const std::optional<SmoothingData> smooth = SmoothLine(curve);
    if (!smooth) {
      points.resize(n);
      for (int i = 0; i < n; ++i)
        points[i] = {x_map.ToPixel(curve.X.Values[i]), y_map.ToPixel(curve.Y.Values[i])};
      return points;
    }
    // The smooth line lies in the space of its axes: logarithms on a logarithmic axis.
    const auto in_log_space = [](AxisMapping mapping) {
      // The smooth values are logarithms already, so the limits are converted and Log is switched
      // off, or the logarithm would be taken twice. An axis from 1 to 1000 becomes a linear one
      // from 0 to 3.
      if (mapping.Log)
        mapping = {Log10Safe(mapping.Min), Log10Safe(mapping.Max), false, mapping.Origin, mapping.Extent};
      return mapping;
    };
    const AxisMapping x_space = in_log_space(x_map);
    const AxisMapping y_space = in_log_space(y_map);
    // A dotted thin line takes every other point, so that its dots stay apart.
    const int step = curve.LineStyle == kDottedThin ? 2 : 1;
    for (size_t i = 0; i < smooth->X.size(); i += step)
      points << QPoint(x_space.ToPixel(smooth->X[i]), y_space.ToPixel(smooth->Y[i]));
    return points;
  }
  const int half_window = MovingAverageHalfWindow(curve.Smoothing);
  points.resize(n);
  // The first point keeps its own value, so the averaged line starts where the data do. Only y is
  // averaged; each x stays.
  points[0] = {x_map.ToPixel(curve.X.Values[0]), y_map.ToPixel(curve.Y.Values[0])};
  const std::span<const Real> y(curve.Y.Values.data(), n);
  for (int i = 1; i < n; ++i)
    points[i] = {x_map.ToPixel(curve.X.Values[i]), y_map.ToPixel(MovingAverage(y, i, half_window))};
  return points;
}

void Painter::DrawSymbols(const PlotRec& curve, const AxisMapping& x_map, const AxisMapping& y_map) {
  if (curve.SymbolKind <= 0 || curve.SymbolStep < 1) return;
  const int base = y_map.ToPixel(0);
  const int n = std::min(curve.NPoints(), static_cast<int>(curve.Y.Values.size()));
  for (int i = 0; i < n; i += curve.SymbolStep) {
    const QPoint at(x_map.ToPixel(curve.X.Values[i]), y_map.ToPixel(curve.Y.Values[i]));
    // Symbols are tested by their centre, with a pixel to spare on the left and at the top. A
    // point outside the frame shows no symbol, even if part of one would reach in.
    if (at.x() < Left() - 1 || at.x() > Right() || at.y() < Top() - 1 || at.y() > Bottom()) continue;
    DrawPlotSymbol(canvas_, at, curve.SymbolKind, curve.ColorIndex, curve.SymbolSize, n, frame_, base);
  }
}

void Painter::DrawErrorBars(const PlotRec& curve, const AxisMapping& x_map, const AxisMapping& y_map) {
  // A step below 1 would never move on: such a curve has no bars, as it has no symbols.
  if (curve.SymbolStep < 1) return;
  const int cap = canvas_.Scaled(kErrorCapHalfWidth);
  const int n = std::min(curve.NPoints(), static_cast<int>(curve.Y.Values.size()));
  const auto error = [](const std::vector<Real>& errors, int i) {
    // A missing error, or one marked as not set, counts as zero: the bar shrinks to its caps at
    // the point.
    return i < std::ssize(errors) && errors[i] != kNotSet ? errors[i] : Real{0};
  };
  for (const bool vertical : {false, true}) {
    const CurveAxis& axis = vertical ? curve.Y : curve.X;
    if (!axis.ErrorBars || axis.Upper.Errors.empty()) continue;
    SetPlotLineStyle(canvas_, kSolidThin, curve.ColorIndex);
    // Without lower errors of its own the bar is symmetric. For y = 10 and an upper error of 2 it
    // runs from 12 to 8; with a lower error of 1, from 12 to 9.
    const bool lower = !curve.SymmetricErrors && !axis.Lower.Errors.empty();
    for (int i = 0; i < n; i += curve.SymbolStep) {
      const Real x = curve.X.Values[i];
      const Real y = curve.Y.Values[i];
      const Real up = error(axis.Upper.Errors, i);
      const Real down = lower ? error(axis.Lower.Errors, i) : up;
      if (vertical) {
        const int px = x_map.ToPixel(x);
        const int from = y_map.ToPixel(y + up);
        const int to = y_map.ToPixel(y - down);
        Line(px, from, px, to);
        Line(px - cap, from, px + cap + 1, from);
        Line(px - cap, to, px + cap + 1, to);
      } else {
        const int py = y_map.ToPixel(y);
        const int from = x_map.ToPixel(x + up);
        const int to = x_map.ToPixel(x - down);
        Line(from, py, to, py);
        Line(from, py - cap, from, py + cap + 1);
        Line(to, py - cap, to, py + cap + 1);
      }
    }
  }
}

void Painter::DrawPlotFrame() {
  SetPlotLineStyle(canvas_, settings_.ThickFrame ? kSolidThick : kSolidThin, settings_.FrameColor);
  QPen pen = p_.pen();
  pen.setJoinStyle(Qt::MiterJoin);
  // With the mitred joins this keeps the corners of a thick frame square.
  pen.setCapStyle(Qt::SquareCap);
  p_.setPen(pen);
  p_.drawPolygon(QPolygon({{Left(), Bottom()}, {Right(), Bottom()}, {Right(), Top()}, {Left(), Top()}}));
}

void Painter::DrawZeroLines(const PlotRec& curve, const AxisMapping& x_map, const AxisMapping& y_map) {
  if (curve.X.ZeroLine) {
    const int x = x_map.ToPixel(0);
    // The zero lines are drawn without the clip, so a zero that falls outside the frame has to be
    // left out here.
    if (x >= Left() && x <= Right()) Line(x, y_map.ToPixel(curve.Y.Min), x, y_map.ToPixel(curve.Y.Max));
  }
  if (curve.Y.ZeroLine) {
    const int y = y_map.ToPixel(0);
    if (y >= Top() && y <= Bottom()) Line(x_map.ToPixel(curve.X.Min), y, x_map.ToPixel(curve.X.Max), y);
  }
}

}  // namespace

// Copies the places in the order of the plot's own lists, which Paint() relies on when it pairs
// them by index. It must be taken anew after texts or objects are added, removed or measured
// again.
PlotGeometry PlotGeometry::Of(const MPRRec& plot) {
  PlotGeometry geometry{plot.Settings.Frame};
  for (const PlotTextRec& item : plot.Texts) geometry.Texts.push_back(item.Bounds);
  for (const PlotObjectRec& object : plot.Objects) geometry.Objects.push_back(object.Bounds);
  return geometry;
}

// Stretches around `origin`, which stays put, and then shifts. Fractions are cut off towards the
// origin: with origin 100, scale 2.5 and shift 10, the value 141 becomes 100 + 102 + 10 = 212.
PlotGeometry PlotGeometry::Scaled(QPoint origin, qreal scale, QPoint shift) const {
  const auto x = [&](int value) {
    return origin.x() + static_cast<int>((value - origin.x()) * scale) + shift.x();
  };
  const auto y = [&](int value) {
    return origin.y() + static_cast<int>((value - origin.y()) * scale) + shift.y();
  };
  const auto rect = [&](const SmallRectRec& r) {
    return SmallRectRec{x(r.Left), y(r.Top), x(r.Right), y(r.Bottom)};
  };
  PlotGeometry scaled{rect(Frame)};
  for (const SmallRectRec& text : Texts) scaled.Texts.push_back(rect(text));
  for (const SmallRectRec& object : Objects) scaled.Objects.push_back(rect(object));
  return scaled;
}

void PreparePlot(MPRRec& plot) {
  // A fit that fails leaves an error behind, which is no concern of the command that redraws.
  const ErrorState pending = g_error;
  for (PlotRec& curve : plot.Curves) {
    // The limits come first, since the default step and the fit that follow work on the axis as
    // the variables have set it.
    ApplyBoundLimits(curve.X, plot.Settings.Axes[AxisOfX(curve)]);
    ApplyBoundLimits(curve.Y, plot.Settings.Axes[AxisOfY(curve)]);
    for (CurveAxis* axis : {&curve.X, &curve.Y}) {
      // Only a linear axis gets a default step; a logarithmic one keeps its zero.
      if (!axis->Log && axis->Step == 0) axis->Step = DefaultStep(*axis);
    }
    // A fit that fails turns the smoothing off before anything is drawn.
    if (curve.Smoothing == kSplineSmoothing || IsPolynomialSmoothing(curve.Smoothing))
      SmoothCurvePoints(curve);
    SettleErrors(curve, &PlotRec::X);
    SettleErrors(curve, &PlotRec::Y);
  }
  MeasurePlotTexts(plot);
  // Puts back the error state from before the call. A return added above this line would let a
  // failed fit's error through.
  g_error = pending;
}

QRect PlotBoundingBox(const MPRRec& plot) {
  const QRect frame = FrameRect(plot.Settings.Frame);
  // A 3-D plot's frame is its viewer, with nothing drawn around it.
  QRect box = IsSurfacePlot(plot) ? QRect(frame.topLeft(), frame.size() - QSize(1, 1))
                                  : frame.adjusted(-kBoxMargin, -kBoxMargin, kBoxMargin, kBoxMargin);
  // These are the stored places, with nothing drawn, so the texts must have been measured by
  // PreparePlot. Objects are normalized because their corners may come in any order.
  for (const PlotTextRec& item : plot.Texts) box |= FrameRect(item.Bounds);
  for (const PlotObjectRec& object : plot.Objects) box |= FrameRect(object.Bounds).normalized();
  return box;
}

QRect InkedPlotBox(const MPRRec& plot) {
  QImage probe(1, 1, QImage::Format_RGB32);
  QPainter painter(&probe);
  // The plot is drawn on a single pixel only for the box that drawing returns; the ink itself is
  // lost outside the image.
  return DisplayPlot(PlotCanvas{painter, PlotTarget::Picture}, plot, PlotGeometry::Of(plot));
}

QRect DisplayPlot(const PlotCanvas& canvas, const MPRRec& plot, const PlotGeometry& geometry) {
  return Painter(canvas, plot, geometry).Paint();
}

}  // namespace zor
