#include "engine/diagram/plot_buttons.h"

#include <algorithm>

#include "engine/diagram/diagram.h"
#include "engine/plot/plot_list.h"

namespace zor {
namespace {

bool ShowsPlot(const PlotButtonRec& button) { return button.Action == ButtonAction::ShowPlot; }

}  // namespace

void DisposePlotButtons(int deleted_plot) {
  std::vector<PlotButtonRec>& buttons = g_diagram.ButtonList;
  std::erase_if(buttons,
                [&](const PlotButtonRec& button) { return ShowsPlot(button) && button.Tag == deleted_plot; });
  for (PlotButtonRec& button : buttons) {
    if (ShowsPlot(button) && button.Tag > deleted_plot) --button.Tag;
  }
}

void DeletePlotWithButtons(int plot_no) {
  if (!PlotOf(plot_no)) return;
  DisposePlot(plot_no);
  DisposePlotButtons(plot_no);
}

void MovePlotTab(int from, int to) {
  if (!PlotOf(from) || !PlotOf(to) || from == to) return;
  MovePlotInList(from, to);
  for (PlotButtonRec& button : g_diagram.ButtonList) {
    if (!ShowsPlot(button)) continue;
    int& plot = button.Tag;
    if (plot == from) {
      plot = to;
    } else if (from < to && plot > from && plot <= to) {
      --plot;
    } else if (to < from && plot >= to && plot < from) {
      ++plot;
    }
  }
}

}  // namespace zor
