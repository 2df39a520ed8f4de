#include "desktop/plotsetup/plot_window_link.h"

#include <QApplication>
#include <QFontMetrics>

#include "engine/core/host.h"
#include "engine/plot/plot_list.h"
#include "engine/plot/plot_setup.h"

namespace zor {

void ShowCommittedPlot(int plot_no) {
  if (PlotOf(plot_no)) {
    g_plots.ShownPlot = plot_no;
    TheHost().ShowWindow(ChildWindowTag::Plot);
  } else if (PlotCount() == 0) {
    TheHost().HideWindow(ChildWindowTag::Plot);
  }
}

void MeasureStandardFont() {
  const QFontMetrics metrics(QApplication::font());
  g_standard_font = {.CharWidth = metrics.averageCharWidth(), .LineHeight = metrics.lineSpacing()};
}

}  // namespace zor
