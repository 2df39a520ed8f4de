/*
 * Asks for and carries out the insertion and deletion of rows, columns and whole tables.
 * InsertDeleteDialog holds the shared controls, and its ChangeFor turns them into a place and a
 * signed count for a table of a given size. The run and column dialogs supply wording and a table
 * picker, and in Apply pass that change on to the table edits, except that a deletion of
 * everything becomes an offer to delete the table. TDeleteTableDlg stands apart, with its own
 * list. Table numbers start at 1, while combo box and list rows start at 0.
 */
#include "desktop/tables/insert_dialogs.h"

#include <fmt/format.h>

#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "desktop/tables/controls.h"
#include "desktop/tables/table_chooser.h"
#include "desktop/toolkit/text.h"
#include "engine/core/notify.h"
#include "engine/plot/table_columns.h"
#include "engine/tables/cells.h"

namespace zor {

InsertDeleteDialog::InsertDeleteDialog(Wording wording, QWidget* tables, int largest, int after)
    : TDlgForm(wording.Caption),
      insert_(new QRadioButton(wording.Insert)),
      delete_(new QRadioButton(wording.Delete)),
      at_start_(new QRadioButton(wording.AtStart)),
      at_end_(new QRadioButton(wording.AtEnd)),
      after_(new QRadioButton(wording.After)),
      after_number_(NewSpinBox(1, largest, after)),
      count_(NewSpinBox(1, largest, 1)) {
  // Radio buttons with one parent exclude each other, so the two group boxes keep the operation
  // and the place as separate choices.
  auto* action = new QGroupBox;
  auto* actions = new QFormLayout(action);
  actions->addRow(insert_);
  actions->addRow(delete_);
  actions->addRow(wording.Count, count_);
  auto* place = new QGroupBox;
  auto* places = new QFormLayout(place);
  places->addRow(at_start_);
  places->addRow(at_end_);
  places->addRow(after_, after_number_);
  auto* groups = new QHBoxLayout;
  Body()->addWidget(tables);
  Body()->addLayout(groups);
  groups->addWidget(action);
  groups->addWidget(place);

  insert_->setChecked(true);
  at_start_->setChecked(true);
  // At start is checked before the connection below is made, so the number has to be disabled here
  // by hand.
  after_number_->setEnabled(false);
  connect(after_, &QRadioButton::toggled, after_number_, &QWidget::setEnabled);
  // The wording is captured by copy, because the slot runs long after the constructor's argument
  // is gone.
  connect(delete_, &QRadioButton::toggled, this, [this, wording](bool deleting) {
    at_start_->setText(deleting ? wording.FromStart : wording.AtStart);
    at_end_->setText(deleting ? wording.FromEnd : wording.AtEnd);
  });
  count_->setFocus();
  count_->selectAll();
}

// Works out the change for one table, so the same settings can give different results for tables
// of different sizes. With 10 rows, deleting 5 after row 8 gives {8, -2}, since only two rows
// follow; deleting 3 from the end gives {7, -3}; inserting 3 at the end gives {10, 3}.
InsertDeleteDialog::Change InsertDeleteDialog::ChangeFor(int size) const {
  const int count = count_->value();
  // The spin box allows numbers up to the general limit, not this table's size, so the place is
  // clipped here.
  int after = std::min(after_number_->value(), size);
  if (at_start_->isChecked()) after = 0;
  // A deletion from the end starts count places before it, or at 0 if the count exceeds the size.
  if (at_end_->isChecked()) after = insert_->isChecked() ? size : std::max(0, size - count);
  return {after, insert_->isChecked() ? count : -std::min(count, size - after)};
}

void InsertDeleteDialog::OfferToDelete(const TableRec& table) {
  if (ShowMessageBox(MessageText(Msg::DeleteTableQuestion), MessageKind::WarningOkCancel) != Answer::Ok)
    return;
  DeleteSingleTable(table.Kind, TableNumberOf(table));
}

// The base class is constructed before tables_ and needs the chooser, so it is made here and
// handed to the private constructor.
TInsertRunsDlg::TInsertRunsDlg(TableKind kind)
    : TInsertRunsDlg(kind, new TableChooser(/*may_be_empty=*/true, kind)) {}

TInsertRunsDlg::TInsertRunsDlg(TableKind kind, TableChooser* tables)
    : InsertDeleteDialog(WordingFor(kind), tables, kMaxTableRows, 1),
      kind_(kind),
      tables_(tables),
      shown_table_(TablesOf(kind).CurrentTable) {
  // The chooser may be left empty, and OK is disabled for as long as it is.
  tables_->OnChange = [this] {
    Buttons()->button(QDialogButtonBox::Ok)->setDisabled(tables_->Chosen().empty());
  };
}

InsertDeleteDialog::Wording TInsertRunsDlg::WordingFor(TableKind kind) {
  const QString row = kind == TableKind::Parametric ? "Run" : "Row";
  return {.Caption = QString("Insert or Delete %1 %2s").arg(ToQString(TableKindName(kind)), row),
          .Insert = "&Insert " + row + "s",
          .Delete = "&Delete " + row + "s",
          .After = "&After " + row.toLower(),
          .Count = "&No. of " + row.toLower() + "s",
          .AtStart = "At &top",
          .AtEnd = "At &bottom",
          .FromStart = "From the &top",
          .FromEnd = "From the &bottom"};
}

// Presets the controls from a selection, first clipped to the rows that the table has. Only the
// chosen operation stays enabled, and the table can't be changed.
void TInsertRunsDlg::RestrictTo(bool insert, CellRange rows) {
  const TableRec& table = *CurrentTable(kind_);
  rows.Top = std::min(rows.Top, table.Rows);
  rows.Bottom = std::min(rows.Bottom, table.Rows);
  tables_->setEnabled(false);
  (insert ? insert_ : delete_)->setChecked(true);
  (insert ? delete_ : insert_)->setEnabled(false);

  // An insertion goes after the first selected row, while a deletion must include it and so starts
  // after the row above: for rows 4 to 6 the number is 3. A deletion from row 1 gives 0, which the
  // spin box can't hold, but then start or end is checked below and ChangeFor ignores the number.
  const int after = insert ? rows.Top : rows.Top - 1;
  after_number_->setValue(after);
  count_->setValue(rows.Height());
  count_->selectAll();
  (rows.Bottom == table.Rows       ? at_end_
   : after < 1 || rows.Bottom == 1 ? at_start_
                                   : after_)
      ->setChecked(true);
}

bool TInsertRunsDlg::Apply() {
  DisposeUndo(kind_);
  for (const int number : tables_->Chosen()) {
    TableRec& table = TablesOf(kind_).Tables[number];
    const Change change = ChangeFor(table.Rows);
    // The change would remove every row, so the whole table is offered for deletion instead.
    if (change.Count == -table.Rows) {
      const int tables_before = TablesOf(kind_).Tables.Count();
      OfferToDelete(table);
      // OfferToDelete returns nothing, so the number of tables tells whether one went. If table 2
      // is deleted while 4 was shown, that table is now number 3.
      if (TablesOf(kind_).Tables.Count() < tables_before && shown_table_ > number) --shown_table_;
      // The loop ends whatever the answer, because a deletion makes the reference and the
      // remaining chosen numbers out of date.
      break;
    }
    DisposeUncertainty(table);
    if (!InsertTableRows(table, change.Count, change.After)) {
      ShowPendingError();
      break;
    }
    // Only insertions into Lookup tables are recorded in the macro; deletions and Parametric runs
    // are not.
    if (kind_ == TableKind::Lookup && change.Count > 0) {
      MacroMemoAdd(fmt::format("InsertLookupRows '{}' {} {}", table.TableName, change.After, change.Count));
    }
  }
  return true;
}

// The dialog's changes are not undoable, and a cancelled dialog leaves no earlier edit to undo either.
void TInsertRunsDlg::done(int result) {
  // Qt calls done for OK and Cancel alike, so the table shown at the start is selected again in
  // both cases.
  DisposeUndo(kind_);
  SelectTable(kind_, shown_table_);
  TDlgForm::done(result);
}

TInsertColsDlg::TInsertColsDlg() : TInsertColsDlg(new QComboBox) {}

TInsertColsDlg::TInsertColsDlg(QComboBox* tables)
    : InsertDeleteDialog(
          {"Insert or Delete Lookup Table Columns", "&Insert Columns", "&Delete Columns", "&After column",
           "&No. of columns", "At &left", "At &right", "From &left", "From &right"},
          tables, kMaxLookupColumns - 1, 2),
      tables_(tables) {
  const TableList& list = TablesOf(TableKind::Lookup);
  for (const TableRec& table : list.Tables) tables_->addItem(ToQString(table.TableName));
  // With no current table the index is -1, which leaves the combo box without a selection.
  tables_->setCurrentIndex(list.CurrentTable - 1);
  // A click on Delete moves the place from the right to the left, though the right can be chosen
  // again afterwards. The clicked signal leaves out changes made by setChecked.
  connect(delete_, &QRadioButton::clicked, this, [this] {
    if (at_end_->isChecked()) at_start_->setChecked(true);
  });
}

bool TInsertColsDlg::Apply() {
  SelectTable(TableKind::Lookup, tables_->currentIndex() + 1);
  DisposeUndo(TableKind::Lookup);
  TableRec& table = *CurrentTable(TableKind::Lookup);
  const Change change = ChangeFor(table.ColumnCount());
  if (change.Count == -table.ColumnCount()) {
    OfferToDelete(table);
    return true;
  }
  // Must be constructed before the columns change, and lives until Apply returns, so that it spans
  // the whole edit.
  const CurvesFollowColumns follow(table);
  if (!InsertLookupColumns(table, change.After, change.Count)) {
    ShowPendingError();
    return false;
  }
  // Only the insertion of a single column is recorded. Inserted after column 2, it is column 3,
  // whose header goes into the macro.
  if (change.Count == 1) {
    MacroMemoAdd(fmt::format("InsertLookupColumn '{}' {} '{}'", table.TableName, change.After,
                             table.Column(change.After + 1).Header));
  }
  return true;
}

TDeleteTableDlg::TDeleteTableDlg(TableKind kind)
    : TDlgForm("Delete Tables"), kind_(kind), tables_(new QListWidget) {
  Buttons()->button(QDialogButtonBox::Ok)->setText("&Delete");
  Body()->addWidget(tables_);
  tables_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  tables_->setMinimumWidth(48 * fontMetrics().averageCharWidth());
  for (const TableRec& table : TablesOf(kind).Tables) {
    tables_->addItem(QString("%1. %2").arg(tables_->count() + 1).arg(ToQString(table.TableName)));
  }
  // Connected before the current row is set, so that the first selection already sets the title
  // and the button.
  connect(tables_, &QListWidget::itemSelectionChanged, this, [this] { CountSelected(); });
  tables_->setCurrentRow(TablesOf(kind).CurrentTable - 1);
}

void TDeleteTableDlg::CountSelected() {
  const qsizetype count = tables_->selectedItems().size();
  setWindowTitle(QString("Delete %1 %2  table%3")
                     .arg(count)
                     .arg(kind_ == TableKind::Parametric ? "Parametric" : "Lookup", count == 1 ? "" : "s"));
  Buttons()->button(QDialogButtonBox::Ok)->setEnabled(count > 0);
}

bool TDeleteTableDlg::Apply() {
  // Runs from the last table to the first, so that a deletion doesn't shift the numbers still to
  // come: with 2 and 4 selected, 4 goes first and 2 keeps its number. The list itself isn't
  // changed, so its rows still match the original numbers.
  for (int number = tables_->count(); number >= 1; --number) {
    if (tables_->item(number - 1)->isSelected()) DeleteTableAsAsked(kind_, number);
  }
  return true;
}

}  // namespace zor
