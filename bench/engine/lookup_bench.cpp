// One call of a table function on a file that has been read. An interpolation should take hardly longer in
// 10,000 rows than in 100; over two columns it has to look at every row once.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cmath>

#include "engine/documents/startup.h"
#include "engine/language/compiler/expression.h"
#include "engine/platform/files.h"
#include "engine/solver/evaluator.h"
#include "engine/tables/lookup_source.h"

namespace zor {
namespace {

// Y is X squared; U and V fill the unit square evenly, and W is their product.
class DataFile {
 public:
  explicit DataFile(int64_t rows) {
    std::string text = "-1 -5\nA3 X\nA3 Y\nA3 U\nA3 V\nA3 W\n";
    for (int64_t row = 1; row <= rows; ++row) {
      const double u = std::fmod(0.7548776662 * static_cast<double>(row), 1);
      const double v = std::fmod(0.5698402910 * static_cast<double>(row), 1);
      text += fmt::format("{} {} {} {} {}\n", row, row * row, u, v, u * v);
    }
    if (ReplaceFile(path_, text) != IOError::None) path_.clear();
  }
  ~DataFile() { std::filesystem::remove(path_); }

  std::string Name() const { return path_.string(); }

 private:
  Path path_ = std::filesystem::temp_directory_path() / "zor_lookup_bench.txt";
};

void Call(benchmark::State& bench, const char* call, double expected) {
  InitGlobals(ExecutablePath().parent_path());
  const DataFile file(bench.range(0));
  const auto equation = CompileExpression("r=" + fmt::format(fmt::runtime(call), file.Name()));
  for (auto _ : bench) {
    const std::optional<Real> value = equation ? EvaluateRightSide(*equation) : std::nullopt;
    if (!value || std::abs(*value - expected) > 1e-9) return bench.SkipWithError("wrong value");
  }
}
BENCHMARK_CAPTURE(Call, Lookup, "LOOKUP('{}',50.5,'Y')", 2550.5)->Arg(100)->Arg(10000);
BENCHMARK_CAPTURE(Call, Interpolate, "INTERPOLATE('{}',Y,X,X=50.5)", 2550.25)->Arg(100)->Arg(10000);
BENCHMARK_CAPTURE(Call, Interpolate2D, "INTERPOLATE2D('{}',U,V,W,U=0.5,V=0.25)", 0.125)->Arg(100)->Arg(10000);

void ReadFile(benchmark::State& bench) {
  InitGlobals(ExecutablePath().parent_path());
  const DataFile file(bench.range(0));
  for (auto _ : bench) {
    ClearLookupCache();
    if (FindLookupSource(file.Name()) == 0) return bench.SkipWithError("not read");
  }
}
BENCHMARK(ReadFile)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zor
