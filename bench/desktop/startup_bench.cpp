// From nothing to a painted main window with an empty problem, and from nothing to a batch run's first
// macro line.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <QApplication>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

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

// The whole life of the program started on a macro whose first line ends it: an upper bound on the time to
// the first line, since it also counts the way out.
void BatchStartUp(benchmark::State& state) {
  const std::filesystem::path macro = std::filesystem::temp_directory_path() / "startup_bench.EMF";
  std::ofstream(macro, std::ios::binary) << "QUIT\r\n";
  const std::string program = (ExecutablePath().parent_path() / "zor").string();
  std::string macro_argument = macro.string();
  char* arguments[] = {const_cast<char*>(program.c_str()), macro_argument.data(), nullptr};
  for (auto _ : state) {
    pid_t child = 0;
    int status = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0 ||
        waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the batch run failed");
      break;
    }
  }
  std::filesystem::remove(macro);
}
BENCHMARK(BatchStartUp)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ComputeStatistics("min",
                        [](const std::vector<double>& times) {
                          return *std::min_element(times.begin(), times.end());
                        })
    ->ReportAggregatesOnly();

}  // namespace
}  // namespace zor
