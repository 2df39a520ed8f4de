/*
 * Lists the plots by title, lets several be marked, and on OK deletes the marked ones and adds a
 * macro line for each. Row n of the list stands for plot n + 1, so the constructor adds every
 * title in order and Apply goes by position alone.
 */
#include "desktop/plotsetup/delete_plot_dialog.h"

#include <QListWidget>
#include <QPushButton>

#include "desktop/plotsetup/plot_window_link.h"
#include "desktop/toolkit/text.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/diagram/plot_buttons.h"
#include "engine/plot/plot_list.h"

namespace zor {

TDeletePlotDlg::TDeletePlotDlg() : TDlgForm("Delete Plot Window"), list_(new QListWidget) {
  list_->setObjectName("PlotListBox");
  list_->setSelectionMode(QAbstractItemView::MultiSelection);
  for (const MPRRec& plot : g_plots.PlotList) list_->addItem(" " + ToQString(plot.Title));
  // ShownPlot counts from 1. At 0 the row is -1, item() returns null and nothing is preselected.
  if (QListWidgetItem* shown = list_->item(g_plots.ShownPlot - 1)) {
    shown->setSelected(true);
    list_->setCurrentItem(shown);
    list_->scrollToItem(shown, QAbstractItemView::PositionAtTop);
  } else if (list_->count() > 0) {
    // NoUpdate gives the keyboard a starting row without marking it for deletion.
    list_->setCurrentRow(0, QItemSelectionModel::NoUpdate);
  }
  list_->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
  Body()->addWidget(list_);
  QPushButton* ok = Buttons()->button(QDialogButtonBox::Ok);
  ok->setText("Delete");
  ok->setObjectName("Delete");
}

bool TDeletePlotDlg::Apply() {
  // From the last to the first, so that the numbers still to come stay good, also when the lines replay.
  for (int plot_no = list_->count(); plot_no >= 1; --plot_no) {
    if (!list_->item(plot_no - 1)->isSelected()) continue;
    DeletePlotWithButtons(plot_no);
    MacroMemoAdd("DeletePlot " + std::to_string(plot_no));
  }
  MarkDocumentChanged();
  // The shown plot may be gone, so plot 1 is shown, or 0 when none is left.
  ShowCommittedPlot(PlotCount() > 0 ? 1 : 0);
  return true;
}

void RunDeletePlot() {
  if (PlotCount() == 0) return;
  TDeletePlotDlg dialog;
  dialog.ShowModal();
}

}  // namespace zor
