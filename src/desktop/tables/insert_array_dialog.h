#pragma once

#include "desktop/toolkit/dialog.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace zor {

// A grid for the values of an array, which go into the equation text as equations.
class TInsertArrayDlg : public TDlgForm {
 public:
  TInsertArrayDlg();

 private:
  class ArrayGrid;

  bool Apply() override;
  QLayout* MakeNameRow();
  QWidget* MakeSizeGroup();
  void LoadArrayIntoGrid();
  void LabelArrayGrid();
  bool CheckName(const QString& name);

  QComboBox* names_;
  QSpinBox* rows_;
  QSpinBox* columns_;
  QCheckBox* range_notation_;
  ArrayGrid* grid_;
};

}  // namespace zor
