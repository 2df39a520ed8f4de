/*
 * Lets the user give units to the variables of one equation or of one statement in a routine.
 * EditUnitsOfEquation resolves a link and opens either the small table of TFuncProcUnits or the
 * Variable Information dialog limited to the equation's variables. The small table edits its own
 * copy of the variables, which Apply stores once all texts have passed its check. The free
 * function PickUnits places and runs the list of units, here and for the grid of the other dialog.
 */
#include "desktop/windows/varinfo/equation_units.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QTableWidget>

#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "desktop/units/unit_list_dialog.h"
#include "desktop/windows/varinfo/var_info_dialog.h"
#include "engine/analysis/diagnosis/equation_display.h"
#include "engine/core/notify.h"

namespace zor {
namespace {

constexpr int kNameColumn = 0;
constexpr int kUnitsColumn = 1;
constexpr int kRowsInSight = 5;  // with the heading
constexpr int kPickerShiftBack = 160;

void EditUnitsInRoutine(RoutineRec& routine, const EquationRec& statement) {
  std::vector<StatementVariable> variables = ListStatementVariables(routine, statement);
  // The constructor measures row 0 and puts the cursor there, so a statement without variables
  // opens no dialog.
  if (!variables.empty() &&
      TFuncProcUnits(ToQString(statement.Text), routine, std::move(variables)).ShowModal()) {
    ShowEditedVariables();
  }
}

void EditUnitsInSet(ModuleRec& module, const EquationRec& equation) {
  const std::vector<int> numbers = VariablesOfEquation(equation);
  // A single name that starts with '@' turns the whole equation away with a message, even if its
  // other variables could be edited.
  if (std::any_of(numbers.begin(), numbers.end(),
                  [&](int n) { return module.Variables[n].Name.starts_with('@'); })) {
    ShowMessageBox(MessageText(Msg::UnitsOfModuleVariable), MessageKind::Information);
  } else if (!numbers.empty()) {
    // The list must not be empty here, because an empty UnitsOf makes the dialog behave as if it
    // had been opened for all variables. Its Apply calls ShowEditedVariables itself, so nothing is
    // left to do afterwards.
    TVarInfoDlg({.Module = &module, .Column = SheetColumn::Units, .UnitsOf = numbers}).ShowModal();
  }
}

}  // namespace

TFuncProcUnits::TFuncProcUnits(const QString& caption, RoutineRec& routine,
                               std::vector<StatementVariable> variables)
    : TDlgForm(caption), routine_(routine), variables_(std::move(variables)), grid_(new QTableWidget) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  const int rows = static_cast<int>(variables_.size());
  grid_->setRowCount(rows);
  grid_->setColumnCount(2);
  grid_->setHorizontalHeaderLabels({"VARIABLE", "UNITS"});
  for (int row = 0; row < rows; ++row) {
    grid_->setItem(row, kNameColumn, new QTableWidgetItem(ToQString(variables_[row].Name)));
    grid_->setItem(row, kUnitsColumn, new QTableWidgetItem(ToQString(variables_[row].Units)));
    // Without flags a name can't be edited or reached, but it would also be drawn greyed, hence
    // the explicit text colour.
    grid_->item(row, kNameColumn)->setFlags(Qt::NoItemFlags);
    grid_->item(row, kNameColumn)->setForeground(palette().text());
    for (const int column : {kNameColumn, kUnitsColumn})
      grid_->item(row, column)->setTextAlignment(Qt::AlignCenter);
  }
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  grid_->horizontalHeader()->setHighlightSections(false);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
  grid_->setTabKeyNavigation(false);
  grid_->setMinimumWidth(fontMetrics().averageCharWidth() * 54);
  // A short list has no need of a scroll bar.
  const int rows_in_sight = std::min(rows, kRowsInSight - 1);
  // With 3 variables the table is 3 rows high and has no bar. From 4 on the bar is shown and the
  // height stays at 4 rows.
  grid_->setVerticalScrollBarPolicy(rows + 1 < kRowsInSight ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
  grid_->setFixedHeight(grid_->horizontalHeader()->sizeHint().height() + 2 * grid_->frameWidth() +
                        rows_in_sight * grid_->rowHeight(0));
  grid_->setCurrentCell(0, kUnitsColumn);
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grid_, &QWidget::customContextMenuRequested, this, [this](QPoint point) {
    if (grid_->columnAt(point.x()) == kUnitsColumn) PickUnits();
  });
  connect(grid_, &QTableWidget::cellDoubleClicked, this, &TFuncProcUnits::PickUnits);
  Body()->addWidget(grid_);
  grid_->setFocus();
}

// Into the units of the row that holds the cursor, wherever the click was.
void TFuncProcUnits::PickUnits() {
  const int row = grid_->currentRow();
  if (row < 0) return;
  // The qualifier is needed because the member of the same name hides the free function. Without a
  // choice the cell keeps its text.
  if (const auto units = zor::PickUnits(*this, kPickerShiftBack))
    grid_->item(row, kUnitsColumn)->setText(ToQString(*units));
}

void TFuncProcUnits::mouseDoubleClickEvent(QMouseEvent*) { PickUnits(); }

// Rows before a bad one have already changed variables_, but the routine is untouched until all
// rows pass.
bool TFuncProcUnits::Apply() {
  grid_->setFocus();  // which ends the editing of a cell
  for (int row = 0; row < grid_->rowCount(); ++row) {
    const QString text = grid_->item(row, kUnitsColumn)->text().trimmed();
    if (!UnstorableCharacters(text).isEmpty()) {
      PlaySignal(Signal::ErrorSound);
      grid_->setCurrentCell(row, kUnitsColumn);
      return false;
    }
    variables_[row].Units = ToEngineText(text);
  }
  StoreStatementUnits(routine_, variables_);
  return true;
}

void EditUnitsOfEquation(const EquationLink& link) {
  const EquationRec* equation = link.Find();
  if (!equation) return;
  // The routine is tried first. If none is found, link.Module must be a valid index into
  // ModuleList.
  if (RoutineRec* routine = g_problem.Routines.Find(link.Routine))
    return EditUnitsInRoutine(*routine, *equation);
  EditUnitsInSet(*g_problem.ModuleList[link.Module], *equation);
}

std::optional<std::string> PickUnits(const QWidget& dialog, int shift_back) {
  constexpr int kRise = 36;
  constexpr int kGap = 10;
  TSelUnitsDlg picker;
  // The list isn't shown yet, so it is laid out now to give its width for the placing below.
  picker.adjustSize();
  const QRect screen = dialog.screen()->availableGeometry();
  const QRect beside = dialog.frameGeometry();
  QPoint place(beside.right() + 1, beside.top() - kRise);
  // If the dialog ends at x = 999, the list starts at 1000. With 300 pixels of width on a screen
  // of 1200 it doesn't fit, and a shift_back of 160 moves it to 1000 - (300 + 160 + 10) = 530. The
  // last 170 pixels of the dialog stay uncovered.
  if (place.x() + picker.frameGeometry().width() > screen.right() + 1)
    place.rx() -= picker.frameGeometry().width() + shift_back + kGap;
  picker.move(std::max(place.x(), screen.left()), std::max(place.y(), screen.top()));
  if (!picker.ShowModal() || picker.SelectedUnit().empty()) return std::nullopt;
  return picker.SelectedUnit();
}

}  // namespace zor
