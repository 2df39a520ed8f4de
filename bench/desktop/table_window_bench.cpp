// A Lookup table of a million cells in a window that fills the workspace.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QScrollBar>

#include "bench/desktop/main_window_program.h"
#include "desktop/shell/desktop_host.h"
#include "desktop/shell/document_commands.h"
#include "desktop/shell/main_window.h"
#include "desktop/tables/table_window.h"
#include "desktop/toolkit/clipboard.h"
#include "engine/documents/startup.h"

namespace zor {
namespace {

// Times scrolling and pasting in a table window under the offscreen application. Both benchmarks
// pass a lambda to WithLargeTable, which fills a Lookup table with kCells values, maximizes its
// window and runs the lambda once per iteration, followed by processEvents so that queued repaints
// count in the measured time. The benchmark argument is the number of columns: 20 gives 50,000
// rows, 1000 gives 1000 rows.
constexpr int kCells = 1'000'000;

template <typename Work>
void WithLargeTable(benchmark::State& state, Work work) {
  const MainWindowProgram program(MainWindowProgram::Shown::Yes, {1600, 1000},
                                  MainWindowProgram::Host::Desktop);
  const QApplication& application = OffscreenApplication();

  const auto columns = static_cast<int>(state.range(0));
  TableRec& table = AddTable(MakeTable(TableKind::Lookup, "Large", kCells / columns, columns));
  Real value = 0;
  for (TableColumnRec& column : table.Columns) {
    for (TableCell& cell : column.Cells) cell.Value = value += 0.37L;
  }
  TTableForm& window = *TTableForm::Of(TableKind::Lookup);
  window.BringToFront();
  window.Frame()->showMaximized();
  application.processEvents();
  for (auto _ : state) {
    work(window, table);
    application.processEvents();
  }
}

// Every frame paints a whole new page, with all cells selected.
void ScrollOnePage(benchmark::State& state) {
  WithLargeTable(state, [](TTableForm& window, TableRec&) {
    window.Grid().selectAll();
    QScrollBar& bar = *window.Grid().verticalScrollBar();
    // The remainder wraps the position round instead of letting it stick at the end: with a page
    // of 40 and a maximum of 100 it runs 0, 40, 80, 20. The maximum must not be 0, so the table
    // has to be taller than the window.
    bar.setValue((bar.value() + bar.pageStep()) % bar.maximum());
  });
}
BENCHMARK(ScrollOnePage)->Arg(20)->Arg(1000)->Iterations(100)->Unit(benchmark::kMillisecond);

// With the undo copy of the whole table.
void Paste100000Cells(benchmark::State& state) {
  std::string text;
  WithLargeTable(state, [&](TTableForm& window, TableRec& table) {
    // The text lives outside the lambda, so the copy of 20 columns by 5000 rows is made in the
    // first iteration and the later ones only paste.
    if (text.empty()) PutTextOnClipboard(text = CopiedText(table, {1, 1, 20, 5000}));
    window.Perform(EditOperation::Paste);
  });
}
BENCHMARK(Paste100000Cells)->Arg(20)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zor
