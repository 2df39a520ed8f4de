/*
 * Turns a table's record into row labels, header drawings, column widths and colours. Measuring
 * and drawing build the same typeset text, so a column as wide as HeaderWidth holds what
 * DrawHeaderName and DrawHeaderUnits put into it. Rows and columns count from 1, and the sum row
 * is the last one shown.
 */
#include "desktop/tables/table_look.h"

#include <QPainter>

#include "desktop/toolkit/typeset.h"
#include "engine/tables/cells.h"

namespace zor {
namespace {

constexpr QRgb kPurple = 0x800080;

void DrawCentred(QPainter& painter, const FontSet& fonts, const QRectF& rect, const TypesetText& text) {
  // Text wider than the rectangle starts 1 from its left edge and runs over on the right: widths
  // of 100 and 60 give a margin of 20, widths of 100 and 120 give 1, not -10.
  const qreal margin = std::max<qreal>(1, (rect.width() - text.Width()) / 2);
  text.Draw(painter, {rect.left() + margin, BaseLineIn(fonts, rect)});
}

// A table writes m2 as m^2 even while the units are drawn plainly.
TypesetText HeaderUnits(const FontSet& fonts, std::string_view units) {
  TypesetText text(fonts);
  text.AddUnits(WithImpliedExponents(units));
  return text;
}

}  // namespace

bool IsTableColor(int index) { return index >= 0 && index < std::ssize(kTableColors); }

QColor TableColor(int index) { return QColor(kTableColors[IsTableColor(index) ? index : 0]); }

QIcon ColorSwatch(const QColor& color) {
  QPixmap picture(32, 32);
  picture.fill(color);
  QPainter painter(&picture);
  painter.setPen(QPen(Qt::gray, 3));
  painter.drawRect(picture.rect());
  // The return makes an icon of the pixmap while the painter still exists, so painting has to end
  // first.
  painter.end();
  return picture;
}

int ShownRows(const TableRec& table) { return HasSumRow(table) ? table.SumRow() : table.Rows; }

QString RowLabel(const TableRec& table, int row) {
  // With a first index of 0, row 1 is "[0]".
  if (table.Kind == TableKind::Arrays) return QString("[%1]").arg(row + g_tables.ArraysFirstIndex - 1);
  if (table.Kind != TableKind::Parametric) return QString("Row %1").arg(row);
  return row == table.SumRow() ? "Sum" : QString("Run %1").arg(row);
}

bool IsEnteredCell(const TableRec& table, int row, int column) {
  if (table.Kind == TableKind::Parametric) return table.Column(column).Cell(row).Entered;
  return table.Kind == TableKind::Lookup;
}

QColor UnitsColor(const ColumnHeaderInfo& header) {
  return header.UnitsAuto ? QColor(kPurple) : QColor(Qt::blue);
}

void DrawHeaderName(QPainter& painter, const FontSet& fonts, const QRectF& rect, std::string_view name) {
  DrawCentred(painter, fonts, rect, TypesetText(fonts).AddName(name, FontKind::Bold));
}

void DrawHeaderUnits(QPainter& painter, const FontSet& fonts, const QRectF& rect, std::string_view units) {
  DrawCentred(painter, fonts, rect, HeaderUnits(fonts, units));
}

qreal HeaderWidth(const FontSet& fonts, const ColumnHeaderInfo& header) {
  return std::max(TypesetText(fonts).AddName(header.Name, FontKind::Bold).Width(),
                  HeaderUnits(fonts, header.Units).Width());
}

qreal BaseLineIn(const FontSet& fonts, const QRectF& rect) {
  // Puts the middle of a capital letter on the middle of the rectangle. From 0 to 20 with capitals
  // 9 high: 10 + 4.5, rounded to 15.
  return std::round(rect.center().y() + fonts.Metrics().capHeight() / 2);
}

}  // namespace zor
