// The pairs with the temperature, and those with the quality, which search for the temperature.

#include <algorithm>
#include <cmath>

#include "engine/properties/correlations/martin_hou/state_procedures.h"

namespace zor {
namespace {

constexpr Real kLargestVolume = 1e12L;  // the equation sees no more than this

FluidState Refused(Msg message) {
  Fail(message);
  return kNoState;
}

Saturation DewDome(const MartinHouRecord& mh, Real t) { return DomeAt(mh, t, MHDewPressure(mh, t)); }

// With the vapour at the blend's pressure for that quality.
FluidState MixtureAt(const MartinHouRecord& mh, Real t, Real x) {
  return MixtureOf(DomeAt(mh, t, BlendPressure(mh, t, x)), x);
}

// Across a glide the temperature and pressure together fix the quality, so only a blend can give a
// mixture here. The quality is the share of the glide already covered: with a bubble point of 500,
// a dew point of 510 and t at 503, it is 0.3.
FluidState MHStateTPBlend(const MartinHouRecord& mh, Real t, Real p) {
  if (p > MHSaturationPressure(mh, t)) return LiquidAtPressure(mh, t, p);
  if (p < MHDewPressure(mh, t)) return VaporAtPressure(mh, t, p);
  const BoilingRange boiling = MHSatTemperatures(mh, p);
  // Without a width to the glide the division below has no meaning, and the pair says as little as
  // it does for a pure fluid.
  if (boiling.Dew <= boiling.Bubble) return Refused(Msg::StateOnSaturationLine);
  return MHStateTx(mh, t, std::clamp<Real>((t - boiling.Bubble) / (boiling.Dew - boiling.Bubble), 0, 1));
}

// A line of constant quality can turn, and so pass a value twice. Walking down from near the critical point
// for as long as the value comes closer settles which temperature is meant.
Real StartOnQualityLine(const Residual& residual, PropertyKind kind, Real tc) {
  if (kind == PropertyKind::IntEnergy) return 0.8L * tc;
  const bool coarse = kind == PropertyKind::Enthalpy;
  // Enthalpy takes at most 9 steps of 0.1 tc, from 0.95 down to 0.05 tc; the finer walk takes at
  // most 16 of 0.05 tc, down to 0.15 tc.
  const Real step = (coarse ? 0.1L : 0.05L) * tc;
  Real t = 0.95L * tc;
  Real distance = std::abs(residual(t));
  for (int steps_left = coarse ? 9 : 16; steps_left > 0; --steps_left) {
    const Real next = std::abs(residual(t - step));
    // Written so that a residual that is not a number also ends the walk, at the last good
    // temperature.
    if (!(next < distance)) break;
    distance = next;
    t -= step;
  }
  return t;
}

}  // namespace

FluidState MHStateTP(const MartinHouRecord& mh, Real t, Real p) {
  if (t >= mh.CritTemperature) return VaporAtPressure(mh, t, p);
  if (mh.Glide()) return MHStateTPBlend(mh, t, p);
  const Real saturation = MHSaturationPressure(mh, t);
  // On the saturation line of a pure fluid any quality fits the pair. The band is relative: at 100
  // psia it reaches 0.00001 psia to either side.
  if (std::abs(p - saturation) < 1e-7L * saturation) return Refused(Msg::StateOnSaturationLine);
  return p > saturation ? LiquidAtPressure(mh, t, p) : VaporAtPressure(mh, t, p);
}

FluidState MHStateTx(const MartinHouRecord& mh, Real t, Real x) {
  if (t > mh.CritTemperature) return Refused(Msg::AboveCriticalPoint);
  FluidState state = MixtureOf(DewDome(mh, t), x);
  // The dome was taken at the dew pressure, so a blend's pressure is replaced by the one for this
  // quality.
  if (mh.Glide()) state.P = BlendPressure(mh, t, x);
  return state;
}

FluidState MHStateTv(const MartinHouRecord& mh, Real t, Real v) {
  if (t > mh.CritTemperature) return VaporAtVolume(mh, t, v);
  Saturation dome = DewDome(mh, t);
  // The lever rule on volume: between 0.01 for the liquid and 1.01 for the vapour, a volume of
  // 0.26 gives 0.25.
  const Real x = dome.QualityOf(AtV(v));
  if (x > 1) return VaporAtVolume(mh, t, v);

  const Real wet = std::max<Real>(x, 0);
  if (mh.Glide())
    dome = DomeBelow(mh, t, VaporState(mh, t, dome.Vapor.v, BlendPressure(mh, t, wet)), dome.Liquid.v);
  // A volume below the saturated liquid's gives the saturated liquid with the volume that was
  // asked for; the mark set next lets WarnOf report it as an estimate.
  FluidState state = With(MixtureOf(dome, wet), AtV(v));
  if (x < 0) state.x = kLiquidQuality;
  return state;
}

FluidState VaporOnIsotherm(const MartinHouRecord& mh, Real t, StateInput other, Real start) {
  const auto vapor = [&](Real v) { return VaporAtVolume(mh, t, v); };
  // At the density of a liquid the equation has roots that mean nothing.
  const Real smallest = std::max(mh.CoVolume, mh.CritVolume / 2);
  // SearchState expects a property that rises with the volume at constant temperature. A root with
  // a negative pressure, or none at all, ends as kNoState below.
  const FluidState state = SearchState(vapor, other, start, smallest, kLargestVolume);
  return state.P > 0 ? state : kNoState;
}

FluidState MHStateFromTemperature(const MartinHouRecord& mh, Real t, StateInput other) {
  if (other.Kind == PropertyKind::Volume) return MHStateTv(mh, t, other.Value);
  const Real tc = mh.CritTemperature;
  // There is no dome at this temperature, so the walk starts from the saturated vapour one degree
  // below the critical point.
  if (t > tc) return VaporOnIsotherm(mh, t, other, DewDome(mh, tc - 1).Vapor.v);

  const Saturation dome = DewDome(mh, t);
  const Real x = dome.QualityOf(other);
  if (x > 1) return VaporOnIsotherm(mh, t, other, t > tc - 1 ? DewDome(mh, tc - 1).Vapor.v : dome.Vapor.v);

  const Real wet = std::max<Real>(x, 0);
  FluidState state = With(mh.Glide() ? MixtureAt(mh, t, wet) : MixtureOf(dome, wet), other);
  if (x < 0) state.x = kLiquidQuality;
  return state;
}

FluidState MHStateFromQuality(const MartinHouRecord& mh, Real x, StateInput other) {
  const Real tc = mh.CritTemperature;
  const Residual residual = [&](Real t) { return Mismatch(MixtureAt(mh, t, x), other); };
  const Root near = FindRoot(residual, {.Start = StartOnQualityLine(residual, other.Kind, tc),
                                        .Direction = Slope::AsAtStart,
                                        .Tolerance = kStateTolerance,
                                        .High = tc});
  // The scan is the second try, over 0.3 to 1 tc, for when the walk from the chosen start finds no
  // root.
  const Root root = near.Found ? near : ScanForRoot(residual, 0.3L * tc, tc, kStateTolerance);
  if (root.Found) return MixtureAt(mh, root.X, x);
  // An entropy search that stops within 1% of the critical temperature is taken to lead out of the
  // dome. MHStateEnergyEntropy clears this error and goes on along the isentrope.
  const bool leads_past_critical = other.Kind == PropertyKind::Entropy && near.X > 0.99L * tc;
  return leads_past_critical && !Failed() ? Refused(Msg::AboveCriticalPoint) : kNoState;
}

}  // namespace zor
