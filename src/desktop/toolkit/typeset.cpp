/*
 * Lays out one line of text as runs, each with a font, an accent and an offset from the start of
 * the base line, and draws them later. Adding text moves width_ on, so the calls must come in
 * reading order. Names come as pieces at base, subscript or superscript level; the two kinds of
 * script advance separately from the last base text, which lets them stand one above the other.
 * DrawAccent puts its marks above the ink of the letters.
 */
#include "desktop/toolkit/typeset.h"

#include <QPainter>
#include <QPainterPath>

#include "desktop/toolkit/text.h"

namespace zor {
namespace {

// In units of the font's size.
constexpr qreal kSubscriptDrop = 0.25;
constexpr qreal kSuperscriptRise = 0.38;
constexpr qreal kStackedSpread = 0.11;  // more of each, when one stands above the other
constexpr qreal kAccentGap = 0.17;
constexpr qreal kAccentStroke = 0.075;
constexpr qreal kAccentHalfWidth = 0.22;
constexpr qreal kDotRadius = 0.095;

// Neighbouring pieces of which one is a subscript and the other a superscript.
bool AreStacked(const TextPiece& first, const TextPiece& second) {
  return first.Level != second.Level && first.Level != TextLevel::Base && second.Level != TextLevel::Base;
}

}  // namespace

TypesetText& TypesetText::Add(const QString& text, FontKind kind) {
  runs_.push_back({text, kind, Accent::None, {width_, 0}});
  width_ += fonts_->Width(text, kind);
  return *this;
}

TypesetText& TypesetText::Add(const std::vector<TextPiece>& pieces, FontKind kind) {
  const bool stacked = std::adjacent_find(pieces.begin(), pieces.end(), AreStacked) != pieces.end();
  // One such pair moves all scripts of this call further from the base line.
  const qreal spread = stacked ? kStackedSpread : 0;
  qreal subscript_end = width_;
  qreal superscript_end = width_;
  for (const TextPiece& piece : pieces) {
    const QString text = piece.Symbol ? SymbolToUnicode(piece.Text) : ToQString(piece.Text);
    if (piece.Level == TextLevel::Base) {
      Add(text, kind);
      runs_.back().Mark = piece.Mark;
      subscript_end = superscript_end = width_;
      continue;
    }
    const bool lowered = piece.Level == TextLevel::Subscript;
    qreal& end = lowered ? subscript_end : superscript_end;
    // Whole pixels. At size 12 a lone subscript drops by 3 and a superscript rises by 5 (4.56);
    // when stacked they move by 4 and 6.
    const int shift =
        qRound(fonts_->Size() * (lowered ? kSubscriptDrop + spread : -kSuperscriptRise - spread));
    runs_.push_back({text, FontKind::Small, piece.Mark, QPointF(end, shift)});
    end += fonts_->Width(text, FontKind::Small);
    // The longer of the two scripts decides where later text begins.
    width_ = std::max(width_, end);
  }
  return *this;
}

void TypesetText::Draw(QPainter& painter, QPointF origin) const {
  for (const Run& run : runs_) {
    painter.setFont(fonts_->Font(run.Kind));
    painter.drawText(origin + run.Offset, run.Text);
    DrawAccent(painter, run.Mark, run.Text, origin + run.Offset);
  }
}

void DrawAccent(QPainter& painter, Accent mark, const QString& text, QPointF origin) {
  if (mark == Accent::None) return;
  // The font must have been set in pixels: pixelSize() is -1 for one set in points.
  const qreal size = painter.font().pixelSize();
  const QRectF ink = QFontMetricsF(painter.font()).tightBoundingRect(text).translated(origin);
  const qreal half = size * kAccentHalfWidth;
  const qreal radius = size * kDotRadius;
  const QColor color = painter.pen().color();

  QPainterPath path;  // around the middle of the accent
  switch (mark) {
    case Accent::Dot:
      path.addEllipse(QPointF(), radius, radius);
      break;
    case Accent::DoubleDot:
      for (const qreal side : {-1.7, 1.7}) path.addEllipse(QPointF(side * radius, 0), radius, radius);
      break;
    case Accent::Tilde:
      path.moveTo(-half * 1.2, half / 4);
      path.cubicTo(-half / 3, -half * 1.2, half / 3, half, half * 1.2, -half / 2);
      break;
    case Accent::Hat:
      path.addPolygon(QPolygonF({{-half, half / 4}, {0, -half * 2 / 3}, {half, half / 4}}));
      break;
    default:
      // A bar as wide as the ink, but at least 0.44 of the font's size.
      path.moveTo(-std::max(half, ink.width() / 2), 0);
      path.lineTo(std::max(half, ink.width() / 2), 0);
  }

  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // On the middle of a row of pixels, where a thin stroke is sharp.
  painter.translate(ink.center().x(), std::floor(ink.top() - size * kAccentGap + 0.5) - 0.5);
  if (mark == Accent::Dot || mark == Accent::DoubleDot) {
    painter.fillPath(path, color);
  } else {
    painter.strokePath(path, QPen(color, size * kAccentStroke, Qt::SolidLine, Qt::FlatCap));
  }
  painter.restore();
}

}  // namespace zor
