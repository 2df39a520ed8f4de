#pragma once

#include <QString>
#include <string_view>
#include <vector>

#include "desktop/toolkit/fonts.h"
#include "engine/equations/display_name.h"

class QPainter;

namespace zor {

// One line of text with Greek letters, subscripts, superscripts and accents. It is measured as it is put
// together, and can then be drawn any number of times. The fonts must outlive it.
//
//   TypesetText(fonts).AddName("Q_dot_in").Add(" = 3 ").AddUnits("[W/m^2]").Draw(painter, {x, baseline});
class TypesetText {
 public:
  explicit TypesetText(const FontSet& fonts) : fonts_(&fonts) {}

  TypesetText& Add(const QString& text, FontKind kind = FontKind::Normal);
  TypesetText& Add(const std::vector<TextPiece>& pieces, FontKind kind = FontKind::Normal);
  TypesetText& AddName(std::string_view name, FontKind kind = FontKind::Normal) {
    return Add(NamePieces(name), kind);
  }
  TypesetText& AddUnits(std::string_view units) { return Add(UnitsPieces(units)); }

  qreal Width() const { return width_; }

  // In the colour of the painter's pen, from the left end of the base line. Changes the painter's font.
  void Draw(QPainter& painter, QPointF origin) const;

 private:
  struct Run {
    QString Text;
    FontKind Kind;
    Accent Mark;
    QPointF Offset;
  };

  const FontSet* fonts_;
  std::vector<Run> runs_;
  qreal width_ = 0;
};

// Draws the accent over `text`, which stands at `origin` in the painter's font and colour.
void DrawAccent(QPainter& painter, Accent mark, const QString& text, QPointF origin);

}  // namespace zor
