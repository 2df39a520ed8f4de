// An animated table run of 1,000 rows: what the Plot window adds to each row, with five table-tied curves
// shown, must stay under 10 ms.

#include <benchmark/benchmark.h>

#include <QApplication>

#include "bench/desktop/main_window_program.h"
#include "desktop/plot/plot_form.h"
#include "desktop/shell/document_commands.h"
#include "desktop/shell/main_window.h"
#include "desktop/toolkit/workspace.h"
#include "engine/analysis/table_run.h"
#include "engine/documents/startup.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/language/driver.h"
#include "engine/platform/files.h"
#include "engine/plot/plot_commit.h"
#include "engine/plot/plot_setup.h"
#include "engine/tables/alter_values.h"

namespace zor {
namespace {

// Solves a table of y1 to y5 against x, plots the five columns over x in a shown Plot window, and
// then times UpdateAnimate alone, one row a pass. Solving and plotting come before the timed loop,
// and a failure in either skips the benchmark.
constexpr int kRows = 1000;

void UpdateAnimateAfterEachRow(benchmark::State& state) {
  const MainWindowProgram program;
  SetEquationText("y1=x\ny2=x^2\ny3=sqrt(x)\ny4=1/x\ny5=ln(x)\n");
  CheckEquations(false);
  std::vector<int> variables;
  for (const char* name : {"x", "y1", "y2", "y3", "y4", "y5"})
    variables.push_back(FindVariable(MainModule(), name));
  TableRec& table = AddTable(MakeParametricTable("Table 1", kRows, variables));
  // Column 1 is x, the first name in the list above, and runs from 1 to 1000. Starting at 1 rather
  // than 0 keeps 1/x and ln(x) defined in the first row.
  SetColumnRuns(table, 1, {1, kRows}, {.AlterFirstValue = 1, .AlterSecondValue = kRows});
  if (!DoSolveTable()) return state.SkipWithError("The table was not solved.");
  PlotSetup setup = PlotSetup::ForNewPlot(false);
  if (!CommitPlot(setup, ProposeChoices(setup, 1, {2, 3, 4, 5, 6})).Done)
    return state.SkipWithError("No plot was made.");
  ShowPlot(1);
  QApplication::processEvents();
  if (!FindChild<TPlotForm>()->IsShown()) return state.SkipWithError("The Plot window is not shown.");
  int row = 0;
  // Rows count from 1: passes 0 to 999 give rows 1 to 1000, and pass 1000 starts again at row 1.
  for (auto _ : state) UpdateAnimate(row++ % kRows + 1);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(UpdateAnimateAfterEachRow)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zor
