// The plot setup opened on a Parametric table of 100 columns and 10,000 rows.

#include <benchmark/benchmark.h>

#include <fmt/format.h>
#include <QApplication>

#include "bench/desktop/main_window_program.h"
#include "desktop/plotsetup/plot_setup_dialog.h"
#include "desktop/shell/desktop_host.h"
#include "desktop/shell/document_commands.h"
#include "desktop/shell/main_window.h"
#include "engine/documents/startup.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/platform/files.h"

namespace zor {
namespace {

// Fills a table with the variables v1 to v100 and then times the whole life of the setup dialog
// over it: making it, showing it, handling the waiting events and dismissing it. The main window
// stays hidden, and the table is built once, before the loop.
void OpenOnALargeTable(benchmark::State& state) {
  const MainWindowProgram program(MainWindowProgram::Shown::No, {}, MainWindowProgram::Host::Desktop);
  const QApplication& application = OffscreenApplication();
  constexpr int kColumns = 100;
  constexpr int kRows = 10'000;
  std::vector<int> variables;
  for (int column = 1; column <= kColumns; ++column) {
    variables.push_back(NewVariable(MainModule(), fmt::format("v{}", column)));
  }
  TableRec& table = AddTable(MakeParametricTable("Large", kRows, variables));
  for (int column = 1; column <= kColumns; ++column) {
    // Each column gets its own slope, so no two hold the same values: row 10 of column 50 is 10 *
    // 1.5 = 15.
    for (int row = 1; row <= kRows; ++row) table.Column(column).Cell(row).Value = row * (1 + 0.01L * column);
  }
  for (auto _ : state) {
    TPlotSetup dialog(/*overlay=*/false, /*bar_plot=*/false);
    dialog.show();
    application.processEvents();
    dialog.reject();
  }
}
BENCHMARK(OpenOnALargeTable)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zor
