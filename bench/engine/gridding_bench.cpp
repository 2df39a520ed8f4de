// Gridding of scattered points. Limits: radial basis of 2,500 points at R = 50 in 5 s, of the thinned worst
// case, 10,000 points at R = 100, in 5 minutes; the local fit of 2,500 points at R = 50 in 3 s, of 10,000 at
// R = 100 in 30 s.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/plotsetup/gridding.h"

namespace zor {
namespace {

// Points scattered evenly but not on a lattice over the unit square, on a smooth hill.
ScatteredData Scattered(int count) {
  ScatteredData data;
  for (int i = 0; i < count; ++i) {
    const Real x = std::fmod(i * 0.6180339887L, 1);
    const Real y = std::fmod(i * 0.7548776662L, 1);
    data.X.push_back(x);
    data.Y.push_back(y);
    data.Z.push_back(std::sin(3 * x) * std::cos(2 * y));
  }
  return data;
}

// Also the longest wait between two reports of progress, which is how long Abort may go unanswered.
void RadialBasis(benchmark::State& state) {
  const ScatteredData data = Scattered(static_cast<int>(state.range(0)));
  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  double longest = 0;
  GriddingJob job{.R = static_cast<int>(state.range(1)), .Smoothing = 0.02L};
  job.Progress = [&](int) {
    const Clock::time_point now = Clock::now();
    longest = std::max(longest, std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
    return true;
  };
  for (auto _ : state) {
    last = Clock::now();
    if (!GridByRadialBasis(data, job)) return state.SkipWithError("The grid was not made.");
  }
  state.counters["longest_gap_ms"] = longest;
}

void LocalQuadratic(benchmark::State& state) {
  const ScatteredData data = Scattered(static_cast<int>(state.range(0)));
  const GriddingJob job{.R = static_cast<int>(state.range(1))};
  for (auto _ : state) {
    if (!GridByLocalQuadratic(data, job)) return state.SkipWithError("The grid was not made.");
  }
}

BENCHMARK(RadialBasis)->Args({2500, 50})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(RadialBasis)->Args({10000, 100})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(LocalQuadratic)->Args({2500, 50})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(LocalQuadratic)->Args({10000, 100})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zor
