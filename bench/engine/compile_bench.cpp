// Compiling alone, at the full capacity: the time must grow in proportion to the text.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "engine/documents/startup.h"
#include "engine/equations/source_text.h"
#include "engine/language/driver.h"
#include "engine/language/reader/duplicate_copies.h"
#include "engine/platform/files.h"
#include "engine/platform/scoped_value.h"

namespace zor {
namespace {

void TimeCompile(benchmark::State& bench, const std::string& text) {
  for (auto _ : bench) {
    bench.PauseTiming();
    InitGlobals(ExecutablePath().parent_path());
    SetEquationText(text);
    bench.ResumeTiming();
    if (!CheckEquations(/*solve_direct=*/false)) return bench.SkipWithError("it does not compile");
  }
}

// With `copies_as_text`, every copy is compiled from its text, as before copies were made from patterns.
void Grid(benchmark::State& bench, bool copies_as_text) {
  const ScopedValue as_text(g_copy_duplicates_as_text, copies_as_text);
  TimeCompile(bench, fmt::format(R"(
    DUPLICATE i=1,{}
      DUPLICATE j=1,100
        4*u[i,j]-u[i-1,j]-u[i+1,j]-u[i,j-1]-u[i,j+1]=6/101^2*exp(u[i,j])
      END
    END)",
                                 bench.range() / 100));
}

// Every line has a fluid object to make and two names to respell in the text.
void PropertyCalls(benchmark::State& bench) {
  std::string text;
  for (int n = 1; n <= bench.range(); ++n)
    text += fmt::format("h{0}=enthalpy(r134a,T=T,P={0}) {{note}}\n", n);
  TimeCompile(bench, text);
}

void ModuleCalls(benchmark::State& bench) {
  TimeCompile(bench, fmt::format("MODULE m(a:b)\nb=a+1\nEND\nDUPLICATE i=1,{}\nCALL m(x[i-1]:x[i])\nEND",
                                 bench.range() / 3));
}

BENCHMARK_CAPTURE(Grid, copies_from_patterns, false)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Grid, copies_from_text, true)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(PropertyCalls)->Arg(2990)->Arg(11960)->Unit(benchmark::kMillisecond);
BENCHMARK(ModuleCalls)->Arg(2990)->Arg(11960)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zor
