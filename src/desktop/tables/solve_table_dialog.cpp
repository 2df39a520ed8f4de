/*
 * Collects the Parametric tables to solve, the run range of a single one and the solve options.
 * Every change in the chooser leads to FollowChosenTables, which reloads both limit fields from
 * the current table and enables them only while exactly one table is ticked. Apply writes the
 * options through the pointers in options_ and then, for a single table, hands both limits to
 * ChooseRuns.
 */
#include "desktop/tables/solve_table_dialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <numeric>

#include "desktop/tables/series_fields.h"
#include "desktop/tables/table_chooser.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "engine/analysis/solve_tables.h"
#include "engine/core/settings.h"
#include "engine/diagram/input_commit.h"
#include "engine/equations/problem.h"
#include "engine/language/reading_inputs.h"

namespace zor {
namespace {

// Until the equations are compiled, any variable may turn out to have a value.
std::vector<int> CandidateVariables() {
  // Variable numbers start at 1: three variables without a display order give 1, 2, 3.
  std::vector<int> numbers = MainModule().DisplayOrder;
  if (!numbers.empty()) return numbers;
  numbers.resize(MainModule().VariableCount());
  std::iota(numbers.begin(), numbers.end(), 1);
  return numbers;
}

}  // namespace

// One end of the range, as a number or as a variable.
class TSolveTableDlg::RunLimitField : public QWidget {
 public:
  // The spin box starts with the range 1 to 1; Show sets the real maximum once a table is known.
  explicit RunLimitField(const QString& end)
      : kind_(new QComboBox), number_(NewRowSpin(1, 1)), variables_(new QComboBox) {
    kind_->addItems({end + " Run Number", end + " Run Variable"});
    kind_->setObjectName(end + "RunVar");
    number_->setObjectName("Spin" + end);
    variables_->setObjectName(end + "VarList");
    for (const int number : CandidateVariables()) {
      const VariableRec& variable = MainModule().Variables[number];
      // Unknowns, strings and names with a leading '@' are not offered. Show adds such a variable
      // later if a table already uses it as its limit.
      if (!variable.IsUnknown() && !variable.IsString && !variable.Name.starts_with('@')) List(number);
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins({});
    for (QWidget* part : std::initializer_list<QWidget*>{kind_, number_, variables_}) {
      part->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
      row->addWidget(part, part == kind_ ? 3 : 2);
    }
    // The first entry is already current before the signal is connected, so the starting state has
    // to be set by hand.
    variables_->hide();
    connect(kind_, &QComboBox::currentIndexChanged, this, [this] {
      number_->setVisible(!ByVariable());
      variables_->setVisible(ByVariable());
    });
  }

  void Show(RunLimit limit, int rows) {
    // The maximum must be set before the value, because a spin box clamps: under a maximum of 1,
    // run 7 would turn into 1.
    number_->setMaximum(rows);
    number_->setValue(limit.Number);
    const bool by_variable = MainModule().Variables.Has(limit.Variable);
    kind_->setCurrentIndex(by_variable ? 1 : 0);
    if (!by_variable) return;
    if (variables_->findData(limit.Variable) < 0) List(limit.Variable);
    variables_->setCurrentIndex(variables_->findData(limit.Variable));
  }

  // A Variable of 0 means that the number counts. The number is passed on in both cases.
  RunLimit Limit() const { return {number_->value(), ByVariable() ? variables_->currentData().toInt() : 0}; }

 private:
  bool ByVariable() const { return kind_->currentIndex() == 1; }
  void List(int number) { variables_->addItem(ToQString(MainModule().Variables[number].Name), number); }

  QComboBox* kind_;
  QSpinBox* number_;
  QComboBox* variables_;
};

TSolveTableDlg::TSolveTableDlg()
    : TDlgForm("Solve Table"),
      tables_(new TableChooser(/*may_be_empty=*/true)),
      first_(new RunLimitField("First")),
      last_(new RunLimitField("Last")) {
  tables_->setMinimumWidth(fontMetrics().averageCharWidth() * 44);
  Body()->addWidget(tables_);
  Body()->addWidget(first_);
  Body()->addWidget(last_);
  AddOption("&Update guess values", g_tables.UpdateGuesses);
  AddOption("&Stop if error occurs", g_tables.StopIfErrorOccurs);
  AddOption("Use input from &Diagram", g_reading_inputs.UseDiagramInputs,
            TheHost().IsWindowShown(ChildWindowTag::Diagram) && HasInput(g_diagram));
  unit_warnings_ = AddOption("Show unit checking &warnings", g_tables.ShowTableUnitWarnings,
                             g_settings.Options.CheckUnitsAutomatically);
  AddOption("Solve in &reverse order", g_tables.ReverseRunOrder);
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  // TickAll does not call OnChange, so the fields are filled by the explicit call below, after the
  // ticks are final.
  if (g_tables.AllTablesChosen) tables_->TickAll();
  tables_->OnChange = [this] { FollowChosenTables(); };
  FollowChosenTables();
  Buttons()->button(QDialogButtonBox::Ok)->setFocus();
}

std::vector<int> TSolveTableDlg::Chosen() const { return tables_->Chosen(); }

// Reads the box, not the stored setting: while automatic unit checking is off, the box is unticked
// and this is false even if the setting is on.
bool TSolveTableDlg::ShowsUnitWarnings() const { return unit_warnings_->isChecked(); }

// An option that is not available keeps its setting for the day when it is.
QCheckBox* TSolveTableDlg::AddOption(const QString& caption, bool& setting, bool available) {
  auto* box = new QCheckBox(caption);
  box->setEnabled(available);
  // An unavailable box shows no tick, and since it stays out of options_, Apply does not store
  // that as false.
  box->setChecked(available && setting);
  Body()->addWidget(box);
  if (available) options_.emplace_back(box, &setting);
  return box;
}

void TSolveTableDlg::FollowChosenTables() {
  // The chooser makes a sole ticked table the current one, so the limits shown belong to the table
  // that will be solved.
  const TableRec& table = *CurrentTable(TableKind::Parametric);
  first_->Show({table.FirstRun, table.FirstRunVariable}, table.Rows);
  // A LastRun below 1 stands for the last row: 0 in a table of 10 rows is shown as 10.
  last_->Show({table.LastRun < 1 ? table.Rows : table.LastRun, table.LastRunVariable}, table.Rows);
  const size_t chosen = Chosen().size();
  first_->setEnabled(chosen == 1);
  last_->setEnabled(chosen == 1);
  Buttons()->button(QDialogButtonBox::Ok)->setEnabled(chosen > 0);
}

bool TSolveTableDlg::Apply() {
  for (const auto& [box, setting] : options_) *setting = box->isChecked();
  const int chosen = static_cast<int>(Chosen().size());
  // A lone table does not count as "all": 3 of 3 stores true, while 2 of 3 and 1 of 1 store false.
  g_tables.AllTablesChosen = chosen > 1 && chosen == TablesOf(TableKind::Parametric).Tables.Count();
  // With several tables their stored ranges stay as they are; with none, Apply fails.
  if (chosen != 1) return chosen > 0;
  const bool in_range = ChooseRuns(*CurrentTable(TableKind::Parametric), first_->Limit(), last_->Limit());
  if (first_->Limit().Variable != 0 || last_->Limit().Variable != 0) NotifyWindows(ProblemEvent::Compiled);
  return in_range;
}

}  // namespace zor
