#pragma once

// The picture of a 3-D surface plot: its scene, drawn by the engine's rasteriser into the plot's frame, and
// its colour legend. The painter of plots draws the texts and objects between the two, so that the window,
// the printer and pictures show the same.

#include <QRect>

#include "desktop/plot/plot_canvas.h"
#include "engine/plot/plot.h"

namespace zor {

// The scene fills `frame` (in pixels of the target) with the axes' letters; gives the rectangle it took.
QRect DrawSurfaceScene(const PlotCanvas& canvas, const MPRRec& plot, const SmallRectRec& frame);

// The colour legend at the frame's left edge, when the plot's legend box is checked.
void Draw3DLegend(const PlotCanvas& canvas, const MPRRec& plot, const SmallRectRec& frame);

}  // namespace zor
