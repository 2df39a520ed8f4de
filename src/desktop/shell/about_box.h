#pragma once

#include <QString>

#include "desktop/toolkit/dialog.h"

class QLabel;

namespace zor {

// The splash window while the program starts, and the box of the About command.
class TAboutBox : public TDlgForm {
 public:
  TAboutBox();

  // Waits until the user continues or chooses the preferences, or for seven seconds.
  void WaitEvent();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QLabel* loading_;
  QPushButton* continue_;
};

// The note that a recent update check has found another version; empty when there is none to make.
QString NewerVersionNote();

}  // namespace zor
