// Curves of a large Parametric table: made by the setup's OK, and read again after each table run.

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "engine/analysis/table_run.h"
#include "engine/documents/startup.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/language/driver.h"
#include "engine/platform/files.h"
#include "engine/plot/hot_wire.h"
#include "engine/plot/plot_commit.h"
#include "engine/plot/plot_list.h"
#include "engine/tables/alter_values.h"

namespace zor {
namespace {

// Columns x, y1, y2 ... of smooth values.
TableRec& LargeTable(int columns, int rows) {
  InitGlobals(ExecutablePath().parent_path());
  std::vector<int> variables;
  for (int column = 1; column <= columns; ++column) {
    variables.push_back(NewVariable(MainModule(), column == 1 ? "x" : fmt::format("y{}", column - 1)));
  }
  TableRec& table = AddTable(MakeParametricTable("Large", rows, variables));
  for (int column = 1; column <= columns; ++column) {
    for (int row = 1; row <= rows; ++row) table.Column(column).Cell(row).Value = row * (1 + 0.01L * column);
  }
  return table;
}

std::vector<int> YColumns(int count) {
  std::vector<int> columns;
  for (int column = 2; column <= count + 1; ++column) columns.push_back(column);
  return columns;
}

// OK in the setup with ten y columns of 30,000 rows: ten curves, their titles and their macro lines.
void CommitTenCurves(benchmark::State& state) {
  LargeTable(11, 30'000);
  for (auto _ : state) {
    DisposeAll();
    PlotSetup setup = PlotSetup::ForNewPlot(false);
    const PlotChoices choices = ProposeChoices(setup, 1, YColumns(10));
    if (!CommitPlot(setup, choices).Done) return state.SkipWithError("The plot was not made.");
  }
}
BENCHMARK(CommitTenCurves)->Unit(benchmark::kMillisecond);

// After a table run, four tied curves of 10,000 rows read their table; most runs change nothing.
void CheckFourTiedCurves(benchmark::State& state) {
  TableRec& table = LargeTable(5, 10'000);
  PlotSetup setup = PlotSetup::ForNewPlot(false);
  if (!CommitPlot(setup, ProposeChoices(setup, 1, YColumns(4))).Done) return state.SkipWithError("No plot.");
  const bool change = state.range(0) != 0;
  int repaints = 0;
  Real shift = 0;
  for (auto _ : state) {
    if (change) table.Column(3).Cell(5000).Value = shift += 1;
    repaints += CheckHotWire() ? 1 : 0;
  }
  state.counters["repaints"] = repaints;
}
BENCHMARK(CheckFourTiedCurves)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A table run of a small model, with or without a shown plot of all its rows that follows the table: the
// plot reads the table once the run has ended.
void RunWithTiedPlot(benchmark::State& state) {
  InitGlobals(ExecutablePath().parent_path());
  SetEquationText("y=x^2+sin(x); z=y/(1+x)");
  CheckEquations(false);
  const int runs = 900;
  TableRec& table = AddTable(MakeParametricTable(
      "Table 1", runs,
      {FindVariable(MainModule(), "x"), FindVariable(MainModule(), "y"), FindVariable(MainModule(), "z")}));
  SetColumnRuns(table, 1, {1, runs}, {.AlterFirstValue = 0, .AlterSecondValue = 10});
  const bool plotted = state.range(0) != 0;
  if (!DoSolveTable()) return state.SkipWithError("The table was not solved.");
  if (plotted) {
    PlotSetup setup = PlotSetup::ForNewPlot(false);
    if (!CommitPlot(setup, ProposeChoices(setup, 1, {2, 3})).Done) return state.SkipWithError("No plot.");
  }
  for (auto _ : state) {
    if (!DoSolveTable()) return state.SkipWithError("The table was not solved.");
    if (plotted) CheckHotWire();
  }
}
BENCHMARK(RunWithTiedPlot)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zor
