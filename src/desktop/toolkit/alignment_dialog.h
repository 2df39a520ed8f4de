#pragma once

#include "desktop/toolkit/dialog.h"
#include "engine/diagram/arrange.h"

class QButtonGroup;

namespace zor {

// Asks how to line up the selected items, along each axis. The Plot window's items may also be centred on
// an axis.
class TAllignDlg : public TDlgForm {
 public:
  struct Selection {
    int Count = 0;
    bool AlongXAxis = false;  // the one selected item lies along an axis of a plot
    bool AlongYAxis = false;
  };
  explicit TAllignDlg(const Selection& selection);

  // After OK.
  Alignment HorizontalAlignment() const { return horizontal_; }
  Alignment VerticalAlignment() const { return vertical_; }

 private:
  bool Apply() override;

  QButtonGroup* horizontal_group_;
  QButtonGroup* vertical_group_;
  Alignment horizontal_ = Alignment::NoChange;
  Alignment vertical_ = Alignment::NoChange;
};

}  // namespace zor
