#pragma once

// Draws a 2-D plot. Each curve brings its own scales, on the lower or upper x axis and the left or right y
// axis: the first curve draws the primary axes, and the first curve on a secondary axis draws that one.
// After the curves come the drawn objects and then the text items, later ones over earlier ones.

#include <QRect>
#include <vector>

#include "desktop/plot/plot_canvas.h"
#include "engine/plot/plot.h"

namespace zor {

// Where a plot's frame, texts and objects lie on the target: on the window, the records' own places; on a
// printer or a picture, those places stretched by the drawing scale. Texts take their size from the target.
struct PlotGeometry {
  SmallRectRec Frame;
  std::vector<SmallRectRec> Texts;
  std::vector<SmallRectRec> Objects;

  static PlotGeometry Of(const MPRRec& plot);
  // Stretched away from `origin` by `scale`, then moved by `shift`.
  PlotGeometry Scaled(QPoint origin, qreal scale, QPoint shift) const;
};

// What painting needs settled first, written into the records: axis limits that variables give, a step
// for an axis without one, smoothing that cannot be fitted, error bars whose ends are not numbers, and the
// size of texts.
void PreparePlot(MPRRec& plot);

// The smallest rectangle that holds the frame, with room for its labels, every text item and every object.
QRect PlotBoundingBox(const MPRRec& plot);

// The box of all that the plot draws on the window, labels and texts that reach past the frame's margin
// included: what a picture of it must hold. Measured by drawing it where nothing shows.
QRect InkedPlotBox(const MPRRec& plot);

// Draws the plot and gives the box of all that it drew.
QRect DisplayPlot(const PlotCanvas& canvas, const MPRRec& plot, const PlotGeometry& geometry);

}  // namespace zor
