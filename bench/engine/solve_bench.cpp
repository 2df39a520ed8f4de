// From text to solution at the full capacity of the solver. A case four times the size of another should take
// at most five times as long, and none more than about half a second.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sys/resource.h>

#include <cmath>

#include "engine/documents/startup.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/language/driver.h"
#include "engine/language/kept_reading.h"
#include "engine/platform/files.h"

namespace zor {
namespace {

// A time counts only with the right answer.
void TimeSolve(benchmark::State& bench, const std::string& text, const std::string& name, double expected) {
  for (auto _ : bench) {
    bench.PauseTiming();
    InitGlobals(ExecutablePath().parent_path());
    SetEquationText(text);
    bench.ResumeTiming();

    const VariableRec* result =
        SolveEquations() ? MainModule().Variables.Find(FindVariable(MainModule(), name)) : nullptr;
    if (!result || std::abs(result->Value / expected - 1) > 1e-4)
      return bench.SkipWithError("wrong solution");
  }
  rusage usage = {};
  getrusage(RUSAGE_SELF, &usage);
  bench.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

constexpr char kBratuText[] = R"(
    DUPLICATE k=1,100
      u[0,k]=0; u[101,k]=0; u[k,0]=0; u[k,101]=0
    END
    DUPLICATE i=1,100
      DUPLICATE j=1,100
        4*u[i,j]-u[i-1,j]-u[i+1,j]-u[i,j-1]-u[i,j+1]=6/101^2*exp(u[i,j])
      END
    END)";

void Bratu(benchmark::State& bench) { TimeSolve(bench, kBratuText, "u[50,50]", 0.79693); }

// Check, then Solve, as a user does: the time is the Solve's. Reading again is what a Solve did before it
// could take over the check's reading; both are measured in the same run.
void SolveAfterCheck(benchmark::State& bench, bool read_again) {
  for (auto _ : bench) {
    bench.PauseTiming();
    InitGlobals(ExecutablePath().parent_path());
    SetEquationText(kBratuText);
    if (!CompileEquations({.CheckMode = true})) return bench.SkipWithError("it does not compile");
    if (read_again) ForgetKeptReading();
    bench.ResumeTiming();

    const VariableRec* result =
        SolveEquations() ? MainModule().Variables.Find(FindVariable(MainModule(), "u[50,50]")) : nullptr;
    if (!result || std::abs(result->Value / 0.79693 - 1) > 1e-4) return bench.SkipWithError("wrong solution");
  }
}

void Chain(benchmark::State& bench, bool reversed) {
  const int length = static_cast<int>(bench.range());
  std::string text;
  for (int line = 1; line <= length; ++line) {
    const int n = reversed ? length + 1 - line : line;
    text += n == 1 ? "x1=1\n" : fmt::format("x{}=x{}+1\n", n, n - 1);
  }
  TimeSolve(bench, text, fmt::format("x{}", length), length);
}

// Far from the ends, x[i] is 1/2.
void Tridiagonal(benchmark::State& bench) {
  const int size = static_cast<int>(bench.range());
  TimeSolve(bench,
            fmt::format("x[0]=0; x[{}]=0\nDUPLICATE i=1,{}\n4*x[i]-x[i-1]-x[i+1]=1\nEND", size + 1, size),
            "x[1000]", 0.5);
}

// Many small blocks, alike, each two equations that only Newton's method solves: the cost of a block beside
// its iterations.
void Pairs(benchmark::State& bench) {
  const int count = static_cast<int>(bench.range());
  TimeSolve(bench, fmt::format("DUPLICATE i=1,{}\nx[i]^2+y[i]=3; x[i]-y[i]=-1\nEND", count),
            fmt::format("x[{}]", count), 1);
}

void Integration(benchmark::State& bench) {
  std::string text = "y0=1\n";
  for (int n = 1; n <= 10; ++n) {
    text +=
        fmt::format("y{0}=INTEGRAL(y{1}-y{0}-y{2}/1E9,t,0,1,1/{3})\n", n, n - 1, n % 10 + 1, bench.range());
  }
  TimeSolve(bench, text, "y1", 1 - std::exp(-1));
}

// Models that cannot be solved, from the default guesses: what the user waits for before the message.
void Failing(benchmark::State& bench, const std::string& text) {
  for (auto _ : bench) {
    bench.PauseTiming();
    InitGlobals(ExecutablePath().parent_path());
    SetEquationText(text);
    bench.ResumeTiming();
    if (SolveEquations()) return bench.SkipWithError("solved");
  }
}

BENCHMARK(Bratu)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SolveAfterCheck, reading_again, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SolveAfterCheck, taking_over, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Failing, one_unknown, std::string("x^2=-1"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Failing, not_converging, std::string("x^2+y^2=-1; x=2*y"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Failing, singular, std::string("x+y=1; 2*x+2*y=5"))->Unit(benchmark::kMillisecond);
// Beyond its critical value of about 6.8, the Bratu problem has no solution.
BENCHMARK_CAPTURE(Failing, large_block, std::string(R"(
    DUPLICATE k=1,30
      u[0,k]=0; u[31,k]=0; u[k,0]=0; u[k,31]=0
    END
    DUPLICATE i=1,30
      DUPLICATE j=1,30
        4*u[i,j]-u[i-1,j]-u[i+1,j]-u[i,j-1]-u[i,j+1]=8/31^2*exp(u[i,j])
      END
    END)"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Failing, unevaluable, std::string("x=sqrt(-1-y^2)+z; z=x*y; y*z=4+x"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Chain, forward, false)->Arg(3000)->Arg(12000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Chain, reversed, true)->Arg(3000)->Arg(12000)->Unit(benchmark::kMillisecond);
BENCHMARK(Tridiagonal)->Arg(2997)->Arg(11990)->Unit(benchmark::kMillisecond);
BENCHMARK(Pairs)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(Integration)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zor
