// How often each pair of properties leads back to its state, over a dense grid of every real fluid. The
// counters are percentages of the states that the pair can fix; the label names the worst fluids.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <map>

#include "engine/core/init.h"
#include "engine/platform/files.h"
#include "tests/engine/properties/round_trip.h"

namespace zor {
namespace {

constexpr int kGridSize = 40;

// The states were solved with this very Fluid object, and the round trips use it again.
struct Sample {
  std::string Name;
  std::shared_ptr<TFluid> Fluid;
  std::vector<FluidState> States;
};

std::vector<Sample> SolveGrids() {
  InitCore(ExecutablePath().parent_path());
  g_settings.Units.TempScale = TemperatureScale::Absolute;
  std::vector<Sample> samples;
  for (const RoundTripSubject& subject : RealFluidSubjects()) {
    Sample sample{subject.Name, AllocateFluid(FindSubstance(subject.Name).value())};
    for (const GridPoint& point : StateGrid(*sample.Fluid, subject, kGridSize)) {
      // A point that cannot be solved is reported on stderr and dropped, so it enters none of the
      // percentages.
      if (const auto state = StateFrom(*sample.Fluid, point.First, point.Second)) {
        sample.States.push_back(*state);
      } else {
        fmt::print(stderr, "{} at {:.2f} K: {}\n", subject.Name, point.First.Value, PendingErrorText());
      }
    }
    samples.push_back(std::move(sample));
  }
  return samples;
}

void RoundTrips(benchmark::State& bench, InputPair pair) {
  // Solved by whichever pair runs first and then shared by all the others. This stands before the
  // loop, so no pair's time includes it.
  static const std::vector<Sample> samples = SolveGrids();
  std::map<RoundTrip, int> counts;
  // Ordered with the largest share first, which the label relies on. A multimap, because two
  // fluids may miss equally often.
  std::multimap<double, std::string, std::greater<>> misses;
  int total = 0;
  for ([[maybe_unused]] auto once : bench) {
    for (const Sample& sample : samples) {
      int tried = 0;
      int missed = 0;
      for (const FluidState& state : sample.States) {
        // States that the pair cannot fix do not count as tried, so they do not dilute the share
        // of misses.
        if (!CanFix(pair, state)) continue;
        const RoundTrip outcome = TryRoundTrip(*sample.Fluid, state, pair).Outcome;
        ++counts[outcome];
        ++tried;
        // Back and Twin both pass as success; only a message or a wrong state is a miss, and the
        // comparison adds 0 or 1.
        missed += outcome == RoundTrip::Message || outcome == RoundTrip::Wrong;
      }
      total += tried;
      // A miss implies a try, so tried is not zero here. With 3 misses in 1,200 tries the share is
      // 0.25.
      if (missed > 0) misses.emplace(100.0 * missed / tried, sample.Name);
    }
  }
  bench.counters["states"] = total;
  // An outcome that did not occur is created as 0 by the map's operator[], so its counter reads 0.
  bench.counters["back"] = 100.0 * counts[RoundTrip::Back] / total;
  bench.counters["twin"] = 100.0 * counts[RoundTrip::Twin] / total;
  bench.counters["message"] = 100.0 * counts[RoundTrip::Message] / total;
  bench.counters["wrong"] = 100.0 * counts[RoundTrip::Wrong] / total;

  std::string worst;
  int named = 0;
  for (const auto& [share, name] : misses) {
    if (++named <= 3) worst += fmt::format("{} {:.1f}%  ", name, share);
  }
  bench.SetLabel(worst);
}

// Runs during static initialization, before main, and so before SolveGrids has set up the core.
// The constant exists only to make the lambda run.
[[maybe_unused]] const bool kRegistered = [] {
  for (const InputPair pair : AllInputPairs()) {
    if (pair.First == kH && pair.Second == kU) continue;
    benchmark::RegisterBenchmark(pair.Name().c_str(), RoundTrips, pair)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
  }
  return true;
}();

}  // namespace
}  // namespace zor
