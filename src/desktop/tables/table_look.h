#pragma once

// What the table windows and the printed tables have in common.

#include <QColor>
#include <QIcon>
#include <QRectF>

#include "desktop/toolkit/fonts.h"
#include "engine/tables/column_format.h"

class QPainter;

namespace zor {

inline constexpr std::array kTableColorNames = {"White", "Aqua",    "Gray", "Yellow",
                                                "Teal",  "Fuchsia", "Lime", "Buff"};

bool IsTableColor(int index);
QColor TableColor(int index);
QIcon ColorSwatch(const QColor& color);

// The rows that are shown: those of the table, and the sum row while there is one.
int ShownRows(const TableRec& table);

// "Run 3", "Row 3", "[3]" or "Sum".
QString RowLabel(const TableRec& table, int row);

// An input, as opposed to a result.
bool IsEnteredCell(const TableRec& table, int row, int column);

QColor UnitsColor(const ColumnHeaderInfo& header);

// Typeset, and centred in the rectangle, in the colour of the painter's pen.
void DrawHeaderName(QPainter& painter, const FontSet& fonts, const QRectF& rect, std::string_view name);
void DrawHeaderUnits(QPainter& painter, const FontSet& fonts, const QRectF& rect, std::string_view units);
qreal HeaderWidth(const FontSet& fonts, const ColumnHeaderInfo& header);

// The base line of a line of text that is centred in the rectangle.
qreal BaseLineIn(const FontSet& fonts, const QRectF& rect);

}  // namespace zor
