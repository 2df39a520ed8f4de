// The LaTeX report of a large model, and the Report's codes after a solve.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdlib>

#include "engine/documents/report.h"
#include "engine/documents/startup.h"
#include "engine/equations/source_text.h"
#include "engine/language/driver.h"
#include "engine/platform/files.h"
#include "engine/reports/latex_report.h"
#include "engine/reports/report_codes.h"

namespace zor {
namespace {

// 2,000 equations that set 5,000 variables, with fractions, roots and subscripts.
std::string LargeModel() {
  std::string text;
  for (int number = 1; number <= 1000; ++number) {
    // Number 2 gives a_2 = 2.5 [m] and a b_2 that takes its value from a_2.
    text += fmt::format("a_{0} = {0}.5 [m]; b_{0} = sqrt(a_{0}^2 + 1)/(a_{0} + 2)\n", number);
  }
  // With the 1,000 a's and 1,000 b's, c[1] to c[3000] bring the variables to 5,000.
  text += "DUPLICATE j=1,3000\n  c[j] = j/7\nEND\n";
  return text;
}

void WriteLargeLatexReport(benchmark::State& state) {
  InitGlobals(ExecutablePath().parent_path());
  SetEquationText(LargeModel());
  // The solve stands before the loop, so the measured time is that of writing the report alone.
  SolveEquations();
  const Path tex = std::filesystem::temp_directory_path() / "zor_report_bench.tex";
  for (auto _ : state) {
    if (WriteLatexReport({.Arrays = true}, tex) != IOError::None) state.SkipWithError("not written");
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(tex));
  // Setting the environment variable to any value, even an empty one, leaves the file in the
  // temporary directory to be looked at. The size above has to be read before this removal.
  if (!std::getenv("ZOR_KEEP_REPORT")) std::filesystem::remove(tex);
}
BENCHMARK(WriteLargeLatexReport)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void RenderReportCodes(benchmark::State& state) {
  InitGlobals(ExecutablePath().parent_path());
  std::string equations;
  std::vector<TextRun> report;
  for (int number = 1; number <= 200; ++number) {
    equations += fmt::format("q_{0} = {0}.25 [kW]\n", number);
    // Run 2 reads "Heat flow 2: #2q_2" and is bold, run 3 is not: the format changes from each run
    // to the next.
    report.push_back({fmt::format("Heat flow {0}: #2q_{0}\r\n", number), {.Bold = number % 2 == 0}});
  }
  SetEquationText(equations);
  SolveEquations();
  for (auto _ : state) benchmark::DoNotOptimize(RenderCodes(report));
}
BENCHMARK(RenderReportCodes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zor
