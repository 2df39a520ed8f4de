#pragma once

// Curves that follow their tables. After table data change, the shown plot reads its tied curves again
// and widens or tightens its automatic scales.

#include <optional>
#include <utility>

#include "engine/plot/plot.h"

namespace zor {

// Works on the shown plot. True when anything changed: the window repaints, and its undo is dropped.
// Cheap when nothing changed, as it runs after every row of a table run.
bool CheckHotWire();

// The same for any plot, as printing and the setup need.
bool CheckHotWire(int plot_no);

// The point, from 1, that a table-tied curve took from `row` of its table: none when that row gave none.
std::optional<int> PointOfRow(PlotRec& curve, int row);

// Where point `point` (from 1) of the curve lies in the plot's frame; none when it lies outside.
std::optional<std::pair<int, int>> PointPixel(const MPRRec& plot, const PlotRec& curve, int point);

// While set, CheckHotWire does nothing: a document is being read, or the plot printed.
inline bool g_hot_wire_paused = false;

}  // namespace zor
