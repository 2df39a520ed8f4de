#pragma once

#include <vector>

#include "desktop/toolkit/dialog.h"

class QLabel;
class QListWidget;

namespace zor {

// Browses the unit table, and shows the factor between any two units of a group.
class TConvertInfoDlg : public TDlgForm {
 public:
  TConvertInfoDlg();

 private:
  void ShowGroup(bool with_derived_units);
  void KeepTwoSelected();
  void ShowFactors();

  QListWidget* dimension_box_;
  QListWidget* units_box_;
  QLabel* formula_;
  QLabel* factors_;
  std::vector<int> chosen_rows_;  // the most recent last
};

// The Unit Conversion Info command.
void ShowUnitConversionInfo();

}  // namespace zor
