#pragma once

#include "desktop/toolkit/dialog.h"
#include "engine/tables/table.h"

class QRadioButton;
class QSpinBox;

namespace zor {

// Sorts rows of a table by one of its columns.
class TSortForm : public TDlgForm {
 public:
  TSortForm(TableRec& table, int column);

 private:
  bool Apply() override;

  TableRec& table_;
  const int column_;
  QRadioButton* descending_;
  QRadioButton* all_columns_;
  QSpinBox* top_;
  QSpinBox* bottom_;
};

}  // namespace zor
