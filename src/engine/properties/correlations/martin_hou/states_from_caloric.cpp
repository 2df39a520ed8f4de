// The pairs among h, u, s and v. Each follows the line on which one of the two is constant, through the dome
// and out of it, to the temperature where the other has its value. A blend's dome is at its bubble pressure.

#include <algorithm>
#include <cmath>

#include "engine/properties/correlations/martin_hou/state_procedures.h"

namespace zor {
namespace {

Saturation BubbleDome(const MartinHouRecord& mh, Real t) {
  return DomeAt(mh, t, MHSaturationPressure(mh, t));
}

// The lever rule runs on into the liquid, where the quality is negative.
FluidState OnIsochore(const MartinHouRecord& mh, Real t, Real v) {
  const Saturation dome = BubbleDome(mh, t);
  const Real x = dome.QualityOf(AtV(v));
  return x > 1 ? VaporAtVolume(mh, t, v) : MixtureOf(dome, x);
}

FluidState OnIsentrope(const MartinHouRecord& mh, Real t, Real s) {
  const Saturation dome = BubbleDome(mh, std::min(t, mh.CritTemperature - 1));
  if (t > mh.CritTemperature) return VaporOnIsotherm(mh, t, AtS(s), dome.Vapor.v);
  const Saturation here = dome.Vapor.T == t ? dome : BubbleDome(mh, t);
  const Real x = here.QualityOf(AtS(s));
  return x > 1 ? VaporOnIsotherm(mh, t, AtS(s), dome.Vapor.v) : MixtureOf(here, x);
}

// An incompressible liquid's energy says nothing of its pressure, but its enthalpy does.
FluidState SubcooledAlongIsentrope(const FluidState& liquid, StateInput energy) {
  if (energy.Kind == PropertyKind::IntEnergy) return With(Compressed(liquid, liquid.P), energy);
  return Compressed(liquid, (energy.Value - liquid.u) / FlowWork(1, liquid.v));
}

}  // namespace

FluidState MHStateFromVolume(const MartinHouRecord& mh, Real v, StateInput other) {
  const Real tc = mh.CritTemperature;
  const auto subcritical = [&](Real t) { return OnIsochore(mh, t, v); };
  if (Mismatch(subcritical(tc), other) >= 0) return SearchState(subcritical, other, 0.8L * tc, 0, tc);
  return SearchState([&](Real t) { return VaporAtVolume(mh, t, v); }, other, tc);
}

FluidState MHStateEnergyEntropy(const MartinHouRecord& mh, StateInput energy, Real s) {
  const Real tc = mh.CritTemperature;
  Real hottest = kUnbounded;
  if (s < BubbleDome(mh, tc).Liquid.s) {
    const FluidState liquid = MHStateFromQuality(mh, 0, AtS(s));
    if (FailedWith(Msg::AboveCriticalPoint)) ClearError();
    const Real excess = energy.Value - liquid[energy.Kind];
    if (energy.Kind == PropertyKind::Enthalpy && std::abs(excess) < kStateTolerance) return liquid;
    if (excess > -kStateTolerance) return SubcooledAlongIsentrope(liquid, energy);
    if (!std::isnan(liquid.T)) hottest = liquid.T;
  }
  const auto on_isentrope = [&](Real t) { return OnIsentrope(mh, t, s); };
  return SearchState(on_isentrope, energy, std::min(0.8L * tc, 0.98L * hottest), 0, hottest);
}

}  // namespace zor
