/*
 * Lets the user choose calculated and measured variables and enter an uncertainty for each
 * measured one. The constructor puts each listed variable into one of two lists and restores the
 * selection from g_uncertainty. A changed selection of measured variables makes FillGrid rebuild
 * the grid, with one row for each in list order, and Apply pairs the rows with the variables by
 * that order. Apply gathers a full copy of the settings before it replaces g_uncertainty, and
 * outside table mode it then starts the calculation. UncertaintyMacroList writes the stored
 * settings as text.
 */
#include "desktop/analysis/uncertainty_dialog.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <map>

#include "desktop/toolkit/text.h"
#include "engine/analysis/uncertainty.h"
#include "engine/analysis/uncertainty_settings.h"
#include "engine/core/number_format.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/core/sentinels.h"
#include "engine/equations/problem.h"
#include "engine/tables/table.h"

namespace zor {
namespace {

// Column numbers of the grid. The last one exists only in table mode, so code must check
// table_mode_ before it uses kFromColumn.
enum GridColumn { kUncertainty, kRelative, kFromColumn };

const VariableRec& Variable(int number) { return MainModule().Variables[number]; }

// Strings carry no uncertainty, and names that start with '@' are kept out of the lists as well.
bool IsListed(const VariableRec& variable) { return !variable.IsString && !variable.Name.starts_with('@'); }

// The result follows the list order, not the order of clicking, which is what lets grid rows and
// measured variables share an index.
std::vector<int> Selected(const QListWidget& list) {
  std::vector<int> numbers;
  for (int row = 0; row < list.count(); ++row) {
    if (list.item(row)->isSelected()) numbers.push_back(list.item(row)->data(Qt::UserRole).toInt());
  }
  return numbers;
}

// Adds to the selection and leaves other rows alone. A number that is not in the list has no
// effect.
void Select(QListWidget& list, int number) {
  for (int row = 0; row < list.count(); ++row) {
    if (list.item(row)->data(Qt::UserRole).toInt() == number) list.item(row)->setSelected(true);
  }
}

// The pointer leads into g_uncertainty.Measured, so it must not be kept past a change to that
// vector. Null means that nothing is stored for the variable.
const MeasuredVariable* StoredMeasurement(int number) {
  for (const MeasuredVariable& measured : g_uncertainty.Measured) {
    if (measured.Variable == number) return &measured;
  }
  return nullptr;
}

}  // namespace

TUncert::TUncert(bool table_mode)
    : TDlgForm(table_mode ? "Uncertainty Propagation Table" : "Uncertainty Propagation"),
      ListBox1(new QListWidget),
      ListBox2(new QListWidget),
      table_mode_(table_mode),
      grid_(new QTableWidget(0, table_mode ? 3 : 2)),
      notice_(new QLabel) {
  ListBox1->setObjectName("ListBox1");
  ListBox2->setObjectName("ListBox2");
  grid_->setObjectName("UncertaintyGrid");
  for (QListWidget* list : {ListBox1, ListBox2}) list->setSelectionMode(QAbstractItemView::MultiSelection);
  // In a table, the inputs of the runs are measured too.
  std::vector<int> table_inputs;
  // Outside table mode the pointer is null, the block is skipped and table_inputs stays empty.
  if (const TableRec* table = table_mode ? CurrentTable(TableKind::Parametric) : nullptr) {
    for (const TableColumnRec& column : table->Columns) {
      // One entered cell is enough to make the column's variable an input.
      if (std::any_of(column.Cells.begin(), column.Cells.end(),
                      [](const TableCell& cell) { return cell.Entered; }))
        table_inputs.push_back(column.VariableIndex);
    }
  }
  const auto measured = [&](int number) {
    return MayBeMeasured(number) ||
           std::find(table_inputs.begin(), table_inputs.end(), number) != table_inputs.end();
  };
  for (const int number : MainModule().DisplayOrder) {
    const VariableRec& variable = Variable(number);
    if (!IsListed(variable) || variable.IsUnused()) continue;
    // The test picks the list, so a variable can be chosen as calculated or as measured, but not
    // as both.
    auto* item = new QListWidgetItem(ToQString(variable.Name), measured(number) ? ListBox2 : ListBox1);
    item->setData(Qt::UserRole, number);
  }
  auto* lists = new QHBoxLayout;
  for (auto [caption, list] :
       {std::pair{"Calculated variables", ListBox1}, {"Measured variables", ListBox2}}) {
    auto* column = new QVBoxLayout;
    column->addWidget(new QLabel(caption));
    column->addWidget(list);
    lists->addLayout(column);
  }
  Body()->addLayout(lists);
  QStringList headers = {"Uncertainty", "Relative"};
  if (table_mode) headers << "From column";
  grid_->setHorizontalHeaderLabels(headers);
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  grid_->setMinimumHeight(fontMetrics().height() * 8);
  Body()->addWidget(new QLabel("Uncertainties of the measured variables"));
  Body()->addWidget(grid_);
  notice_->setWordWrap(true);
  Body()->addWidget(notice_);

  // The selection is restored before the signal is connected, so the grid is built once by the
  // call below and not again for each variable.
  for (const int number : g_uncertainty.Calculated) Select(*ListBox1, number);
  for (const MeasuredVariable& measured : g_uncertainty.Measured) Select(*ListBox2, measured.Variable);
  connect(ListBox2, &QListWidget::itemSelectionChanged, this, [this] { FillGrid(); });
  FillGrid();
  resize(fontMetrics().averageCharWidth() * 70, sizeHint().height());
}

// Rows of variables that stay chosen keep what has been entered in them.
void TUncert::FillGrid() {
  // What the user has entered is saved by variable name before the row count changes, because rows
  // move or vanish with the selection.
  std::map<QString, std::pair<QString, bool>> entered;
  std::map<QString, int> columns;
  for (int row = 0; row < grid_->rowCount(); ++row) {
    const QString name = grid_->verticalHeaderItem(row)->text();
    entered[name] = {grid_->item(row, kUncertainty)->text(),
                     static_cast<QCheckBox*>(grid_->cellWidget(row, kRelative))->isChecked()};
    // The position in the combo box is enough here, since each rebuild fills the boxes from the
    // table's columns in the same order.
    if (table_mode_)
      columns[name] = static_cast<QComboBox*>(grid_->cellWidget(row, kFromColumn))->currentIndex();
  }
  const std::vector<int> measured = Selected(*ListBox2);
  grid_->setRowCount(static_cast<int>(measured.size()));
  const TableRec* table = CurrentTable(TableKind::Parametric);
  for (int row = 0; row < grid_->rowCount(); ++row) {
    const int number = measured[row];
    const VariableRec& variable = Variable(number);
    const QString name = ToQString(variable.Name);
    const MeasuredVariable* stored = StoredMeasurement(number);
    // Sources in order of rank: the stored measurement, then the variable's own uncertainty, then
    // 0 when that is not set. The sentinel itself must not reach the grid as a number.
    const Real uncertainty = stored                            ? stored->Uncertainty
                             : variable.Uncertainty == kNotSet ? 0
                                                               : variable.Uncertainty;
    std::pair<QString, bool> entry = {ToQString(ShortestNumberText(uncertainty)),
                                      stored ? stored->Relative : variable.UncertaintyRelative};
    // An entry from the old grid outranks both stored sources, so selecting another variable does
    // not undo typing.
    if (entered.contains(name)) entry = entered[name];
    grid_->setVerticalHeaderItem(row, new QTableWidgetItem(name));
    grid_->setItem(row, kUncertainty, new QTableWidgetItem(entry.first));
    auto* relative = new QCheckBox;
    relative->setChecked(entry.second);
    grid_->setCellWidget(row, kRelative, relative);
    if (!table_mode_) continue;
    auto* from = new QComboBox;
    // The data 0 stands for no source column and matches the default used for source below.
    from->addItem("(none)", 0);
    // Without a table the loop runs over an empty list, and "(none)" is the only choice.
    for (const TableColumnRec& column : table ? table->Columns : std::vector<TableColumnRec>{}) {
      if (MainModule().Variables.Find(column.VariableIndex))
        from->addItem(ToQString(Variable(column.VariableIndex).Name), column.VariableIndex);
    }
    const int source = stored ? stored->UncertaintyVariable : 0;
    // An earlier pick in this dialog comes first, then the stored source. If that source is no
    // longer offered, findData gives -1 and the maximum selects "(none)".
    from->setCurrentIndex(columns.contains(name) ? columns[name] : std::max(from->findData(source), 0));
    grid_->setCellWidget(row, kFromColumn, from);
  }
}

// Checks the selection and then each row. A refusal shows its reason in the dialog and returns
// false with g_uncertainty unchanged.
bool TUncert::Apply() {
  const std::vector<int> calculated = Selected(*ListBox1);
  const std::vector<int> measured = Selected(*ListBox2);
  const auto refuse = [this](const QString& text) {
    notice_->setText(text);
    QApplication::beep();
    return false;
  };
  if (calculated.empty() || measured.empty())
    return refuse("Select at least one calculated and one measured variable.");
  // An empty text means that the counts are accepted; otherwise it is the message to show.
  if (const std::string refusal = UncertaintyCountsRefusal(calculated.size(), measured.size());
      !refusal.empty())
    return refuse(ToQString(refusal));

  // Starting from a copy keeps the fields that this dialog does not show, and lets a bad row stop
  // the loop without leaving half of a new list.
  UncertaintySettingsRec settings = g_uncertainty;
  settings.Calculated = calculated;
  settings.Measured.clear();
  for (int row = 0; row < grid_->rowCount(); ++row) {
    // Zero is accepted and a negative number is not. The offending cell is made current, so the
    // user can see which row was meant.
    const std::optional<Real> value =
        ReadEditValue(ToEngineText(grid_->item(row, kUncertainty)->text()), RangeCheck::AtLeastMin, 0);
    if (!value) {
      grid_->setCurrentCell(row, kUncertainty);
      return refuse("An uncertainty must be a number of 0 or more.");
    }
    MeasuredVariable entry{
        .Variable = measured[row],
        .Uncertainty = *value,
        .Relative = static_cast<QCheckBox*>(grid_->cellWidget(row, kRelative))->isChecked()};
    // The combo box gives the number of the source variable, or 0 for "(none)". Outside table mode
    // the field keeps its default.
    if (table_mode_)
      entry.UncertaintyVariable =
          static_cast<QComboBox*>(grid_->cellWidget(row, kFromColumn))->currentData().toInt();
    settings.Measured.push_back(entry);
  }
  g_uncertainty = std::move(settings);
  MarkDocumentChanged();
  // The call passes nothing, so the settings are stored before it. In table mode the calculation
  // is not started here.
  if (!table_mode_) SolveWithUncertainty();
  return true;
}

// Calculated variables appear as bare names and measured ones as a name, '=' and a value, so the
// '=' tells the two apart.
std::string UncertaintyMacroList() {
  std::vector<std::string> entries;
  for (const int number : g_uncertainty.Calculated) entries.push_back(Variable(number).Name);
  for (const MeasuredVariable& measured : g_uncertainty.Measured) {
    std::string entry = Variable(measured.Variable).Name + '=';
    // A source column takes the place of the number, so the entered uncertainty is left out of the
    // text in that case.
    if (const VariableRec* source = MainModule().Variables.Find(measured.UncertaintyVariable)) {
      entry += "COLUMN " + source->Name;
    } else {
      // R marks a relative uncertainty and A an absolute one, so T with a relative 0.5 becomes
      // "T=R0.5".
      entry += (measured.Relative ? "R" : "A") + ShortestNumberText(measured.Uncertainty);
    }
    entries.push_back(entry);
  }
  std::string list;
  // The separator goes before each entry except the first. Calculated P, T with an absolute 0.5
  // and V taken from column W give "P, T=A0.5, V=COLUMN W".
  for (const std::string& entry : entries) list += (list.empty() ? "" : ", ") + entry;
  return list;
}

}  // namespace zor
