#pragma once

#include <QElapsedTimer>

#include "desktop/toolkit/dialog.h"
#include "engine/core/host.h"

class QFormLayout;
class QLabel;

namespace zor {

// Shows how far a calculation has come, and its summary afterwards. Closing it by any means stops the
// calculation. The clock starts when it is made.
class TProgressDlg : public TDlgForm {
 public:
  explicit TProgressDlg(const QString& caption = "Calculations in Progress");

  // Only notes the figures, so it may be called at every iteration.
  void SetProgress(const SolveProgress& progress) { progress_ = progress; }
  // Shows the window with the latest figures.
  void ForceDraw();
  // The same, unless the calculation has only just begun: a quick one would make the window flash.
  void DrawIfSlow();
  // Shows the summary until the user continues, or for ten seconds.
  void WaitEvent();

  void reject() override;

 private:
  void ShowFigures();
  void ShowRow(QLabel* value, const QString& text);

  SolveProgress progress_;
  QElapsedTimer clock_;
  bool finished_ = false;
  QFormLayout* rows_;
  QLabel* size_;
  QLabel* run_;
  QLabel* block_;
  QLabel* iteration_;
  QLabel* integration_;
  QLabel* residual_;
  QLabel* change_;
  QLabel* elapsed_;
  QPushButton* button_;
};

}  // namespace zor
