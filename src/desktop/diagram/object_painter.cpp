/*
 * Paints one diagram object at a time through a QPainter. DrawDiagramObject is the entry: it
 * settles whether the object is drawn, where, and in which line colour, then hands over to a
 * helper for its kind between a save and a restore, so that pens, turns and composition modes do
 * not reach the next object. Variables of the main module can override stored colours and angles.
 * Selection handles come last and use the stored bounds, not the scaled place. RenderGroupPicture
 * sends a group's members through the same entry into a metafile.
 */
#include "desktop/diagram/object_painter.h"

#include <QPainter>
#include <QTextDocument>
#include <cmath>
#include <memory>

#include "desktop/toolkit/colors.h"
#include "desktop/toolkit/drawing.h"
#include "desktop/toolkit/metafile_player.h"
#include "desktop/toolkit/picture.h"
#include "desktop/toolkit/rich_text_document.h"
#include "engine/diagram/object_place.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"

namespace zor {
namespace {

// Half the side of a handle, which is thus 6 by 6 pixels. ObjectRepaintRect adds it too, so a
// larger handle widens the repainted area with it.
constexpr int kHandleReach = 3;
constexpr int kRepaintMargin = 3;
constexpr int kLargestArrowMargin = 12;
constexpr int kFormattedTextInset = 5;
constexpr ColorRef kLargestColor = 0xFFFFFF;
// A hundred full turns either way. The limit also keeps the cast to int in BoundAngle within
// range.
constexpr int kLargestAngle = 36000;

enum class Outline { Line, Box };

// The pen of a line style: 1 and 2 solid, 3 and 5 dotted, 4 and 6 dashed, 7 and 8 dash-dot, the second
// of each pair twice as wide. A box of style 4 has no outline, and 9 is none for all.
QPen StylePen(int style, const QColor& color, qreal scale, Outline outline) {
  // A scale below 1 would thin the pen away, so the width is at least 1. At scale 3.2 the width is
  // 3, and style 2 draws it 6 wide.
  const qreal width = std::max<qreal>(1, std::nearbyint(scale));
  const auto pen = [&](Qt::PenStyle pen_style, qreal times) {
    return QPen(color, width * times, pen_style, Qt::FlatCap, Qt::MiterJoin);
  };
  switch (style) {
    case 2:
      return pen(Qt::SolidLine, 2);
    case 3:
      return pen(Qt::DotLine, 1);
    case 4:
      return outline == Outline::Box ? QPen(Qt::NoPen) : pen(Qt::DashLine, 1);
    case 5:
      return pen(Qt::DotLine, 2);
    case 6:
      return pen(Qt::DashLine, 2);
    case 7:
      return pen(Qt::DashDotLine, 1);
    case 8:
      return pen(Qt::DashDotLine, 2);
    case 9:
      return Qt::NoPen;
    default:
      return pen(Qt::SolidLine, 1);
  }
}

// A bound colour that is no colour leaves the stored one in use.
ColorRef BoundColor(int var_no, ColorRef stored) {
  // The value is rounded before the test, so 255.4 counts as 255. A NaN fails both comparisons and
  // so leaves the stored colour.
  if (!HasMainValue(var_no)) return stored;
  const Real value = std::nearbyint(MainModule().Variables[var_no].Value);
  return value >= 0 && value <= kLargestColor ? static_cast<ColorRef>(value) : stored;
}

int BoundAngle(int var_no, int stored) {
  if (!HasMainValue(var_no)) return stored;
  const Real value = std::nearbyint(MainModule().Variables[var_no].Value);
  return std::isfinite(value) && std::abs(value) <= kLargestAngle ? static_cast<int>(value) : stored;
}

// Turns the painter about the centre of the rectangle, counter-clockwise as angles are given.
void RotateAbout(QPainter& painter, const QRectF& rect, int degrees) {
  // Qt turns clockwise for positive degrees, hence the minus sign. The transform stays on the
  // painter until the caller restores it, so this must run before the shape is drawn and only once
  // for it.
  if (degrees == 0) return;
  painter.translate(rect.center());
  painter.rotate(-degrees);
  painter.translate(-rect.center());
}

// Takes the place as it is, not the normalised rectangle: a line from lower right to upper left
// would otherwise lose its slope and its direction.
void DrawLine(QPainter& painter, const PlotObjectRec& object, const SmallRectRec& place, const QColor& color,
              qreal scale) {
  const QPointF start(place.Left, place.Top);
  const QPointF end(place.Right, place.Bottom);
  // Style 0 and those past the table draw only the heads.
  if (object.LineStyle >= 1 && object.LineStyle <= 9) {
    painter.setPen(StylePen(object.LineStyle, color, scale, Outline::Line));
    painter.drawLine(start, end);
  }
  if (object.ArrowKind == ArrowHead::None) return;
  // Heads grow with the scale: size 8 at scale 2.5 gives 20.
  const int size = static_cast<int>(std::lround(object.ArrowSize * scale));
  DrawArrowHead(painter, start, end, size, color, object.ArrowKind);
  // The same call with the two points swapped puts a head at the other end.
  if (!object.OneArrow) DrawArrowHead(painter, end, start, size, color, object.ArrowKind);
}

void DrawBox(QPainter& painter, const PlotObjectRec& object, const QRectF& rect, const QColor& color,
             const ObjectPainting& painting) {
  const DrawTarget& target = painting.Target;
  painter.setPen(StylePen(object.LineStyle, color, target.Scale, Outline::Box));
  // The fill variable counts only in run mode and only when there is a pattern to fill with;
  // otherwise the stored colour is used.
  QColor fill = ToQColor(object.FillColor);
  if (object.FillPattern != FillPatternKind::None && target.RunMode)
    fill = ToQColor(BoundColor(object.FillColorVar, object.FillColor));
  // Without colour, a solid fill turns white on paper, which keeps the black outline visible.
  // Other patterns keep their fill colour.
  if (target.Printing && !target.InColor && object.FillPattern == FillPatternKind::Solid) fill = Qt::white;
  painter.setBrush(QBrush(fill, FillBrushStyle(object.FillPattern)));
  if (object.InvertPen && !painting.Metafile)
    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
  RotateAbout(painter, rect, BoundAngle(object.AngleVar, object.Angle));
  if (object.Kind == ObjectKind::Ellipse) {
    painter.drawEllipse(rect);
  } else if (object.ArrowSize > 0) {
    // For a rectangle ArrowSize is the diameter of the rounded corners: 10 at scale 2 gives a
    // radius of 10.
    const qreal radius = object.ArrowSize * target.Scale / 2;
    painter.drawRoundedRect(rect, radius, radius);
  } else {
    painter.drawRect(rect);
  }
}

void DrawPicture(QPainter& painter, const PlotObjectRec& object, const QRectF& rect,
                 const DrawTarget& target) {
  RotateAbout(painter, rect, target.RunMode ? BoundAngle(object.AngleVar, object.Angle) : object.Angle);
  if (PlayMetafile(painter, object.Picture, rect)) return;
  // What cannot be read still shows where it stands.
  painter.setPen(QPen(Qt::gray, 1, Qt::DashLine));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(rect);
}

// The text is laid out in unscaled units and the painter is scaled instead, so that lines break in
// the same places at each scale. A rectangle 210 wide at scale 2 has insets of 10, which leaves
// 190 and sets a text width of 95.
void DrawFormattedText(QPainter& painter, const DiagramObject& item, const QRectF& rect,
                       const ObjectPainting& painting) {
  const QTextDocument* shown =
      painting.Target.RunMode && painting.RunModeText ? painting.RunModeText(item.Id) : nullptr;
  // A copy, so that laying it out at this width leaves the shown text as it was.
  std::unique_ptr<QTextDocument> document(shown ? shown->clone() : new QTextDocument);
  if (!shown) SetRichText(*document, ReadRichText(item.RichText));
  const qreal scale = painting.Target.Scale;
  const qreal inset = std::nearbyint(kFormattedTextInset * scale);
  const QRectF text = rect.adjusted(inset, inset, -inset, -inset);
  document->setTextWidth(text.width() / scale);
  painter.translate(text.topLeft());
  painter.scale(scale, scale);
  // The rectangle clips, so text that is longer than the box is cut off at its edge.
  document->drawContents(&painter, QRectF(QPointF(), text.size() / scale));
}

// Works from the stored bounds without a scale. A line gets a square at each end, a formatted text
// two dotted frames, and other kinds eight squares on the corners and the middles of the sides.
void DrawHandles(QPainter& painter, const PlotObjectRec& object) {
  const SmallRectRec& r = object.Bounds;
  const auto square = [&](int x, int y, const QColor& color) {
    painter.fillRect(x - kHandleReach, y - kHandleReach, 2 * kHandleReach, 2 * kHandleReach, color);
  };
  if (object.Kind == ObjectKind::Line) {
    const QColor color = ToQColor(object.PenColor);
    square(r.Left, r.Top, color);
    square(r.Right, r.Bottom, color);
    return;
  }
  if (object.Kind == ObjectKind::FormattedText) {
    painter.setPen(QPen(Qt::red, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    const QRect frame = SmallRectToRect(Normalized(r));
    // With a one-pixel pen drawRect covers one pixel more than the width and height, hence the 1
    // less at the right and bottom. The inner frame lies 4 further in on each side: 4 and 4, then
    // -1 - 4 = -5.
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    painter.drawRect(frame.adjusted(4, 4, -5, -5));
    return;
  }
  const int middle_x = (r.Left + r.Right) / 2;
  const int middle_y = (r.Top + r.Bottom) / 2;
  const std::pair<int, int> corners[] = {{r.Left, r.Top},     {middle_x, r.Top},   {r.Right, r.Top},
                                         {r.Right, middle_y}, {r.Right, r.Bottom}, {middle_x, r.Bottom},
                                         {r.Left, r.Bottom},  {r.Left, middle_y}};
  for (const auto& [x, y] : corners) square(x, y, Qt::black);
}

}  // namespace

QRect DrawDiagramObject(QPainter& painter, const DiagramObject& item, const ObjectPainting& painting) {
  const PlotObjectRec& object = item.Object;
  const DrawTarget& target = painting.Target;
  if (!IsObjectDrawn(object, target.RunMode)) return {};
  const std::optional<SmallRectRec> place = DrawnObjectRect(
      object, {.RunMode = target.RunMode, .Printing = target.Printing, .Scale = target.Scale});
  if (!place) return {};

  QColor color =
      ToQColor(target.RunMode ? BoundColor(object.LineColorVar, object.PenColor) : object.PenColor);
  // This comes after the bound colour, so that a print without colour is black whatever a variable
  // says.
  if (target.Printing && !target.InColor) color = Qt::black;

  painter.save();
  // Curves and turned shapes are smoothed; level and upright edges stay sharp, and quick.
  const bool turned = object.Angle != 0 || object.AngleVar != 0;
  const bool sloped =
      object.Kind == ObjectKind::Line && place->Left != place->Right && place->Top != place->Bottom;
  painter.setRenderHint(QPainter::Antialiasing,
                        false && (object.Kind == ObjectKind::Ellipse || turned || sloped));
  // Boxes, pictures and texts need a rectangle with positive sides, while DrawLine gets the place
  // itself for its direction.
  const QRectF rect =
      QRectF(QPointF(place->Left, place->Top), QPointF(place->Right, place->Bottom)).normalized();
  switch (object.Kind) {
    case ObjectKind::Line:
      DrawLine(painter, object, *place, color, target.Scale);
      break;
    case ObjectKind::Rectangle:
    case ObjectKind::Ellipse:
      DrawBox(painter, object, rect, color, painting);
      break;
    case ObjectKind::Picture:
      DrawPicture(painter, object, rect, target);
      break;
    case ObjectKind::FormattedText:
      DrawFormattedText(painter, item, rect, painting);
      break;
    // A kind not listed paints nothing here, but its rectangle is still returned.
    default:
      break;
  }
  painter.restore();

  // Drawn after the restore, so that the turn of the object does not turn its handles.
  if (object.Selected && painting.ShowSelection && !target.Printing) {
    painter.save();
    DrawHandles(painter, object);
    painter.restore();
  }
  // Rounded outwards to whole pixels. Handles, arrow heads and the turn are not counted in it.
  return rect.toAlignedRect();
}

// The margin is 6 for all kinds, and a line adds three times its arrow size, held between 1 and
// 12. Size 0 gives 6 + 3 = 9, size 5 gives 21, and size 20 gives 6 + 36 = 42.
QRect ObjectRepaintRect(const PlotObjectRec& object) {
  int margin = kRepaintMargin + kHandleReach;
  if (object.Kind == ObjectKind::Line) margin += 3 * std::clamp(object.ArrowSize, 1, kLargestArrowMargin);
  return SmallRectToRect(Normalized(object.Bounds)).adjusted(-margin, -margin, margin, margin);
}

std::string RenderGroupPicture(const DiagramObject& group) {
  const SmallRectRec& bounds = group.Object.Bounds;
  // A group whose bounds have no width or height still gets a picture of at least one pixel a
  // side.
  const QSize size(std::max(bounds.Width(), 1), std::max(bounds.Height(), 1));
  return RenderMetafile({size, "Group", [&](QPainter& painter) {
                           painter.translate(-bounds.Left, -bounds.Top);
                           const ObjectPainting painting{.ShowSelection = false, .Metafile = true};
                           for (const DiagramObject& member : group.Members)
                             DrawDiagramObject(painter, member, painting);
                           const DrawTarget target;
                           for (const DiagramTextRec& text : group.MemberTexts) {
                             // The text is copied so that its selection mark can be cleared for
                             // the picture while the group's own text stays as it is.
                             DiagramTextRec shown = text;
                             shown.Selected = false;
                             DrawTextLayout(painter, shown, LayOutText(shown, target), target);
                           }
                         }});
}

}  // namespace zor
