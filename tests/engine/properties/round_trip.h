#pragma once

// Whether the pairs of a state's properties lead back to it. This knows a fluid only as a TFluid, so any
// family with a two-phase dome can join: instantiate the suite of round_trip_test.cpp with its subjects. The
// unit system is expected to be K, kPa and kJ/kg.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/properties/correlations/martin_hou/built_in_refrigerants.h"
#include "engine/properties/realfluids/real_fluids.h"
#include "tests/engine/properties/property_calls.h"

namespace zor {

// A fluid, and the range in which it is held to its round trips.
struct RoundTripSubject {
  std::string Name;
  Real TLow;
  Real THigh;
  Real PHigh;
  // In K, how much the mixtures differ by pair: from the bubble point to the dew point of a blend, or between
  // steam's two saturation lines.
  Real Glide = 0;
  // For a Martin-Hou refrigerant, which works in English units and takes its liquid as incompressible: in K,
  // how much the liquids differ by pair.
  std::optional<Real> LiquidSpread = {};
};

inline std::vector<RoundTripSubject> RealFluidSubjects() {
  std::vector<RoundTripSubject> subjects;
  for (const RealFluidModel* model : AllRealFluidModels()) {
    const RealFluidConstants& fluid = model->Constants();
    // A pseudo-pure fluid's mixture of a quality at a temperature has both phases at that temperature; by
    // its pressure, they are at the bubble and the dew temperatures of that pressure.
    const Real glide = fluid.PseudoPure ? 1 : 0;
    subjects.push_back({std::string(fluid.Name), std::max(fluid.PlotTLow, fluid.TLower),
                        std::min(2 * fluid.Tc, fluid.TUpper), std::min(5 * fluid.Pc, fluid.PUpper), glide});
  }
  return subjects;
}

// Below the critical pressure, since their equation is poor just above it.
inline std::vector<RoundTripSubject> MartinHouSubjects() {
  constexpr Real kKPaPerPsia = 6.894757L;
  std::vector<RoundTripSubject> subjects;
  for (const auto rows : {PureRefrigerants(), RefrigerantBlends()}) {
    for (const BuiltInRefrigerant& entry : rows) {
      const MartinHouRecord& mh = entry.Fluid->Coefficients;
      const Real tc = mh.CritTemperature / 1.8L;
      const Real glide = entry.Row == Substance::R407C ? 8 : mh.Glide() ? 1.5L : 0;
      std::string name(MHRefrigerantName(mh.MHType));
      if (entry.Row == Substance::R22Mh || entry.Row == Substance::R134aMh ||
          entry.Row == Substance::AmmoniaMh)
        name += "_mh";
      subjects.push_back({name, 0.55L * tc, 1.4L * tc, 0.95L * kKPaPerPsia * mh.CritPressure, glide,
                          std::max<Real>(glide, 4)});
    }
  }
  return subjects;
}

struct InputPair {
  PropertyKind First;
  PropertyKind Second;

  std::string Name() const { return {Letter(First), ',', Letter(Second)}; }
  static char Letter(PropertyKind kind) { return " TPhusvx"[static_cast<int>(kind)]; }
};

inline std::vector<InputPair> AllInputPairs() {
  constexpr PropertyKind kKinds[] = {kT, kP, kH, kU, kS, kV, kX};
  std::vector<InputPair> pairs;
  for (const PropertyKind first : kKinds) {
    for (const PropertyKind second : kKinds) {
      if (first < second) pairs.push_back({first, second});
    }
  }
  return pairs;
}

// A quality says nothing about a single phase, T and P nothing about a mixture, and h with u is refused.
inline bool CanFix(InputPair pair, const FluidState& state) {
  if (pair.First == kH && pair.Second == kU) return false;
  return state.IsSaturated() ? pair.Second != kP : pair.Second != kX;
}

// Through the property functions. Nothing, and the error pending, when one of them fails.
inline std::optional<FluidState> StateFrom(TFluid& fluid, StateInput first, StateInput second) {
  ClearError();
  const PropertyInputs inputs = SetInputs(fluid, std::array{first, second});
  const auto get = [&](PropertyKind kind, Real (TFluid::*function)(const PropertyInputs&)) {
    if (kind == first.Kind) return first.Value;
    if (kind == second.Kind) return second.Value;
    return Failed() ? kNoProperty : (fluid.*function)(inputs);
  };
  const FluidState state{get(kT, &TFluid::Temperature), get(kP, &TFluid::Pressure),
                         get(kH, &TFluid::Enthalpy),    get(kU, &TFluid::IntEnergy),
                         get(kS, &TFluid::Entropy),     get(kV, &TFluid::Volume),
                         get(kX, &TFluid::Quality)};
  return Failed() ? std::nullopt : std::optional(state);
}

struct GridPoint {
  StateInput First;
  StateInput Second;
};

// For each of `size` temperatures below the critical point and half as many above: liquids, mixtures and
// vapours, or gases from thin to dense.
inline std::vector<GridPoint> StateGrid(TFluid& fluid, const RoundTripSubject& subject, int size) {
  const Real tc = fluid.TCrit();
  const Real pc = fluid.PCrit();
  const int across = std::max(2, size / 4);
  const auto share = [](int i, int count) { return (i + 0.5L) / count; };
  const auto between = [](Real from, Real to, Real part) { return from * std::pow(to / from, part); };

  std::vector<GridPoint> grid;
  for (int i = 0; i < size; ++i) {
    const StateInput t{kT, std::lerp(subject.TLow, tc, share(i, size))};
    const Real bubble = fluid.Pressure(SetInputs(fluid, std::array{t, StateInput{kX, 0}}));
    const Real dew = fluid.Pressure(SetInputs(fluid, std::array{t, StateInput{kX, 1}}));
    for (int j = 0; j < across; ++j) {
      grid.push_back({t, {kP, between(bubble, subject.PHigh, share(j, across))}});
      grid.push_back({t, {kP, between(dew, std::max(dew / 100, 2e-6L), share(j, across))}});
      grid.push_back({t, {kX, share(j, across)}});
    }
    grid.push_back({t, {kX, 0}});
    grid.push_back({t, {kX, 1}});
  }
  for (int i = 0; i < size / 2; ++i) {
    const StateInput t{kT, std::lerp(tc, subject.THigh, share(i, size / 2))};
    for (int j = 0; j < 2 * across; ++j) {
      grid.push_back({t, {kP, between(pc / 100, subject.PHigh, share(j, 2 * across))}});
    }
  }
  return grid;
}

enum class RoundTrip {
  Back,
  Twin,  // another state that truly has both properties, so the pair does not fix this one
  Message,
  Wrong,  // anything else, and in silence
};

inline bool IsClose(Real a, Real b, Real relative, Real absolute = 0) {
  return std::abs(a - b) <= relative * std::abs(b) + absolute;
}

inline bool IsSameState(const FluidState& a, const FluidState& b) {
  return IsClose(a.T, b.T, 1e-7L) && IsClose(a.v, b.v, 1e-6L) && IsClose(a.P, b.P, 1e-6L, 1e-3L);
}

struct RoundTripResult {
  RoundTrip Outcome;
  FluidState Reached;
};

inline RoundTripResult TryRoundTrip(TFluid& fluid, const FluidState& state, InputPair pair) {
  const auto reached = StateFrom(fluid, {pair.First, state[pair.First]}, {pair.Second, state[pair.Second]});
  if (!reached) return {RoundTrip::Message};
  if (IsSameState(*reached, state)) return {RoundTrip::Back, *reached};

  const PropertyKind direct = reached->IsSaturated() ? kX : kP;
  const auto again = StateFrom(fluid, {kT, reached->T}, {direct, (*reached)[direct]});
  const auto has = [&](PropertyKind kind) {
    return IsClose((*again)[kind], state[kind], 1e-7L, kind == kV ? 0 : 1e-6L);
  };
  return {again && has(pair.First) && has(pair.Second) ? RoundTrip::Twin : RoundTrip::Wrong, *reached};
}

}  // namespace zor
