// What the first use of a real fluid costs: its built-in file read into a definition, and the model made of
// it. That happens once a fluid in a program run; the label names the file.

#include <benchmark/benchmark.h>

#include "engine/properties/realfluids/fluid_file.h"

namespace zor {
namespace {

void FirstUse(benchmark::State& bench) {
  const BuiltInFile& file = BuiltInFluidFiles()[static_cast<size_t>(bench.range(0))];
  for ([[maybe_unused]] auto once : bench) {
    FluidFileReading reading = ReadFluidFile(file.Name, file.Text);
    std::unique_ptr<RealFluidModel> model = MakeFluid(std::move(*reading.Definition));
    benchmark::DoNotOptimize(model);
  }
  bench.SetLabel(std::string(file.Name));
  bench.counters["bytes"] = static_cast<double>(file.Text.size());
}
BENCHMARK(FirstUse)
    ->DenseRange(0, static_cast<int>(BuiltInFluidFiles().size()) - 1)
    ->Unit(benchmark::kMicrosecond);

// Only the text, for the share of the reader.
void ParseOnly(benchmark::State& bench) {
  const BuiltInFile& file = BuiltInFluidFiles()[static_cast<size_t>(bench.range(0))];
  for ([[maybe_unused]] auto once : bench) benchmark::DoNotOptimize(ReadFluidFile(file.Name, file.Text));
  bench.SetLabel(std::string(file.Name));
}
BENCHMARK(ParseOnly)
    ->DenseRange(0, static_cast<int>(BuiltInFluidFiles().size()) - 1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zor
