#pragma once

// Times in calls of expl, measured in the same run, which makes machines comparable.

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>

#include "engine/platform/real.h"

namespace zor {

inline double ProcessorSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

inline double SecondsPerExp() {
  constexpr int kCalls = 200000;
  const double start = ProcessorSeconds();
  for (int i = 0; i < kCalls; ++i) {
    Real result = std::exp(-5 + 1e-5L * i);
    benchmark::DoNotOptimize(result);
  }
  return (ProcessorSeconds() - start) / kCalls;
}

// Runs the benchmark on call(0), call(1) and so on, and gives the mean time as the counter "expl".
template <typename Call>
void MeasureInExps(benchmark::State& bench, const Call& call) {
  size_t next = 0;
  const double start = ProcessorSeconds();
  for ([[maybe_unused]] auto iteration : bench) {
    Real result = call(next++);
    benchmark::DoNotOptimize(result);
  }
  const double seconds = ProcessorSeconds() - start;
  bench.counters["expl"] = std::round(seconds / static_cast<double>(bench.iterations()) / SecondsPerExp());
}

}  // namespace zor
