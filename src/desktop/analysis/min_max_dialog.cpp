/*
 * Lets the user pick a variable to optimise, the variables to vary, their bounds and a search
 * method, and stores all of it on OK. The constructor fills both lists from the same unknowns and
 * loads g_min_max into the widgets before it connects the selection signal. After that, a changed
 * selection refreshes the captions and rebuilds the bounds grid, whose rows follow the order of
 * ChosenIndependents. Apply pairs grid rows with variables by that order, so the two must stay in
 * step. MinMaxMacroItems works from g_min_max, so it describes the last stored choice and not what
 * an open dialog shows.
 */
#include "desktop/analysis/min_max_dialog.h"

#include <fmt/format.h>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

#include <map>

#include "desktop/toolkit/text.h"
#include "desktop/windows/varinfo/var_info_dialog.h"
#include "engine/analysis/min_max/min_max.h"
#include "engine/analysis/min_max_settings.h"
#include "engine/core/notify.h"
#include "engine/core/number_format.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/core/sentinels.h"
#include "engine/equations/problem.h"

namespace zor {
namespace {

// Digits for the numbers in the grid, the tolerance box and the macro text alike.
constexpr int kBoundsDigits = 15;
// Indexed by grid column, so the order must match the Guess, Lower and Upper headers. Apply puts
// these words into its refusals.
constexpr const char* kBoundWords[] = {"guess", "lower bound", "upper bound"};

const VariableRec& Variable(int number) { return MainModule().Variables[number]; }

// The unknowns that a search may vary or read: not strings, nor the program's own.
std::vector<int> Unknowns() {
  // The numbers keep the order of DisplayOrder, which becomes the row order of both lists and, for
  // the chosen ones, of the grid.
  std::vector<int> numbers;
  for (const int number : MainModule().DisplayOrder) {
    const VariableRec& variable = Variable(number);
    if (variable.IsUnknown() && !variable.IsString && !variable.Name.starts_with('@'))
      numbers.push_back(number);
  }
  return numbers;
}

// Values at or past the sentinel in either direction count as open, so the grid shows a word in
// place of a huge number.
QString LimitText(Real x) {
  if (x <= -kInfinity) return "-inf";
  if (x >= kInfinity) return "inf";
  return ToQString(FormatNumberUngrouped(x, kBoundsDigits));
}

// The family is the number stored as Method, and its meaning depends on the count of variables: 1
// is Golden Section for a single variable and Direct Search for several. The genetic method,
// number 3, keeps its caption in both cases.
QString MethodCaption(int family, bool single) {
  switch (family) {
    case 1:
      return single ? "&Golden Section" : "&Direct Search";
    case 2:
      return single ? "&Quadratic Approximations" : "&Variable Metric";
    default:
      return "G&enetic";
  }
}

}  // namespace

// The number of variables to choose is fixed when the dialog opens. Table mode changes the title
// and hides the solution box, but the rest of the dialog is built the same way.
TMinMaxDlg::TMinMaxDlg(bool table_mode, int degrees_of_freedom)
    : TDlgForm(table_mode ? "Find Minimum or Maximum in each Run" : "Find Minimum or Maximum"),
      degrees_of_freedom_(degrees_of_freedom),
      minimize_(new QRadioButton("Mi&nimize")),
      maximize_(new QRadioButton("Ma&ximize")),
      objective_(new QListWidget),
      independents_(new QListWidget),
      count_(new QLabel),
      bounds_(new QTableWidget(0, 3)),
      calls_(new QSpinBox),
      tolerance_(new QLineEdit),
      individuals_(new QComboBox),
      generations_(new QComboBox),
      mutation_(new QSpinBox),
      stop_on_error_(new QCheckBox("&Stop if error occurs")),
      show_progress_(new QCheckBox("Show p&rogress")),
      show_solution_(new QCheckBox("Show the Solution &window afterwards")),
      log_(new QCheckBox("&Log each call to")),
      log_file_(new QLineEdit) {
  auto* lists = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* direction = new QHBoxLayout;
  direction->addWidget(minimize_);
  direction->addWidget(maximize_);
  left->addLayout(direction);
  left->addWidget(new QLabel("the variable"));
  objective_->setObjectName("ObjectiveList");
  independents_->setObjectName("IndependentList");
  independents_->setSelectionMode(QAbstractItemView::MultiSelection);
  // Both lists get the same variables in the same order, so a row number means the same variable
  // in each. The loading loop further down counts on this.
  for (const int number : Unknowns()) {
    for (QListWidget* list : {objective_, independents_}) {
      auto* item = new QListWidgetItem(ToQString(Variable(number).Name), list);
      // The variable number travels with the item and is what gets read back; the name is just for
      // display.
      item->setData(Qt::UserRole, number);
    }
  }
  left->addWidget(objective_);
  auto* right = new QVBoxLayout;
  right->addWidget(count_);
  right->addWidget(independents_);
  lists->addLayout(left);
  lists->addLayout(right);
  Body()->addLayout(lists);

  bounds_->setObjectName("BoundsGrid");
  bounds_->setHorizontalHeaderLabels({"Guess", "Lower", "Upper"});
  bounds_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  bounds_->setMinimumHeight(fontMetrics().height() * 6);
  Body()->addWidget(bounds_);
  auto* bounds_button = new QPushButton("&Bounds...");
  bounds_button->setObjectName("BoundsButton");
  connect(bounds_button, &QPushButton::clicked, this, [this] { EditBounds(); });
  Body()->addWidget(bounds_button, 0, Qt::AlignLeft);

  auto* methods = new QGroupBox("Method");
  auto* method_rows = new QVBoxLayout(methods);
  // The buttons are made without text, because the captions depend on the number of variables and
  // FollowChoice sets them.
  for (int family = 1; family <= 3; ++family) {
    methods_[family - 1] = new QRadioButton;
    method_rows->addWidget(methods_[family - 1]);
  }
  auto* settings = new QFormLayout;
  // The spin box also pulls a stored value into this range when it is loaded below.
  calls_->setRange(1, 32767);
  settings->addRow("Maximum function &calls", calls_);
  settings->addRow("Relative &tolerance", tolerance_);
  // Offers 16, 32, 64 and 128, from 1 << 4 to 1 << 7. The number is kept as item data, so Apply
  // need not parse the text.
  for (int k = 4; k <= 7; ++k) individuals_->addItem(QString::number(1 << k), 1 << k);
  // Doubles from 8 << 1 = 16 up to 8 << 8 = 2048.
  for (int g = 1; g <= 8; ++g) generations_->addItem(QString::number(8 << g), 8 << g);
  mutation_->setRange(1, 8);
  settings->addRow("&Individuals", individuals_);
  settings->addRow("&Generations", generations_);
  settings->addRow("&Mutation rate (1 to 8)", mutation_);
  auto* method_row = new QHBoxLayout;
  method_row->addWidget(methods);
  method_row->addLayout(settings);
  Body()->addLayout(method_row);

  auto* log_row = new QHBoxLayout;
  log_row->addWidget(log_);
  log_row->addWidget(log_file_);
  for (QCheckBox* box : {stop_on_error_, show_progress_, show_solution_}) Body()->addWidget(box);
  Body()->addLayout(log_row);
  // The hidden box is still loaded and stored, so OK in table mode leaves this setting as it was.
  show_solution_->setVisible(!table_mode);

  const MinMaxSettingsRec& settings_now = g_min_max;
  (settings_now.Maximize ? maximize_ : minimize_)->setChecked(true);
  // A stored variable that is no longer among the unknowns matches no row and is dropped from the
  // choice.
  for (int row = 0; row < objective_->count(); ++row) {
    const int number = objective_->item(row)->data(Qt::UserRole).toInt();
    if (number == settings_now.ObjectiveVariable) objective_->setCurrentRow(row);
    const auto& chosen = settings_now.IndependentVariables;
    independents_->item(row)->setSelected(std::find(chosen.begin(), chosen.end(), number) != chosen.end());
  }
  // The clamp keeps the index within the three buttons: a stored 0 selects the first, a stored 5
  // the third.
  methods_[std::clamp(settings_now.Method, 1, 3) - 1]->setChecked(true);
  calls_->setValue(settings_now.MaxFunctionCalls);
  tolerance_->setText(ToQString(FormatNumberUngrouped(settings_now.Tolerance, kBoundsDigits)));
  // findData gives -1 for a number that is not offered, and the maximum turns that into the first
  // entry. A stored 20 would therefore show as 16.
  individuals_->setCurrentIndex(std::max(individuals_->findData(settings_now.Individuals), 0));
  generations_->setCurrentIndex(std::max(generations_->findData(settings_now.Generations), 0));
  mutation_->setValue(settings_now.MutationRate);
  stop_on_error_->setChecked(settings_now.StopIfErrorOccurs);
  show_progress_->setChecked(settings_now.ShowProgress);
  show_solution_->setChecked(settings_now.ShowSolutionAfterwards);
  log_->setChecked(settings_now.LogCalls);
  log_file_->setText(ToQString(settings_now.LogFile.empty() ? "ZORMinMax.log" : settings_now.LogFile));

  // Connected after the stored selection is in place; otherwise each setSelected above could
  // rebuild the grid.
  connect(independents_, &QListWidget::itemSelectionChanged, this, [this] {
    FollowChoice();
    FillBounds();
  });
  for (QRadioButton* method : methods_)
    connect(method, &QRadioButton::toggled, this, [this] { FollowChoice(); });
  // The signals did not see the loading, so the captions, the enabled state and the grid are set
  // up once by hand.
  FollowChoice();
  FillBounds();
}

// Returns the numbers in list order, not in the order of clicking. FillBounds and Apply both call
// it, which is what keeps grid row n and chosen variable n the same.
std::vector<int> TMinMaxDlg::ChosenIndependents() const {
  std::vector<int> chosen;
  for (int row = 0; row < independents_->count(); ++row) {
    if (independents_->item(row)->isSelected())
      chosen.push_back(independents_->item(row)->data(Qt::UserRole).toInt());
  }
  return chosen;
}

// Derives the count, the method captions and the enabled genetic settings from the current
// widgets. It keeps no state, so extra calls do no harm, such as the two toggles when one radio
// button replaces another.
void TMinMaxDlg::FollowChoice() {
  const size_t chosen = ChosenIndependents().size();
  count_->setText(QString("Independent variables: %1 of %2 chosen").arg(chosen).arg(degrees_of_freedom_));
  for (int family = 1; family <= 3; ++family)
    methods_[family - 1]->setText(MethodCaption(family, degrees_of_freedom_ == 1));
  const bool genetic = methods_[2]->isChecked();
  individuals_->setEnabled(genetic);
  generations_->setEnabled(genetic);
  mutation_->setEnabled(genetic);
}

// Rows of variables that stay chosen keep what has been typed into them.
void TMinMaxDlg::FillBounds(bool from_variables) {
  // Typed texts are saved by variable name, since row numbers shift when the selection changes.
  // With from_variables the loop is skipped, the map stays empty and each row is read afresh from
  // its variable.
  std::map<QString, QStringList> typed;
  for (int row = 0; row < bounds_->rowCount() && !from_variables; ++row) {
    QStringList texts;
    for (int column = 0; column < 3; ++column) texts << bounds_->item(row, column)->text();
    typed[bounds_->verticalHeaderItem(row)->text()] = texts;
  }
  const std::vector<int> chosen = ChosenIndependents();
  bounds_->setRowCount(static_cast<int>(chosen.size()));
  for (size_t row = 0; row < chosen.size(); ++row) {
    const VariableRec& variable = Variable(chosen[row]);
    const QString name = ToQString(variable.Name);
    QStringList texts = {ToQString(FormatNumberUngrouped(variable.Guess, kBoundsDigits)),
                         LimitText(variable.LowerLimit), LimitText(variable.UpperLimit)};
    // Typed text wins over the stored value, even if it is not a valid number; Apply judges it
    // later.
    if (typed.contains(name)) texts = typed[name];
    bounds_->setVerticalHeaderItem(static_cast<int>(row), new QTableWidgetItem(name));
    for (int column = 0; column < 3; ++column)
      bounds_->setItem(static_cast<int>(row), column, new QTableWidgetItem(texts[column]));
  }
}

// The Variable Information dialog sets bounds that refer to other variables, which the grid cannot.
void TMinMaxDlg::EditBounds() {
  // If ShowModal returns true the variables may have changed, so the grid is reread from them and
  // what was typed but not stored is lost. Otherwise the grid stays as it is.
  TVarInfoDlg dialog({.BoundsMode = true});
  if (dialog.ShowModal()) FillBounds(/*from_variables=*/true);
}

// Works in two stages: read and check all input, then store. A false return comes only from the
// first stage, before any variable or setting has been touched.
bool TMinMaxDlg::Apply() {
  const std::vector<int> chosen = ChosenIndependents();
  // The count must match exactly; too many variables are refused just like too few. The label that
  // normally shows the count carries the message until the next FollowChoice.
  if (static_cast<int>(chosen.size()) != degrees_of_freedom_ || !objective_->currentItem()) {
    count_->setText(QString("Choose %1 independent variable%2 and the variable to optimize")
                        .arg(degrees_of_freedom_)
                        .arg(degrees_of_freedom_ > 1 ? "s" : ""));
    QApplication::beep();
    return false;
  }
  int method = 1;
  for (int family = 1; family <= 3; ++family) {
    if (methods_[family - 1]->isChecked()) method = family;
  }
  // Every entry is read before any is stored, so that a refused one changes nothing. A refusal says which
  // entry and why, and leaves it selected.
  const auto refuse = [this](int row, int column, const std::string& reason) {
    // Returns false so that a caller can report and leave in one statement.
    ShowMessageBox(std::string(GetMessagePrefix(MessageType::Error)) + reason, MessageKind::Error);
    bounds_->setCurrentCell(row, column);
    return false;
  };
  std::vector<std::array<Real, 3>> entered(chosen.size());
  // The numbers are collected as guess, lower, upper for each variable, in the column order of the
  // grid.
  for (size_t row = 0; row < chosen.size(); ++row) {
    const int at = static_cast<int>(row);
    const std::string& name = Variable(chosen[row]).Name;
    for (int column = 0; column < 3; ++column) {
      const std::string text = ToEngineText(bounds_->item(at, column)->text().trimmed());
      // The grid writes open bounds as -inf and inf, and reads them so.
      const std::optional<Real> value = TextToNumber(text);
      if (!value)
        return refuse(at, column,
                      fmt::format("The {} of {} is not a number: {}", kBoundWords[column], name, text));
      entered[row][column] = *value;
    }
    // The bounds are judged together with the method and the number of variables. A refusal
    // concerns the pair, and the lower bound's cell is the one that gets selected.
    if (const std::optional<std::string> refusal =
            RefuseBounds(method, chosen.size(), name, entered[row][1], entered[row][2]))
      return refuse(at, 1, *refusal);
  }
  // Both ends are excluded, so 0 and 1 are refused. This is the last check before anything is
  // stored.
  const std::optional<Real> tolerance = ReadEditValue(tolerance_, RangeCheck::StrictlyBetween, 0, 1);
  if (!tolerance) return false;

  for (size_t row = 0; row < chosen.size(); ++row) {
    VariableRec& variable = MainModule().Variables[chosen[row]];
    variable.LowerLimit = entered[row][1];
    variable.UpperLimit = entered[row][2];
    // The limits are stored first because the clamp reads them. A guess of 12 with limits 0 and 10
    // becomes 10 without a message.
    variable.Guess = std::clamp(entered[row][0], variable.LowerLimit, variable.UpperLimit);
    variable.LowerLimitLink = variable.UpperLimitLink = variable.GuessLink = 0;
  }
  MinMaxSettingsRec& settings = g_min_max;
  settings.Maximize = maximize_->isChecked();
  settings.ObjectiveVariable = objective_->currentItem()->data(Qt::UserRole).toInt();
  settings.IndependentVariables = chosen;
  settings.Method = method;
  settings.MaxFunctionCalls = calls_->value();
  settings.Tolerance = *tolerance;
  settings.Individuals = individuals_->currentData().toInt();
  settings.Generations = generations_->currentData().toInt();
  settings.MutationRate = mutation_->value();
  settings.StopIfErrorOccurs = stop_on_error_->isChecked();
  settings.ShowProgress = show_progress_->isChecked();
  settings.ShowSolutionAfterwards = show_solution_->isChecked();
  settings.LogCalls = log_->isChecked();
  settings.LogFile = ToEngineText(log_file_->text().trimmed());
  MarkDocumentChanged();
  return true;
}

// Builds the items without the leading command word. The settings for progress, the solution
// window and the log are not part of the text.
std::string MinMaxMacroItems() {
  const MinMaxSettingsRec& settings = g_min_max;
  std::vector<std::string> names;
  for (const int number : settings.IndependentVariables) names.push_back(Variable(number).Name);
  // Minimising P over R and S by method 1 with 500 calls gives "Minimize=P Vary=R,S Method=1
  // Calls=500", followed by the tolerance.
  std::string items =
      fmt::format("{}={} Vary={} Method={} Calls={} Tol={}", settings.Maximize ? "Maximize" : "Minimize",
                  Variable(settings.ObjectiveVariable).Name, fmt::join(names, ","), settings.Method,
                  settings.MaxFunctionCalls, FormatNumberUngrouped(settings.Tolerance, kBoundsDigits));
  // The population settings matter to the genetic method alone, so other methods leave them out.
  if (settings.Method == 3) {
    items += fmt::format(" Individuals={} Generations={} Mutation={}", settings.Individuals,
                         settings.Generations, settings.MutationRate);
  }
  // A bare word with no value: its presence means true and its absence false.
  if (settings.StopIfErrorOccurs) items += " StopOnError";
  return items;
}

}  // namespace zor
