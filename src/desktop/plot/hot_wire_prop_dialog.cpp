/*
 * Runs the dialog that picks the table, columns and rows a plot curve reads. The curve's settings
 * are members such as Source, TableNo and FirstRow: the first show loads them into the controls,
 * and Apply reads the controls back into them. In between, a change of kind sets the row limits,
 * then the table box, then the column lists, because the later steps use the row offset and the
 * table that the earlier ones settle. Picking a table or run also goes at once to SelectTable or
 * SelectTab, without waiting for Apply.
 */
#include "desktop/plot/hot_wire_prop_dialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>

#include "desktop/tables/table_window.h"
#include "desktop/toolkit/help_window.h"
#include "desktop/toolkit/text.h"
#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/plot/curve_integral.h"
#include "engine/plot/plot_setup.h"
#include "engine/tables/edits.h"

namespace zor {
namespace {

constexpr int kCurveDataHelpTopic = 321;

constexpr int kMostRow = 99999;
constexpr size_t kLongestName = 30;
constexpr size_t kLongestArgument = 120;

// For these kinds a column is identified by the key stored with its list entry; for the others
// Apply uses its place in the list, from 1.
bool KeysAreVariables(TableKind kind) { return kind == TableKind::Parametric || kind == TableKind::Integral; }

// Adding the content to the layout makes the new group its parent. The group itself has no parent
// until the caller puts it into a layout of the dialog, which then owns it.
QGroupBox* Group(const char* caption, QWidget* content) {
  auto* group = new QGroupBox(caption);
  auto* layout = new QVBoxLayout(group);
  layout->addWidget(content);
  return group;
}

// The result is false every time, so that Apply can report and give up in one statement.
bool Refuse(const std::string& text) {
  ShowMessageBox(text, MessageKind::Error);
  return false;
}

}  // namespace

THotWirePropDlg::THotWirePropDlg() : TDlgForm("Modify Automatic Plot Data") {
  SetHelpTopic(*this, kCurveDataHelpTopic);
  setObjectName("HotWirePropDlg");
  kinds_ = new QComboBox;
  kinds_->setObjectName("WhichTableBox");
  kinds_->setMaxVisibleItems(4);
  tables_ = new QComboBox;
  tables_->setObjectName("TableIDBox");
  auto* table_box = new QWidget;
  auto* table_row = new QHBoxLayout(table_box);
  table_row->setContentsMargins(0, 0, 0, 0);
  table_row->addWidget(kinds_);
  table_row->addWidget(tables_);
  table_group_ = Group("Table", table_box);
  Body()->addWidget(table_group_);

  x_list_ = new QListWidget;
  x_list_->setObjectName("ListBoxX");
  y_list_ = new QListWidget;
  y_list_->setObjectName("ListBoxY");
  auto* lists = new QHBoxLayout;
  x_group_ = Group("X-Axis", x_list_);
  y_group_ = Group("Y-Axis", y_list_);
  lists->addWidget(x_group_);
  lists->addWidget(y_group_);
  Body()->addLayout(lists);

  first_ = new QSpinBox;
  first_->setObjectName("SpinFirst");
  last_ = new QSpinBox;
  last_->setObjectName("SpinLast");
  for (QSpinBox* spin : {first_, last_}) spin->setRange(-kMostRow, kMostRow);
  all_rows_ = new QCheckBox("All rows in table");
  all_rows_->setObjectName("AllRowsCB");
  auto* rows = new QHBoxLayout;
  for (auto [caption, spin] : {std::pair{"First Row", first_}, std::pair{"Last Row", last_}}) {
    rows->addWidget(new QLabel(caption));
    spin->setMinimumWidth(9 * fontMetrics().averageCharWidth());
    rows->addWidget(spin);
    rows->addSpacing(fontMetrics().averageCharWidth());
  }
  rows->addWidget(all_rows_);
  rows->addStretch();
  Body()->addLayout(rows);

  // The dialog keeps to its size hint, so it resizes itself when the table box is hidden or shown.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  // These signals come from the user's actions and not from setCurrentIndex or setChecked. Code
  // that changes a control must therefore call the matching handler itself where it needs the
  // effect.
  connect(kinds_, &QComboBox::activated, this, [this] { WhichTableBoxChange(); });
  connect(tables_, &QComboBox::activated, this, [this] { TableIDBoxChange(); });
  connect(all_rows_, &QCheckBox::clicked, this, [this] { AllRowsCBClick(); });
}

// The settings are loaded at the first show, not in the constructor, so they can be filled in
// between. The flag matters: FormActivate appends to the kinds box without clearing it, and a
// second run would double the entries and discard the user's edits.
void THotWirePropDlg::showEvent(QShowEvent* event) {
  if (!activated_) FormActivate();
  activated_ = true;
  TDlgForm::showEvent(event);
}

// The table picked in the box, or else the current table of the kind. The result may be null, and
// callers check for it.
const TableRec* THotWirePropDlg::ShownTable() const {
  const auto kind = static_cast<TableKind>(Source);
  if ((kind == TableKind::Parametric || kind == TableKind::Lookup) && tables_->isVisible()) {
    const Numbered<TableRec>& tables = TablesOf(kind).Tables;
    const int number = tables_->currentIndex() + 1;
    if (tables.Has(number)) return &tables[number];
  }
  return CurrentTable(kind);
}

int THotWirePropDlg::KindRows() const {
  const TableRec* table = ShownTable();
  return table ? RowsOfRun(*table, ShownRun()) : 0;
}

// Refills a list from the shown table and selects the column of the same name again, if there is
// one. The name is copied first because clear() deletes the items.
void THotWirePropDlg::FillColumns(QListWidget* list) {
  const QString chosen = list->currentItem() ? list->currentItem()->text() : QString();
  list->clear();
  if (const TableRec* table = ShownTable()) {
    for (const ColumnEntry& entry : TableColumnEntries(*table)) {
      auto* item = new QListWidgetItem(ToQString(entry.Name));
      item->setData(Qt::UserRole, entry.Key);
      list->addItem(item);
    }
  }
  const QList<QListWidgetItem*> again = list->findItems(chosen, Qt::MatchExactly);
  if (!chosen.isEmpty() && !again.isEmpty()) list->setCurrentItem(again.front());
}

void THotWirePropDlg::SetXList() {
  FillColumns(x_list_);
  if (!x_list_->currentItem() && x_list_->count() > 0) x_list_->setCurrentRow(0);
}

// Unlike the X list, this one goes back to the first column even when the old name is found again.
void THotWirePropDlg::SetYList() {
  FillColumns(y_list_);
  if (y_list_->count() > 0) y_list_->setCurrentRow(0);
}

// `chosen` counts from 0, and a value out of range falls back to the first entry. An Arrays table
// gives no captions, so its box is hidden.
void THotWirePropDlg::TableIDFill(int chosen) {
  const auto kind = static_cast<TableKind>(Source);
  QStringList captions;
  if (kind == TableKind::Parametric || kind == TableKind::Lookup) {
    for (const TableRec& table : TablesOf(kind).Tables) captions << ToQString(table.TableName);
  } else if (kind == TableKind::Integral && CurrentTable(kind)) {
    for (const std::string& caption : RunTabCaptions(*CurrentTable(kind))) captions << ToQString(caption);
  }
  tables_->clear();
  tables_->addItems(captions);
  // Must come before TableIDBoxChange, since ShownTable and ShownRun look at whether the box is
  // showing.
  tables_->setHidden(captions.isEmpty());
  if (!captions.isEmpty()) {
    tables_->setCurrentIndex(chosen >= 0 && chosen < captions.size() ? chosen : 0);
    TableIDBoxChange();
  }
  // Repeated here because TableIDBoxChange is skipped when there are no captions. The maximum is
  // held at or above the minimum, as Qt would otherwise pull the minimum down with it.
  last_->setMaximum(std::max(KindRows() + first_row_number_ - 1, last_->minimum()));
  if (all_rows_->isChecked()) last_->setValue(last_->maximum());
}

void THotWirePropDlg::TableIDBoxChange() {
  const auto kind = static_cast<TableKind>(Source);
  if (kind == TableKind::Parametric || kind == TableKind::Lookup) {
    SelectTable(kind, tables_->currentIndex() + 1);
  } else if (kind == TableKind::Integral) {
    TTableForm::Of(kind)->SelectTab(tables_->currentIndex());  // the window shows that run's rows
  }
  last_->setMaximum(std::max(KindRows() + first_row_number_ - 1, last_->minimum()));
  if (all_rows_->isChecked() && kind != TableKind::Arrays) last_->setValue(last_->maximum());
  FillColumns(x_list_);
  FillColumns(y_list_);
  if (!x_list_->currentItem() && x_list_->count() > 0) x_list_->setCurrentRow(0);
  if (!y_list_->currentItem() && y_list_->count() > 0) y_list_->setCurrentRow(0);
}

// An Arrays table numbers its rows from its first index, and offers none beyond its own; the other kinds
// offer any first row from 1.
void THotWirePropDlg::SetRowLimits() {
  // With an Arrays table of 5 rows and first index 0, the first row may be 0 to 4 and the last 1
  // to 4. With 10 rows in another kind, the first row may be 1 to 99999 and the last at most 10.
  const bool arrays = static_cast<TableKind>(Source) == TableKind::Arrays;
  first_row_number_ = arrays ? g_tables.ArraysFirstIndex : 1;
  const int last_row = KindRows() + first_row_number_ - 1;
  first_->setRange(first_row_number_, arrays ? last_row : kMostRow);
  last_->setRange(arrays ? first_row_number_ + 1 : -kMostRow, last_row);
}

void THotWirePropDlg::WhichTableBoxChange() {
  // The place in the box is saved under the old kind, before Source changes. Kinds 1 to 4 use
  // entries 0 to 3.
  if (Source >= 1 && Source <= 4 && !tables_->isHidden())
    remembered_table_[Source - 1] = tables_->currentIndex();
  Source = kinds_->currentData().toInt();
  // The table box still holds the old kind's entries here, so the last row's limit is provisional;
  // TableIDFill sets it again for the right table.
  SetRowLimits();
  TableIDFill(remembered_table_[Source - 1]);
  SetXList();
  SetYList();
}

// Ticking the box sets the full range, such as 1 to 12 for a table of 12 rows numbered from 1.
// Clearing it keeps those numbers and lets them be edited.
void THotWirePropDlg::AllRowsCBClick() {
  const bool all = all_rows_->isChecked();
  if (all) {
    first_->setValue(first_row_number_);
    last_->setValue(KindRows() + first_row_number_ - 1);
  }
  first_->setEnabled(!all);
  last_->setEnabled(!all);
}

void THotWirePropDlg::FormActivate() {
  missing_answered_ = false;
  remembered_table_ = {};
  kinds_->setEnabled(CurveCount <= 1);
  for (const TableKind kind : kTableKinds) {
    if (CurrentTable(kind))
      kinds_->addItem(ToQString(std::string(TableKindName(kind))), static_cast<int>(kind));
  }
  // A kind that has no table is not in the box, so findData gives -1 and the first kind offered
  // replaces Source.
  const int entry = kinds_->findData(Source);
  kinds_->setCurrentIndex(std::max(entry, 0));
  if (kinds_->count() > 0) Source = kinds_->currentData().toInt();
  const auto kind = static_cast<TableKind>(Source);
  SetRowLimits();
  all_rows_->setChecked(CompleteRowsOnly);
  TableIDFill(TableNo - 1);

  // Set after the limits, because a spin box clamps each value to its present range.
  first_->setValue(FirstRow);
  last_->setValue(LastRow);
  first_->setEnabled(!CompleteRowsOnly);
  last_->setEnabled(!CompleteRowsOnly);
  SetXList();
  SetYList();

  // The columns that the curve reads: by variable, by place or by header.
  const auto select = [&](QListWidget* list, int key, const std::string& name) {
    if (list->count() == 0) return;
    int row = -1;
    if (kind == TableKind::Parametric || kind == TableKind::Integral) {
      for (int i = 0; i < list->count() && row < 0; ++i) {
        if (list->item(i)->data(Qt::UserRole).toInt() == key) row = i;
      }
      // A variable no longer in the table falls back to the first column of a Parametric table,
      // but to the last of an Integral one.
      if (row < 0) row = kind == TableKind::Parametric ? 0 : list->count() - 1;
    } else if (kind == TableKind::Lookup) {
      // Keys are places from 1: key 3 selects row 2, and key 9 among four columns selects row 3.
      row = std::clamp(key - 1, 0, list->count() - 1);
    } else {
      const QList<QListWidgetItem*> named = list->findItems(ToQString(name), Qt::MatchExactly);
      row = named.isEmpty() ? list->count() - 1 : list->row(named.front());
    }
    list->setCurrentRow(row);
  };
  select(x_list_, XColumn, XColumnName);
  select(y_list_, YColumn, YColumnName);
  if (CurveCount > 1) {
    for (QGroupBox* group : {x_group_, y_group_, table_group_}) FixGroup(group, true);
  }
}

// Arrays columns are found by header and the rest by key. Gives null when there is no table or no
// such header.
const TableColumnRec* THotWirePropDlg::ChosenColumn(int key, const std::string& name) const {
  const TableRec* table = ShownTable();
  if (!table) return nullptr;
  if (static_cast<TableKind>(Source) != TableKind::Arrays) return FindKeyedColumn(*table, key);
  const int number = FindColumn(*table, name);
  return number > 0 ? &table->Column(number) : nullptr;
}

// The run counts from 1; 0 means that the table is not split into runs here.
int THotWirePropDlg::ShownRun() const {
  const bool run_tab = static_cast<TableKind>(Source) == TableKind::Integral && !tables_->isHidden();
  return run_tab ? tables_->currentIndex() + 1 : 0;
}

// Rows of the column that lack a value are asked about once while the dialog is open.
bool THotWirePropDlg::AcceptBlanks(const TableColumnRec& column, const std::string& name) {
  // A Yes for the X column also covers the Y column and later calls. A No leaves the flag unset,
  // so the next Apply asks again.
  if (missing_answered_) return true;
  const ColumnRowsScan scan = ScanColumnRows(column, FirstRow, LastRow, first_row_number_, ShownRun());
  if (!scan.FirstBlankRow) return true;
  const std::string where =
      (std::to_string(*scan.FirstBlankRow) + " for " + name + MessageText(Msg::ContinuePlottingQuestion))
          .substr(0, kLongestArgument);
  if (ShowMessageBox(MessageText(Msg::MissingDataInRow, where, ""), MessageKind::WarningYesNo) != Answer::Yes)
    return false;
  missing_answered_ = true;
  return true;
}

bool THotWirePropDlg::Apply() {
  // With no table of any kind there is nothing to choose, and the settings stay as they were.
  if (kinds_->count() == 0) return true;
  Source = kinds_->currentData().toInt();
  const auto kind = static_cast<TableKind>(Source);
  // Stored before the checks, since AcceptBlanks scans the rows from FirstRow to LastRow.
  FirstRow = first_->value();
  LastRow = last_->value();
  CompleteRowsOnly = all_rows_->isChecked();
  if (!tables_->isHidden()) TableNo = tables_->currentIndex() + 1;
  const auto entry_text = [](QListWidget* list) {
    return list->currentItem() ? ToEngineText(list->currentItem()->text()).substr(0, kLongestName)
                               : std::string();
  };
  const std::string x_text = entry_text(x_list_);
  const std::string y_text = entry_text(y_list_);
  // For several curves the rows, the table number and the column names are taken, while Table,
  // XColumn and YColumn keep their values and blanks are not checked.
  if (CurveCount > 1) {
    XColumnName = x_text;
    YColumnName = y_text;
    return true;
  }
  if (!x_list_->currentItem() || !y_list_->currentItem()) {
    PlaySignal(Signal::ErrorSound);
    return false;
  }
  const auto key_of = [&](QListWidget* list) {
    return KeysAreVariables(kind) ? list->currentItem()->data(Qt::UserRole).toInt() : list->currentRow() + 1;
  };
  if (kind == TableKind::Parametric || kind == TableKind::Lookup) Table = ShownTable();
  XColumn = key_of(x_list_);
  YColumn = key_of(y_list_);
  const TableColumnRec* x_column = ChosenColumn(XColumn, x_text);
  const TableColumnRec* y_column = ChosenColumn(YColumn, y_text);
  // A Lookup table never asks about blanks, and the runs of an Integral table have none to ask about.
  const bool checked = kind == TableKind::Parametric || kind == TableKind::Arrays;
  if (checked) {
    if (!x_column) return Refuse("Missing data");
    if (!AcceptBlanks(*x_column, x_text)) return false;
    if (!y_column) return Refuse("Missing data for " + y_text);
    if (!AcceptBlanks(*y_column, y_text)) return false;
  }
  // The names are stored last, once both columns have passed.
  XColumnName = x_text;
  YColumnName = y_text;
  return true;
}

}  // namespace zor
