#pragma once

#include <array>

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
  void DimensionBoxClick(int row);
  void UnitsBoxClick();
  void ShowFactors(const QString& first, const QString& second);

  QListWidget* dimension_box_;
  QListWidget* units_box_;
  QLabel* formula_;
  QLabel* conv_value_;
  QLabel* con_inv_value_;
  std::array<int, 3> clicks_ = {-1, -1, -1};  // the rows of the last three clicks, newest first
};

// The Unit Conversion Info command.
void ShowUnitConversionInfo();

}  // namespace zor
