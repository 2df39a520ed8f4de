/*
 * Times single conversions between numbers and text, in three styles and back, and one of a
 * pressure from user units to SI; DoNotOptimize keeps the compiler from dropping the unused
 * results.
 */
#include <benchmark/benchmark.h>

#include "engine/core/number_format.h"
#include "engine/core/number_parse.h"
#include "engine/core/unit_system.h"

namespace zor {
namespace {

void FormatCell(benchmark::State& state, NumberStyle style) {
  Real x = 1234.5678L;
  // x grows before the call, so the passes format 1234.5688, then 1234.5698, not one repeated
  // number.
  for ([[maybe_unused]] auto pass : state) benchmark::DoNotOptimize(FormatNumber({style, 3}, x += 0.001L));
}
BENCHMARK_CAPTURE(FormatCell, automatic, NumberStyle::Auto);
BENCHMARK_CAPTURE(FormatCell, fixed, NumberStyle::Fixed);
BENCHMARK_CAPTURE(FormatCell, exponential, NumberStyle::Exponential);

void ParseCell(benchmark::State& state) {
  for ([[maybe_unused]] auto pass : state) benchmark::DoNotOptimize(ParseNumber("1.234567E+03"));
}
BENCHMARK(ParseCell);

void ConvertPressure(benchmark::State& state) {
  for ([[maybe_unused]] auto pass : state)
    benchmark::DoNotOptimize(ConvertUserToSI(PropertyKind::Pressure, 101.325L));
}
BENCHMARK(ConvertPressure);

}  // namespace
}  // namespace zor
