/*
 * Sets or clears a column over a range of runs, in one or several Parametric tables. The fields
 * follow the current table: a change in the chooser runs FollowChosenTable, which lists the
 * columns afresh, and the newly selected column runs FillFirstValue. Apply reads the fields once
 * and repeats the change in the chosen tables. The current table may move while the dialog is
 * open; the destructor moves it back, after OK and Cancel alike.
 */
#include "desktop/tables/alter_values_dialog.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>

#include "desktop/tables/table_chooser.h"
#include "desktop/toolkit/help_window.h"
#include "desktop/toolkit/text.h"
#include "engine/core/notify.h"
#include "engine/tables/alter_values.h"
#include "engine/tables/cells.h"
#include "engine/tables/edits.h"

namespace zor {
namespace {

constexpr int kAlterValuesHelpTopic = 52;

// A Parametric table must be current before the dialog is made, as the pointer is used without a
// test.
TableRec& ShownTable() { return *CurrentTable(TableKind::Parametric); }

}  // namespace

TAlterValuesDlg::TAlterValuesDlg()
    : TableChangesDialog("Alter Parametric Table Values"),
      opening_table_(TablesOf(TableKind::Parametric).CurrentTable),
      tables_(new TableChooser),
      columns_(new QListWidget),
      first_run_(NewRowSpin(ShownTable().FirstRun, kMaxTableRows)),
      last_run_(NewRowSpin(ShownTable().LastRun, kMaxTableRows)),
      clear_values_(new QRadioButton("C&lear Values")),
      set_values_(new QRadioButton("&Set Values")),
      series_grid_(new QGridLayout),
      series_(series_grid_) {
  auto* series_box = new QWidget;
  series_box->setLayout(series_grid_);
  series_grid_->setContentsMargins({});
  auto* runs = new QFormLayout;
  runs->addRow("&First Run", first_run_);
  runs->addRow("Last &Run", last_run_);
  auto* settings = new QVBoxLayout;
  settings->addLayout(runs);
  settings->addWidget(clear_values_);
  settings->addWidget(set_values_);
  settings->addWidget(series_box);
  settings->addStretch();
  auto* row = new QHBoxLayout;
  row->addWidget(columns_, 1);
  row->addLayout(settings, 1);
  Body()->addWidget(tables_);
  Body()->addLayout(row);

  series_.SetMode(AlterSettings::SecondMode::Increment);
  set_values_->setChecked(true);
  connect(set_values_, &QRadioButton::toggled, series_box, &QWidget::setEnabled);
  connect(columns_, &QListWidget::currentRowChanged, this, [this] { FillFirstValue(); });
  tables_->OnChange = [this] { FollowChosenTable(); };
  // Comes after the connections, since selecting the first column is what fills in the first
  // value.
  ListColumns();
  columns_->setFocus();
  SetHelpTopic(*this, kAlterValuesHelpTopic);
}

TAlterValuesDlg::~TAlterValuesDlg() {
  if (TablesOf(TableKind::Parametric).CurrentTable != opening_table_)
    SelectTable(TableKind::Parametric, opening_table_);
}

void TAlterValuesDlg::ListColumns() {
  columns_->clear();
  for (const TableColumnRec& column : ShownTable().Columns)
    columns_->addItem(ToQString(ColumnHeaderName(column)));
  columns_->setCurrentRow(0);
}

void TAlterValuesDlg::FillFirstValue() {
  const TableRec& table = ShownTable();
  // List rows count from 0 and table columns from 1. With no current row this is 0, which
  // HasColumn has to turn away.
  const int column = columns_->currentRow() + 1;
  if (!table.HasColumn(column)) return;
  const bool is_string = table.Column(column).IsString;
  series_.FirstValue->setText(is_string ? QString()
                                        : EditableText(table, column, GetMyCell(table, 1, column)));
  // A string column can only be cleared here, so the choice moves to Clear. It stays there when a
  // numeric column is selected next.
  set_values_->setEnabled(!is_string);
  if (is_string) clear_values_->setChecked(true);
}

void TAlterValuesDlg::FollowChosenTable() {
  if (tables_->currentIndex() == 0) SelectTable(TableKind::Parametric, 1);
  first_run_->setValue(1);
  last_run_->setValue(ShownTable().Rows);
  ListColumns();
}

bool TAlterValuesDlg::Apply() {
  // fill is empty in two cases, when clearing and when Read rejects the fields; just the second
  // one stops Apply.
  const std::optional<AlterSettings> fill = set_values_->isChecked() ? series_.Read() : std::nullopt;
  if (set_values_->isChecked() && !fill) return false;
  if (!columns_->currentItem()) {
    PlaySignal(Signal::UnexpectedSound);
    return false;
  }
  const std::string name = ToEngineText(columns_->currentItem()->text());
  for (const int number : tables_->Chosen()) {
    TableRec& table = TablesOf(TableKind::Parametric).Tables[number];
    // Looked up by name in each table, as the position can differ. A table without the column, or
    // with fewer rows than the first run, is left alone.
    const int column = FindColumn(table, name);
    const int first = first_run_->value();
    if (column == 0 || first > table.Rows) continue;
    KeepForCancel(table);
    table.FirstRun = first;
    // With first 3 and last 50, a table of 10 rows gets runs 3 to 10. A last run before the first
    // leaves the first run alone in the range.
    table.LastRun = std::clamp(last_run_->value(), first, table.Rows);
    const RowRange runs{table.FirstRun, table.LastRun};
    fill ? SetColumnRuns(table, column, runs, *fill) : ClearColumnRuns(table, column, runs);
  }
  return true;
}

}  // namespace zor
