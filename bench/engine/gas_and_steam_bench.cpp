// The time of one property call, over states that all differ, in calls of expl. An ideal gas should take at
// most 20 from T; Steam 1,200 from (T,P) and 12,000 from (P,h) or (P,s); a wet bulb 20,000 from (T,P,R);
// R410A 2,000 from (P,h).

#include <functional>
#include <random>

#include "bench/engine/exp_yardstick.h"
#include "engine/core/init.h"
#include "engine/platform/files.h"
#include "engine/properties/framework/property_table.h"
#include "tests/engine/properties/property_calls.h"

namespace zor {
namespace {

// Both the number of states drawn and the number of iterations, so that each state is used exactly
// once.
constexpr int kStates = 20000;

// The fixed seed repeats the same numbers in every run, but all benchmarks draw from this one
// sequence. Running only some of them therefore gives those different states.
Real Between(Real low, Real high) {
  static std::mt19937 generator(7);
  return std::uniform_real_distribution(low, high)(generator);
}

// The states are drawn here and not at registration, because some draws call property functions
// themselves, which need the core initialized and the absolute temperature scale set. Drawing and
// SetInputs come before MeasureInExps, so only the property call is timed.
void PropertyCall(benchmark::State& bench, const char* function, Substance substance,
                  const std::function<std::vector<StateInput>()>& draw) {
  InitCore(ExecutablePath().parent_path());
  g_settings.Units.TempScale = TemperatureScale::Absolute;
  const std::shared_ptr<TFluid> fluid = AllocateFluid(substance);
  const BuiltInFunctionRec& entry = *FindPropertyFunction(function);
  // The token and the SubCode passed below come from the same entry; together they tell the call
  // which property to work out.
  fluid->PropToken = entry.Token;
  std::vector<PropertyInputs> states(kStates);
  for (PropertyInputs& state : states) state = SetInputs(*fluid, draw());

  MeasureInExps(bench, [&](size_t call) {
    return CallPropertyFunction(*fluid, entry.SubCode, states[call % kStates]);
  });
  // Checked once after the loop, which keeps the test out of the measured time.
  if (Failed()) bench.SkipWithError(PendingErrorText().c_str());
}

std::vector<StateInput> GasTemperature() { return {AtT(Between(250, 1000))}; }
std::vector<StateInput> GasState() { return {AtT(Between(200, 400)), AtP(Between(50, 500))}; }
// The pressure is drawn evenly in its logarithm, from exp(2), about 7.4, to exp(11), about 59,900,
// so low pressures come up as often as high ones.
std::vector<StateInput> SteamState() { return {AtT(Between(275, 900)), AtP(std::exp(Between(2, 11)))}; }

// The case that needs the search for the saturation pressure.
std::vector<StateInput> NearlySaturatedSteam() {
  // The upper limit stays just below the critical temperature of water, about 647 K, above which
  // there is no saturation pressure. The factor then puts the state within 0.5 % of saturation on
  // either side.
  const StateInput t = AtT(Between(275, 645));
  return {t, AtP(Call("P_sat", "Steam", {t}) * Between(0.995L, 1.005L))};
}

// Draws a state from (T,P), works out the property there, and hands back only the pressure,
// state[1], with that property. Every pair thus belongs to a state that exists, which independent
// draws would not ensure. The kind must match the function named.
auto SteamPressureAnd(const char* function, PropertyKind kind) {
  return [=] {
    const std::vector<StateInput> state = SteamState();
    return std::vector<StateInput>{state[1], {kind, Call(function, "Steam", state)}};
  };
}

// Liquids, mixtures and vapours, or liquids alone, which need the most searches.
auto RefrigerantStates(Real highest_enthalpy) {
  // Enthalpies start at -20 in both uses; the upper limit alone decides whether vapours and
  // mixtures come up, as with 400, or only liquids, as with 30.
  return [=] { return std::vector{AtP(Between(500, 4000)), AtH(Between(-20, highest_enthalpy))}; };
}

std::vector<StateInput> Weather() {
  // The relative humidity is a fraction and stays clear of both perfectly dry and saturated air.
  return {AtT(Between(255, 330)), AtP(Between(80, 105)), {PropertyKind::RelHum, Between(0.05L, 0.95L)}};
}

template <typename Draw>
void Register(const char* name, const char* function, Substance substance, Draw draw) {
  // The arguments after PropertyCall are stored and passed to it when the benchmark runs, so
  // registering does not draw any states.
  benchmark::RegisterBenchmark(name, PropertyCall, function, substance, draw)
      ->Iterations(kStates)
      ->Unit(benchmark::kMicrosecond);
}

// Runs before main, as the initializer of a constant that serves no other purpose. The names are
// what a benchmark filter matches.
[[maybe_unused]] const bool kRegistered = [] {
  Register("Air/h", "Enthalpy", Substance::Air, GasTemperature);
  Register("Air/s", "Entropy", Substance::Air, GasState);
  Register("CO2/h", "Enthalpy", Substance::CO2, GasTemperature);
  Register("C8H18/h", "Enthalpy", Substance::C8H18, GasTemperature);
  Register("C8H18/s", "Entropy", Substance::C8H18, GasState);
  Register("Steam/T,P", "Enthalpy", Substance::Steam, SteamState);
  Register("Steam/T,P near saturation", "Enthalpy", Substance::Steam, NearlySaturatedSteam);
  Register("Steam/P,h", "Temperature", Substance::Steam, SteamPressureAnd("Enthalpy", kH));
  Register("Steam/P,s", "Temperature", Substance::Steam, SteamPressureAnd("Entropy", kS));
  Register("R410A/P,h", "Temperature", Substance::R410A, RefrigerantStates(400));
  Register("R410A/P,h liquid", "Temperature", Substance::R410A, RefrigerantStates(30));
  Register("AirH2O/wet bulb", "WetBulb", Substance::AirH2O, Weather);
  return true;
}();

}  // namespace
}  // namespace zor
