#pragma once

// A statement laid out as a textbook sets it: stacked fractions, radicals, raised exponents, fences that grow
// with what they hold. Laid out once, drawn any number of times.

#include <QFont>
#include <QLineF>
#include <QPainterPath>
#include <memory>
#include <vector>

#include "desktop/toolkit/typeset.h"
#include "engine/reports/statement_tree.h"

namespace zor {

// The fonts of one size of formula: its text, its exponents and limits, and its big operators.
struct FormulaFonts {
  explicit FormulaFonts(const QFont& font);

  FontSet Normal;
  FontSet Script;
  QFont Big;
};

// Coordinates are from the left end of the base line; y grows downwards.
struct FormulaBox {
  qreal Width = 0;
  qreal Ascent = 0;
  qreal Descent = 0;
  qreal RuleWidth = 1;  // of its lines and strokes

  struct Text {
    QPointF Origin;
    TypesetText Content;
  };
  struct Glyph {
    QPointF Origin;
    QString Content;
    QFont Font;
  };
  std::vector<Text> Texts;
  std::vector<Glyph> Glyphs;
  std::vector<QLineF> Lines;
  std::vector<QPainterPath> Strokes;
  std::vector<std::pair<QPointF, FormulaBox>> Children;

  qreal Height() const { return Ascent + Descent; }
  // In the colour of the painter's pen.
  void Draw(QPainter& painter, QPointF origin) const;
};

FormulaBox LayOutStatement(const StatementNode& tree, const FormulaFonts& fonts);
// A line of text in one of the fonts' kinds: a comment in italics, a header in bold.
FormulaBox LayOutText(const QString& text, const FormulaFonts& fonts, FontKind kind);

}  // namespace zor
