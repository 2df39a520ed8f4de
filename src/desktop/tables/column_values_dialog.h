#pragma once

#include "desktop/tables/series_fields.h"
#include "desktop/tables/table_changes_dialog.h"
#include "engine/tables/alter_values.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;

namespace zor {

// A column's own Alter Values dialog, for a Parametric or Lookup table: clears rows, or fills them with a
// series, a string or the values of an equation.
class TTableChgDlg : public TableChangesDialog {
 public:
  // The rows are those that are selected in this column alone. One row, or none, stands for all.
  TTableChgDlg(TableRec& table, int column, int top_row = 0, int bottom_row = 0);

 protected:
  bool Apply() override;

 private:
  TableColumnRec& Column() const { return table_.Column(column_); }
  QGroupBox* MakeValuesGroup();
  QGroupBox* MakeEquationGroup();
  void ShowLastSettings();
  void ProposeSecondValue(RowRange rows);
  bool EnterString(RowRange rows);
  bool EnterValues(RowRange rows);
  bool EnterEquation(RowRange rows);

  TableRec& table_;
  const int column_;
  QSpinBox* first_row_;
  QSpinBox* last_row_;
  QRadioButton* clear_values_;
  QRadioButton* set_values_;
  QRadioButton* set_equation_;
  QGridLayout* values_grid_;
  SeriesFields series_;
  QCheckBox* use_pattern_;
  QComboBox* pattern_kind_;
  QSpinBox* pattern_rows_;
  QLineEdit* equation_;
};

}  // namespace zor
