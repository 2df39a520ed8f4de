#pragma once

#include "desktop/toolkit/dialog.h"
#include "engine/tables/column_format.h"

class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QSpinBox;

namespace zor {

// Formats a column, or all the columns of a selection that has several. A single column can also be
// renamed, moved or deleted, and has its statistics shown. What it does can be undone.
class TFormatTableDlg : public TDlgForm {
 public:
  TFormatTableDlg(TableRec& table, int column, CellRange selection, int width);

 private:
  bool Apply() override;
  bool CheckHeader();
  void DeleteColumn();

  QWidget* MakeHeaderGroup(const ColumnHeaderInfo& header);
  QWidget* MakeFormatGroup(NumberFormatRec format);
  QWidget* MakePositionGroup();
  QWidget* MakeStatisticsGroup();
  void FillDigits(int digits);
  void ShowExample();
  void SetStatistics();
  NumberFormatRec Format() const;
  bool IsBlock() const { return columns_.Width() > 1; }

  TableRec& table_;
  const int column_;
  const CellRange columns_;
  const int width_;
  const ColumnStatistics statistics_;

  QLineEdit* title_ = nullptr;
  QLineEdit* units_ = nullptr;
  QGroupBox* format_group_ = nullptr;
  QFormLayout* format_form_ = nullptr;
  QComboBox* style_ = nullptr;
  QComboBox* digits_ = nullptr;
  QComboBox* color_ = nullptr;
  QSpinBox* width_box_ = nullptr;
  QLabel* hidden_note_ = nullptr;
  QSpinBox* position_ = nullptr;
  std::array<QLineEdit*, 5> figures_ = {};  // sum, average, deviation, minimum, maximum
};

}  // namespace zor
