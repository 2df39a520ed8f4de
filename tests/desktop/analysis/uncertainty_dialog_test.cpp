/*
 * Tests uncertainty propagation for a single solution and for table runs, from the dialog and from
 * a macro line. The dialog lists calculated variables in ListBox1 and measured ones in ListBox2,
 * and its grid takes one uncertainty for each chosen measured variable. Results are read back from
 * the variables, the table cells and g_results, and g_run.UncertaintyMode has to be off again once
 * a run has ended. The refusal tests check that limits on the number of variables hold in both
 * ways of entry.
 */
#include <QListWidget>
#include <QTableWidget>

#include "desktop/macros/interpreter.h"
#include "engine/analysis/uncertainty_settings.h"
#include "engine/core/host.h"
#include "engine/core/run_state.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/platform/scoped_value.h"
#include "engine/results/results.h"
#include "engine/tables/cells.h"
#include "tests/desktop_support/desktop_test.h"
#include "tests/support/solve.h"
#include "tests/support/table_runs.h"

namespace zor {
namespace {

using testing::HasSubstr;

class UncertaintyDialogTest : public DesktopTest {
 protected:
  // A missing name is reported with its list, and the ASSERT leaves this function before items[0]
  // is read. It does not end the calling lambda, which goes on with its next step.
  static void Choose(QDialog& dialog, const char* list, const QString& name) {
    const QList<QListWidgetItem*> items =
        dialog.findChild<QListWidget*>(list)->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << list << " lacks " << name.toStdString();
    items[0]->setSelected(true);
  }
  // Rows follow the chosen measured variables: with P and T chosen, P is row 0 and T is row 1.
  static void SetUncertainty(QDialog& dialog, int row, const QString& text) {
    dialog.findChild<QTableWidget*>("UncertaintyGrid")->item(row, 0)->setText(text);
  }
};

constexpr const char* kDensity = "rho = P/(R*T); P=100; R=0.287; T=300";

TEST_F(UncertaintyDialogTest, OneSolutionIsPropagatedAndItsLineReplays) {
  SetEquationText(kDensity);
  SetHost(&host_);
  const ScopedValue recording(g_mode.MacroRecording, true);
  OnDialog([](QDialog& dialog) {
    EXPECT_EQ(dialog.findChild<QListWidget*>("ListBox1")->count(), 1);  // rho; the rest are measured
    Choose(dialog, "ListBox1", "rho");
    Choose(dialog, "ListBox2", "P");
    Choose(dialog, "ListBox2", "T");
    SetUncertainty(dialog, 0, "0.5");
    SetUncertainty(dialog, 1, "1");
    Screenshot(dialog, "uncertainty");
    ClickButton(dialog, "OK");
  });
  Run(Command::UncertaintyPropagation);
  // The relative parts are 0.5/100 = 0.005 for P and 1/300 = 0.00333 for T. Their root sum of
  // squares, 0.0060093, times rho = 1.16144 gives 0.0069794.
  EXPECT_NEAR(static_cast<double>(VariableOf("rho").Uncertainty), 0.0069794, 1e-7);
  ASSERT_TRUE(g_results.Uncertainty);
  EXPECT_TRUE(FindChild(ChildWindowTag::Solution)->isVisible());
  ASSERT_EQ(host_.MacroLines.size(), 1u);
  EXPECT_EQ(host_.MacroLines[0], "UNCERTAINTY rho, P=A0.5, T=A1");
  EXPECT_FALSE(g_run.UncertaintyMode);

  // The line replays without the dialog, and the next Solve solves again.
  g_results.Uncertainty.reset();
  // Wiped together with the stored result, so that the value checked below can only come from the
  // replay.
  VariableOf("rho").Uncertainty = 0;
  ASSERT_EQ(ExecuteMacroLine(host_.MacroLines[0] + "\r\nSaveSolution 'out.txt'"), MacroResult::Completed);
  EXPECT_NEAR(static_cast<double>(VariableOf("rho").Uncertainty), 0.0069794, 1e-7);
  EXPECT_THAT(ReadFile("out.txt"), HasSubstr("\nrho=1.161 \r\n"));  // no ± after the number
  // A value of 0 lets the check tell a new solution from one that was merely kept.
  VariableOf("rho").Value = 0;
  Run(Command::Solve);
  EXPECT_NEAR(ValueOf("rho"), 1.16144, 1e-5);

  // A wrong letter before the number, no measured variable, and a calculated variable that does
  // not exist.
  for (const char* wrong : {"UNCERTAINTY rho, P=B0.5", "UNCERTAINTY rho", "UNCERTAINTY nothing, P=A1"}) {
    EXPECT_NE(ExecuteMacroLine(wrong), MacroResult::Completed) << wrong;
    ClearError();
  }
}

// A macro line beyond the limits is told why, in the dialog's words.
TEST_F(UncertaintyDialogTest, AnUncertaintyLineWithMoreVariablesThanAPropagationTakesSaysSo) {
  std::string equations = "x = 2";
  std::string line = "UNCERTAINTY ";
  // Builds y1 = 1*x to y13 = 13*x and names all of them in the line, one more than the 12 that are
  // allowed.
  for (int i = 1; i <= 13; ++i) {
    equations += fmt::format("\ny{0} = {0}*x", i);
    line += fmt::format("y{}, ", i);
  }
  SetEquationText(equations);
  boxes_.clear();
  EXPECT_NE(ExecuteMacroLine(line + "x=A0.1"), MacroResult::Completed);
  // The refusal may arrive in a message box or as the pending error; either is accepted as long as
  // the words are right.
  const std::string said = boxes_.empty() ? g_error.ErrorText : boxes_.back();
  EXPECT_THAT(said, HasSubstr("At most 12 calculated variables can be chosen."));
  ClearError();
}

TEST_F(UncertaintyDialogTest, MoreMeasuredVariablesThanADocumentKeepsAreRefused) {
  std::string equations = "y = 0";
  for (int i = 1; i <= 26; ++i) equations += fmt::format(" + x{}", i);
  // Gives x1 to x26 a value each, so that they are all offered as measured variables and selectAll
  // takes 26 of them.
  for (int i = 1; i <= 26; ++i) equations += fmt::format("\nx{0}={0}", i);
  SetEquationText(equations);
  OnDialog([](QDialog& dialog) {
    Choose(dialog, "ListBox1", "y");
    dialog.findChild<QListWidget*>("ListBox2")->selectAll();
    ClickButton(dialog, "OK");
    EXPECT_TRUE(dialog.isVisible());
    ClickButton(dialog, "Cancel");
  });
  Run(Command::UncertaintyPropagation);
  EXPECT_FALSE(g_results.Uncertainty);
}

TEST_F(UncertaintyDialogTest, ATableRunFillsValuesWithTheirUncertainties) {
  TableRec& table = MakeRuns("rho = P/(R*T); P=100; R=0.287", {{"T", {300, 310, 320}}, {"rho"}});
  OnDialog([](QDialog& dialog) {
    Choose(dialog, "ListBox1", "rho");
    Choose(dialog, "ListBox2", "T");
    SetUncertainty(dialog, 0, "1");
    ClickButton(dialog, "OK");
  });
  Run(Command::UncertaintyPropagationTable);
  // The byte B1 is the plus-minus sign in a single-byte encoding, not in UTF-8.
  EXPECT_THAT(CellText(table, 1, 2), HasSubstr("\xB1"));
  // T alone is uncertain, by 1, so the result is the size of the derivative, P/(R*T^2) =
  // 100/(0.287*300^2), about 0.00387 in the first run.
  EXPECT_NEAR(static_cast<double>(table.Column(2).Cell(1).Uncertainty), 100 / (0.287 * 300 * 300), 1e-7);
  EXPECT_FALSE(g_run.UncertaintyMode);
}

}  // namespace
}  // namespace zor
