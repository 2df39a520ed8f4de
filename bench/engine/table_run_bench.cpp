/*
 * Times a table run in which the rows solve one ten-equation model for different values of m, with
 * or without an export line per row. RunModel sets the text, checks it, finds the variables by
 * name and builds the table from them, all before the timed loop, which only repeats DoSolveTable.
 * The two benchmarks differ in the file name they hand to it.
 */
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <filesystem>
#include <string>

#include "engine/analysis/table_run.h"
#include "engine/documents/startup.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/language/driver.h"
#include "engine/platform/files.h"
#include "engine/tables/alter_values.h"

namespace zor {
namespace {

// A heat exchanger: three equations that are solved one by one, and a block of seven.
constexpr char kTenEquations[] =
    "C_h=4.19*m; UA=8*m^0.8; C_c=2+0.1*m\n"
    "Q=C_h*(90-T_h); Q=C_c*(T_c-10); Q=UA*DT*F\n"
    "DT_1=90-T_c; DT_2=T_h-10\n"
    "DT=(DT_1+DT_2)/2; F=1/(1+0.001*sqrt(1+Q^2)/UA)\n";

// Each row adds a line to the file of $EXPORT, when `export_file` is given.
void RunModel(benchmark::State& state, const std::string& export_file) {
  InitGlobals(ExecutablePath().parent_path());
  SetEquationText(export_file.empty()
                      ? kTenEquations
                      : fmt::format("{}$EXPORT '{}' m Q T_h T_c UA\n", kTenEquations, export_file));
  CheckEquations(false);
  std::vector<int> variables;
  // The table is made from this list in its order, with m first; column 1 is the one filled below.
  for (const char* name : {"m", "Q", "T_h", "T_c", "UA"})
    variables.push_back(FindVariable(MainModule(), name));
  const int runs = static_cast<int>(state.range(0));
  TableRec& table = AddTable(MakeParametricTable("Table 1", runs, variables));
  // Ten equations hold eleven unknowns, so a row can be solved only once m is given.
  SetColumnRuns(table, 1, {1, runs}, {.AlterFirstValue = 0.5, .AlterSecondValue = 5});
  for (auto _ : state) {
    if (!DoSolveTable()) return state.SkipWithError("The table was not solved.");
  }
  // Counts rows, not passes: 3 passes of 900 rows are 2,700 items, which makes the table sizes
  // comparable per row.
  state.SetItemsProcessed(state.iterations() * runs);
}
void RunTenEquationModel(benchmark::State& state) { RunModel(state, {}); }
BENCHMARK(RunTenEquationModel)->Arg(900)->Arg(9000)->Arg(90000)->Unit(benchmark::kMillisecond);

void RunTenEquationModelWithExport(benchmark::State& state) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "table_run_bench_export.csv";
  RunModel(state, file.string());
  // Asks for at least ten bytes a row, 9,000 for 900 rows, so a run that exported too little is
  // reported as an error.
  if (std::filesystem::file_size(file) < static_cast<uintmax_t>(state.range(0)) * 10)
    state.SkipWithError("The rows were not exported.");
  std::filesystem::remove(file);
}
BENCHMARK(RunTenEquationModelWithExport)->Arg(900)->Arg(9000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zor
