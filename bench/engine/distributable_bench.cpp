#include <benchmark/benchmark.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/settings.h"
#include "engine/documents/distributable/builder.h"
#include "engine/documents/distributable/distributable_start.h"
#include "engine/documents/distributable/start_password.h"
#include "engine/documents/startup.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"

namespace zor {
namespace {

namespace fs = std::filesystem;

// A 7 MB program with three 1 MB documents, as a model author's colleague gets it.
class Fixture {
 public:
  Fixture() : folder_(fs::temp_directory_path() / ("zor-bench-" + std::to_string(getpid()))) {
    InitGlobals(ExecutablePath().parent_path());
    fs::create_directories(folder_);
    g_folders.StartFolder = folder_;
    program_ = Write("zor", std::string(7 << 20, '\x7f'));
    setup_.ProgramName = folder_ / "out" / "a";
    for (int slot = 1; slot <= 3; ++slot) {
      const Path document =
          Write("m" + std::to_string(slot) + ".zor", std::string(1 << 20, char('0' + slot)));
      setup_.Record.Slot(slot).DocumentName = TextFromPath(document);
    }
  }
  ~Fixture() { fs::remove_all(folder_); }

  Path Write(const Path& name, std::string_view bytes) const {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
    return folder_ / name;
  }

  DistributableSetup setup_;
  Path program_;

 private:
  Path folder_;
};

void Build(benchmark::State& state, bool zip) {
  Fixture fixture;
  fixture.setup_.Record.MakeZip = zip;
  for ([[maybe_unused]] auto pass : state) {
    if (BuildDistributable(fixture.setup_, fixture.program_) != BuildRefusal::None)
      state.SkipWithError("failed");
  }
}
BENCHMARK_CAPTURE(Build, plain, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Build, zipped, true)->Unit(benchmark::kMillisecond);

// Reads only the last four bytes of an ordinary program.
void OrdinaryStart(benchmark::State& state) {
  Fixture fixture;
  for ([[maybe_unused]] auto pass : state) benchmark::DoNotOptimize(ReadDefaultsFile(fixture.program_));
}
BENCHMARK(OrdinaryStart)->Unit(benchmark::kMicrosecond);

// The trailer, settings, units, constants and a 1 MB document.
void DistributableStart(benchmark::State& state) {
  Fixture fixture;
  BuildDistributable(fixture.setup_, fixture.program_);
  for ([[maybe_unused]] auto pass : state) {
    benchmark::DoNotOptimize(ReadDefaultsFile(fixture.setup_.ProgramName));
    benchmark::DoNotOptimize(ReadEmbeddedDocument(2));
  }
}
BENCHMARK(DistributableStart)->Unit(benchmark::kMillisecond);

// Both bounds matter: a faster check is a weaker one.
void PasswordCheck(benchmark::State& state) {
  DistributableRec record;
  SetRunPassword(record, "Ab1");
  for ([[maybe_unused]] auto pass : state) benchmark::DoNotOptimize(PasswordMatches(record, "Ab1"));
}
BENCHMARK(PasswordCheck)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zor
