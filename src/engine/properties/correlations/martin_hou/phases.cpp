/*
 * Builds vapour, saturated, mixed and compressed-liquid states directly from temperature, pressure
 * or volume. The vapour comes first, the liquid is derived from it by the latent heat, and With
 * keeps u and h in step.
 */
#include "engine/properties/correlations/martin_hou/phases.h"

#include <cmath>

namespace zor {

FluidState VaporState(const MartinHouRecord& mh, Real t, Real v, Real p) {
  return With({.T = t, .P = p, .s = MHEntropy(mh, t, v), .v = v, .x = kVaporQuality},
              AtH(MHEnthalpy(mh, p, v, t)));
}

Saturation DomeBelow(const MartinHouRecord& mh, Real t, const FluidState& vapor, Real liquid_volume) {
  // The entropy falls by latent / t: 60 Btu/lb at 500 R lowers it by 0.12 Btu/lb-R.
  const Real latent = MHLatentHeat(mh, t, vapor.v, liquid_volume, vapor.P);
  Saturation dome{
      With({.T = t, .P = vapor.P, .s = vapor.s - latent / t, .v = liquid_volume}, AtH(vapor.h - latent)),
      vapor};
  dome.Vapor.T = t;
  dome.Vapor.x = 1;
  return dome;
}

Saturation DomeAt(const MartinHouRecord& mh, Real t, Real p) {
  return DomeBelow(mh, t, VaporAtPressure(mh, t, p), LiquidVolume(mh, t));
}

FluidState MixtureOf(const Saturation& dome, Real x) {
  const FluidState mixture = dome.Mixture(x, dome.Vapor.P, PropertyKind::Quality);
  return With(mixture, AtH(mixture.h));
}

Real BlendPressure(const MartinHouRecord& mh, Real t, Real x) {
  const Real bubble = MHSaturationPressure(mh, t);
  // With a bubble pressure of 100, a dew pressure of 80 and x = 0.25 this gives 95.
  return mh.Glide() && x != 0 ? std::lerp(bubble, MHDewPressure(mh, t), x) : bubble;
}

FluidState Compressed(FluidState liquid, Real p) {
  liquid.P = p;
  // Raising p by 400 psia at 0.0125 ft3/lb adds 0.93 Btu/lb.
  liquid.h = liquid.u + FlowWork(p, liquid.v);
  liquid.x = kLiquidQuality;
  return liquid;
}

FluidState LiquidAtPressure(const MartinHouRecord& mh, Real t, Real p) {
  return Compressed(DomeAt(mh, t, MHDewPressure(mh, t)).Liquid, p);
}

// P and v must be set before h or u is given. A kind without a case of its own is stored as v.
FluidState With(FluidState state, StateInput given) {
  switch (given.Kind) {
    case PropertyKind::Enthalpy:
      state.h = given.Value;
      state.u = state.h - FlowWork(state.P, state.v);
      break;
    case PropertyKind::IntEnergy:
      state.u = given.Value;
      state.h = state.u + FlowWork(state.P, state.v);
      break;
    case PropertyKind::Entropy:
      state.s = given.Value;
      break;
    default:
      state.v = given.Value;
      state.u = state.h - FlowWork(state.P, state.v);
  }
  return state;
}

}  // namespace zor
