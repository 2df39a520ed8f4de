#pragma once

#include <string>

#include "desktop/toolkit/dialog.h"

class QCheckBox;
class QListWidget;

namespace zor {

// Chooses a variable, and whether its name, value and units go into a formatted text. Each caller inserts the
// codes of its own kind for what it reads back after OK.
class TInsertVarintoRTFDlg : public TDlgForm {
 public:
  TInsertVarintoRTFDlg();

  int VariableNumber() const { return variable_; }
  // 1 value, 2 value and units, 3 all three, 4 units, 5 name, 6 name and value.
  int InsertionType() const { return insertion_type_; }

 protected:
  bool Apply() override;

 private:
  void FillVarList();

  QListWidget* list_;
  QCheckBox* hide_arrays_;
  QCheckBox* name_box_;
  QCheckBox* value_box_;
  QCheckBox* units_box_;
  int variable_ = 0;
  int insertion_type_ = 0;
};

// The code that a formatted text shows as the variable in this insertion type, with its trailing blank. A
// name with its value has no code of its own: it is the name's code, "=" and the value's.
std::string InsertionCode(int insertion_type, const std::string& name);

}  // namespace zor
