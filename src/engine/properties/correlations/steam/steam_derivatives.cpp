// The properties that come from differences between neighbouring states, all of one phase. The steps are in
// the user's degrees, and a saturated state is first moved a little way into its phase.

#include <cmath>

#include "engine/properties/correlations/steam/steam.h"
#include "engine/properties/correlations/steam/steam_state.h"
#include "engine/properties/framework/call_checks.h"
#include "engine/properties/framework/root_search.h"

namespace zor {
namespace {

using SinglePhase = TSteam::SinglePhase;

bool IsSaturatedVapor(const SinglePhase& water) { return water.State.x == 1; }

// Not a number where the phase does not exist.
Real PropertyAt(Real FluidState::*property, WaterPhase phase, Real t, Real p) {
  const std::optional<FluidState> state = PhaseFromTP(phase, t, p);
  return state ? (*state).*property : kNotANumber;
}

// Per K. The step is backwards, unless a vapour might condense.
Real IsobaricSlope(Real FluidState::*property, WaterPhase phase, Real t, Real p) {
  const Real here = PropertyAt(property, phase, t, p);
  Real step = -0.001L * UserDegree();
  if (phase == WaterPhase::Vapor && IsNearSaturation(t, p)) step = -step;
  return (PropertyAt(property, phase, t + step, p) - here) / step;
}

Real SteamCp(const SinglePhase& water) {
  const Real t = water.State.T + (IsSaturatedVapor(water) ? 0.01L * UserDegree() : 0);
  const Real p = water.State.P * (water.Phase == WaterPhase::Vapor ? 0.999L : 1.0001L);
  return IsobaricSlope(&FluidState::h, water.Phase, t, p);
}

// A saturated vapour is taken a degree warmer for cv and for its compressibility.
Real Superheat(const SinglePhase& water) { return IsSaturatedVapor(water) ? UserDegree() : 0; }

Real SteamCv(const SinglePhase& water) {
  const Real t = water.State.T + Superheat(water);
  const Real v =
      IsSaturatedVapor(water) ? PropertyAt(&FluidState::v, water.Phase, t, water.State.P) : water.State.v;
  const Real step = (water.State.x == 0 ? 0.1L : -0.1L) * UserDegree();
  return (PhaseFromTV(water.Phase, t + step, v).u - PhaseFromTV(water.Phase, t, v).u) / step;
}

// dP/dv at constant temperature
Real IsothermalSlope(const SinglePhase& water) {
  const Real t = water.State.T + Superheat(water);
  const Real p = water.State.P;
  const Real step = p < 1 ? p / 100 : 0.1L;
  return step / (PropertyAt(&FluidState::v, water.Phase, t, p + step / 2) -
                 PropertyAt(&FluidState::v, water.Phase, t, p - step / 2));
}

Real Checked(Real value) { return std::isfinite(value) ? value : Reject(Msg::PropertyNotConverged); }

}  // namespace

Real TSteam::SpecHeat(const PropertyInputs& inputs) {
  const std::optional<SinglePhase> water = SolveSinglePhase(inputs, "SpecHeat", kSpecHeatHelp);
  return water ? Checked(SteamToUser(PropertyKind::Entropy, SteamCp(*water))) : kNoProperty;
}

Real TSteam::Cv(const PropertyInputs& inputs) {
  const std::optional<SinglePhase> water = SolveSinglePhase(inputs, "Cv", kSpecHeatHelp);
  return water ? Checked(SteamToUser(PropertyKind::Entropy, SteamCv(*water))) : kNoProperty;
}

Real TSteam::SoundSpeed(const PropertyInputs& inputs) {
  const std::optional<SinglePhase> water = SolveSinglePhase(inputs, "SoundSpeed", kSpecHeatHelp);
  if (!water) return kNoProperty;
  const Real v = water->State.v;
  const Real square = -1000 * v * v * IsothermalSlope(*water) * SteamCp(*water) / SteamCv(*water);
  return Checked(ConvertSIToUser(PropertyKind::Velocity, std::sqrt(square)));
}

Real TSteam::VolExpCoef(const PropertyInputs& inputs) {
  const std::optional<SinglePhase> water = SolveSinglePhase(inputs, "VolExpCoef");
  if (!water) return kNoProperty;
  const FluidState& state = water->State;
  const Real p = state.P * (!state.IsSaturated() ? 1 : IsSaturatedVapor(*water) ? 0.99L : 1.01L);
  return Checked(UserDegree() * IsobaricSlope(&FluidState::v, water->Phase, state.T, p) /
                 PropertyAt(&FluidState::v, water->Phase, state.T, p));
}

// From the Gibbs energy, measured from that of the thin vapour at the same temperature.
Real TSteam::Fugacity(const PropertyInputs& inputs) {
  constexpr Real kThinPressure = 0.001L;
  constexpr Real kGasConstant = 8.3144L / kWaterMolarMass;
  const std::optional<FluidState> state = SolveState(inputs);
  if (!state) return kNoProperty;
  const std::optional<FluidState> thin = PhaseFromTP(WaterPhase::Vapor, state->T, kThinPressure);
  if (!thin) return Reject(Msg::PropertyNotConverged);
  const Real gibbs_over_t = (state->h - thin->h) / state->T - (state->s - thin->s);
  return ConvertSIToUser(PropertyKind::Pressure, kThinPressure * std::exp(gibbs_over_t / kGasConstant));
}

}  // namespace zor
