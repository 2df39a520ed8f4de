/*
 * Drives the curve fit and linear regression dialogs through their widgets and then feeds macro
 * lines for the same commands to the interpreter. A handler is given to OnDialog first and Run
 * then opens the dialog, so checks inside the lambda see the open dialog and checks after Run see
 * what it left in the plot list and in host_.MacroLines. The host and the recording flag have to
 * be set before Run, or no macro line would be there to compare.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>

#include "desktop/macros/interpreter.h"
#include "engine/analysis/fits/curve_fits.h"
#include "engine/core/host.h"
#include "engine/core/run_state.h"
#include "engine/platform/scoped_value.h"
#include "engine/plot/curve_title.h"
#include "engine/plot/plot_list.h"
#include "tests/desktop_support/desktop_test.h"
#include "tests/support/table_runs.h"

namespace zor {
namespace {

using testing::HasSubstr;

using FitDialogsTest = DesktopTest;

// Misra1a of the NIST Statistical Reference Datasets.
const std::vector<Real> kMisraX = {77.6,  114.9, 141.1, 190.8, 239.9, 289.0, 332.8,
                                   378.4, 434.8, 477.3, 536.8, 593.1, 689.1, 760.0};
// Pairs with kMisraX by position, 14 values in each; a value added to one needs its partner in the
// other.
const std::vector<Real> kMisraY = {10.07, 14.73, 17.94, 23.93, 29.61, 35.18, 40.02,
                                   44.82, 50.76, 55.05, 61.01, 66.40, 75.47, 81.78};

// Puts the data into a new plot as its first curve and makes that plot the shown one. Macro lines
// count from 1, so Curves[0] is their Curve=1, and a fitted curve is found at Curves[1].
int MisraPlot() {
  const int plot_no = CreateMPRPtr();
  PlotRec data{.Source = 1, .SymbolKind = 1};
  data.X = {.Values = kMisraX, .ColumnName = "x"};
  data.Y = {.Values = kMisraY, .ColumnName = "y"};
  PlotOf(plot_no)->Curves.push_back(data);
  g_plots.ShownPlot = plot_no;
  return plot_no;
}

TEST_F(FitDialogsTest, AUserEquationIsFittedShownOnThePlotAndReplayed) {
  const int plot_no = MisraPlot();
  SetHost(&host_);
  const ScopedValue recording(g_mode.MacroRecording, true);
  // The settings are global, so a choice left by an earlier fit could otherwise show up in the
  // dialog.
  g_curve_fit = {};
  OnDialog([](QDialog& dialog) {
    ClickButton(dialog, "Equation");
    auto* equation = dialog.findChild<QLineEdit*>("UserEquation");
    equation->setText("y=b1*(1-exp(-b2*x))");
    // QLineEdit::setText does not emit editingFinished, so the signal is sent by hand; the guess
    // grid must then have one row for b1 and one for b2.
    emit equation->editingFinished();
    auto* guesses = dialog.findChild<QTableWidget*>("GuessGrid");
    ASSERT_EQ(guesses->rowCount(), 2);
    guesses->item(0, 0)->setText("500");
    guesses->item(1, 0)->setText("1E-4");
    ClickButton(dialog, "Fit");
    const QString results = dialog.findChild<QPlainTextEdit*>("Results")->toPlainText();
    // The numbers are compared as text, so a changed number format fails here as well as a wrong
    // fit.
    EXPECT_TRUE(results.contains("b1 = 238.94213")) << results.toStdString();
    EXPECT_TRUE(results.contains("b2 = 0.00055015643")) << results.toStdString();
    Screenshot(dialog, "curve_fit");
    ClickButton(dialog, "OK");
  });
  Run(Command::CurveFit);
  // A reference, so the checks after the macro line below see the third curve without fetching the
  // plot again.
  const MPRRec& plot = *PlotOf(plot_no);
  ASSERT_EQ(plot.Curves.size(), 2u);
  EXPECT_EQ(MakePlotLineTitle(&plot.Curves[1]), "2.  User fit of y vs x");
  ASSERT_EQ(host_.MacroLines.size(), 1u);
  EXPECT_EQ(host_.MacroLines[0],
            "CurveFit Plot=1 Curve=1 Fit=User 'y=b1*(1-exp(-b2*x))' b1=500 b2=0.0001 Show");

  ASSERT_EQ(ExecuteMacroLine("CurveFit Plot=1 Curve=1 Fit=Poly Order=2 Show"), MacroResult::Completed);
  EXPECT_EQ(plot.Curves.size(), 3u);
  EXPECT_EQ(MakePlotLineTitle(&plot.Curves[2]), "3.  Poly fit of y vs x");
  // One fault in each line: an unknown kind of fit, an order that is too high, an unknown keyword,
  // and no Fit at all.
  for (const char* wrong : {"CurveFit Plot=1 Curve=1 Fit=Spline", "CurveFit Plot=1 Curve=1 Fit=Poly Order=9",
                            "CurveFit Plot=1 Curve=1 Fit=Exp Speed=2", "CurveFit Plot=1 Curve=1"}) {
    EXPECT_NE(ExecuteMacroLine(wrong), MacroResult::Completed) << wrong;
    // Drops the error of the refused line, so that the next one starts without it.
    ClearError();
  }
}

TEST_F(FitDialogsTest, ARegressionOfATableFitsAndPlotsItsCorrelation) {
  // y = 1 + 2a - 3b, with a blank in a fifth row.
  TableRec& table =
      MakeRuns("", {{"a", {1, 2, 3, 4, 5, 6}}, {"b", {2, 1, 4, 3, kNone, 5}}, {"y", {-3, 2, -5, 0, 0, -2}}});
  (void)table;
  SetHost(&host_);
  const ScopedValue recording(g_mode.MacroRecording, true);
  OnDialog([](QDialog& dialog) {
    auto* y = dialog.findChild<QComboBox*>("YColumn");
    // The columns stand in the order a, b, y, so index 2 is y and the first two items of the X
    // list are a and b.
    y->setCurrentIndex(2);
    auto* x = dialog.findChild<QListWidget*>("XColumns");
    x->item(0)->setSelected(true);
    x->item(1)->setSelected(true);
    ClickButton(dialog, "Fit");
    const QString results = dialog.findChild<QPlainTextEdit*>("Results")->toPlainText();
    // The blank after the number keeps "a0 = 1" from matching a longer number such as 1.02.
    EXPECT_TRUE(results.contains("a0 = 1 ")) << results.toStdString();
    EXPECT_TRUE(results.contains("a1 = 2 ")) << results.toStdString();
    EXPECT_TRUE(results.contains("a2 = -3 ")) << results.toStdString();
    EXPECT_TRUE(results.contains("Rows left out for a blank: 1")) << results.toStdString();
    ClickButton(dialog, "Plot");
    Screenshot(dialog, "linear_regression");
    ClickButton(dialog, "Close");
  });
  Run(Command::LinearRegression);
  ASSERT_EQ(PlotCount(), 1);
  EXPECT_EQ(MakePlotLineTitle(&PlotOf(1)->Curves[1]), "Line of perfect correlation");
  ASSERT_EQ(host_.MacroLines.size(), 1u);
  // The line names all six rows, although the fit left out row 5 for its blank.
  EXPECT_EQ(host_.MacroLines[0], "LinearRegression Table=PAR1 Y=y X=a,b Rows=1..6 Plot");

  ASSERT_EQ(ExecuteMacroLine("LinearRegression Table=PAR1 Y=y X=a,b Rows=1..4"), MacroResult::Completed);
  for (const char* wrong :
       {"LinearRegression Table=PAR9 Y=y X=a", "LinearRegression Table=PAR1 Y=y",
        "LinearRegression Table=PAR1 Y=y X=a Color=2", "LinearRegression Table=PAR1 Y=q X=a"}) {
    EXPECT_NE(ExecuteMacroLine(wrong), MacroResult::Completed) << wrong;
    ClearError();
  }
}

}  // namespace
}  // namespace zor
