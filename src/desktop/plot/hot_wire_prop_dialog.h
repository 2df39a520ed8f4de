#pragma once

// "Modify Automatic Plot Data": which table, run, columns and rows a table-tied curve reads. The caller
// fills the fields from the curve, shows the dialog, and after OK finds the new binding in them. Rows
// that lack values are asked about before they are accepted.

#include <array>
#include <string>

#include "desktop/toolkit/dialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QSpinBox;

namespace zor {

struct TableColumnRec;
struct TableRec;

class THotWirePropDlg : public TDlgForm {
 public:
  THotWirePropDlg();

  // In and out. Rows of the Arrays table are its indices, from its first one.
  int Source = 1;                   // a TableKind
  int TableNo = 0;                  // the table of that kind, or the Integral table's run; 0 none
  const TableRec* Table = nullptr;  // of a Parametric or Lookup table
  int FirstRow = 1;
  int LastRow = 1;
  bool CompleteRowsOnly = false;
  int XColumn = 0;
  int YColumn = 0;
  std::string XColumnName;
  std::string YColumnName;
  int CurveCount = 1;  // more than one: the table and the columns stay as they are

  QComboBox* WhichTableBox() const { return kinds_; }
  QComboBox* TableIDBox() const { return tables_; }
  QListWidget* ListBoxX() const { return x_list_; }
  QListWidget* ListBoxY() const { return y_list_; }
  QSpinBox* SpinFirst() const { return first_; }
  QSpinBox* SpinLast() const { return last_; }
  QCheckBox* AllRowsCB() const { return all_rows_; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool Apply() override;

 private:
  void FormActivate();
  void WhichTableBoxChange();
  void SetRowLimits();
  void TableIDFill(int chosen);
  void TableIDBoxChange();
  void AllRowsCBClick();
  void SetXList();
  void SetYList();
  void FillColumns(QListWidget* list);
  int KindRows() const;
  const TableRec* ShownTable() const;
  int ShownRun() const;
  const TableColumnRec* ChosenColumn(int key, const std::string& name) const;
  bool AcceptBlanks(const TableColumnRec& column, const std::string& name);

  bool activated_ = false;
  bool missing_answered_ = false;
  int first_row_number_ = 1;
  std::array<int, 4> remembered_table_ = {};

  QComboBox* kinds_ = nullptr;
  QComboBox* tables_ = nullptr;
  QGroupBox* table_group_ = nullptr;
  QGroupBox* x_group_ = nullptr;
  QGroupBox* y_group_ = nullptr;
  QListWidget* x_list_ = nullptr;
  QListWidget* y_list_ = nullptr;
  QSpinBox* first_ = nullptr;
  QSpinBox* last_ = nullptr;
  QCheckBox* all_rows_ = nullptr;
};

}  // namespace zor
