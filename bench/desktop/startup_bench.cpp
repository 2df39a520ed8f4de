// From nothing to a painted main window with an empty problem.

#include <benchmark/benchmark.h>

#include <QApplication>

#include "desktop/shell/document_commands.h"
#include "desktop/shell/main_window.h"
#include "engine/documents/startup.h"

namespace zor {
namespace {

void StartUp(benchmark::State& state) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int count = 1;
  char name[] = "zor";
  char* arguments[] = {name, nullptr};
  for (auto _ : state) {
    const QApplication application(count, arguments);
    InitGlobals(ExecutablePath().parent_path());
    TZOR_D main_window;
    main_window.show();
    StartNewDocument();
    QApplication::processEvents();
  }
}
// Only the first start of a process finds the caches cold.
BENCHMARK(StartUp)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zor
