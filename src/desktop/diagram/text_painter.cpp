/*
 * Turns a diagram text item into a list of placed runs with a rectangle and a rotation, stores the
 * measured sizes back in the item, and paints the result. LayOutText comes first and changes
 * nothing in the item; StoreMeasurements and DrawTextLayout then take its layout, and need the
 * same target. Run origins are relative to the top left corner of the unturned text, while the
 * rectangle, value frame and drop-down place are in the coordinates of the diagram. What is stored
 * affects the next layout: an unmeasured item gets extra width, and vertical text hangs on its
 * stored bottom.
 */
#include "desktop/diagram/text_painter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>
#include <cmath>

#include "desktop/toolkit/colors.h"
#include "desktop/toolkit/fonts.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/typeset.h"

namespace zor {
namespace {

constexpr int kGreekNameFont = 4;  // the Symbol face
constexpr qreal kScriptShift = 3.0 / 8;
constexpr int kUnmeasured = kUnmeasuredDiagramText;

// Qt rejects a pixel size of zero, so a size that rounds down to 0 becomes 1.
QFont Resized(QFont font, qreal pixels) {
  font.setPixelSize(std::max(1, qRound(pixels)));
  return font;
}

// The font passed in must have been sized in pixels, since Qt reports a pixel size of -1 for one
// sized in points.
QFont SymbolFace(const QFont& like) {
  QFont font = IndexFont(kSymbolFontIndex, like.pixelSize());
  font.setBold(like.bold());
  font.setItalic(like.italic());
  return font;
}

qreal Width(const QFont& font, const QString& text) { return QFontMetricsF(font).horizontalAdvance(text); }

// The pen's progress along the base line while the pieces are placed.
class RunPlacer {
 public:
  RunPlacer(TextLayout& layout, const QFont& font, const QColor& color)
      : layout_(layout), color_(color), ascent_(QFontMetricsF(font).ascent()) {}

  // A positive rise moves the text up, because y grows downwards. Empty text leaves the last
  // character as it was, so a following accent still finds it.
  void Add(const QString& text, const QFont& font, qreal rise = 0, const QColor* color = nullptr) {
    if (text.isEmpty()) return;
    const QPointF origin(pen_, ascent_ - rise);
    layout_.Runs.push_back({text, font, origin, color ? *color : color_});
    const qreal width = Width(font, text);
    // The last character starts at the end of the text less its own width: in a text 30 wide
    // ending in a character 8 wide, at 22.
    last_ = {text.right(1), font, origin + QPointF(width - Width(font, text.right(1)), 0),
             layout_.Runs.back().Color};
    pen_ += width;
    furthest_ = std::max(furthest_, pen_);
  }

  // An accent goes over the character drawn last.
  void MarkLast(Accent mark) {
    // An accent with nothing before it is dropped. Otherwise it takes the place and font of that
    // character, and the pen stays put.
    if (last_.Text.isEmpty()) return;
    PlacedRun accent = last_;
    accent.Mark = mark;
    layout_.Runs.push_back(std::move(accent));
  }

  qreal Pen() const { return pen_; }
  // Leaves the furthest point alone, so stepping back doesn't shrink the measured width.
  void MoveTo(qreal pen) { pen_ = pen; }
  qreal Furthest() const { return furthest_; }

 private:
  TextLayout& layout_;
  QColor color_;
  qreal ascent_;
  qreal pen_ = 0;
  qreal furthest_ = 0;
  PlacedRun last_;
};

QString Stars(const QString& text) { return QString(text.size(), u'*'); }

void PlaceMarkup(RunPlacer& placer, const std::string& text, const QFont& font, const QColor& color,
                 const DrawTarget& target, int font_size, TextLayout& layout) {
  const QFont small = Resized(font, ScriptFontSize(font_size) * target.Scale);
  const qreal shift = QFontMetricsF(font).height() * kScriptShift;
  const QColor grey = ToQColor(kStaleValueColor);
  qreal script_start = placer.Pen();
  ScriptLevel previous = ScriptLevel::Base;
  for (const MarkupRun& run : ParseMarkup(text)) {
    if (run.Mark != Accent::None) {
      placer.MarkLast(run.Mark);
      continue;
    }
    // Lets a subscript stand under a superscript. With the superscript from 40 to 52 and a
    // subscript 7 wide, the pen goes back to 40 and ends at 47, while the furthest point stays 52.
    if (run.BackToScriptStart) placer.MoveTo(script_start);
    // Only the first of several superscript runs in a row sets the start, so going back passes
    // over all of them.
    if (run.Level == ScriptLevel::Superscript && previous != ScriptLevel::Superscript)
      script_start = placer.Pen();
    if (run.GapBefore) placer.MoveTo(placer.Pen() + std::round(2 * target.Scale));
    previous = run.Level;

    QFont face = run.Level == ScriptLevel::Base ? font : small;
    if (run.Symbol) face = SymbolFace(face);
    QString shown = run.Symbol ? SymbolToUnicode(run.Text) : ToQString(run.Text);
    // Grey values print as stars, one for each character.
    if (run.Grey && target.Printing) shown = Stars(shown);
    const qreal rise = run.Level == ScriptLevel::Subscript     ? -shift
                       : run.Level == ScriptLevel::Superscript ? shift
                                                               : 0;
    placer.Add(shown, face, rise, run.Grey ? &grey : &color);
    if (run.EndsName) layout.NameWidth = qRound(placer.Pen());
  }
}

}  // namespace

QFont ItemFont(const DiagramTextRec& item, qreal scale) {
  return IndexFont(item.FontIndex, std::max(1, static_cast<int>(std::lround(item.FontSize * scale))),
                   item.FontStyle);
}

TextLayout LayOutText(const DiagramTextRec& item, const DrawTarget& target, QSize drop_down_size) {
  TextLayout layout;
  const TextPlacement place = PlaceText(item, target.RunMode);
  const ComposedText composed = ComposeText(item, target.ResultsCurrent);
  layout.Font = ItemFont(item, target.Scale);
  layout.Measured = item.Bounds.Right != kUnmeasured && item.Bounds.Bottom != kUnmeasured;
  const QFontMetricsF metrics(layout.Font);
  const QColor color = target.Printing && !target.InColor ? QColor(Qt::black) : ToQColor(place.Color);

  RunPlacer placer(layout, layout.Font, color);
  // The symbol name goes before the rest of the text, which starts where the pen is left.
  if (!composed.SymbolName.empty())
    placer.Add(SymbolToUnicode(composed.SymbolName), IndexFont(kGreekNameFont, layout.Font.pixelSize()));
  const qreal greek_offset = placer.Pen();

  if (composed.Renderer == TextRenderer::Markup) {
    PlaceMarkup(placer, composed.Text, layout.Font, color, target, item.FontSize, layout);
  } else {
    QString text = ToQString(composed.Text);
    placer.Add(text, layout.Font);
    layout.NameWidth = qRound(Width(layout.Font, ToQString(composed.Name)));
    // A lone blank prints as a gap 9 units wide at scale 1. This moves the pen without adding a
    // run.
    if (target.Printing && text == " ") placer.MoveTo(greek_offset + std::round(9 * target.Scale));
  }
  if (!composed.Units.empty()) layout.UnitsWidth = qRound(Width(layout.Font, ToQString(composed.Units)));

  // Both are needed: the pen may have stepped back from the furthest point, or have passed it over
  // a printed blank.
  qreal width = std::max(placer.Furthest(), placer.Pen());
  const int height = qCeil(metrics.height());
  if (composed.HasDropDown) {
    layout.NameWidth = qRound(width);
    // Centres the control on the line of text. One taller than the line sticks out evenly: heights
    // 16 and 22 give -3.
    const int top = (height - drop_down_size.height()) / 2;
    layout.DropDownPlace = QRect(QPoint(place.Left + layout.NameWidth, place.Top + top), drop_down_size);
    width += drop_down_size.width();
  }
  if (composed.FramesValue) {
    // The margin goes on all four sides: at scale 1, a value 30 wide and 16 high gets a frame of
    // 36 by 22.
    const int margin = qRound(3 * target.Scale);
    const int value = qRound(Width(layout.Font, ToQString(composed.Value)));
    // The height of a line of text, as the edit box in which the value is typed has: the box covers it.
    const int line = QFontMetrics(layout.Font).height();
    layout.ValueFrame = QRect(place.Left + layout.NameWidth, place.Top, value, line)
                            .adjusted(-margin, -margin, margin, margin);
  }
  if (!layout.Measured) width += 2;

  const int drawn_width = qCeil(width);
  if (item.Kind == TextItemKind::Static && item.Orientation == TextOrientation::Vertical) {
    // Measured vertical text keeps its bottom and grows upwards: with the bottom at 130 and a
    // width of 100, its top is at 30. Before that, the top is what holds.
    const int bottom =
        item.Bounds.Bottom != kUnmeasured && layout.Measured ? item.Bounds.Bottom : place.Top + drawn_width;
    layout.Rect = QRect(place.Left, bottom - drawn_width, height, drawn_width);
    layout.Rotation = 90;
  } else {
    layout.Rect = QRect(place.Left, place.Top, drawn_width, height);
    if (item.Orientation == TextOrientation::AtAngle) layout.Rotation = item.Angle;
  }
  return layout;
}

void StoreMeasurements(DiagramTextRec& item, const TextLayout& layout, const DrawTarget& target) {
  // Printing leaves the item with the sizes it already had.
  if (target.Printing) return;
  item.NameWidth = layout.NameWidth;
  item.UnitsWidth = layout.UnitsWidth;
  QRect rect = layout.Rect;
  // Text at an angle is stored as the upright box around it, turned about its top left corner.
  // Vertical text needs no turning, as its rectangle already has its sides swapped.
  if (layout.Rotation != 0 && layout.Rotation != 90) {
    QTransform turn;
    turn.translate(rect.left(), rect.top()).rotate(-layout.Rotation).translate(-rect.left(), -rect.top());
    rect = turn.mapRect(rect);
  }
  if (target.RunMode) {
    // Bound places come and go with their variables; the stored corner stays.
    item.Bounds.Right = item.Bounds.Left + rect.width();
    item.Bounds.Bottom = item.Bounds.Top + rect.height();
  } else {
    // QRect's right and bottom are the last pixels inside, so one is added: left 10 and width 30
    // give 39, stored as 40.
    item.Bounds = {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
  }
}

void DrawTextLayout(QPainter& painter, const DiagramTextRec& item, const TextLayout& layout,
                    const DrawTarget& target) {
  painter.save();
  const QRect rect = layout.Rect;
  if (layout.Rotation == 90) {
    // Vertical text starts at the bottom left corner, so that after the turn its x axis runs up
    // the screen.
    painter.translate(rect.left(), rect.bottom() + 1);
    painter.rotate(-90);
  } else {
    painter.translate(rect.topLeft());
    if (layout.Rotation != 0) painter.rotate(-layout.Rotation);
  }
  // Measured along the text, so the sides of a vertical rectangle are swapped back.
  const QRect local(0, 0, layout.Rotation == 90 ? rect.height() : rect.width(),
                    layout.Rotation == 90 ? rect.width() : rect.height());
  if (item.Opaque && !item.DropDown) {
    const QColor fill = target.Printing && !target.InColor ? QColor(Qt::white) : ToQColor(item.FillColor);
    painter.fillRect(local.adjusted(-2, -2, 2, 2), fill);
  }
  for (const PlacedRun& run : layout.Runs) {
    painter.setPen(run.Color);
    painter.setFont(run.Font);
    if (run.Mark != Accent::None) {
      DrawAccent(painter, run.Mark, run.Text, run.Origin);
    } else {
      painter.drawText(run.Origin, run.Text);
    }
  }
  // The frames below are in unturned coordinates, so the rotation must be undone first.
  painter.restore();

  painter.save();
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::black, std::max<qreal>(1, target.Scale)));
  // The frame's right and bottom edges lie inside its rectangle, as the edges of a widget do.
  if (!layout.ValueFrame.isEmpty()) painter.drawRect(layout.ValueFrame.adjusted(0, 0, -1, -1));
  // drawRect puts its far lines one pixel beyond the rectangle, so 1 on the right and bottom
  // matches 2 on the left and top.
  if (item.Framed) painter.drawRect(rect.adjusted(-2, -2, 1, 1));
  painter.restore();
}

}  // namespace zor
