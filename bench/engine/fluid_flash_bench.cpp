// The time of one property call, over states that all differ. The counter "expl" gives it in calls of that
// function, which makes machines comparable: R134a should take about 80 from (T,P) and 350 from (P,h) or
// (P,s), steam and carbon dioxide two or three times as many, and every other pair a few times its (T,P).
// What a fluid works out once, on its first flash along a line of quality, is timed on its own.

#include <benchmark/benchmark.h>

#include <random>

#include "bench/engine/exp_yardstick.h"
#include "engine/core/init.h"
#include "engine/platform/files.h"
#include "engine/properties/framework/saturated_line.h"
#include "engine/properties/realfluids/real_fluids.h"
#include "tests/engine/properties/round_trip.h"

namespace zor {
namespace {

constexpr int kStates = 2000;

// Liquids, vapours and supercritical states, or mixtures for a pair with the quality. No two share a
// temperature, so that nothing remembered helps.
std::vector<FluidState> RandomStates(TFluid& fluid, const RealFluidConstants& constants, bool mixtures,
                                     size_t count) {
  std::mt19937 generator(7);
  const auto between = [&](Real low, Real high) {
    return std::uniform_real_distribution(low, high)(generator);
  };
  std::vector<FluidState> states;
  while (states.size() < count) {
    const Real t = between(constants.PlotTLow, mixtures ? constants.Tc : 1.2L * constants.Tc);
    const StateInput other =
        mixtures ? StateInput{kX, between(0, 1)} : StateInput{kP, constants.Pc * std::exp(between(-5, 1))};
    if (const auto state = StateFrom(fluid, {kT, t}, other)) states.push_back(*state);
  }
  return states;
}

void PropertyCall(benchmark::State& bench, Substance substance, InputPair pair) {
  InitCore(ExecutablePath().parent_path());
  g_settings.Units.TempScale = TemperatureScale::Absolute;
  const std::shared_ptr<TFluid> fluid = AllocateFluid(substance);
  const RealFluidConstants& constants = FindRealFluidModel(static_cast<int>(substance))->Constants();
  std::vector<FluidState> states = RandomStates(*fluid, constants, pair.Second == kX, kStates + 1);
  fluid->InputKind = {pair.First, pair.Second};
  fluid->PropToken = pair.Second != kX ? Token::Quality : pair.First == kH ? Token::Entropy : Token::Enthalpy;
  // One call on a state of its own first, for what the fluid works out once.
  const FluidState warm_up = states.back();
  states.pop_back();
  CallPropertyFunction(*fluid, 0, {warm_up[pair.First], warm_up[pair.Second]});

  MeasureInExps(bench, [&](size_t call) {
    const FluidState& state = states[call % kStates];
    return CallPropertyFunction(*fluid, 0, {state[pair.First], state[pair.Second]});
  });
}

// The fit of the saturated line as far as a scan along it goes (a piece is made when a flash first needs
// it, and the last few, within 1.6 % of Tc, are not asked for here).
void SaturatedLineFit(benchmark::State& bench, Substance substance) {
  InitCore(ExecutablePath().parent_path());
  const RealFluidModel& model = *FindRealFluidModel(static_cast<int>(substance));
  const RealFluidConstants& fluid = model.Constants();
  const FluidState state = SaturationAt(model, 0.8L * fluid.Tc).IsothermalMixture(0.5L);
  // The fit that the flashes have made so far is put back afterwards: run between them, this would
  // otherwise leave the pair timed next to make its pieces near Tc again, inside its timing.
  const std::shared_ptr<const SaturatedLine> fitted = model.SaturatedLineFit;
  for ([[maybe_unused]] auto once : bench) {
    model.SaturatedLineFit.reset();
    for (int i = 0; i < kScanIntervals; ++i) {
      const Real t = fluid.TLower + (fluid.Tc - fluid.TLower) * i / kScanIntervals;
      benchmark::DoNotOptimize(FittedSignOnQualityLine(model, 0.5L, AtH(state.h), t));
    }
  }
  model.SaturatedLineFit = fitted;
}

void Register(const std::string& name, Substance substance, const std::vector<InputPair>& pairs) {
  for (const InputPair pair : pairs) {
    benchmark::RegisterBenchmark((name + "/" + pair.Name()).c_str(), PropertyCall, substance, pair)
        ->Iterations(kStates)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark((name + "/fit of the saturated line").c_str(), SaturatedLineFit, substance)
      ->Unit(benchmark::kMicrosecond);
}

[[maybe_unused]] const bool kRegistered = [] {
  Register("R134a", Substance::R134a, AllInputPairs());
  Register("Steam_IAPWS", Substance::SteamIAPWS, AllInputPairs());
  Register("CarbonDioxide", Substance::CarbonDioxide, AllInputPairs());
  return true;
}();

}  // namespace
}  // namespace zor
