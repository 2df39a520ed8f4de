#include "desktop/plotsetup/plot_window_link.h"

#include <QApplication>
#include <QFontMetrics>

#include "desktop/plot/plot_form.h"
#include "engine/plot/plot_list.h"
#include "engine/plot/plot_setup.h"

namespace zor {

void ShowCommittedPlot(int plot_no) {
  if (PlotOf(plot_no)) {
    ShowPlot(plot_no);
  } else {
    RefreshPlotWindow();
  }
}

void MeasureStandardFont() {
  const QFontMetrics metrics(QApplication::font());
  g_standard_font = {.CharWidth = metrics.averageCharWidth(), .LineHeight = metrics.lineSpacing()};
}

}  // namespace zor
