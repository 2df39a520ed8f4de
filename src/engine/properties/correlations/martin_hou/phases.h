#pragma once

// The states of a Martin-Hou refrigerant that need no search, in the units of record.h. The vapour comes from
// the equation of state. The saturated liquid lies one latent heat below it, and a compressed liquid is
// estimated from the saturated one as if it were incompressible.

#include "engine/properties/correlations/martin_hou/equation.h"
#include "engine/properties/framework/fluid_state.h"

namespace zor {

// h - u, in Btu/lb. The factor is not quite that inside MHEnthalpy; saved results depend on both.
constexpr Real FlowWork(Real p, Real v) { return 0.18509L * p * v; }

// The pressure is taken as it is given.
FluidState VaporState(const MartinHouRecord& mh, Real t, Real v, Real p);
inline FluidState VaporAtVolume(const MartinHouRecord& mh, Real t, Real v) {
  return VaporState(mh, t, v, MHPressure(mh, t, v));
}
inline FluidState VaporAtPressure(const MartinHouRecord& mh, Real t, Real p) {
  return VaporState(mh, t, MHVolume(mh, t, p), p);
}

inline Real LiquidVolume(const MartinHouRecord& mh, Real t) { return 1 / MHLiquidDensity(mh, t); }

// The line across the dome at t that ends in this vapour.
Saturation DomeBelow(const MartinHouRecord& mh, Real t, const FluidState& vapor, Real liquid_volume);
// The same with the vapour at t and p. For a blend, p may be anything from its dew to its bubble pressure.
Saturation DomeAt(const MartinHouRecord& mh, Real t, Real p);
FluidState MixtureOf(const Saturation& dome, Real x);

// From the bubble pressure at x = 0 to the dew pressure at x = 1.
Real BlendPressure(const MartinHouRecord& mh, Real t, Real x);

// A saturated liquid under the pressure p, which adds to its enthalpy only.
FluidState Compressed(FluidState liquid, Real p);
FluidState LiquidAtPressure(const MartinHouRecord& mh, Real t, Real p);

// The state with its h, u, s or v set to a given value, and h - u kept equal to the flow work.
FluidState With(FluidState state, StateInput given);

}  // namespace zor
