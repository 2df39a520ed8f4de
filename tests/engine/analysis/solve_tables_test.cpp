/*
 * Checks how a table's range of runs is chosen from numbers or variables, and how several tables
 * are solved one after another. MakeRuns builds a table from equations and columns, ChooseRuns
 * sets its range and SolveTables takes table numbers; the scripted host and the warning list show
 * what the user was told.
 */
#include "engine/analysis/solve_tables.h"

#include "engine/core/run_state.h"
#include "engine/core/warnings.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "tests/support/engine_test.h"
#include "tests/support/table_runs.h"

namespace zor {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

using SolveTablesTest = EngineTest;

TEST_F(SolveTablesTest, VariablesMayGiveTheRange) {
  TableRec& table =
      MakeRuns("y=x; from=2; upto=from+1.2; none=0", {{"x", {1, 2, 3, 4}}, {"from"}, {"upto"}, {"none"}});
  const auto by = [](const char* name) { return RunLimit{.Variable = FindVariable(MainModule(), name)}; };
  const auto range = [&] { return std::pair(table.FirstRun, table.LastRun); };
  // upto is 2+1.2=3.2, and the range ends at run 3.
  ASSERT_TRUE(ChooseRuns(table, by("from"), by("upto")));
  EXPECT_EQ(range(), std::pair(2, 3));

  host_.Answers = {Answer::No, Answer::Yes};
  EXPECT_FALSE(ChooseRuns(table, by("none"), {9}));
  EXPECT_THAT(host_.Messages.back(), HasSubstr("none must be between 1 and 4.  Its current value is 0."));
  EXPECT_EQ(range(), std::pair(2, 3));
  // The value 0 is still out of range, but the second answer, Yes, takes the whole table.
  ASSERT_TRUE(ChooseRuns(table, by("none"), {9}));
  EXPECT_EQ(range(), std::pair(1, 4));
}

TEST_F(SolveTablesTest, SeveralTablesAreSolvedInTurnUntilOneIsStopped) {
  MakeRuns("y=sqrt(x)", {{"x", {4, -1}}, {"y"}});
  TableRec& second = MakeRuns("y=sqrt(x)", {{"x", {1, -1, 9}}, {"y"}});
  // Run 1 lies outside the range, so it stays blank in both solves.
  second.FirstRun = 2;
  // Table 1 fails at x=-1, so table 2 is not begun.
  EXPECT_FALSE(SolveTables({1, 2}));
  EXPECT_THAT(ColumnOf(second, "y"), AreCells({kNone, kNone, kNone}));

  g_tables.StopIfErrorOccurs = false;
  g_mode.MacroRecording = true;
  EXPECT_TRUE(SolveTables({1, 2}));
  EXPECT_THAT(ColumnOf(second, "y"), AreCells({kNone, kNone, 3}));
  EXPECT_THAT(host_.MacroLines,
              ElementsAre("SolveTable 'Table 1' Rows=1..2", "SolveTable 'Table 2' Rows=2..3"));
  ASSERT_EQ(g_warnings.Lines.size(), 2u);
  EXPECT_THAT(g_warnings.Lines[0].Text, HasSubstr("runs 2  of Table 1"));
}

}  // namespace
}  // namespace zor
