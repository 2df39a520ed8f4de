/*
 * Translates the stored line styles, fill patterns and arrow heads into Qt pens, brushes and
 * shapes. The drawing functions build on the translating ones and put back the painter state they
 * change, so they can be called in the middle of other drawing.
 */
#include "desktop/toolkit/drawing.h"

#include <QPainter>

namespace zor {
namespace {

constexpr int kSampleInset = 5;
// Where the notch lies along the head, as a share of its length; at 1 the back would be straight.
constexpr qreal kNotchDepth = 0.7;

struct LinePattern {
  int Width;
  // In the same units as Width; zeros are unused places, and all zeros mean a solid line.
  std::array<int, 4> Dashes = {};  // drawn and skipped lengths in turn
};

// Indexed by line style number, so the order must not change. Style 0 draws nothing.
constexpr LinePattern kLinePatterns[kLineStyleCount] = {{0},
                                                        {1},
                                                        {1, {5, 3}},
                                                        {2},
                                                        {1, {12, 4}},
                                                        {2, {5, 3}},
                                                        {2, {12, 4}},
                                                        {1, {12, 4, 4, 4}},
                                                        {2, {12, 4, 4, 4}}};

}  // namespace

QRect SmallRectToRect(const SmallRectRec& rect) { return {rect.Left, rect.Top, rect.Width(), rect.Height()}; }

SmallRectRec RectToSmallRect(const QRect& rect) {
  // The far edges are computed as position plus size because QRect::right() is one less: x = 10
  // and width 20 give 30, not 29.
  return {rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height()};
}

QPen LineStylePen(int line_style, const QColor& color) {
  if (line_style <= 0 || line_style >= kLineStyleCount) return Qt::NoPen;
  const LinePattern& pattern = kLinePatterns[line_style];
  // Flat caps keep each dash at its stated length; square ones would reach into the gaps.
  QPen pen(color, pattern.Width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
  QList<qreal> dashes;
  for (const qreal length : pattern.Dashes) {
    // Qt counts dashes in pen widths, so lengths 5 and 3 at width 2 are passed as 2.5 and 1.5.
    if (length > 0) dashes << length / pattern.Width;
  }
  if (!dashes.empty()) pen.setDashPattern(dashes);
  return pen;
}

void DrawLineStyleItem(QPainter& painter, int line_style, const QRect& rect, bool show_none) {
  if (line_style == 0 && show_none)
    painter.drawText(rect.adjusted(2 * kSampleInset, 0, 0, 0), Qt::AlignVCenter, "None");
  // A copy, since the next line replaces the painter's pen. Its colour is also the colour of the
  // sample, and for style 0 the new pen draws no line.
  const QPen previous = painter.pen();
  painter.setPen(LineStylePen(line_style, previous.color()));
  painter.drawLine(rect.left() + kSampleInset, rect.center().y(), rect.right() - kSampleInset,
                   rect.center().y());
  painter.setPen(previous);
}

Qt::BrushStyle FillBrushStyle(FillPatternKind pattern) {
  switch (pattern) {
    case FillPatternKind::None:
      return Qt::NoBrush;
    case FillPatternKind::Solid:
      return Qt::SolidPattern;
    case FillPatternKind::BackwardDiagonal:
      return Qt::BDiagPattern;
    case FillPatternKind::ForwardDiagonal:
      return Qt::FDiagPattern;
    case FillPatternKind::Cross:
      return Qt::CrossPattern;
    case FillPatternKind::DiagonalCross:
      return Qt::DiagCrossPattern;
    case FillPatternKind::Vertical:
      return Qt::VerPattern;
    case FillPatternKind::Horizontal:
      return Qt::HorPattern;
  }
  // Reached by a value that matches no case, which is left unfilled.
  return Qt::NoBrush;
}

// The step runs from the tip back along the line, with a length of at least 1. From (0, 0) to (10,
// 0) with size 2 it is (-2, 0), so the outer corners are (4, -2) and (4, 2) and the notch is (5.8,
// 0). A line of no length would divide by zero, so its head points right.
ArrowHeadShape ComputeArrowHead(QPointF from, QPointF to, int size) {
  const qreal length = QLineF(from, to).length();
  const QPointF step = (length > 0 ? (from - to) / length : QPointF(-1, 0)) * std::max(size, 1);
  const QPointF side(-step.y(), step.x());
  return {to, to + 3 * step + side, to + 3 * kNotchDepth * step, to + 3 * step - side};
}

void DrawArrowHead(QPainter& painter, QPointF from, QPointF to, int size, const QColor& color,
                   ArrowHead style) {
  const ArrowHeadShape head = ComputeArrowHead(from, to, size);
  painter.save();
  painter.setPen(QPen(color, 1));
  // An open head is filled with white, not left hollow, so that it covers the end of the line
  // beneath it.
  painter.setBrush(style == ArrowHead::Open ? Qt::white : color);
  if (style == ArrowHead::Filled || style == ArrowHead::Open) {
    painter.drawPolygon(QPolygonF({head.Tip, head.Left, head.Right}));
  } else if (style == ArrowHead::Stick) {
    painter.drawPolygon(QPolygonF({head.Tip, head.Left, head.Notch, head.Right}));
  } else if (style == ArrowHead::Simple) {
    // The circle is centred on the end point with size as its radius, so it reaches beyond the end
    // of the line.
    painter.drawEllipse(to, std::max(size, 1), std::max(size, 1));
  }
  painter.restore();
}

}  // namespace zor
