#pragma once

#include "desktop/toolkit/dialog.h"

class QCheckBox;
class QTextBrowser;

namespace zor {

// A read-only text with a Copy button, which lists the warnings of the last calculation.
class TAddHelpDlg : public TDlgForm {
 public:
  TAddHelpDlg();

  void SetupForWarnings();

 protected:
  bool Apply() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowSourceOfLine(int line);

  QTextBrowser* viewer_;
  QCheckBox* always_show_;
  QCheckBox* scroll_to_line_;
  int line_shown_ = -1;
};

// Shows the warnings modally, if there are any.
void ShowWarningsWindow();

}  // namespace zor
