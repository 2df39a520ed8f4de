#pragma once

// What the plot dialogs offer alike: the fonts of plot texts and the colours of curves and axes.

#include <QIcon>
#include <QStringList>

class QComboBox;

namespace zor {

inline constexpr int kPlotColors = 16;

// "Default", "Arial", ...: a plot text's FontIndex is a position in this list.
const QStringList& PlotFontNames();

// The line styles, marker symbols and bar fills of curves, in the order of their numbers.
const QStringList& LineStyleNames();
const QStringList& SymbolNames();
const QStringList& BarNames();
// Samples drawn as the plot draws them, at screen size: a line is three times as wide as a symbol.
QIcon LineSample(int style);
QIcon SymbolSample(int symbol);

// A square of colour `color_index`, framed.
QIcon ColorSwatch(int color_index);

// The colours 0 to 15 by swatch and name, each item holding its index.
void FillColorBox(QComboBox* box);

// The list that drops from the box is wide enough for its widest entry, its mark and its margins, so that
// every entry shows whole.
void FitListToEntries(QComboBox* box);

}  // namespace zor
