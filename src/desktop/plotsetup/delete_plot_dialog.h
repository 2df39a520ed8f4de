#pragma once

// "Delete Plot Window": deletes one or more plots with the diagram buttons that show them.

#include "desktop/toolkit/dialog.h"

class QListWidget;

namespace zor {

class TDeletePlotDlg : public TDlgForm {
 public:
  TDeletePlotDlg();

  QListWidget* PlotListBox() const { return list_; }

 private:
  bool Apply() override;

  QListWidget* list_;
};

void RunDeletePlot();

}  // namespace zor
