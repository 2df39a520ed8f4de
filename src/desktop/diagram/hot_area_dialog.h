#pragma once

#include "desktop/toolkit/dialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace zor {

class TDiagramForm;

// "Modify Hot Area Information": the name, the window it is reached from, its place and size (numbers or
// variables), the child window's navigation buttons, and deletion with the whole child window.
class TModifyHotAreaDlg : public TDlgForm {
 public:
  explicit TModifyHotAreaDlg(int index);

  bool Deleted() const { return deleted_; }

 protected:
  bool Apply() override;

 private:
  void DeleteClick();

  int index_;
  bool deleted_ = false;
  QLineEdit* name_;
  QComboBox* accessed_from_;
  QCheckBox* enabled_;
  QCheckBox* navigation_;
  QLineEdit* boxes_[4];
};

// Opens the dialog on the hot area at that position of HotAreaList, and shows the windows as it leaves them.
void EditHotArea(TDiagramForm& window, int index);

}  // namespace zor
