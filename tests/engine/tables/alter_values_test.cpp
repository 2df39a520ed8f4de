/*
 * Checks how a range of runs in a table column is filled from a series, a repeating pattern or an
 * equation over other columns. Filled values count as entries, so results in the altered runs go
 * blank. The equation cases restart the engine and rebuild their variables and table, so none
 * leans on the one before.
 */
#include "engine/tables/alter_values.h"

#include "engine/analysis/column_equation.h"
#include "engine/equations/problem.h"
#include "engine/tables/cells.h"
#include "tests/support/engine_test.h"
#include "tests/support/solve.h"
#include "tests/support/table_runs.h"

namespace zor {
namespace {

using AlterValuesTest = EngineTest;
using enum AlterSettings::SecondMode;
using enum AlterSettings::PatternKind;

TEST_F(AlterValuesTest, FillsSeriesAndPatterns) {
  // LastValue spreads evenly: 0 to 10 over six rows steps by 10/(6-1) = 2. Repeat counts the step
  // within the pattern, so 0 to 2 over 3 gives 0, 1, 2 and starts again. Apply holds a value for
  // several rows: five rows held by 2 make three groups, and 0 to 8 steps by 8/(3-1) = 4.
  const struct {
    AlterSettings Fill;
    std::vector<double> Values;
  } cases[] = {
      {{0, 10, LastValue}, {0, 2, 4, 6, 8, 10}},
      {{3, 10, LastValue}, {3}},
      {{1, -2, Increment}, {1, -1, -3}},
      {{1, 2, Multiplier}, {1, 2, 4, 8, 16}},
      {{1, 1E4000L, Multiplier}, {1, kNone, kNone}},
      {{0, 2, LastValue, true, Repeat, 3}, {0, 1, 2, 0, 1, 2, 0}},
      // A pattern longer than the rows takes its last value as the step.
      {{0, 8, LastValue, true, Repeat, 5}, {0, 8, 16}},
      {{0, 10, LastValue, true, Repeat, 10}, {0, 10, 20, 30}},
      {{5, 0, Multiplier, true, Repeat, 2}, {5, 0, 5, 0}},
      {{0, 1, Increment, true, Apply, 2}, {0, 0, 1, 1, 2, 2}},
      {{0, 8, LastValue, true, Apply, 2}, {0, 0, 4, 4, 8}},
      {{7, 9, LastValue, true, Apply, 5}, {7, 7, 7}},
  };
  for (const auto& c : cases) {
    TableRec table = MakeTable(TableKind::Lookup, "T", static_cast<int>(c.Values.size()), 1);
    SetColumnRuns(table, 1, {1, table.Rows}, c.Fill);
    EXPECT_THAT(ColumnOf(table, "Column1"), AreCells(c.Values));
  }
}

TEST_F(AlterValuesTest, AlteredRunsLoseTheirResults) {
  TableRec& table = MakeRuns("y=x", {{"x", {1, 2, 3}}, {"y"}});
  for (int run = 1; run <= 3; ++run) SetmyCell(table, run, 2, run, StoreMode::Program);
  // The range is cut to the table's three runs, so only run 3 takes the 7 and loses its y; run 2
  // keeps its result.
  SetColumnRuns(table, 1, {3, 99}, {.AlterFirstValue = 7});
  ClearColumnRuns(table, 1, {1, 1});
  EXPECT_THAT(ColumnOf(table, "x"), AreCells({kNone, 2, 7}));
  EXPECT_THAT(ColumnOf(table, "y"), AreCells({kNone, 2, kNone}));
  EXPECT_FALSE(table.Column(1).Cell(1).Entered);
}

TEST_F(AlterValuesTest, ComputesAColumnFromOthers) {
  using enum ColumnEquationResult;
  // Column 1 holds 1, 2, 4, 8 and the equation runs over rows 2 to 4, so row 2 of the first case
  // is 2*3+1 = 7. The division stops at row 3, where #1-4 is 0, and row 4 stays blank.
  const struct {
    const char* Equation;
    ColumnEquationResult Result;
    Msg Error;
    std::vector<double> Values;
  } cases[] = {
      {"#1*k + A[2]", Filled, Msg::None, {kNone, 7, 13, 25}},
      {"#1-#1 [#r-1]", Filled, Msg::None, {kNone, 1, 2, 4}},
      {"#1[A[2]]-1", Filled, Msg::None, {kNone, 0, 0, 0}},
      {"2/(#1-4)", Stopped, Msg::DivisionByZero, {kNone, -1, kNone, kNone}},
      {"#3", Refused, Msg::BadColumnReference},
      {"#R", Refused, Msg::BadColumnReference},
      {"#2[#R-1]", Refused, Msg::ColumnRefersToItself},
      {"#1*nobody", Refused, Msg::UndefinedInColumnEquation},
      {"#1*gone", Refused, Msg::NotDefined},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Equation);
    Restart();
    // Solved on its own first, so that the next problem knows the name but has no value for it,
    // which is a different error from a name never seen.
    ASSERT_TRUE(Solve("gone=1"));
    ASSERT_TRUE(Solve("k=3; A[2]=1"));
    const int variables = MainModule().VariableCount();
    TableRec& table = AddTable(MakeTable(TableKind::Lookup, "Lookup 1", 4, 2));
    SetColumnRuns(table, 1, {1, 4}, {1, 2, Multiplier});
    EXPECT_EQ(ApplyColumnEquation(table, 2, {2, 4}, c.Equation), c.Result);
    EXPECT_EQ(g_error.ErrorNumber, c.Error);
    EXPECT_THAT(ColumnOf(table, "Column2"), AreCells(c.Result == Refused ? std::vector(4, kNone) : c.Values));
    // A stopped equation is still kept with the column; a refused one leaves no trace.
    EXPECT_EQ(table.Column(2).Alter.AlterEquation, c.Result == Refused ? "" : c.Equation);
    EXPECT_EQ(MainModule().VariableCount(), variables);
  }
}

}  // namespace
}  // namespace zor
