/*
 * Lets the user pick the variables that form the columns of a Parametric table, for a new table or
 * for existing ones. The equations are compiled first to get the variables' names, and the dialog
 * opens only if that succeeds and there are variables. Two lists then exchange lines by button,
 * double click or drag, and each line carries its variable's number. Apply reads the numbers from
 * the table list and either makes a table or sets the columns of the chosen ones. A null tables_
 * marks the dialog for a new table, so the constructor must settle that before it fills the lists.
 */
#include "desktop/tables/new_table_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <set>

#include "desktop/tables/series_fields.h"
#include "desktop/tables/table_chooser.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "desktop/windows/equations/equation_form.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/equations/problem.h"
#include "engine/language/compiler/compile_state.h"
#include "engine/language/directives/directive_state.h"
#include "engine/language/driver.h"
#include "engine/platform/scoped_value.h"
#include "engine/tables/edits.h"
#include "engine/tables/parametric_table.h"

namespace zor {
namespace {

constexpr int kUsualRuns = 10;

// A variable that $REAL declares is listed once, under its own name. Those of the Calculator belong to no
// equation.
std::vector<int> OfferedVariables() {
  // This is a copy, so the erasing below leaves the module's display order alone.
  std::vector<int> numbers = MainModule().DisplayOrder;
  std::erase_if(numbers, [](int number) {
    // Of a declared pair, the variable whose upper-case name ends in _I is dropped, and AddLine
    // shows the other under the declared name.
    const VariableRec& variable = MainModule().Variables[number];
    return variable.Name.starts_with('@') || variable.State == kStateCalculator ||
           (DeclaredRealName(variable) && variable.UpperName.ends_with("_I"));
  });
  return numbers;
}

// Adds nothing if the number no longer belongs to a variable. The caption may differ from the
// variable's name, so the number is stored with the line for TableVariables to read back.
void AddLine(QListWidget& list, int number) {
  const VariableRec* variable = MainModule().Variables.Find(number);
  if (!variable) return;
  auto* line = new QListWidgetItem(ToQString(DeclaredRealName(*variable).value_or(variable->Name)));
  line->setData(Qt::UserRole, number);
  list.addItem(line);
}

QListWidget* NewVariableList(const QString& name) {
  auto* list = new QListWidget;
  list->setObjectName(name);
  list->setUniformItemSizes(true);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setDragDropMode(QAbstractItemView::DragDrop);
  list->setDefaultDropAction(Qt::MoveAction);
  return list;
}

QLabel* LabelOf(QWidget* widget, const QString& text) {
  auto* label = new QLabel(text);
  label->setBuddy(widget);
  return label;
}

void ShowDialog(TNewTableDlg::Mode mode, int position) {
  const bool listed = CompileForVariableList() && MainModule().VariableCount() > 0;
  if (listed && TNewTableDlg(mode, position).ShowModal()) ShowChild(ChildWindowTag::Parametric);
}

}  // namespace

// Returns at once if the equations are already compiled and none are of the DoLast kind. Otherwise
// it compiles with NewTableCompile set, and then marks the equations as not compiled even on
// success, so that they are compiled again before other use.
bool CompileForVariableList() {
  ClearError();
  g_run.StopRequested = false;
  if (g_problem.EquationsCompiled && !HasDoLastEquations()) return true;
  bool compiled = false;
  {
    // The block ends before the windows are notified, so both flags have their former values again
    // by then.
    const ScopedValue busy(g_run.Calculating, true);
    const ScopedValue names_only(g_compile.NewTableCompile, true);
    compiled = CheckEquations(/*solve_direct=*/false);
  }
  // Subscripts that a run is to give have had stand-ins, so these equations are good for nothing else.
  g_problem.EquationsCompiled = false;
  NotifyWindows(ProblemEvent::Compiled);
  return compiled;
}

void NewParametricTable1Click() {
  ShowDialog(TNewTableDlg::Mode::NewTable, -1);
  RestartEquationsUndo();
}

void InsertDeleteVariables(int position) { ShowDialog(TNewTableDlg::Mode::InsertDelete, position); }

TNewTableDlg::TNewTableDlg(Mode mode, int insert_position)
    : TableChangesDialog(mode == Mode::NewTable ? "New Parametric Table" : "Insert/Delete Variables"),
      insert_position_(insert_position),
      return_tab_(TablesOf(TableKind::Parametric).CurrentTable),
      var_list_(NewVariableList("VarList")),
      table_list_(NewVariableList("TableList")),
      add_(new QPushButton(style()->standardIcon(QStyle::SP_ArrowRight), "&Add")),
      remove_(new QPushButton(style()->standardIcon(QStyle::SP_ArrowLeft), "&Remove")),
      show_arrays_(new QCheckBox("&Show Array Variables")) {
  // Must come before the lists are filled, because AddTableChooser is what sets tables_, and the
  // choice of filling below depends on it.
  mode == Mode::NewTable ? AddNameAndRuns() : AddTableChooser();
  AddLists();
  tables_ ? ListColumnsOfCurrentTable() : FillVarList();
  var_list_->setFocus();
}

TNewTableDlg::~TNewTableDlg() {
  // The lists outlive this part of the dialog, and signal as they go.
  for (QListWidget* list : {var_list_, table_list_}) {
    list->disconnect(this);
    list->model()->disconnect(this);
  }
  // Goes back to the table that was current at the start, or to the new one if MakeTable has put
  // its number in return_tab_.
  if (TablesOf(TableKind::Parametric).CurrentTable != return_tab_)
    SelectTable(TableKind::Parametric, return_tab_);
}

void TNewTableDlg::AddNameAndRuns() {
  name_ = new QLineEdit(QString("Table %1").arg(TablesOf(TableKind::Parametric).Tables.Count() + 1));
  name_->setObjectName("TableNameEdit");
  runs_ = NewRowSpin(kUsualRuns, kMaxTableRows);
  auto* row = new QHBoxLayout;
  row->addWidget(LabelOf(name_, "&Table:"));
  row->addWidget(name_, 1);
  row->addWidget(LabelOf(runs_, "&No. of Runs"));
  row->addWidget(runs_);
  Body()->addLayout(row);
  Buttons()->button(QDialogButtonBox::Apply)->hide();
}

void TNewTableDlg::AddTableChooser() {
  tables_ = new TableChooser;
  // An insert position refers to the current table's columns, so no other table may be chosen with
  // it.
  if (insert_position_ >= 0) tables_->setEnabled(false);
  tables_->OnChange = [this] {
    if (tables_->currentIndex() > 0) ListColumnsOfCurrentTable();
  };
  auto* row = new QFormLayout;
  row->addRow("&Table:", tables_);
  Body()->addLayout(row);
}

void TNewTableDlg::AddLists() {
  add_->setToolTip("Include variable in table");
  remove_->setToolTip("Remove variable from table");
  auto* buttons = new QVBoxLayout;
  buttons->addStretch();
  buttons->addWidget(add_);
  buttons->addWidget(remove_);
  buttons->addStretch();
  auto* grid = new QGridLayout;
  grid->addWidget(LabelOf(var_list_, "Variables in &equations"), 0, 0);
  grid->addWidget(LabelOf(table_list_, "&Variables in table"), 0, 2);
  grid->addWidget(var_list_, 1, 0);
  grid->addLayout(buttons, 1, 1);
  grid->addWidget(table_list_, 1, 2);
  grid->addWidget(show_arrays_, 2, 0, 1, 3);
  Body()->addLayout(grid, 1);

  // Ties a list to its button and to the other list, and is called once for each direction.
  // Pressing a line clears the other list's selection, so that Add and Remove aren't both on
  // offer.
  const auto link = [this](QListWidget* list, QPushButton* button, QListWidget* other) {
    const auto move = [this, list, other] { MoveSelected(*list, *other); };
    const auto set_buttons = [this] { SetButtons(); };
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, move);
    connect(list, &QListWidget::itemDoubleClicked, this, move);
    connect(list, &QListWidget::itemPressed, other, &QListWidget::clearSelection);
    connect(list, &QListWidget::itemSelectionChanged, this, set_buttons);
    // Apply depends on the number of lines in the table list, which a drag can change without any
    // button, so only that list's model is watched.
    if (list != table_list_) return;
    connect(list->model(), &QAbstractItemModel::rowsInserted, this, set_buttons);
    connect(list->model(), &QAbstractItemModel::rowsRemoved, this, set_buttons);
  };
  link(var_list_, add_, table_list_);
  link(table_list_, remove_, var_list_);
  connect(show_arrays_, &QCheckBox::toggled, this, [this] { FillVarList(); });
}

// The table list is filled first, because FillVarList leaves out whatever it contains.
void TNewTableDlg::ListColumnsOfCurrentTable() {
  table_list_->clear();
  for (const int number : RunColumnVariables()) AddLine(*table_list_, number);
  FillVarList();
}

void TNewTableDlg::FillVarList() {
  const std::vector<int> columns = TableVariables();
  const std::set<int> in_table(columns.begin(), columns.end());
  var_list_->clear();
  for (const int number : OfferedVariables()) {
    // Names ending in ] are array elements, listed only while the box is checked.
    const bool hidden = !show_arrays_->isChecked() && MainModule().Variables[number].Name.ends_with(']');
    if (!hidden && !in_table.contains(number)) AddLine(*var_list_, number);
  }
  SetButtons();
}

// Moves the selected lines in list order, whatever order they were selected in. Each removal
// shifts the later lines up by one, hence row - moved: for rows 2, 5 and 6 the lines are taken at
// 2, 4 and 4. With a target position of 1 they arrive at 1, 2 and 3.
void TNewTableDlg::MoveSelected(QListWidget& from, QListWidget& to) {
  std::vector<int> rows;
  for (const QModelIndex& index : from.selectionModel()->selectedRows()) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  from.clearSelection();
  // The insert position applies only on the way into the table. It is clipped to the list's
  // length, as lines may have been removed meanwhile; otherwise lines are appended.
  const bool inserts = &to == table_list_ && insert_position_ >= 0;
  const int position = inserts ? std::min(insert_position_, to.count()) : to.count();
  int moved = 0;
  for (const int row : rows) {
    to.insertItem(position + moved, from.takeItem(row - moved));
    ++moved;
  }
  // Taking lines out can make the view select a neighbour, so the selection is cleared once more.
  from.clearSelection();
  SetButtons();
}

void TNewTableDlg::SetButtons() {
  EnableApply(table_list_->count() > 0);
  add_->setEnabled(var_list_->selectionModel()->hasSelection());
  remove_->setEnabled(table_list_->selectionModel()->hasSelection());
}

// A drag with Ctrl held copies its lines, so a variable may be listed twice.
std::vector<int> TNewTableDlg::TableVariables() const {
  std::vector<int> numbers;
  std::set<int> seen;
  for (int row = 0; row < table_list_->count(); ++row) {
    const int number = table_list_->item(row)->data(Qt::UserRole).toInt();
    // insert reports whether the number was new, so the first of two equal lines decides the
    // column's place.
    if (seen.insert(number).second) numbers.push_back(number);
  }
  return numbers;
}

bool TNewTableDlg::Apply() {
  const bool done = tables_ ? ChangeTables() : MakeTable();
  // Shows whatever error the work has left, then clears it so that the next attempt starts without
  // one.
  ShowPendingError();
  ClearError();
  return done;
}

// Returns false for a blank name or one with unstorable characters, and when the engine fails to
// make the table.
bool TNewTableDlg::MakeTable() {
  const QString name = name_->text().trimmed();
  if (name.isEmpty() || !UnstorableCharacters(name).isEmpty()) {
    RejectEditValue(name_);
    return false;
  }
  if (!NewParametricTable(ToEngineText(name), runs_->value(), TableVariables())) return false;
  // The new table becomes the one to return to; otherwise the destructor would switch back to the
  // earlier one.
  return_tab_ = TablesOf(TableKind::Parametric).CurrentTable;
  return true;
}

bool TNewTableDlg::ChangeTables() {
  DisposeUndo(TableKind::Parametric);
  for (const int number : tables_->Chosen()) {
    TableRec& table = TablesOf(TableKind::Parametric).Tables[number];
    // Has to come before SetTableVariables, while the table still has its old columns. A failure
    // ends the loop at that table, after those before it have been changed.
    KeepForCancel(table);
    if (!SetTableVariables(table, TableVariables())) return false;
  }
  return true;
}

}  // namespace zor
