// From nothing to a painted main window with an empty problem, and from nothing to a batch run's first
// macro line.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <array>
#include <chrono>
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

// Runs the program on a macro in a fresh folder and waits for it to end; false when it fails.
class BatchRun {
 public:
  explicit BatchRun(std::string_view name, std::string_view macro_text)
      : folder_(std::filesystem::temp_directory_path() / name),
        program_((ExecutablePath().parent_path() / "zor").string()) {
    std::filesystem::create_directories(folder_);
    macro_ = (folder_ / "startup_bench.EMF").string();
    std::ofstream(macro_, std::ios::binary) << macro_text;
  }
  ~BatchRun() { std::filesystem::remove_all(folder_); }

  const std::filesystem::path& Folder() const { return folder_; }

  bool Start() {
    char* arguments[] = {program_.data(), macro_.data(), nullptr};
    return posix_spawn(&child_, program_.c_str(), nullptr, nullptr, arguments, environ) == 0;
  }
  bool Wait() const {
    int status = 0;
    return waitpid(child_, &status, 0) == child_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  std::filesystem::path folder_;
  std::string program_;
  std::string macro_;
  pid_t child_ = 0;
};

double Least(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

// The whole life of the program started on a macro whose first line ends it: an upper bound on the time to
// the first line, since it also counts the way out.
void BatchStartUp(benchmark::State& state) {
  BatchRun run("startup_bench_quit", "QUIT\r\n");
  for (auto _ : state) {
    if (!run.Start() || !run.Wait()) return state.SkipWithError("the batch run failed");
  }
}
BENCHMARK(BatchStartUp)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(10)
    ->ComputeStatistics("min", Least)
    ->ReportAggregatesOnly();

// From the start of the process to its first macro line: the line saves a file, which the bench sees land
// in the folder (the file is written beside its name and renamed over it) through inotify, while it waits.
void BatchStartUpToFirstLine(benchmark::State& state) {
  BatchRun run("startup_bench_first_line", "SaveSolution 'first.txt'\r\nQUIT\r\n");
  const int watch = inotify_init1(IN_CLOEXEC);
  if (watch < 0 || inotify_add_watch(watch, run.Folder().c_str(), IN_MOVED_TO) < 0)
    return state.SkipWithError("inotify is not available");
  for (auto _ : state) {
    std::filesystem::remove(run.Folder() / "first.txt");
    const auto start = std::chrono::steady_clock::now();
    if (!run.Start()) return state.SkipWithError("the program did not start");
    std::array<char, 4096> events;
    bool landed = false;
    while (!landed) {
      const ssize_t length = read(watch, events.data(), events.size());
      if (length <= 0) break;
      for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events.data() + at);
        landed = landed || (event->len > 0 && std::string_view(event->name) == "first.txt");
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(elapsed.count());
    if (!run.Wait() || !landed) return state.SkipWithError("the batch run failed");
  }
  close(watch);
}
BENCHMARK(BatchStartUpToFirstLine)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(10)
    ->ComputeStatistics("min", Least)
    ->ReportAggregatesOnly();

}  // namespace
}  // namespace zor
