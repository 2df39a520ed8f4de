#pragma once

#include "desktop/tables/series_fields.h"
#include "desktop/tables/table_changes_dialog.h"

class QListWidget;
class QRadioButton;

namespace zor {

class TableChooser;

// Tables > Alter Values: sets or clears one variable's runs, in one or several Parametric tables.
class TAlterValuesDlg : public TableChangesDialog {
 public:
  TAlterValuesDlg();
  ~TAlterValuesDlg() override;

 protected:
  bool Apply() override;

 private:
  void ListColumns();
  void FillFirstValue();
  void FollowChosenTable();

  const int opening_table_;
  TableChooser* tables_;
  QListWidget* columns_;
  QSpinBox* first_run_;
  QSpinBox* last_run_;
  QRadioButton* clear_values_;
  QRadioButton* set_values_;
  QGridLayout* series_grid_;
  SeriesFields series_;
};

}  // namespace zor
