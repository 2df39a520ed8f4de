// A table run in the service of an animation, a search and the propagation of uncertainty.

#include <cmath>

#include "engine/analysis/table_animation.h"
#include "engine/analysis/table_run.h"
#include "engine/analysis/uncertainty_settings.h"
#include "engine/core/run_state.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/language/driver.h"
#include "engine/results/results.h"
#include "engine/tables/cells.h"
#include "tests/support/engine_test.h"
#include "tests/support/solve.h"
#include "tests/support/table_runs.h"

namespace zor {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

using TableRunToolsTest = EngineTest;

// Finds the number in the main module as it now stands, so call it after the step that makes the
// variable.
int NumberOf(std::string_view name) { return FindVariable(MainModule(), name); }

// Records the calls of an animation as text instead of drawing: "#1 " for the start of a loop, "2
// " for a drawn run and "." for the end. It never waits, so the order of the calls is all that a
// test compares.
class TwoCycles : public TableAnimation {
 public:
  std::string Seen;

  void ShowLoopCounter(int counter) override { Seen += '#' + std::to_string(counter) + ' '; }
  // Asks for another loop while the counter is below 2, which makes two loops in all.
  bool IsLooping() override { return g_run.LoopCounter < 2; }
  void StopLooping() override { Seen += '.'; }
  int AnimationInterval() override { return 7; }
  void MarkRun(int) override {}
  void DrawRun(int run) override { Seen += std::to_string(run) + ' '; }
  void WaitUntil(int64_t) override {}
};

TEST_F(TableRunToolsTest, AnAnimationCyclesOverTheRangeUntilAnError) {
  const struct {
    bool Reverse;
    double Third;
    const char* Seen;
  } cases[] = {{false, 3, "#1 2 3 #2 2 3 ."}, {true, 3, "#1 3 2 #2 3 2 ."}, {false, -3, "#1 2 ."}};
  // The term 0*sqrt(x) adds nothing to y but makes a negative x fail. With x=-3 in run 3, the
  // first loop draws run 2 and then ends, although StopIfErrorOccurs is off.
  for (const auto& c : cases) {
    Restart();
    g_tables.ReverseRunOrder = c.Reverse;
    g_tables.StopIfErrorOccurs = false;
    TableRec& table = MakeRuns("y=Loop#+0*sqrt(x)", {{"x", {1, 2, c.Third}}, {"y"}});
    table.FirstRun = 2;
    TwoCycles animation;
    EXPECT_EQ(DoSolveTable({.Animation = &animation}), c.Third > 0);
    EXPECT_EQ(animation.Seen, c.Seen);
    // Index 1 is run 2, the first in the range. It holds the number of the last loop that reached
    // it: 2 normally, 1 when the error ended the first loop.
    EXPECT_EQ(ColumnOf(table, "y")[1], c.Third > 0 ? 2 : 1);
  }
}

TEST(AnimationPaceTest, SlowSpeedsWaitAndFastOnesSkipRuns) {
  EXPECT_EQ(PaceOfAnimation(1).Delay, 1126);
  EXPECT_EQ(PaceOfAnimation(7).Delay, 73);
  EXPECT_EQ(PaceOfAnimation(9).Stride, 2);
  EXPECT_EQ(PaceOfAnimation(12).Stride, 16);
  EXPECT_EQ(PaceOfAnimation(0).Stride, 1) << "out of range is 8";
}

// A short table is drawn at the fastest speed as a long one is, not at its last run only.
TEST_F(TableRunToolsTest, TheFastestAnimationDrawsEverySixteenthRunOfAShortTable) {
  class Fastest : public TwoCycles {
    bool IsLooping() override { return false; }
    int AnimationInterval() override { return 12; }
  } animation;
  MakeRuns("y=2*x", {{"x", std::vector<double>(40, 1)}, {"y"}});
  ASSERT_TRUE(DoSolveTable({.Animation = &animation}));
  // With 40 runs and a stride of 16 the runs 16 and 32 are drawn; run 40 is not a multiple and is
  // left out.
  EXPECT_EQ(animation.Seen, "#1 16 32 .");
}

TEST_F(TableRunToolsTest, AnOptimizerSettlesTheFreeVariablesOfEachRun) {
  // One equation for y and z leaves a variable free in each run, and this optimizer settles it by
  // setting y to 10*k. k is 2, 3 and 4, so y would be 20, 30 and 40, but run 2 fails.
  class : public RunOptimizer {
    void BeginTable() override {}
    void FindMinMax() override {
      VariableOf("y").Value = 10 * ValueOf("k");
      // The failure blanks run 2 and lists it under warnings, not errors, and the solve goes on to
      // run 3.
      if (g_run.TableRunNumber == 2) Fail(Msg::StatementConsumed);  // it has warned of this run
    }
  } optimizer;
  const TableRec& table = MakeRuns("k=x+1; y=(z-k)^2", {{"x", {1, 2, 3}}, {"y"}});
  ASSERT_TRUE(DoSolveTable({.TablesChosen = 1, .Optimizer = &optimizer}));
  EXPECT_THAT(ColumnOf(table, "y"), AreCells({20, kNone, 40}));
  EXPECT_THAT(host_.Messages, ElementsAre("One or more warnings occurred in runs 2  of Table 1."));
}

TEST_F(TableRunToolsTest, UncertaintiesAddInQuadratureAndResultsStayUnperturbed) {
  TableRec& table = MakeRuns("b=4; y=x*b; w=x+1000; other=100*x; u=UncertaintyOf(y)",
                             {{"x", {3, 0}}, {"dx", {0.1, 0.2}}, {"y"}, {"w"}, {"other"}, {"u"}, {"b"}});
  // In run 1, b is uncertain by 0.025*4=0.1, so x adds 4*0.1=0.4 to y and b adds 3*0.1=0.3; in
  // quadrature that is 0.5. In run 2, x=0 removes the share of b and leaves 4*0.2=0.8.
  g_uncertainty = {.Calculated = {NumberOf("y"), NumberOf("w")},
                   .Measured = {{.Variable = NumberOf("x"), .UncertaintyVariable = NumberOf("dx")},
                                {.Variable = NumberOf("b"), .Uncertainty = 0.025L, .Relative = true}}};
  ASSERT_TRUE(DoSolveTable({.Uncertainty = true})) << PendingErrorText();
  // The string is split after \xB1, the plus-minus sign, because a hex escape would take in the
  // digit 0 that follows.
  EXPECT_EQ(CellText(table, 1, 1),
            "3\xB1"
            "0.1");
  EXPECT_EQ(CellText(table, 1, 3),
            "12\xB1"
            "0.5");
  EXPECT_EQ(CellText(table, 1, 4),
            "1003\xB1"
            "0.1");
  EXPECT_EQ(CellText(table, 2, 7),
            "4\xB1"
            "0.1");
  // The column is not among the calculated ones, so it would show it if a perturbed solve were
  // stored.
  EXPECT_THAT(ColumnOf(table, "other"), AreCells({300, 0}, 1e-9));
  EXPECT_THAT(ColumnOf(table, "u"), AreCells({0.5, 0.8}));

  // Run 1 spans 2.9 to 3.1 and passes; run 2 has x=0 with 0.2 and would reach below the limit.
  VariableOf("x").LowerLimit = 0;
  EXPECT_FALSE(DoSolveTable({.Uncertainty = true}));
  EXPECT_THAT(host_.Messages.back(),
              HasSubstr("Run 2: The uncertainty band crosses the bounds for variable x"));
  RegisterEdit(table, 1, 2, "");
  EXPECT_FALSE(DoSolveTable({.Uncertainty = true}));
  EXPECT_THAT(host_.Messages.back(), HasSubstr("A value for dx must be provided in the run 1"));

  // A plain solve afterwards writes the bare value again, even though the uncertainty settings are
  // still there.
  ASSERT_TRUE(DoSolveTable());
  EXPECT_EQ(CellText(table, 1, 3), "12");
}

TEST_F(TableRunToolsTest, AMeasuredEntryNamingNoVariableIsSkipped) {
  TableRec& table = MakeRuns("b=4; y=x*b", {{"x", {3, 5}}, {"y"}, {"b"}});
  g_uncertainty = {
      .Calculated = {NumberOf("y")},
      .Measured = {{.Variable = 0, .Uncertainty = 1}, {.Variable = NumberOf("b"), .Uncertainty = 0.25L}}};
  ASSERT_TRUE(DoSolveTable({.Uncertainty = true})) << PendingErrorText();
  // The entry with number 0 adds nothing; b alone gives 5*0.25=1.25.
  EXPECT_EQ(CellText(table, 2, 2),
            "20\xB1"
            "1.25");
}

TEST_F(TableRunToolsTest, ATableIntegralOfACalculatedVariableGetsItsUncertainty) {
  // u(y) = u(P) = 0.5 in each run; the trapezoid weights over t = 0, 1, 3 are 0.5, 1.5 and 1.
  MakeRuns("P=4; y=2*t+P; E=integral(y,t)", {{"t", {0, 1, 3}}, {"y"}, {"E"}});
  // P has no column, so without this check NumberOf would look for it too early.
  ASSERT_TRUE(CheckEquations(/*solve_direct=*/false));  // makes P
  g_uncertainty = {.Calculated = {NumberOf("y"), NumberOf("E")},
                   .Measured = {{.Variable = NumberOf("P"), .Uncertainty = 0.5L}}};
  ASSERT_TRUE(DoSolveTable({.Uncertainty = true})) << PendingErrorText();
  ASSERT_TRUE(g_results.Uncertainty);
  const std::map<int, Real>& integrals = g_results.Uncertainty->IntegralUncertainties;
  ASSERT_EQ(integrals.size(), 1u);
  // The entry is filed under the integrand y, not under E. The runs add in quadrature, about
  // 0.935, and not linearly, which would give 0.5*3=1.5.
  EXPECT_NEAR(static_cast<double>(integrals.at(NumberOf("y"))), 0.5 * std::sqrt(0.25 + 2.25 + 1), 1e-6);
}

}  // namespace
}  // namespace zor
