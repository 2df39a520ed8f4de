/*
 * Times saving and opening one very large document, plain and compressed. SaveLargeProblem fills
 * the global problem and writes it once to a temporary file. Save then writes that same global
 * problem again on each pass, while Open reads the file back into it. The two forms differ only in
 * the file extension passed in.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "engine/documents/document.h"
#include "engine/documents/startup.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/platform/files.h"
#include "engine/tables/table.h"

namespace zor {
namespace {

// 12,000 variables and a table of a million cells, saved once.
Path SaveLargeProblem(const std::string& extension) {
  InitGlobals(ExecutablePath().parent_path());
  std::string text;
  for (int number = 1; number <= kVariableCapacity; ++number) {
    const std::string name = "X[" + std::to_string(number) + ']';
    NewVariable(MainModule(), name);
    text += name + " = 1\n";
  }
  SetEquationText(text);

  TableRec table = MakeTable(TableKind::Lookup, "Data", 10000, 100);
  // The value rises by 0.1 from cell to cell through all columns, up to about 100,000, so the
  // compressed form gets no runs of equal cells.
  Real value = 0;
  for (TableColumnRec& column : table.Columns) {
    for (int row = 1; row <= table.Rows; ++row) column.Cell(row).Value = value += 0.1L;
  }
  AddTable(std::move(table));

  Path file = std::filesystem::temp_directory_path() / ("zor-bench-" + std::to_string(getpid()) + extension);
  SaveDocument(file);
  return file;
}

void Save(benchmark::State& state, const char* extension) {
  const Path file = SaveLargeProblem(extension);
  for ([[maybe_unused]] auto pass : state) {
    if (!SaveDocument(file)) state.SkipWithError("The document was not saved.");
  }
  // SkipWithError does not leave the function, so the file is removed after a failed pass too.
  remove(file);
}
BENCHMARK_CAPTURE(Save, plain, ".zor")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Save, compressed, ".zoq")->Unit(benchmark::kMillisecond)->UseRealTime();

void Open(benchmark::State& state, const char* extension) {
  const Path file = SaveLargeProblem(extension);
  for ([[maybe_unused]] auto pass : state) {
    // Finding the Lookup table shows that the contents were restored, not merely that the read
    // reported success.
    if (!ReadDocument(file) || !CurrentTable(TableKind::Lookup))
      state.SkipWithError("The document was not read.");
  }
  remove(file);
}
BENCHMARK_CAPTURE(Open, plain, ".zor")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Open, compressed, ".zoq")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zor
