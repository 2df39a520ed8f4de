/*
 * Tests the Min/Max and Min/Max Table dialogs: what OK accepts or refuses, what the search finds,
 * and how the recorded macro line replays. The tests set equations or a table, arrange the answers
 * to the dialog with OnDialog and then open it with Run. The variable must be chosen before its
 * bounds are typed, because the bounds grid is filled by row. Where OK is expected to refuse, the
 * handler ends with Cancel, since the dialog would otherwise stay open and Run would not come
 * back.
 */
#include <QListWidget>
#include <QTableWidget>

#include "desktop/macros/interpreter.h"
#include "engine/analysis/min_max_settings.h"
#include "engine/core/host.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/platform/scoped_value.h"
#include "engine/results/results.h"
#include "engine/tables/table.h"
#include "tests/desktop_support/desktop_test.h"
#include "tests/support/solve.h"
#include "tests/support/table_runs.h"

namespace zor {
namespace {

using testing::HasSubstr;

class MinMaxDialogTest : public DesktopTest {
 protected:
  // The name must be in the list, since at(0) needs a match. The item is added to the selection,
  // so two calls can choose two variables.
  static void Choose(QDialog& dialog, const char* list, const QString& name) {
    dialog.findChild<QListWidget*>(list)->findItems(name, Qt::MatchExactly).at(0)->setSelected(true);
  }
  // Columns 0, 1 and 2 hold guess, lower and upper bound. QTableWidget::item gives null for a cell
  // without an item, so the row must exist before this is called.
  static void SetBounds(QDialog& dialog, int row, const QString& guess, const QString& lower,
                        const QString& upper) {
    auto* grid = dialog.findChild<QTableWidget*>("BoundsGrid");
    grid->item(row, 0)->setText(guess);
    grid->item(row, 1)->setText(lower);
    grid->item(row, 2)->setText(upper);
  }
  // The load resistance that makes the power of each run extreme, guessed at 1 within 0.1..100.
  static void OptimizePOverR_L(QDialog& dialog) {
    // The objective is made the current row, since there is one; independent variables are marked
    // as selected instead, since there can be several.
    auto* objective = dialog.findChild<QListWidget*>("ObjectiveList");
    objective->setCurrentRow(objective->row(objective->findItems("P", Qt::MatchExactly).at(0)));
    Choose(dialog, "IndependentList", "R_L");
    SetBounds(dialog, 0, "1", "0.1", "100");
    ClickButton(dialog, "OK");
  }
};

// The power is greatest where R_L equals r, so at R_L = 5, with P = 100*5/(5+5)^2 = 5. Both
// expected values are therefore 5.
constexpr const char* kPowerTransfer = "P = V^2*R_L/(R_L+r)^2; V=10; r=5";

TEST_F(MinMaxDialogTest, TheDialogChoosesAGoldenSectionSearchAndItsMacroLineReplaysIt) {
  SetEquationText(kPowerTransfer);
  SetHost(&host_);
  const ScopedValue recording(g_mode.MacroRecording, true);
  OnDialog([](QDialog& dialog) {
    ClickButton(dialog, "Maximize");
    dialog.findChild<QListWidget*>("ObjectiveList")
        ->setCurrentRow(
            dialog.findChild<QListWidget*>("ObjectiveList")
                ->row(
                    dialog.findChild<QListWidget*>("ObjectiveList")->findItems("P", Qt::MatchExactly).at(0)));
    Choose(dialog, "IndependentList", "R_L");
    SetBounds(dialog, 0, "1", "0.1", "100");
    ClickButton(dialog, "Golden Section");
    Screenshot(dialog, "min_max");
    ClickButton(dialog, "OK");
  });
  Run(Command::MinMax);
  // P is flat at its maximum: an error of 5e-4 in R_L changes P by about 1e-8. That is why P can
  // be held to a much closer tolerance than R_L.
  EXPECT_NEAR(ValueOf("R_L"), 5, 5e-4);
  EXPECT_NEAR(ValueOf("P"), 5, 1e-7);
  ASSERT_TRUE(g_results.MinMax);
  EXPECT_TRUE(FindChild(ChildWindowTag::Solution)->isVisible());
  EXPECT_FALSE(g_run.MinMaxMode);

  // A replay shows no dialog, and takes the choice of its line.
  VariableOf("R_L").Guess = 50;
  // With the stored choice cleared and the guess moved to 50, the replay has to take objective,
  // variable and method from its line.
  g_min_max = {};
  ASSERT_EQ(host_.MacroLines.size(), 1u);
  EXPECT_THAT(host_.MacroLines.back(), HasSubstr("MinMax Maximize=P Vary=R_L Method=1 Calls=400 Tol="));
  ASSERT_EQ(ExecuteMacroLine("MinMax Maximize=P Vary=R_L Method=2 Calls=100"), MacroResult::Completed);
  EXPECT_NEAR(ValueOf("R_L"), 5, 5e-4);
  EXPECT_EQ(g_min_max.Method, 2);
  // An unknown keyword, a line without an objective, and an objective that is no variable of the
  // equations.
  for (const char* wrong :
       {"MinMax Maximize=P Vary=R_L Speed=3", "MinMax Vary=R_L", "MinMax Maximize=Q Vary=R_L"}) {
    EXPECT_NE(ExecuteMacroLine(wrong), MacroResult::Completed) << wrong;
    ClearError();
  }
}

// With every result left to the Arrays window, the Solution window has nothing to show and stays away.
TEST_F(MinMaxDialogTest, AnEmptySolutionWindowIsNotShownAfterwards) {
  const ScopedValue arrays(g_settings.Options.UseArrayWindow, true);
  // Both names are array elements, so nothing is left for the Solution window. The minimum lies at
  // x[1] = 1, where f[1] = 2.
  SetEquationText("f[1] = (x[1]-1)^2 + 2");
  OnDialog([](QDialog& dialog) {
    dialog.findChild<QListWidget*>("ObjectiveList")->setCurrentRow(0);
    Choose(dialog, "IndependentList", "x[1]");
    SetBounds(dialog, 0, "0", "-10", "10");
    ClickButton(dialog, "OK");
  });
  Run(Command::MinMax);
  ASSERT_TRUE(g_problem.SolutionValid);
  EXPECT_NEAR(ValueOf("x[1]"), 1, 1e-3);
  const TGForm* solution = FindChild(ChildWindowTag::Solution);
  // Both outcomes are right: the window was not created, or it exists and is hidden.
  EXPECT_TRUE(solution == nullptr || !solution->isVisible());
}

TEST_F(MinMaxDialogTest, TwoVariablesForOneDegreeOfFreedomAreRefusedInTheDialog) {
  // Three equations in the four variables f, x, y and z leave one degree of freedom, so one
  // independent variable is the most that can be chosen.
  SetEquationText("f = (x-1)^2 + y; y = 2 + z; z = 3*x");
  OnDialog([](QDialog& dialog) {
    dialog.findChild<QListWidget*>("ObjectiveList")->setCurrentRow(0);
    Choose(dialog, "IndependentList", "x");
    Choose(dialog, "IndependentList", "z");
    ClickButton(dialog, "OK");
    EXPECT_TRUE(dialog.isVisible());  // OK refused the choice
    ClickButton(dialog, "Cancel");
  });
  Run(Command::MinMax);
  EXPECT_FALSE(g_problem.SolutionValid);
}

// OK keeps the dialog open on bounds that the search cannot use, and says which and why.
TEST_F(MinMaxDialogTest, BoundsThatTheSearchCannotUseAreRefusedWithTheReason) {
  SetEquationText(kPowerTransfer);
  const struct {
    const char* Lower;
    const char* Upper;
    const char* Reason;
  } kCases[] = {
      {"-inf", "inf", "The Golden Section method needs finite lower and upper bounds for R_L."},
      {"10", "0.1", "The lower bound of R_L, 10, is above its upper bound, 0.1."},
      {"abc", "100", "The lower bound of R_L is not a number: abc"},
  };
  OnDialog([&](QDialog& dialog) {
    ClickButton(dialog, "Maximize");
    auto* objective = dialog.findChild<QListWidget*>("ObjectiveList");
    objective->setCurrentRow(objective->row(objective->findItems("P", Qt::MatchExactly).at(0)));
    Choose(dialog, "IndependentList", "R_L");
    ClickButton(dialog, "Golden Section");
    // The dialog stays open from case to case with its objective and method, so only the bounds
    // are typed anew. Clearing boxes_ makes ElementsAre demand exactly one message for each press
    // of OK.
    for (const auto& c : kCases) {
      SetBounds(dialog, 0, "1", c.Lower, c.Upper);
      boxes_.clear();
      ClickButton(dialog, "OK");
      EXPECT_TRUE(dialog.isVisible()) << c.Lower;
      EXPECT_THAT(boxes_, testing::ElementsAre(testing::EndsWith(c.Reason)));
    }
    ClickButton(dialog, "Cancel");
  });
  Run(Command::MinMax);
  EXPECT_FALSE(g_problem.SolutionValid);
}

TEST_F(MinMaxDialogTest, MinMaxTableOptimizesEveryRun) {
  // The best load is R_L = r = 5 in each run, and then P = V^2/(4*r) = V^2/20: 5, 20 and 45 for V
  // = 10, 20 and 30.
  TableRec& table = MakeRuns("P = V^2*R_L/(R_L+r)^2; r=5", {{"V", {10, 20, 30}}, {"R_L"}, {"P"}});
  OnDialog([](QDialog& dialog) {
    // Comes before the helper, which ends by pressing OK.
    ClickButton(dialog, "Maximize");
    OptimizePOverR_L(dialog);
  });
  Run(Command::MinMaxTable);
  EXPECT_THAT(ColumnOf(table, "R_L"), AreCells({5, 5, 5}, 1e-3));
  EXPECT_THAT(ColumnOf(table, "P"), AreCells({5, 20, 45}, 1e-6));
}

// Solve Table's option to show unit warnings is not Min/Max Table's.
TEST_F(MinMaxDialogTest, MinMaxTableWarnsOfUnitProblems) {
  g_settings.Options.CheckUnitsAutomatically = true;
  const ScopedValue no_table_warnings(g_tables.ShowTableUnitWarnings, false);
  // b = a + c adds metres to seconds, which is the unit problem to be reported; the optimum itself
  // is not checked.
  MakeRuns("P = V^2*R_L/(R_L+r)^2; r=5; a=1 [m]; c=1 [s]; b = a + c", {{"V", {10, 20}}, {"R_L"}, {"P"}});
  boxes_.clear();
  OnDialog([](QDialog& dialog) { OptimizePOverR_L(dialog); });
  Run(Command::MinMaxTable);
  EXPECT_THAT(boxes_, testing::ElementsAre(HasSubstr("potential unit problems")));
}

}  // namespace
}  // namespace zor
