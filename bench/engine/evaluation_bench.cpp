// One evaluation of one equation, which a Newton iteration repeats for every entry of its Jacobian: about
// 100 ns for a line of the Bratu problem.

#include <benchmark/benchmark.h>

#include "engine/core/errors.h"
#include "engine/documents/startup.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variable.h"
#include "engine/language/driver.h"
#include "engine/platform/files.h"
#include "engine/solver/evaluator.h"

namespace zor {
namespace {

constexpr char kGrid[] = R"(
    DUPLICATE i=1,100
      DUPLICATE j=1,100
        4*u[i,j]-u[i-1,j]-u[i+1,j]-u[i,j-1]-u[i,j+1]=6/101^2*exp(u[i,j])
      END
    END)";

// `repeats` evaluations of each equation before the next, as the Jacobian does; 1 is a residual pass.
void EvaluateGrid(benchmark::State& bench) {
  const int repeats = static_cast<int>(bench.range());
  InitGlobals(ExecutablePath().parent_path());
  SetEquationText(kGrid);
  if (!CheckEquations(/*solve_direct=*/false)) return bench.SkipWithError("it does not compile");
  // The edge is not part of the text, so the set is not square: only the lines matter here.
  ClearError();
  for (VariableRec& variable : MainModule().Variables) variable.Value = 1;
  // With every u at 1, a line in the middle leaves -6/101^2 e.
  if (EvaluateResidual(*MainModule().Equations[5050]) >= 0 || Failed())
    return bench.SkipWithError("no residual");
  int64_t evaluations = 0;
  for (auto _ : bench) {
    for (const auto& equation : MainModule().Equations) {
      for (int repeat = 0; repeat < repeats; ++repeat) benchmark::DoNotOptimize(EvaluateResidual(*equation));
    }
    evaluations += static_cast<int64_t>(MainModule().Equations.size()) * repeats;
  }
  bench.SetItemsProcessed(evaluations);
}
BENCHMARK(EvaluateGrid)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zor
