#pragma once

#include <vector>

#include "desktop/toolkit/dialog.h"
#include "engine/units/constants.h"

class QPushButton;
class QTreeWidget;

namespace zor {

// Lists the constants in the current unit system. Sorting and adding act on a copy of the list, which Paste
// and Store make the real one.
class TConstantDlg : public TDlgForm {
 public:
  TConstantDlg();
  ~TConstantDlg() override;

 private:
  void RestoreSizes();
  void Fill(int current_row);
  void SortBy(int column);
  void Add();
  void Paste();
  void Store();

  std::vector<ConstantRec> constants_;
  ConstantColumn sorted_by_ = ConstantColumn::Description;
  bool ascending_ = true;

  QTreeWidget* grid_;
  QPushButton* paste_;
  QPushButton* store_;
  QPushButton* done_;
};

}  // namespace zor
