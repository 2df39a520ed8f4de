// The linear algebra of one Newton iteration on the Bratu problem of 10,000 unknowns: its Jacobian, the
// five-point stencil of a 100 x 100 grid, solved as a block's solver does. The first solve of a block
// also orders the pivots and finds the fill-in; every later iteration only factors the new values.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/platform/heap.h"
#include "engine/solver/sparse_lu.h"

namespace zor {
namespace {

constexpr int kSide = 100;

struct GridSystem {
  SparsePattern Pattern;
  std::vector<Real> Values;
  std::vector<Real> RightSide;
};

// The Jacobian at u = `level` everywhere, in the grid's natural order.
GridSystem BratuJacobian(Real level) {
  constexpr Real kLambdaH2 = 6.0L / (101 * 101);
  GridSystem system;
  for (int i = 0; i < kSide; ++i) {
    for (int j = 0; j < kSide; ++j) {
      const auto add = [&](int row, int column, Real value) {
        if (row < 0 || row >= kSide || column < 0 || column >= kSide) return;
        system.Pattern.Columns.push_back(row * kSide + column);
        system.Values.push_back(value);
      };
      add(i - 1, j, -1);
      add(i, j - 1, -1);
      add(i, j, 4 - kLambdaH2 * std::exp(level));
      add(i, j + 1, -1);
      add(i + 1, j, -1);
      system.Pattern.EndRow();
      system.RightSide.push_back(kLambdaH2);
    }
  }
  return system;
}

bool SolvesIt(LinearSolver& solver, const GridSystem& system) {
  std::vector<Real> vector = system.RightSide;
  return solver.Solve(system.Pattern, system.Values, vector) && std::isfinite(vector[kSide * kSide / 2]);
}

// Ordering, fill-in and the first factorization.
void FirstSolve(benchmark::State& bench) {
  const GridSystem system = BratuJacobian(0.5L);
  for (auto _ : bench) {
    LinearSolver solver;
    if (!SolvesIt(solver, system)) return bench.SkipWithError("singular");
  }
}
BENCHMARK(FirstSolve)->Unit(benchmark::kMillisecond);

// A later iteration: the same pattern with new values.
void LaterSolve(benchmark::State& bench) {
  const GridSystem start = BratuJacobian(0.5L);
  const GridSystem later = BratuJacobian(0.6L);
  LinearSolver solver;
  if (!SolvesIt(solver, start)) return bench.SkipWithError("singular");
  for (auto _ : bench) {
    if (!SolvesIt(solver, later)) return bench.SkipWithError("singular");
  }
}
BENCHMARK(LaterSolve)->Unit(benchmark::kMillisecond);

// The first factorization alone, of an order already chosen: the fill-in and the pivots are found as the
// values are eliminated.
void FirstFactorization(benchmark::State& bench) {
  // As in the program, the memory of one factorization serves the next.
  KeepFreedMemoryForReuse();
  const GridSystem system = BratuJacobian(0.5L);
  const PivotOrder order = ChoosePivotOrder(system.Pattern, system.Values);
  for (auto _ : bench) {
    SparseLu<double> factors;
    if (!factors.Factor(system.Pattern, system.Values, order)) return bench.SkipWithError("singular");
  }
}
BENCHMARK(FirstFactorization)->Unit(benchmark::kMillisecond);

// A later factorization alone: the pivots and the fill-in of the one before serve again.
void LaterFactorization(benchmark::State& bench) {
  const GridSystem start = BratuJacobian(0.5L);
  const GridSystem later = BratuJacobian(0.6L);
  const PivotOrder order = ChoosePivotOrder(start.Pattern, start.Values);
  SparseLu<double> factors;
  if (!factors.Factor(start.Pattern, start.Values, order)) return bench.SkipWithError("singular");
  for (auto _ : bench) {
    if (!factors.Factor(later.Pattern, later.Values, order)) return bench.SkipWithError("singular");
  }
}
BENCHMARK(LaterFactorization)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zor
