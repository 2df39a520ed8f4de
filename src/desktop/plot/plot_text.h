#pragma once

// The text items of plots: short texts with codes for subscripts, superscripts, Greek letters, styles,
// faces, sizes, colours, several lines and marks over letters; legends; and texts that show a variable.
//
//   _     subscript to the next blank, "=", ")" or code     \d \u   subscript, superscript, to \n
//   \n    back to the line and the item's font               \m      a new line
//   \b \i \-   bold, italic, underline on and off            \s      Greek letters of the Symbol face
//   \fnD  face D     \fsDD  size DD     \fcDD  colour DD     \_ \^ \.   bar, hat, dot over the span that
//   began at "\" followed by the character of code 1, or at the item's start

#include <string>

#include "desktop/plot/plot_canvas.h"
#include "engine/plot/plot.h"

namespace zor {

// The text that an item shows: as typed, or built from the variable that it is bound to.
std::string ShownText(const PlotTextRec& item);

// The rectangle of an item whose left and top are given, at the canvas's scale.
SmallRectRec MeasurePlotText(const PlotCanvas& canvas, const PlotTextRec& item, SmallRectRec bounds);

// Gives items that were never measured, and those that show a value, their size on the window, keeping their
// left and top; an item left of the window or over the tabs is moved into sight.
void MeasurePlotTexts(MPRRec& plot);

// Draws an item at `bounds` on the canvas, with its background, legend sample and box. Returns the rectangle
// it took, for the bounding box of what was drawn.
SmallRectRec DrawPlotTextItem(const PlotCanvas& canvas, const MPRRec& plot, const PlotTextRec& item,
                              SmallRectRec bounds);

// Draws a short string with its top left at `at` in the painter's font.
void DrawPlainText(QPainter& painter, QPointF at, const QString& text);

}  // namespace zor
