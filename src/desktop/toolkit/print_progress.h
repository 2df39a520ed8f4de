#pragma once

#include <QElapsedTimer>
#include <QWidget>

namespace zor {

// Stands in front of the program while pages are sent to the printer. The Abort button or any key aborts.
class TPrintProgressDlg : public QWidget {
 public:
  TPrintProgressDlg();
  ~TPrintProgressDlg() override;

  // Cheap enough for every line. The window appears only once printing has taken a noticeable time.
  bool Aborted();

 protected:
  void keyPressEvent(QKeyEvent*) override { aborted_ = true; }

 private:
  QElapsedTimer clock_;
  bool aborted_ = false;
};

}  // namespace zor
