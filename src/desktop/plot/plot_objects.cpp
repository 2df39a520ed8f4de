/*
 * Paints one line, rectangle, ellipse or picture on a canvas and, on a window, the square handles
 * of a selected one. Positions come ready in `bounds`, while line widths and arrow heads grow here
 * with the canvas's DrawScale. The painter's state is saved before the first setting and restored
 * before the handles, so that clip, pen and composition mode do not reach the next object and
 * handles can stand outside the frame. The caller unites the returned rectangles into the box of
 * what was drawn.
 */
#include "desktop/plot/plot_objects.h"

#include "desktop/plot/plot_style.h"
#include "desktop/toolkit/drawing.h"
#include "desktop/toolkit/metafile_player.h"
#include "engine/plot/axis_scale.h"

namespace zor {
namespace {

// QRect counts both of its corner points, so a handle is 7 pixels wide and high: 3 on either side
// of its point.
constexpr int kHandleHalfSize = 3;

// Object line styles: 1 solid thin, 2 solid thick, 3 dotted, 4 dashed, 5 and 6 their thick forms, 7 and 8
// dash-dot; boxes: 1 and 2 a solid border, 3 a dotted one, 4 none.
bool IsThick(int style) { return style == 2 || style == 5 || style == 6 || style == 8; }

DashPattern PatternOf(int style) {
  switch (style) {
    case 3:
    case 5:
      return DashPattern::Dot;
    case 4:
    case 6:
      return DashPattern::Dash;
    case 7:
    case 8:
      return DashPattern::DashDot;
    default:
      return DashPattern::Solid;
  }
}

void DrawHandles(QPainter& painter, const QColor& color, const std::vector<QPoint>& points) {
  for (const QPoint& at : points)
    painter.fillRect(
        QRect(at - QPoint(kHandleHalfSize, kHandleHalfSize), at + QPoint(kHandleHalfSize, kHandleHalfSize)),
        color);
}

}  // namespace

QRect DrawPlotObject(const PlotCanvas& canvas, const PlotObjectRec& object, const SmallRectRec& bounds,
                     const SmallRectRec& frame) {
  const bool drawn_kind = object.Kind == ObjectKind::Line || object.Kind == ObjectKind::Rectangle ||
                          object.Kind == ObjectKind::Ellipse || object.Kind == ObjectKind::Picture;
  // This comes before save(), so that nothing is left to restore. The null rectangle adds nothing
  // when the caller unites it with its box.
  if (!drawn_kind || object.HiddenInFrame) return {};
  QPainter& painter = canvas.Painter;
  painter.save();
  if (object.ClipToFrame)
    painter.setClipRect(QRect(QPoint(frame.Left, frame.Top), QPoint(frame.Right, frame.Bottom)));
  painter.setRenderHint(QPainter::Antialiasing,
                        object.Kind == ObjectKind::Ellipse && canvas.Target != PlotTarget::Printer);
  const qreal s = canvas.DrawScale;
  // Up to a scale of 2 the widths stay at 1 and 2 pixels; at 3 they become 3 and 6.
  const int width = IsThick(object.LineStyle) ? (s > 2 ? RoundPixel(2 * s) : 2) : (s > 2 ? RoundPixel(s) : 1);
  const QColor color = canvas.ObjectColor(object.PenColor);
  const QPoint from(bounds.Left, bounds.Top);
  const QPoint to(bounds.Right, bounds.Bottom);
  painter.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  painter.setBrush(Qt::NoBrush);

  switch (object.Kind) {
    case ObjectKind::Line:
      // A style outside 1 to 8 draws no shaft, yet the arrow heads below are still drawn.
      if (object.LineStyle == 1 || object.LineStyle == 2) {
        painter.drawLine(from, to);
      } else if (object.LineStyle >= 3 && object.LineStyle <= 8) {
        DashedLine(PatternOf(object.LineStyle), s).Draw(painter, from, to);
      }
      if (object.ArrowKind != ArrowHead::None) {
        const int size = RoundPixel(object.ArrowSize * s);
        DrawArrowHead(painter, from, to, size, color, object.ArrowKind);
        if (!object.OneArrow) DrawArrowHead(painter, to, from, size, color, object.ArrowKind);
      }
      break;
    case ObjectKind::Rectangle:
    case ObjectKind::Ellipse: {
      const QRect box = QRect(from, to).normalized();
      if (object.InvertPen && canvas.RasterOps)
        painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
      QPen pen = painter.pen();
      if (object.LineStyle == 3) pen.setStyle(Qt::DotLine);
      if (object.LineStyle == 4) pen.setStyle(Qt::NoPen);
      painter.setPen(pen);
      painter.setBrush(QBrush(canvas.ObjectColor(object.FillColor), FillBrushStyle(object.FillPattern)));
      if (object.Kind == ObjectKind::Ellipse) {
        painter.drawEllipse(box);
      } else if (object.ArrowSize > 0) {
        // A rectangle uses ArrowSize for its rounding: 12 gives corner radii of 6, and 0 gives
        // square corners.
        painter.drawRoundedRect(box, object.ArrowSize / 2.0, object.ArrowSize / 2.0);
      } else {
        painter.drawRect(box);
      }
      break;
    }
    case ObjectKind::Picture:
      PlayMetafile(painter, object.Picture, QRectF(from, to).normalized());
      break;
    default:
      break;
  }
  painter.restore();

  if (object.Selected && canvas.OnWindow()) {
    const int m = (bounds.Left + bounds.Right) / 2;
    const int n = (bounds.Top + bounds.Bottom) / 2;
    if (object.Kind == ObjectKind::Line) {
      DrawHandles(painter, color, {from, to});
    } else {
      DrawHandles(painter, color,
                  {{bounds.Left, bounds.Top},
                   {m, bounds.Top},
                   {bounds.Right, bounds.Top},
                   {bounds.Right, n},
                   {bounds.Right, bounds.Bottom},
                   {m, bounds.Bottom},
                   {bounds.Left, bounds.Bottom},
                   {bounds.Left, n}});
    }
  }
  // The corners may come in any order, as a line keeps its direction in them. Pen width, arrow
  // heads and handles are not counted.
  return QRect(from, to).normalized();
}

}  // namespace zor
