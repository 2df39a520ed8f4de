#pragma once

#include "desktop/toolkit/dialog.h"

class QCheckBox;
class QListWidget;

namespace zor {

// Chooses a variable of the main program, and whether its name, value and units go into formatted text. The
// caller inserts the code of its own kind.
class TInsertVarintoRTFDlg : public TDlgForm {
 public:
  TInsertVarintoRTFDlg();

  int Variable() const { return variable_; }
  // 1 value, 2 value and units, 3 all three, 4 units, 5 name, 6 name and value.
  int InsertionType() const { return type_; }

 protected:
  bool Apply() override;

 private:
  void FillVarList();

  QListWidget* list_;
  QCheckBox* hide_arrays_;
  QCheckBox* name_;
  QCheckBox* value_;
  QCheckBox* units_;
  int variable_ = 0;
  int type_ = 0;
};

// The insertion type for the three boxes; 0 for the two combinations that have none.
int InsertionTypeOf(bool name, bool value, bool units);

}  // namespace zor
