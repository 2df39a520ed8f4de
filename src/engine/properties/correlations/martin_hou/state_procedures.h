#pragma once

// A state from two of its properties, in the units of record.h. Where a search finds nothing the state holds
// values that are not numbers; inputs that are refused also set the error. `other` is an enthalpy, internal
// energy, entropy or volume.
//
// The equation knows no compositions, so the pairs do not agree exactly on the mixtures of a blend with a
// glide: each says at which pressure it takes the vapour.

#include "engine/properties/correlations/martin_hou/phases.h"
#include "engine/properties/framework/root_search.h"

namespace zor {

inline constexpr FluidState kNoState = {kNotANumber, kNotANumber, kNotANumber, kNotANumber,
                                        kNotANumber, kNotANumber, kNotANumber};

// In states_from_temperature.cpp.
FluidState MHStateTP(const MartinHouRecord& mh, Real t, Real p);
FluidState MHStateTx(const MartinHouRecord& mh, Real t, Real x);
FluidState MHStateTv(const MartinHouRecord& mh, Real t, Real v);
FluidState MHStateFromTemperature(const MartinHouRecord& mh, Real t, StateInput other);
FluidState MHStateFromQuality(const MartinHouRecord& mh, Real x, StateInput other);
// Whatever the dome says; the search walks from the volume `start`.
FluidState VaporOnIsotherm(const MartinHouRecord& mh, Real t, StateInput other, Real start);

// In states_from_pressure.cpp.
FluidState MHStatePx(const MartinHouRecord& mh, Real p, Real x);
FluidState MHStateFromPressure(const MartinHouRecord& mh, Real p, StateInput other);

// In states_from_caloric.cpp.
FluidState MHStateFromVolume(const MartinHouRecord& mh, Real v, StateInput other);
FluidState MHStateEnergyEntropy(const MartinHouRecord& mh, StateInput energy, Real s);

// The searches that they share. Each varies one quantity until `state_at` gives a state with the wanted
// property.
using StateFunction = std::function<FluidState(Real)>;

inline constexpr Real kStateTolerance = 1e-8L;

inline Real Mismatch(const FluidState& state, StateInput wanted) {
  const Real value = state[wanted.Kind];
  const bool by_ratio = wanted.Kind == PropertyKind::Volume || wanted.Kind == PropertyKind::Pressure;
  return by_ratio ? value / wanted.Value - 1 : value - wanted.Value;
}

// For a property that rises with the quantity.
inline FluidState SearchState(const StateFunction& state_at, StateInput wanted, Real start, Real low = 0,
                              Real high = kUnbounded) {
  const Root root = FindRoot(
      [&](Real x) { return Mismatch(state_at(x), wanted); },
      {.Start = start, .Direction = Slope::Rising, .Tolerance = kStateTolerance, .Low = low, .High = high});
  return root.Found ? state_at(root.X) : kNoState;
}

}  // namespace zor
