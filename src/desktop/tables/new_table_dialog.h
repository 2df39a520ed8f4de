#pragma once

// Choosing the variables that are the columns of a Parametric table.

#include <optional>
#include <vector>

#include "desktop/tables/table_changes_dialog.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace zor {

class TableChooser;

// Compiles the equations for the sake of their variables' names. False after an error has been shown.
bool CompileForVariableList();

// These two compile, and show the dialog if there are variables. `position` is the place, from 0, at which
// columns are inserted into the current table; without one they are appended, in the tables that the user
// chooses.
void NewParametricTable1Click();
void InsertDeleteVariables(int position = -1);

class TNewTableDlg : public TableChangesDialog {
 public:
  enum class Mode { NewTable, InsertDelete };

  explicit TNewTableDlg(Mode mode, int insert_position = -1);
  ~TNewTableDlg() override;

 protected:
  bool Apply() override;

 private:
  void AddLists();
  void AddNameAndRuns();
  void AddTableChooser();
  void ListColumnsOfCurrentTable();
  void FillVarList();
  void MoveSelected(QListWidget& from, QListWidget& to);
  void SetButtons();
  std::vector<int> TableVariables() const;
  bool MakeTable();
  bool ChangeTables();

  const int insert_position_;
  int return_tab_;
  QListWidget* var_list_;
  QListWidget* table_list_;
  QPushButton* add_;
  QPushButton* remove_;
  QCheckBox* show_arrays_;
  QLineEdit* name_ = nullptr;
  QSpinBox* runs_ = nullptr;
  TableChooser* tables_ = nullptr;
};

}  // namespace zor
