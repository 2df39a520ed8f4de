#pragma once

// When the scale of an axis changes, the text items and drawn objects that the user placed inside the
// plot keep their data values rather than their pixels.

#include <array>

#include "engine/plot/plot.h"

namespace zor {

// The first curve's limits before the change, as x and y. The old scale is read with the logarithmic setting
// that the axis has now, so that switching an axis to a logarithmic scale leaves the items where they are.
struct ScalesBefore {
  std::array<Real, 2> Min = {0, 0};
  std::array<Real, 2> Max = {1, 1};
};
ScalesBefore ScalesOf(const PlotRec& first_curve);

// `axis` is the PlotAxis that changed: the x axes move items horizontally, the y axes vertically. Text
// items whose top-left corner lies in the plot area move and keep their size, staying inside the window
// and the area. Objects with a corner in the frame keep both edges at their data values, unless they
// are locked; a change of the upper x axis moves none. A direction whose scale cannot be mapped moves
// nothing.
void MapPlotText(MPRRec& plot, int axis, const ScalesBefore& before);
void MapPlotObjects(MPRRec& plot, int axis, const ScalesBefore& before);

}  // namespace zor
