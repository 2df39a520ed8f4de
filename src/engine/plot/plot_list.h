#pragma once

// The plots of the problem in tab order, and what can be done to one without a window. Plot n is
// g_plots.PlotList[n - 1]; the Plot window edits the shown plot, g_plots.ShownPlot, in place.

#include <string>

#include "engine/plot/plot.h"

namespace zor {

// Null for a number that is no plot.
MPRRec* PlotOf(int plot_no);
MPRRec* ShownPlotRec();
inline int PlotCount() { return static_cast<int>(g_plots.PlotList.size()); }

// A new last plot with the frame and look of the options, titled "Plot n". It is not shown. Returns n.
int CreateMPRPtr();

// Removes a plot; other numbers are ignored. The first plot is then shown, or none. The diagram's buttons are
// not touched: see plot_buttons.h.
void DisposePlot(int plot_no);
void DisposeAll();

// Appends a copy titled "... (copy)", or "... (zoom)", and returns its number.
int MakeDuplicate(int plot_no, bool zoom);

// Moves a plot to another place in the tab order; the shown plot stays shown.
void MovePlotInList(int from, int to);

// A text item at the plot's usual place for new ones, sized to its text when it is drawn. Plot 0 is the
// shown plot. The place follows the shown plot's frame, as that is where the user looks. Null when there
// is no such plot. The item stays good until the plot's texts change.
struct NewTextStyle {
  TextOrientation Orientation = TextOrientation::Horizontal;
  int LegendLine = 0;
  int FontIndex = 0;
  int FontSize = 12;
  int FontStyle = 0;
  int ColorIndex = 0;
  bool Opaque = false;
};
PlotTextRec* NewText(int plot_no, std::string text, const NewTextStyle& style);

// Whether a curve after the first uses the upper x or the right y axis.
bool X2ScaleExists(const MPRRec& plot);
bool Y2ScaleExists(const MPRRec& plot);

// Moves a text; the far corner of one not yet measured keeps its mark.
void OffsetText(PlotTextRec& text, int dx, int dy);
// Moves the frame with every text item and object.
void MovePlot(MPRRec& plot, int dx, int dy);

}  // namespace zor
