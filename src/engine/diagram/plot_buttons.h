#pragma once

// The diagram's show-plot buttons name plots by number, so they follow when plots go or move.

namespace zor {

// Removes the buttons that showed the deleted plot, and gives those of later plots their new numbers.
void DisposePlotButtons(int deleted_plot);

// Deletes a plot with the buttons that showed it.
void DeletePlotWithButtons(int plot_no);

// Moves a plot to another place in the tab order; every button still shows the plot it showed.
void MovePlotTab(int from, int to);

}  // namespace zor
