/*
 * Turns style and symbol numbers into pens, dashes and shapes on the canvas's painter.
 * SetPlotLineStyle always sets a solid pen and returns the dash pattern separately; a DashedLine
 * built from that pattern then cuts the line into dashes itself. DrawPlotSymbol takes its pen and
 * colour from SetPlotLineStyle, looks up the shape for the kind and draws it. It puts the
 * painter's brush and render hints back but leaves its own pen set, so a caller must set the line
 * style again before drawing more of a line.
 */
#include "desktop/plot/plot_style.h"

#include <QPolygon>
#include <cmath>

#include "desktop/toolkit/colors.h"
#include "engine/plot/axis_scale.h"

namespace zor {
namespace {

// Used as it is, not multiplied by DrawScale.
constexpr int kAnimationMarkerRadius = 4;
constexpr int kAnimationMarkerColor = 2;  // red
constexpr int kSymbolsPerCycle = 21;

// Default widths: thin lines grow with the scale a pixel behind it, thick ones twice as fast.
int ThinWidth(qreal scale) { return std::max(1, static_cast<int>(scale) - 1); }
// At scale 1 the lower limits hold, giving 1 for thin and 2 for thick; at scale 4 the widths are 3
// and 7.
int ThickWidth(qreal scale) { return std::max(2, static_cast<int>(2 * scale) - 1); }

QPen CurvePen(const QColor& color, int width) {
  return {color, qreal(width), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin};
}

enum class Shape { Circle, Square, TriangleUp, BowTie, TriangleDown, Hourglass, Diamond, Cross, Bar };

struct SymbolLook {
  Shape Form;
  bool Filled = false;
  bool Ring = false;  // a white ring keeps a filled symbol apart from the line under it
  // The brush pattern for a bar, which is used in place of Filled.
  Qt::BrushStyle Bar = Qt::SolidPattern;
};

// Expects a kind from 1 to kLastSymbol, as the bar table is indexed unchecked; DrawPlotSymbol
// brings larger kinds down first. Kinds 8 to 14 repeat the shapes of 1 to 7 filled: 10 takes entry
// 2, a filled TriangleUp with a ring.
SymbolLook LookOf(int kind) {
  static constexpr Shape kOpenShapes[] = {Shape::Circle, Shape::Square,       Shape::TriangleUp,
                                          Shape::BowTie, Shape::TriangleDown, Shape::Hourglass,
                                          Shape::Diamond};
  if (kind >= 1 && kind <= 7) return {kOpenShapes[kind - 1]};
  if (kind >= 8 && kind <= 14) {
    const Shape shape = kOpenShapes[kind - 8];
    return {shape, true, shape != Shape::BowTie && shape != Shape::Hourglass};
  }
  if (kind == 15) return {Shape::Cross};
  static constexpr Qt::BrushStyle kBars[] = {Qt::SolidPattern, Qt::DiagCrossPattern, Qt::BDiagPattern,
                                             Qt::FDiagPattern, Qt::CrossPattern,     Qt::NoBrush};
  return {Shape::Bar, true, false, kBars[kind - kFirstBarSymbol]};
}

QPolygon Outline(Shape shape, QPoint c, int r) {
  const int x = c.x();
  const int y = c.y();
  switch (shape) {
    case Shape::Square:
      return QPolygon({{x - r, y - r}, {x + r, y - r}, {x + r, y + r}, {x - r, y + r}});
    case Shape::TriangleUp:
      return QPolygon({{x, y - r}, {x - r, y + r}, {x + r, y + r}});
    case Shape::TriangleDown:
      return QPolygon({{x, y + r}, {x - r, y - r}, {x + r, y - r}});
    case Shape::Diamond:
      return QPolygon({{x, y + r}, {x - r, y}, {x, y - r}, {x + r, y}});
    // The corners of this shape and the next are listed so that two edges cross in the centre,
    // which makes two triangles out of four points.
    case Shape::BowTie:
      return QPolygon({{x - r, y + r}, {x + r, y - r}, {x + r, y + r}, {x - r, y - r}});
    case Shape::Hourglass:
      return QPolygon({{x - r, y - r}, {x + r, y + r}, {x - r, y + r}, {x + r, y - r}});
    default:
      return {};
  }
}

void DrawShape(QPainter& painter, Shape shape, QPoint c, int r) {
  if (shape == Shape::Circle)
    return painter.drawEllipse(QRect(QPoint(c.x() - r, c.y() + 1 - r), QSize(2 * r, 2 * r)));
  painter.drawPolygon(Outline(shape, c, r));
}

}  // namespace

DashPattern SetPlotLineStyle(const PlotCanvas& canvas, int style, int color_index) {
  const qreal s = canvas.DrawScale;
  const QColor color = canvas.IndexColor(color_index);
  int width = ThinWidth(s);
  DashPattern pattern = DashPattern::Solid;
  switch (style) {
    case kDottedThin:
      pattern = DashPattern::Dot;
      break;
    case kSolidThick:
      width = ThickWidth(s);
      break;
    case kDashedThin:
      pattern = DashPattern::Dash;
      break;
    case kDottedThick:
      pattern = DashPattern::Dot;
      width = ThickWidth(s);
      break;
    case kDashedThick:
      pattern = DashPattern::Dash;
      width = ThickWidth(s);
      break;
    case kDashDotThin:
      pattern = DashPattern::DashDot;
      break;
    case kDashDotThick:
      pattern = DashPattern::DashDot;
      width = ThickWidth(s);
      break;
    case kGridSolid: {
      // A coloured grid on paper is drawn heavier, so that its colour shows.
      const bool coloured = canvas.Target == PlotTarget::Printer && canvas.InColour && color != Qt::black;
      width = std::max(1, static_cast<int>(coloured ? s / 1.5 : s / 3));
      break;
    }
    case kGridDotted:
      pattern = DashPattern::Dot;
      width = std::max(1, static_cast<int>(s / 1.5));
      break;
    // kSolidThin arrives here, as does any unlisted style, and keeps the thin solid pen.
    default:
      break;
  }
  canvas.Painter.setPen(CurvePen(color, width));
  return pattern;
}

bool IsPlainCurveStyle(int style) {
  return style == kSolidThin || style == kSolidThick || style == kGridSolid || style == kGridDotted;
}

// Lengths are rounded to whole pixels and kept at 1 or more, so that Draw advances with every
// element. At scale 1.5 a dash of 12 and a gap of 4 become 18 and 6.
DashedLine::DashedLine(DashPattern pattern, qreal draw_scale) {
  const auto length = [draw_scale](qreal pixels) {
    return std::max<qreal>(1, std::nearbyint(pixels * draw_scale));
  };
  switch (pattern) {
    case DashPattern::Dot:
      elements_ = {{{length(5), true}, {length(3), false}}};
      count_ = 2;
      break;
    case DashPattern::DashDot:
      elements_ = {{{length(12), true}, {length(4), false}, {length(4), true}, {length(4), false}}};
      count_ = 4;
      break;
    default:
      elements_ = {{{length(12), true}, {length(4), false}}};
      count_ = 2;
      break;
  }
}

// The place in the pattern, current_ and done_, outlasts the call, so the dashes run on round the
// corners of a curve drawn piece by piece with one object. With dots of 5 and gaps of 3, a piece 7
// long ends 2 into a gap, and the next piece starts with the remaining 1.
void DashedLine::Draw(QPainter& painter, QPointF from, QPointF to) {
  const QLineF line(from, to);
  const qreal length = line.length();
  if (length == 0) return;
  QPen pen = painter.pen();
  const Qt::PenCapStyle cap = pen.capStyle();
  // Round caps would lengthen each dash by half the pen width at both ends and eat into the gaps:
  // a pen 7 wide would take 7 pixels out of a gap of 12.
  pen.setCapStyle(Qt::FlatCap);
  painter.setPen(pen);
  for (qreal at = 0; at < length;) {
    const Element& element = elements_[current_];
    const qreal step = std::min(element.Length - done_, length - at);
    if (element.Dash) painter.drawLine(line.pointAt(at / length), line.pointAt((at + step) / length));
    at += step;
    done_ += step;
    if (done_ >= element.Length) {
      done_ = 0;
      current_ = (current_ + 1) % count_;
    }
  }
  pen.setCapStyle(cap);
  painter.setPen(pen);
}

// A kind of 0 or less draws nothing. Only bars use count, frame and base_y.
void DrawPlotSymbol(const PlotCanvas& canvas, QPoint at, int kind, int color_index, int size, int count,
                    const QRect& frame, int base_y) {
  QPainter& painter = canvas.Painter;
  const QPainter::RenderHints hints = painter.renderHints();
  painter.setRenderHint(QPainter::Antialiasing, canvas.Target != PlotTarget::Printer);
  const QBrush brush = painter.brush();
  if (kind == kAnimationMarker) {
    // Red whatever the colour options: it marks, it does not belong to the curve.
    const QColor red = GetRGBOfIndex(kAnimationMarkerColor);
    painter.setPen(red);
    painter.setBrush(red);
    painter.drawEllipse(at, kAnimationMarkerRadius, kAnimationMarkerRadius);
  } else if (kind > 0) {
    while (kind > kLastSymbol) kind -= kSymbolsPerCycle;
    // The halving is done in whole numbers before scaling: size 7 at scale 2 gives 3 * 2 = 6.
    const int r = RoundPixel(size / 2 * canvas.DrawScale);
    SetPlotLineStyle(canvas, kSolidThin, color_index);
    // Read back from the pen, so that the fill matches the colour the canvas chose for the
    // outline.
    const QColor color = painter.pen().color();
    const SymbolLook look = LookOf(kind);
    if (look.Form == Shape::Bar) {
      painter.setRenderHint(QPainter::Antialiasing, false);
      QPen pen = painter.pen();
      // Gives the bars square corners in place of the curve pen's round ones.
      pen.setJoinStyle(Qt::MiterJoin);
      painter.setPen(pen);
      painter.setBrush(QBrush(color, look.Bar));
      if (count >= 1) {
        // Size 18 fills a bar's whole share of the frame width. With a frame 360 wide, 10 bars and
        // size 9, half is 0.5 * 360 / 20 = 9, so the bar takes 18 of its 36 pixels.
        const int half = RoundPixel(size / 18.0 * frame.width() / (2.0 * count));
        // A base line outside the frame is moved to the nearest edge, so the bar's foot stays
        // inside. The clamp needs a frame at least one pixel high.
        const int base = std::clamp(base_y, frame.top(), frame.bottom());
        painter.drawPolygon(QPolygon({{at.x() - half, at.y()},
                                      {at.x() + half, at.y()},
                                      {at.x() + half, base},
                                      {at.x() - half, base}}));
      } else {
        // A stroked rectangle covers a pixel more than its width and height.
        painter.drawRect(QRect(frame.left(), frame.top() + 1, frame.width() - 1, frame.height() - 3));
      }
    } else if (look.Form == Shape::Cross) {
      painter.drawLine(at.x() - r, at.y() - r, at.x() + r + 1, at.y() + r + 1);
      painter.drawLine(at.x() + r, at.y() - r, at.x() - r - 1, at.y() + r + 1);
    } else {
      // The ring is the same shape drawn larger in white, so it has to come before the symbol, and
      // the coloured pen must be back before the outline is drawn.
      if (look.Ring) {
        const QPen pen = painter.pen();
        painter.setPen(QPen(Qt::white, pen.widthF()));
        painter.setBrush(Qt::white);
        DrawShape(painter, look.Form, at, r + canvas.Scaled(1));
        painter.setPen(pen);
      }
      // Open symbols are filled with white, which hides the line running under them.
      painter.setBrush(look.Filled ? color : QColor(Qt::white));
      DrawShape(painter, look.Form, at, r);
    }
  }
  painter.setBrush(brush);
  painter.setRenderHints(hints);
}

}  // namespace zor
