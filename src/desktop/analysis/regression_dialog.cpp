/*
 * Fits one column of a table to other columns by linear regression, shows the report and can turn
 * it into a plot. Choosing a table runs FillColumns, which refills the column lists, resets the
 * row range and drops the previous result. Fit reads the widgets, keeps its outcome in result_ and
 * records a macro line, and the Plot button draws from result_. The dialog stores no settings, so
 * a caller learns what happened from MadePlot and MacroLine.
 */
#include "desktop/analysis/regression_dialog.h"

#include <fmt/format.h>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include "desktop/toolkit/text.h"
#include "engine/analysis/fits/fit_plots.h"
#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

// Digits handed to DescribeRegression for the report.
constexpr int kResultDigits = 9;

}  // namespace

// Has a Close button and no OK, because the work is done by the Fit and Plot buttons while the
// dialog stays open.
TLinearRegressionDlg::TLinearRegressionDlg()
    : TDlgForm("Linear Regression", QDialogButtonBox::Close),
      tables_(new QComboBox),
      y_(new QComboBox),
      x_(new QListWidget),
      first_(new QSpinBox),
      last_(new QSpinBox),
      results_(new QPlainTextEdit) {
  tables_->setObjectName("TableList");
  y_->setObjectName("YColumn");
  x_->setObjectName("XColumns");
  results_->setObjectName("Results");
  for (const TableKind kind :
       {TableKind::Parametric, TableKind::Lookup, TableKind::Arrays, TableKind::Integral}) {
    Numbered<TableRec>& tables = TablesOf(kind).Tables;
    // Tables are numbered from 1, so the loop includes Count() itself.
    for (int number = 1; number <= tables.Count(); ++number) {
      const TableChoice choice{kind, number};
      // The item data holds the choice as text, which Table() turns back into a kind and a number.
      tables_->addItem(ToQString(tables[number].TableName), ToQString(TableChoiceName(choice)));
    }
  }
  x_->setSelectionMode(QAbstractItemView::MultiSelection);
  auto* form = new QFormLayout;
  form->addRow("Table", tables_);
  form->addRow("Dependent column (y)", y_);
  form->addRow("Independent columns", x_);
  auto* rows = new QHBoxLayout;
  rows->addWidget(first_);
  rows->addWidget(new QLabel("to"));
  rows->addWidget(last_);
  form->addRow("Rows", rows);
  Body()->addLayout(form);
  auto* buttons = new QHBoxLayout;
  auto* fit = new QPushButton("&Fit");
  auto* plot = new QPushButton("&Plot");
  buttons->addWidget(fit);
  buttons->addWidget(plot);
  buttons->addStretch();
  Body()->addLayout(buttons);
  results_->setReadOnly(true);
  results_->setLineWrapMode(QPlainTextEdit::NoWrap);
  results_->setMinimumSize(fontMetrics().averageCharWidth() * 64, fontMetrics().height() * 10);
  Body()->addWidget(results_);
  // Connected after the tables are added, since the first item added to an empty combo box changes
  // its index. FillColumns is called by hand at the end instead.
  connect(tables_, &QComboBox::currentIndexChanged, this, [this] { FillColumns(); });
  connect(fit, &QPushButton::clicked, this, [this] { Fit(); });
  connect(plot, &QPushButton::clicked, this, [this] {
    // An existing result is reused, and a fit is run only when there is none. If that fit fails,
    // its message stays in the report box and no plot is made.
    if (!result_ && !Fit()) return;
    made_plot_ = MakeCorrelationPlot(*result_, ToEngineText(y_->currentText()));
    MarkDocumentChanged();
  });
  FillColumns();
}

// Adds the word Plot once a plot has been made. Without a successful fit the text is empty.
std::string TLinearRegressionDlg::MacroLine() const {
  if (macro_line_.empty()) return {};
  return made_plot_ ? macro_line_ + " Plot" : macro_line_;
}

std::optional<TableChoice> TLinearRegressionDlg::Table() const {
  return ReadTableChoice(ToEngineText(tables_->currentData().toString()));
}

std::vector<int> TLinearRegressionDlg::XColumns() const {
  std::vector<int> columns;
  for (int row = 0; row < x_->count(); ++row) {
    if (x_->item(row)->isSelected()) columns.push_back(x_->item(row)->data(Qt::UserRole).toInt());
  }
  return columns;
}

void TLinearRegressionDlg::FillColumns() {
  y_->clear();
  x_->clear();
  // The old result belongs to the columns of the previous table, so it must not be left for Plot
  // to use.
  result_.reset();
  const std::optional<TableChoice> choice = Table();
  const TableRec* table = choice ? ChosenTable(*choice) : nullptr;
  if (!table) return;
  for (int column = 1; column <= table->ColumnCount(); ++column) {
    const QString name = ToQString(ColumnHeaderName(table->Column(column)));
    y_->addItem(name, column);
    (new QListWidgetItem(name, x_))->setData(Qt::UserRole, column);
  }
  // The maximum with 1 keeps the range valid for a table without rows, which gets 1 to 1. The
  // default then covers the whole table: 25 rows give 1 to 25.
  first_->setRange(1, std::max(table->Rows, 1));
  last_->setRange(1, std::max(table->Rows, 1));
  first_->setValue(1);
  last_->setValue(table->Rows);
}

bool TLinearRegressionDlg::Fit() {
  // Cleared first, so that no way of failing leaves an earlier result behind.
  result_.reset();
  const std::optional<TableChoice> choice = Table();
  const TableRec* table = choice ? ChosenTable(*choice) : nullptr;
  const std::vector<int> x = XColumns();
  if (!table || x.empty()) {
    results_->setPlainText("Choose the dependent column and from 1 to 10 independent columns.");
    return false;
  }
  result_ = RegressTable(*table, y_->currentData().toInt(), x, first_->value(), last_->value());
  if (!result_) {
    // The text has to be fetched before ClearError below. Clearing keeps an error already shown
    // here from staying pending.
    results_->setPlainText(ToQString(PendingErrorText()));
    ClearError();
    return false;
  }
  std::vector<std::string> names;
  for (const int column : x) names.emplace_back(ColumnHeaderName(table->Column(column)));
  results_->setPlainText(ToQString(
      JoinLines(DescribeRegression(*result_, ToEngineText(y_->currentText()), names, kResultDigits))));
  // Reached only after a successful fit, so a failed one keeps the earlier line. Columns P against
  // T and V over rows 1 to 20 end the line with "Y=P X=T,V Rows=1..20".
  macro_line_ =
      fmt::format("LinearRegression Table={} Y={} X={} Rows={}..{}", TableChoiceName(*choice),
                  ToEngineText(y_->currentText()), Join(names, ","), first_->value(), last_->value());
  return true;
}

}  // namespace zor
