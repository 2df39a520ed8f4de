#pragma once

// The dialogs that insert and delete rows, columns and whole tables.

#include "desktop/toolkit/dialog.h"
#include "engine/tables/edits.h"

class QComboBox;
class QListWidget;
class QRadioButton;
class QSpinBox;

namespace zor {

class TableChooser;

// Whether to insert or delete, where, and how many: the same for rows as for columns.
class InsertDeleteDialog : public TDlgForm {
 protected:
  struct Wording {
    QString Caption, Insert, Delete, After, Count;
    QString AtStart, AtEnd, FromStart, FromEnd;
  };
  // The count is negative for a deletion, and never reaches beyond the end.
  struct Change {
    int After = 0;
    int Count = 0;
  };

  InsertDeleteDialog(Wording wording, QWidget* tables, int largest, int after);

  Change ChangeFor(int size) const;
  // For a change that would leave nothing of the table.
  static void OfferToDelete(const TableRec& table);

  QRadioButton* insert_;
  QRadioButton* delete_;
  QRadioButton* at_start_;
  QRadioButton* at_end_;
  QRadioButton* after_;
  QSpinBox* after_number_;
  QSpinBox* count_;
};

// Runs of Parametric tables, or rows of Lookup tables; of several at once.
class TInsertRunsDlg : public InsertDeleteDialog {
 public:
  explicit TInsertRunsDlg(TableKind kind);

  // From the row menu: only that operation, on the current table, at the selected rows.
  void RestrictTo(bool insert, CellRange rows);
  void done(int result) override;

 private:
  TInsertRunsDlg(TableKind kind, TableChooser* tables);
  static Wording WordingFor(TableKind kind);
  bool Apply() override;

  const TableKind kind_;
  TableChooser* tables_;
  int shown_table_;
};

class TInsertColsDlg : public InsertDeleteDialog {
 public:
  TInsertColsDlg();

 private:
  explicit TInsertColsDlg(QComboBox* tables);
  bool Apply() override;

  QComboBox* tables_;
};

class TDeleteTableDlg : public TDlgForm {
 public:
  explicit TDeleteTableDlg(TableKind kind);

 private:
  bool Apply() override;
  void CountSelected();

  const TableKind kind_;
  QListWidget* tables_;
};

}  // namespace zor
