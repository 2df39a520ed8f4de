// Tracing contour levels through a grid. Limit: 50 levels of a 101 x 101 grid in 0.3 s.

#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/plotsetup/contour_tracing.h"

namespace zor {
namespace {

// A hill with ripples over -1..1, so that every level has many separate pieces.
ValueGrid Ripples(int r) {
  ValueGrid grid(r);
  for (int i = 0; i <= r; ++i) {
    for (int j = 0; j <= r; ++j) {
      const Real x = -1 + 2.0L * i / r;
      const Real y = -1 + 2.0L * j / r;
      grid.At(i, j) = x * x + y * y + 0.2L * std::sin(9 * x) * std::cos(7 * y);
    }
  }
  return grid;
}

void BM_Trace50LevelsOfA101By101Grid(benchmark::State& state) {
  const ValueGrid grid = Ripples(100);
  MPRRec plot{.Settings = {.Frame = {100, 50, 635, 406}}};
  PlotRec curve{.Kind = PlotKind::ContourLines};
  curve.X = {.Min = -1, .Max = 1};
  curve.Y = {.Min = -1, .Max = 1};
  for (auto _ : state) {
    plot.Curves = {curve};
    plot.Texts.clear();
    benchmark::DoNotOptimize(TraceContourLines(plot, 0, grid, {.Levels = {0, 2, 2.0L / 49}}));
  }
}
BENCHMARK(BM_Trace50LevelsOfA101By101Grid)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zor
