/*
 * Fits a curve of a plot to one of five kinds of equation and shows the outcome in a dialog. The
 * plot chosen fills the curve list, and the kind chosen enables the fields it needs. Fit reads the
 * controls into the shared g_curve_fit and keeps its result in fit_, which Apply uses, fitting
 * first if there is none. Apply then adds the curve to the plot, copies the equation if asked, and
 * records a macro line. That line is built from g_curve_fit, so the settings must be stored before
 * it is written.
 */
#include "desktop/analysis/curve_fit_dialog.h"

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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

#include <map>

#include "desktop/toolkit/text.h"
#include "engine/analysis/fits/fit_plots.h"
#include "engine/core/errors.h"
#include "engine/core/host.h"
#include "engine/core/notify.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/platform/text.h"
#include "engine/plot/curve_title.h"
#include "engine/plot/plot_list.h"

namespace zor {
namespace {

// Results are rounded for reading; guesses in a macro line keep more digits, so that a replayed
// fit starts from nearly the same values.
constexpr int kResultDigits = 8;
constexpr int kEquationDigits = 15;

// Captions and macro words both follow the order of FitKind, whose values start at 1, so the entry
// for a kind is at its value less one.
const char* const kKindCaptions[] = {"&Polynomial of order", "&Exponential   y = a*exp(b*x)",
                                     "P&ower   y = a*x^b", "&Logarithmic   y = a + b*ln(x)", "E&quation"};
const char* const kKindWords[] = {"Poly", "Exp", "Power", "Log", "User"};

}  // namespace

// Curves count from 1. An unknown plot or curve returns false with the outputs untouched; a curve
// without points, or with unequal X and Y counts, returns false after they are filled. Unnamed
// columns are called x and y.
bool CurveData(int plot_no, int curve, std::vector<Real>& x, std::vector<Real>& y, std::string& x_name,
               std::string& y_name) {
  const MPRRec* plot = PlotOf(plot_no);
  if (!plot || curve < 1 || curve > std::ssize(plot->Curves)) return false;
  const PlotRec& data = plot->Curves[curve - 1];
  x = data.X.Values;
  y = data.Y.Values;
  x_name = data.X.ColumnName.empty() ? "x" : data.X.ColumnName;
  y_name = data.Y.ColumnName.empty() ? "y" : data.Y.ColumnName;
  return !x.empty() && x.size() == y.size();
}

TCurveFitDlg::TCurveFitDlg()
    : TDlgForm("Curve Fit"),
      plots_(new QComboBox),
      curves_(new QComboBox),
      order_(new QSpinBox),
      equation_(new QLineEdit),
      guesses_(new QTableWidget(0, 1)),
      iterations_(new QSpinBox),
      tolerance_(new QLineEdit),
      show_on_plot_(new QCheckBox("&Show on plot")),
      copy_(new QCheckBox("Copy equation to &clipboard")),
      results_(new QPlainTextEdit) {
  plots_->setObjectName("PlotList");
  curves_->setObjectName("CurveList");
  equation_->setObjectName("UserEquation");
  guesses_->setObjectName("GuessGrid");
  results_->setObjectName("Results");
  auto* source = new QFormLayout;
  source->addRow("Plot", plots_);
  source->addRow("Curve", curves_);
  Body()->addLayout(source);
  for (int plot = 1; plot <= PlotCount(); ++plot) plots_->addItem(ToQString(PlotOf(plot)->Title), plot);
  // findData gives -1 when the shown plot is not listed, and the first plot is then selected.
  plots_->setCurrentIndex(std::max(plots_->findData(g_plots.ShownPlot), 0));
  // Connected only after the list is filled, so the constructor fills the curves once, by its own
  // call near the end.
  connect(plots_, &QComboBox::currentIndexChanged, this, [this] { FillCurves(); });

  auto* kinds = new QGroupBox("Fit");
  auto* kind_rows = new QGridLayout(kinds);
  for (int kind = 0; kind < 5; ++kind) {
    kinds_[kind] = new QRadioButton(kKindCaptions[kind]);
    kind_rows->addWidget(kinds_[kind], kind, 0);
    // A change of kind toggles two buttons, the one going off and the one coming on, so FollowKind
    // must bear being run twice.
    connect(kinds_[kind], &QRadioButton::toggled, this, [this] { FollowKind(); });
  }
  order_->setRange(1, 8);
  kind_rows->addWidget(order_, 0, 1);
  kind_rows->addWidget(equation_, 5, 0, 1, 2);
  guesses_->setHorizontalHeaderLabels({"Guess"});
  guesses_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  guesses_->setMinimumHeight(fontMetrics().height() * 6);
  guesses_->setMaximumHeight(fontMetrics().height() * 10);
  kind_rows->addWidget(guesses_, 6, 0, 1, 2);
  auto* limits = new QFormLayout;
  iterations_->setRange(1, 100000);
  limits->addRow("Maximum iterations", iterations_);
  limits->addRow("Stop tolerance", tolerance_);
  kind_rows->addLayout(limits, 7, 0, 1, 2);
  Body()->addWidget(kinds);
  // The parameters are looked up when the edit is finished, not at each key, so a half-typed
  // equation does not disturb the guesses.
  connect(equation_, &QLineEdit::editingFinished, this, [this] { FindParameters(); });

  auto* fit_button = new QPushButton("&Fit");
  connect(fit_button, &QPushButton::clicked, this, [this] { Fit(); });
  Body()->addWidget(fit_button, 0, Qt::AlignLeft);
  results_->setReadOnly(true);
  results_->setLineWrapMode(QPlainTextEdit::NoWrap);
  results_->setMinimumHeight(fontMetrics().height() * 8);
  setMinimumWidth(fontMetrics().averageCharWidth() * 72);
  Body()->addWidget(results_);
  Body()->addWidget(show_on_plot_);
  Body()->addWidget(copy_);

  const CurveFitInfoRec& info = g_curve_fit;
  // A stored kind out of range falls to the nearest button: 0 gives the first, 9 the fifth.
  // Checking it already runs FollowKind, before the equation and curves are in place, hence the
  // call that ends the constructor.
  kinds_[std::clamp(static_cast<int>(info.Kind), 1, 5) - 1]->setChecked(true);
  order_->setValue(std::clamp(info.PolyOrder, 1, 8));
  equation_->setText(ToQString(info.UserEquation));
  iterations_->setValue(info.MaxIterations);
  tolerance_->setText(ToQString(fmt::format("{:G}", info.StopTolerance)));
  show_on_plot_->setChecked(info.ShowOnPlot);
  copy_->setChecked(info.CopyToClip);
  FillCurves();
  FollowKind();
}

// With nothing selected the data is an invalid variant, which toInt turns into 0; CurveData
// refuses curve 0.
int TCurveFitDlg::PlotNumber() const { return plots_->currentData().toInt(); }
int TCurveFitDlg::CurveNumber() const { return curves_->currentData().toInt(); }

FitKind TCurveFitDlg::Kind() const {
  for (int kind = 0; kind < 5; ++kind) {
    if (kinds_[kind]->isChecked()) return static_cast<FitKind>(kind + 1);
  }
  return FitKind::Polynomial;
}

// Each item carries the curve's own number, because curves without points are skipped: if curve 1
// is empty, the first item stands for curve 2. The old fit belonged to another list and is
// dropped.
void TCurveFitDlg::FillCurves() {
  curves_->clear();
  const MPRRec* plot = PlotOf(PlotNumber());
  for (int curve = 1; plot && curve <= std::ssize(plot->Curves); ++curve) {
    if (plot->Curves[curve - 1].NPoints() > 0)
      curves_->addItem(ToQString(MakePlotLineTitle(&plot->Curves[curve - 1])), curve);
  }
  fit_.reset();
}

void TCurveFitDlg::FollowKind() {
  const bool user = Kind() == FitKind::UserEquation;
  order_->setEnabled(Kind() == FitKind::Polynomial);
  for (QWidget* part : std::initializer_list<QWidget*>{equation_, guesses_, iterations_, tolerance_})
    part->setEnabled(user);
  if (user) FindParameters();
  fit_.reset();
}

// The guess grid lists the parameters of the equation, keeping the guesses typed for those that stay.
void TCurveFitDlg::FindParameters() {
  std::vector<Real> x, y;
  std::string x_name, y_name;
  CurveData(PlotNumber(), CurveNumber(), x, y, x_name, y_name);
  const std::optional<std::vector<std::string>> names =
      UserFitParameters(ToEngineText(equation_->text()), x_name, y_name);
  // An equation that cannot be read yet is no error to report here; the grid then stays as it is.
  ClearError();
  if (!names) return;
  // Guesses are gathered by name before the rows change. With a=2 and b=3 typed, a new equation in
  // a and c keeps 2 for a and starts c at 1.
  std::map<QString, QString> typed;
  for (int row = 0; row < guesses_->rowCount(); ++row)
    typed[guesses_->verticalHeaderItem(row)->text()] = guesses_->item(row, 0)->text();
  guesses_->setRowCount(static_cast<int>(names->size()));
  for (int row = 0; row < guesses_->rowCount(); ++row) {
    const QString name = ToQString((*names)[row]);
    guesses_->setVerticalHeaderItem(row, new QTableWidgetItem(name));
    guesses_->setItem(row, 0, new QTableWidgetItem(typed.contains(name) ? typed[name] : "1"));
  }
}

// Leaves fit_ empty unless the fit succeeds, and puts the reason for a failure in the results box.
// The settings are stored in g_curve_fit before fitting, so they stay even when the fit fails.
bool TCurveFitDlg::Fit() {
  fit_.reset();
  std::vector<Real> x, y;
  std::string x_name, y_name;
  if (!CurveData(PlotNumber(), CurveNumber(), x, y, x_name, y_name)) {
    results_->setPlainText("The plot has no curve with data to fit.");
    return false;
  }
  g_curve_fit.Kind = Kind();
  g_curve_fit.PolyOrder = order_->value();
  g_curve_fit.UserEquation = ToEngineText(equation_->text().trimmed());
  g_curve_fit.MaxIterations = iterations_->value();
  // A tolerance that is not a number above zero leaves the stored one in force.
  if (const std::optional<Real> tolerance =
          ReadEditValue(ToEngineText(tolerance_->text()), RangeCheck::AboveMin, 0))
    g_curve_fit.StopTolerance = *tolerance;
  if (Kind() == FitKind::UserEquation) {
    // Brings the grid in line with the equation about to be fitted before the guesses are read
    // from it.
    FindParameters();
    std::vector<UserFitParameter> guesses;
    for (int row = 0; row < guesses_->rowCount(); ++row) {
      const std::optional<Real> guess = ReadEditValue(ToEngineText(guesses_->item(row, 0)->text()));
      if (!guess) {
        results_->setPlainText("Each guess must be a number.");
        return false;
      }
      guesses.push_back({ToEngineText(guesses_->verticalHeaderItem(row)->text()), *guess});
    }
    fit_ = FitUserEquation(g_curve_fit.UserEquation, guesses, x, y, x_name, y_name);
  } else {
    fit_ = FitCurve(Kind(), order_->value(), x, y, x_name, y_name);
  }
  if (!fit_) {
    // The text is taken before the error is cleared, so the message is shown here and does not
    // linger for later code.
    results_->setPlainText(ToQString(PendingErrorText()));
    ClearError();
    return false;
  }
  results_->setPlainText(ToQString(JoinLines(DescribeFit(*fit_, kResultDigits))));
  return true;
}

// Returns false with a beep when there is no fit and none can be made; nothing is then added,
// copied or recorded.
bool TCurveFitDlg::Apply() {
  if (!fit_ && !Fit()) {
    QApplication::beep();
    return false;
  }
  // Stored before the macro line is built, since CurveFitMacroLine reads both choices from there.
  g_curve_fit.ShowOnPlot = show_on_plot_->isChecked();
  g_curve_fit.CopyToClip = copy_->isChecked();
  if (g_curve_fit.ShowOnPlot) {
    added_curve_ = AddFittedCurve(PlotNumber(), CurveNumber(), *fit_, /*show_equation=*/true);
    MarkDocumentChanged();
  }
  if (g_curve_fit.CopyToClip) TheHost().SetClipboardText(fit_->Equation);
  std::vector<UserFitParameter> guesses;
  // Only a user equation has guesses to record; for the other kinds the loop never starts.
  for (int row = 0; row < guesses_->rowCount() && Kind() == FitKind::UserEquation; ++row) {
    guesses.push_back({ToEngineText(guesses_->verticalHeaderItem(row)->text()),
                       ReadEditValue(ToEngineText(guesses_->item(row, 0)->text())).value_or(1)});
  }
  MacroMemoAdd(CurveFitMacroLine(PlotNumber(), CurveNumber(), guesses));
  return true;
}

// Takes the kind, order, equation and options from g_curve_fit, not from its arguments. For plot
// 1, curve 2 and a shown third-order polynomial it gives "CurveFit Plot=1 Curve=2 Fit=Poly Order=3
// Show".
std::string CurveFitMacroLine(int plot_no, int curve, std::span<const UserFitParameter> guesses) {
  const CurveFitInfoRec& info = g_curve_fit;
  std::string line = fmt::format("CurveFit Plot={} Curve={} Fit={}", plot_no, curve,
                                 kKindWords[static_cast<int>(info.Kind) - 1]);
  if (info.Kind == FitKind::Polynomial) line += fmt::format(" Order={}", info.PolyOrder);
  if (info.Kind == FitKind::UserEquation) {
    line += fmt::format(" '{}'", info.UserEquation);
    for (const UserFitParameter& guess : guesses)
      line += fmt::format(" {}={:.{}G}", guess.Name, guess.Guess, kEquationDigits);
  }
  if (info.ShowOnPlot) line += " Show";
  if (info.CopyToClip) line += " Copy";
  return line;
}

}  // namespace zor
