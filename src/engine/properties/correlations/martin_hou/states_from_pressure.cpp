// The pairs with the pressure, other than with the temperature.

#include <algorithm>
#include <cmath>

#include "engine/properties/correlations/martin_hou/state_procedures.h"

namespace zor {
namespace {

// An isobar's way across the dome: from the liquid at the bubble point to the vapour at the dew point.
class BoilingIsobar {
 public:
  BoilingIsobar(const MartinHouRecord& mh, Real p)
      : mh_(mh),
        boiling_(MHSatTemperatures(mh, p)),
        vapor_(VaporAtPressure(mh, boiling_.Dew, p)),
        liquid_volume_(LiquidVolume(mh, boiling_.Bubble)) {}

  const BoilingRange& Boiling() const { return boiling_; }

  // With the latent heat at the temperature that this quality has reached.
  Saturation DomeFor(Real x) const { return DomeBelow(mh_, TemperatureAt(x), vapor_, liquid_volume_); }

  // The mixture that has this property, or a state whose quality is below 0 or above 1.
  FluidState Mixture(StateInput other) const {
    const Saturation dome = DomeFor(0);
    const Real x = dome.QualityOf(other);
    if (!(x >= 0 && x <= 1)) return {.x = x};
    if (!mh_.Glide()) return MixtureOf(dome, x);
    if (other.Kind == PropertyKind::Enthalpy || other.Kind == PropertyKind::IntEnergy)
      return Settled(other, x);

    const Real t = TemperatureAt(x);
    const FluidState cooled_vapor = VaporState(mh_, t, vapor_.v, vapor_.P);
    if (other.Kind == PropertyKind::Volume)
      return MixtureOf(DomeBelow(mh_, t, cooled_vapor, liquid_volume_), x);
    FluidState state = MixtureOf(dome, x);
    state.T = t;
    return With(state, AtH(state.h + cooled_vapor.h - vapor_.h));
  }

 private:
  Real TemperatureAt(Real x) const { return std::lerp(boiling_.Bubble, boiling_.Dew, x); }

  // The latent heat changes so little along a glide that substitution gains a digit or two a round.
  FluidState Settled(StateInput energy, Real x) const {
    constexpr int kMaxRounds = 20;
    Real previous = 0;
    for (int round = 0; round < kMaxRounds && std::abs(x - previous) > 1e-14L; ++round) {
      previous = x;
      x = std::clamp<Real>(DomeFor(x).QualityOf(energy), 0, 1);
    }
    return With(MixtureOf(DomeFor(x), x), energy);
  }

  const MartinHouRecord& mh_;
  BoilingRange boiling_;
  FluidState vapor_;
  Real liquid_volume_;
};

// The search walks from the temperature `start`.
FluidState VaporOnIsobar(const MartinHouRecord& mh, Real p, StateInput other, Real start) {
  if (other.Kind == PropertyKind::Volume)
    return SearchState([&](Real t) { return VaporAtVolume(mh, t, other.Value); }, AtP(p), start);
  return SearchState([&](Real t) { return VaporAtPressure(mh, t, p); }, other, start);
}

// Only a blend's estimate takes the work of compression out of the enthalpy.
FluidState SubcooledFromEnthalpy(const MartinHouRecord& mh, Real p, Real h) {
  FluidState state = MHStateFromQuality(mh, 0, AtH(h));
  if (mh.Glide()) {
    const Real v = state.v;
    state = MHStateFromQuality(mh, 0, AtH(h - FlowWork(p - state.P, v)));
    state.v = v;
  }
  state = Compressed(state, p);
  state.h = h;
  return state;
}

FluidState Subcooled(const MartinHouRecord& mh, Real p, StateInput other) {
  if (other.Kind == PropertyKind::Enthalpy) return SubcooledFromEnthalpy(mh, p, other.Value);
  return Compressed(MHStateFromQuality(mh, 0, other), p);
}

// Above the dome the equation serves from the critical temperature upwards and the liquid's estimate below
// it. The equation is at its worst where they meet, so it is approached from the hot side and never asked
// about a liquid that is well below. Values that neither reaches belong to the critical temperature.
FluidState AboveTheDome(const MartinHouRecord& mh, Real p, StateInput other) {
  const Real tc = mh.CritTemperature;
  if (Mismatch(LiquidAtPressure(mh, 0.95L * tc, p), other) > 0) return Subcooled(mh, p, other);
  const Saturation seam{LiquidAtPressure(mh, tc, p), VaporAtPressure(mh, tc, p)};
  if (Mismatch(seam.Vapor, other) <= 0) {
    const FluidState gas = VaporOnIsobar(mh, p, other, 1.5L * tc);
    if (!std::isnan(gas.T) || Mismatch(seam.Liquid, other) <= 0) return gas;
  }
  if (Mismatch(seam.Liquid, other) > 0) return Subcooled(mh, p, other);
  FluidState state = MixtureOf(seam, seam.QualityOf(other));
  state.x = kVaporQuality;
  return state;
}

}  // namespace

FluidState MHStatePx(const MartinHouRecord& mh, Real p, Real x) {
  if (p <= mh.CritPressure) return MixtureOf(BoilingIsobar(mh, p).DomeFor(x), x);
  Fail(Msg::AboveCriticalPoint);
  return kNoState;
}

FluidState MHStateFromPressure(const MartinHouRecord& mh, Real p, StateInput other) {
  if (p > mh.CritPressure) return AboveTheDome(mh, p, other);
  const BoilingIsobar isobar(mh, p);
  const BoilingRange& boiling = isobar.Boiling();
  if (std::isnan(boiling.Dew)) return kNoState;

  const FluidState mixture = isobar.Mixture(other);
  if (mixture.x > 1) return VaporOnIsobar(mh, p, other, boiling.Dew);
  return mixture.x < 0 ? Subcooled(mh, p, other) : mixture;
}

}  // namespace zor
