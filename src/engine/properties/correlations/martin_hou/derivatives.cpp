// The properties that come from differences between neighbouring states. The steps are in the user's degrees,
// and both ends of a difference come from the formulas of one phase.

#include <algorithm>
#include <cmath>

#include "engine/properties/correlations/martin_hou/martin_hou_fluid.h"
#include "engine/properties/correlations/martin_hou/state_procedures.h"
#include "engine/properties/framework/call_checks.h"

namespace zor {
namespace {

constexpr int kVolExpCoefHelp = 347;

// In R.
Real Degree() { return g_settings.Units.EnglishUnits ? 1 : 1.8L; }

bool IsLiquidSide(const FluidState& state) { return state.x < 0.5L; }

// Two states at one pressure, a thousandth of a degree apart.
struct IsobaricStep {
  static constexpr Real kDegrees = 0.001L;
  FluidState Here;
  FluidState Next;
  Real Degrees;  // from Here to Next
};

// A saturated state is first moved into its own phase, by this share of its pressure. The step leads away
// from the dome.
IsobaricStep StepAlongIsobar(const MHStateSolver& solver, const FluidState& state, Real nudge) {
  const bool liquid = IsLiquidSide(state);
  const Real p = state.IsSaturated() ? state.P * (liquid ? 1 + nudge : 1 - nudge) : state.P;
  const Real degrees = liquid ? -IsobaricStep::kDegrees : IsobaricStep::kDegrees;
  const auto at = liquid ? LiquidAtPressure : VaporAtPressure;
  const IsobaricStep step{at(solver.Record(), state.T, p),
                          at(solver.Record(), state.T + degrees * Degree(), p), degrees};
  if (state.IsSaturated()) solver.WarnOf(step.Here);
  return step;
}

// In Btu/lb for a degree of the user's.
Real CpNumeric(const MHStateSolver& solver, const FluidState& state) {
  const IsobaricStep step = StepAlongIsobar(solver, state, 1e-4L);
  return (step.Next.h - step.Here.h) / step.Degrees;
}

Real CvNumeric(const MartinHouRecord& mh, const FluidState& state) {
  constexpr Real kDegrees = 0.01L;
  const bool liquid = IsLiquidSide(state);
  const Real v = liquid ? LiquidVolume(mh, state.T) : state.v;
  const auto at = [&](Real degrees) {
    return (liquid ? MHStateTv : VaporAtVolume)(mh, state.T + degrees * Degree(), v);
  };
  // Cooled at constant volume a liquid begins to boil. The step is upwards once that would show.
  const FluidState colder = at(-kDegrees);
  if (liquid && colder.x >= 1e-6L) return (at(kDegrees).u - at(0).u) / kDegrees;
  return (at(0).u - colder.u) / kDegrees;
}

Real Checked(std::string_view property, Real value) {
  return std::isfinite(value) ? value : Reject(Msg::NoDataForConditions, property);
}

}  // namespace

Real TMartinHouFluid::SpecHeat(const PropertyInputs& inputs) {
  const std::optional<FluidState> state = SolveSinglePhase(inputs, "SpecHeat", kSpecHeatHelp);
  if (!state) return kNoProperty;
  return Checked("SpecHeat", solver_->ToUser(PropertyKind::Enthalpy, CpNumeric(*solver_, *state)));
}

Real TMartinHouFluid::Cv(const PropertyInputs& inputs) {
  const std::optional<FluidState> state = SolveSinglePhase(inputs, "Cv", kSpecHeatHelp);
  if (!state) return kNoProperty;
  return Checked("Cv", solver_->ToUser(PropertyKind::IntEnergy, CvNumeric(Record(), *state)));
}

// c^2 = -v^2 (dP/dv at constant T) cp / cv
Real TMartinHouFluid::SoundSpeed(const PropertyInputs& inputs) {
  constexpr Real kFt2PerS2InPsiaFt3PerLb = 32.17L * 144;
  const std::optional<FluidState> state = SolveSinglePhase(inputs, "SoundSpeed", kSpecHeatHelp);
  if (!state) return kNoProperty;
  if (IsLiquidSide(*state)) return Reject(Msg::SubcooledSoundSpeed);
  const Real ratio = CpNumeric(*solver_, *state) / CvNumeric(Record(), *state);
  const Real square =
      -kFt2PerS2InPsiaFt3PerLb * state->v * state->v * ratio * MHdPdv(Record(), state->T, state->v);
  if (!(square > 0)) return Reject(Msg::SubcooledSoundSpeed);
  return solver_->ToUser(PropertyKind::Velocity, std::sqrt(square));
}

Real TMartinHouFluid::VolExpCoef(const PropertyInputs& inputs) {
  const std::optional<FluidState> state = SolveSinglePhase(inputs, "VolExpCoef", kVolExpCoefHelp);
  if (!state) return kNoProperty;
  const IsobaricStep step = StepAlongIsobar(*solver_, *state, 0.01L);
  return Checked("VolExpCoef", (1 - step.Here.v / step.Next.v) / step.Degrees);
}

// From the Gibbs energy, measured from that of a vapour thin enough to be an ideal gas.
Real TMartinHouFluid::Fugacity(const PropertyInputs& inputs) {
  constexpr Real kGasConstant = 1.9858L;  // Btu/lbmol-R
  const std::optional<FluidState> state = SolveState(inputs);
  if (!state) return Silent ? 1 : kNoProperty;
  const MartinHouRecord& mh = Record();
  const Real t = state->T;
  const FluidState thin =
      VaporAtPressure(mh, t, t < mh.CritTemperature ? std::min<Real>(1, MHDewPressure(mh, t)) : 1);
  const Real gibbs_over_t = (state->h - thin.h) / t - (state->s - thin.s);
  const Real fugacity = thin.P * std::exp(gibbs_over_t * mh.MolarWeight / kGasConstant);
  return Checked("Fugacity", solver_->ToUser(PropertyKind::Pressure, fugacity));
}

}  // namespace zor
