#pragma once

// Lines and arrow heads, as plots and diagrams describe them.

#include <QPen>
#include <QRect>

#include "engine/plot/plot_object.h"

class QPainter;

namespace zor {

QRect SmallRectToRect(const SmallRectRec& rect);
SmallRectRec RectToSmallRect(const QRect& rect);

// 0 none; 1 solid, 2 dotted, 4 dashed, 7 dash-dot; 3, 5, 6 and 8 the same, thick.
inline constexpr int kLineStyleCount = 9;
QPen LineStylePen(int line_style, const QColor& color);

// A sample across an entry of a list of line styles, in the colour of the painter's pen.
void DrawLineStyleItem(QPainter& painter, int line_style, const QRect& rect, bool show_none);

struct ArrowHeadShape {
  QPointF Tip;
  QPointF Left;
  QPointF Notch;
  QPointF Right;
};

Qt::BrushStyle FillBrushStyle(FillPatternKind pattern);

// The head at `to`: three times `size` long and twice as wide as `size`, which is at least 1.
ArrowHeadShape ComputeArrowHead(QPointF from, QPointF to, int size);
void DrawArrowHead(QPainter& painter, QPointF from, QPointF to, int size, const QColor& color,
                   ArrowHead style);

}  // namespace zor
