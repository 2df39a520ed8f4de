#pragma once

// Contour plots in the Plot window: contour lines as ready-made segments, and colour-band curves whose grid
// is cut by its levels into filled bands, with gradient arrows and a colour scale beside the frame.

#include <QColor>
#include <QRect>

#include "desktop/plot/plot_canvas.h"
#include "engine/plot/axis_scale.h"

namespace zor {

// The segments of a contour-line curve: points 1 and 2, 3 and 4, ...; an odd last point is left alone.
void DrawContourLines(const PlotCanvas& canvas, const PlotRec& curve, const AxisMapping& x_map,
                      const AxisMapping& y_map);

// The bands and arrows of a colour-band curve, inside the frame; the caller clips. A curve whose header
// cannot be read draws nothing.
void DrawContourFill(const PlotCanvas& canvas, const PlotRec& curve, const AxisMapping& x_map,
                     const AxisMapping& y_map);

// The scale of the bands in a column right of the frame, labelled in the left axis's font, when the curve
// paints bands. Gives the box it took, or an empty one.
QRect DrawColourScale(const PlotCanvas& canvas, const PlotRec& curve, const PlotSettingsRec& settings,
                      const QRect& frame);

// The colour of level 0..255: blue to red, or through the rainbow.
QColor BandColour(int level, bool rainbow);

}  // namespace zor
