// One evaluation of one equation, which a Newton iteration repeats for every entry of its Jacobian, for the
// lines of the Bratu problem: by their tokens, and by the residual programs that a block's iterations use.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/errors.h"
#include "engine/documents/startup.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variable.h"
#include "engine/language/driver.h"
#include "engine/platform/files.h"
#include "engine/solver/evaluator.h"
#include "engine/solver/residual_program.h"

namespace zor {
namespace {

constexpr char kGrid[] = R"(
    DUPLICATE i=1,100
      DUPLICATE j=1,100
        4*u[i,j]-u[i-1,j]-u[i+1,j]-u[i,j-1]-u[i,j+1]=6/101^2*exp(u[i,j])
      END
    END)";

// `repeats` evaluations of each equation before the next, as the Jacobian does; 1 is a residual pass. With
// `by_programs`, through the residual programs that a block's Newton iterations use, else by the tokens.
void EvaluateGrid(benchmark::State& bench, bool by_programs) {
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
  std::vector<EquationRec*> equations;
  for (const auto& equation : MainModule().Equations) equations.push_back(equation.get());
  ResidualPrograms programs;
  programs.Build(by_programs ? equations : std::vector<EquationRec*>(equations.size()), MainModule());
  int64_t evaluations = 0;
  for (auto _ : bench) {
    for (size_t row = 0; row < equations.size(); ++row) {
      EquationRec& equation = *equations[row];
      const ResidualProgram& program = programs.Of(static_cast<int>(row));
      for (int repeat = 0; repeat < repeats; ++repeat) {
        benchmark::DoNotOptimize(EvaluateResidual(equation, program));
      }
    }
    evaluations += static_cast<int64_t>(MainModule().Equations.size()) * repeats;
  }
  bench.SetItemsProcessed(evaluations);
}
BENCHMARK_CAPTURE(EvaluateGrid, tokens, false)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EvaluateGrid, programs, true)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zor
