#pragma once

#include "desktop/toolkit/dialog.h"
#include "engine/diagram/diagram.h"

class QButtonGroup;
class QComboBox;
class QSpinBox;

namespace zor {

// The spacing and colour of the grid that edit mode draws. A window that has never had one is offered
// 24 by 24 pixels in colour 9.
class TDGridDlg : public TDlgForm {
 public:
  explicit TDGridDlg(const DiagramWindowRec& window);

  // After OK.
  void StoreInto(DiagramWindowRec& window) const;

 private:
  QSpinBox* spin_x_;
  QSpinBox* spin_y_;
  QComboBox* color_box_;
};

// Scales a diagram window's items. The factor is in percent; fitting to the window is kFitToWindow.
class TDiagZoomDlg : public TDlgForm {
 public:
  static constexpr int kFitToWindow = -100;

  TDiagZoomDlg();
  // After OK.
  int Factor() const { return factor_; }

 protected:
  // Entering the value box chooses "Enter Value" at once.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Apply() override;

  QButtonGroup* choices_;
  QSpinBox* spin_scale_;
  int factor_ = kFitToWindow;
};

}  // namespace zor
