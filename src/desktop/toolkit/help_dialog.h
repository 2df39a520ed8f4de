#pragma once

#include "desktop/toolkit/dialog.h"
#include "engine/documents/help_file.h"

class QCheckBox;
class QTextBrowser;

namespace zor {

// A read-only text with a Copy button: the warnings of the last calculation, or a page of help.
class TAddHelpDlg : public TDlgForm {
 public:
  TAddHelpDlg();

  void SetupForWarnings();
  // Selects the first place where `sought` occurs.
  void SetupWindow(const HelpPage& page, std::string_view sought);

 protected:
  bool Apply() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  qreal PixelsPerPoint() const;
  void MarkLinks();
  void ShowSourceOfLine(int line);

  QTextBrowser* viewer_;
  QCheckBox* always_show_;
  QCheckBox* scroll_to_line_;
  int line_shown_ = -1;
};

// Shows the warnings modally, if there are any.
void ShowWarningsWindow();

// Shows the help modally, or hands it to the program that the desktop has for its kind of file.
void ShowHelp(const HelpRequest& request);

}  // namespace zor
