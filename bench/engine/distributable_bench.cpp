/*
 * Times building a distributable program, starting it, switching between its documents and
 * checking its run password. Apart from the password check, each benchmark makes a Fixture, which
 * writes a dummy program and three models to a temporary folder and deletes the folder at the end.
 * BuildDistributable combines them into the file named by setup_.ProgramName, so it has to run
 * before anything reads that file. ReadDefaultsFile must in turn come before ReadEmbeddedDocument.
 * Models and run mode are global, so the benchmarks that read a distributable program set
 * DistributableMode back to false for those that follow.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/documents/distributable/builder.h"
#include "engine/documents/distributable/distributable_start.h"
#include "engine/documents/distributable/start_password.h"
#include "engine/documents/document.h"
#include "engine/documents/life_cycle.h"
#include "engine/documents/startup.h"
#include "engine/equations/source_text.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/tables/table.h"

namespace zor {
namespace {

namespace fs = std::filesystem;

// A model of about 1 MB: equations, and a Lookup table of measurements.
constexpr int kMeasuredRows = 3'000;
// Together with the rows this makes 90,000 cells, which account for nearly all of a document's
// size.
constexpr int kMeasuredColumns = 30;

// The model is put together in the global problem, so NewProblem comes first to keep the previous
// slot's equations and table out of this file. The seed makes the three documents differ.
void SaveModel(const Path& file, int seed) {
  NewProblem();
  SetEquationText("T_in = 300 [K]\r\nT_out = Interpolate('Data', 'T', 'Q', T=T_in) + " +
                  std::to_string(seed));
  TableRec table = MakeTable(TableKind::Lookup, "Data", kMeasuredRows, kMeasuredColumns);
  Real value = seed;
  for (TableColumnRec& column : table.Columns) {
    // Rows count from 1. The running value is raised before it is stored and carries on from
    // column to column: with seed 1 the first column runs from 1.1 to about 301 and the second
    // starts at about 301.1.
    for (int row = 1; row <= table.Rows; ++row) column.Cell(row).Value = value += 0.1L;
  }
  AddTable(std::move(table));
  SaveDocument(file);
}

// A 7 MB program with three real documents of about 1 MB, as a model author's colleague gets it.
class Fixture {
 public:
  // The process id in the name keeps runs at the same time out of each other's folders.
  Fixture() : folder_(fs::temp_directory_path() / ("zor-bench-" + std::to_string(getpid()))) {
    InitGlobals(ExecutablePath().parent_path());
    fs::create_directories(folder_);
    g_folders.StartFolder = folder_;
    // 7 << 20 is 7,340,032 bytes. The program is only read and copied here, not executed, so a
    // filler byte will do.
    program_ = Write("zor", std::string(7 << 20, '\x7f'));
    // The result goes into a subfolder, apart from the program and the documents it is made from.
    setup_.ProgramName = folder_ / "out" / "a";
    for (int slot = 1; slot <= 3; ++slot) {
      const Path document = folder_ / ("m" + std::to_string(slot) + ".zor");
      SaveModel(document, slot);
      setup_.Record.Slot(slot).DocumentName = TextFromPath(document);
    }
  }

  Path Document(int slot) const { return folder_ / ("m" + std::to_string(slot) + ".zor"); }
  ~Fixture() { fs::remove_all(folder_); }

  // The stream is a temporary that closes at the end of its statement, so the bytes are written
  // out before the path is returned and used.
  Path Write(const Path& name, std::string_view bytes) const {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
    return folder_ / name;
  }

  DistributableSetup setup_;
  Path program_;

 private:
  Path folder_;
};

// All passes build to the same name, so from the second one on the output of the pass before is
// already in place.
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

// What a distributable program's start adds: the trailer, settings, units, constants and a 1 MB document.
void DistributableStart(benchmark::State& state) {
  Fixture fixture;
  BuildDistributable(fixture.setup_, fixture.program_);
  // The size of the document opened below, to relate the time to the bytes read.
  state.counters["document_bytes"] = static_cast<double>(fs::file_size(fixture.Document(2)));
  for ([[maybe_unused]] auto pass : state) {
    // The order matters: the embedded document can be found only after the defaults have been
    // read, and the table is looked for last, as proof that the document's contents arrived.
    if (ReadDefaultsFile(fixture.setup_.ProgramName) != DistributableStart::Distributable ||
        !ReadEmbeddedDocument(2) || !CurrentTable(TableKind::Lookup)) {
      state.SkipWithError("The program did not start.");
    }
  }
  g_mode.DistributableMode = false;
}
BENCHMARK(DistributableStart)->Unit(benchmark::kMillisecond)->UseRealTime();

// Choosing another document of the program, against opening the same .ZOR: within 10 %.
void ChooseDocument(benchmark::State& state, bool embedded) {
  Fixture fixture;
  BuildDistributable(fixture.setup_, fixture.program_);
  // Only the embedded case needs the program's defaults, and they are read before the loop so that
  // the two cases time just the opening of a document.
  if (embedded) ReadDefaultsFile(fixture.setup_.ProgramName);
  int slot = 1;
  for ([[maybe_unused]] auto pass : state) {
    // Goes round 2, 3, 1, 2 and so on, so no pass opens the document that is already open.
    slot = slot % 3 + 1;
    const bool read = embedded ? ReadEmbeddedDocument(slot) : ReadDocument(fixture.Document(slot));
    if (!read || !CurrentTable(TableKind::Lookup)) state.SkipWithError("The document was not read.");
  }
  g_mode.DistributableMode = false;
}
BENCHMARK_CAPTURE(ChooseDocument, embedded, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ChooseDocument, zor_file, false)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both bounds matter: a faster check is a weaker one.
void PasswordCheck(benchmark::State& state) {
  DistributableRec record;
  // Setting the password is left out of the timing. The loop checks the same password, so it
  // measures a check that succeeds.
  SetRunPassword(record, "Ab1");
  for ([[maybe_unused]] auto pass : state) benchmark::DoNotOptimize(PasswordMatches(record, "Ab1"));
}
BENCHMARK(PasswordCheck)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zor
