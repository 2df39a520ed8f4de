#pragma once

// The lines, arrows, rectangles, ellipses and pictures drawn on a plot.

#include <QRect>

#include "desktop/plot/plot_canvas.h"
#include "engine/plot/plot_object.h"

namespace zor {

// Draws the object at `bounds` on the canvas, clipped to `frame` when it asks to be. Returns the rectangle
// that it covers, empty for a kind that plots do not draw.
QRect DrawPlotObject(const PlotCanvas& canvas, const PlotObjectRec& object, const SmallRectRec& bounds,
                     const SmallRectRec& frame);

}  // namespace zor
