/*
 * Puts a newly made plot on show by its number, and stores the application font's width and line
 * height for later layout.
 */
#include "desktop/plotsetup/plot_window_link.h"

#include <QApplication>
#include <QFontMetrics>

#include "desktop/plot/plot_form.h"
#include "engine/plot/plot_list.h"
#include "engine/plot/plot_setup.h"

namespace zor {

void ShowCommittedPlot(int plot_no, int shown_before) {
  if (PlotOf(plot_no)) {
    // Building the new plot may have moved ShownPlot, so the former one is made current before
    // ShowPlot runs.
    if (PlotOf(shown_before)) g_plots.ShownPlot = shown_before;
    ShowPlot(plot_no);
    g_plots.ShownPlot = plot_no;  // also without a window, as in a batch run
  } else {
    RefreshPlotWindow();
  }
}

void MeasureStandardFont() {
  const QFontMetrics metrics(QApplication::font());
  g_standard_font = {.CharWidth = metrics.averageCharWidth(), .LineHeight = metrics.lineSpacing()};
}

}  // namespace zor
