// The properties that come from differences between neighbouring states. The steps are in the user's
// degrees and pressure unit, and no difference is taken across the saturation line.

#include <algorithm>
#include <cmath>

#include "engine/properties/framework/call_checks.h"
#include "engine/properties/framework/real_fluid.h"

namespace zor {
namespace {

constexpr int kVolExpCoefHelp = 347;

bool UsesEnglishUnits() { return g_property_units_on && g_settings.Units.EnglishUnits; }

// In kPa.
Real PressureStep() {
  if (!UsesEnglishUnits()) return 0.1L;
  return ConvertUserToSI(PropertyKind::Pressure,
                         g_settings.Units.PressureUnit == PressureUnits::Atm ? 0.001L : 0.1L);
}

// A saturated state is moved off the line, to its own side.
Real SinglePhasePressure(const FluidState& state, Real vapor_factor) {
  if (!state.IsSaturated()) return state.P;
  return state.P * (state.x < 0.5L ? 1.01L : vapor_factor);
}

bool InPhaseOf(const FluidState& state, const std::optional<FluidState>& neighbour) {
  return neighbour && neighbour->x == state.x;
}

}  // namespace

std::optional<Real> TRealFluid::CpOf(const FluidState& state) const {
  if (const auto exact = Model().ExactHeatCapacities(state.T, 1 / state.v)) {
    return HeatCapacityToUser(exact->Cp);
  }
  const Real degree = UserDegree();
  const Real t = state.IsSaturated() && state.x < 0.5L ? state.T - 0.005L * degree : state.T;
  const Real p = SinglePhasePressure(state, 0.98L);
  const auto slope = [&](const FluidState& from, const std::optional<FluidState>& to) -> std::optional<Real> {
    if (!to) return {};
    return PerUserDegree(PropertyKind::Enthalpy, from, *to);
  };

  const std::optional<FluidState> here = SolveTP(t, p);
  if (!here) return {};
  const std::optional<FluidState> colder = SolveTP(t - 0.01L * degree, p);
  if (FailedWith(Msg::Cancelled)) return {};
  if (!InPhaseOf(*here, colder)) return slope(*here, SolveTP(t + 0.01L * degree, p));
  if (here->h >= colder->h) return slope(*here, colder);
  // The isobar has a step here, so the slope is taken a little further into the phase.
  return slope(*colder, SolveTP(colder->T + (here->x < 0 ? -0.1L : 0.1L) * degree, p));
}

std::optional<Real> TRealFluid::CvNumeric(const FluidState& state) const {
  const Real step = (std::abs(state.T - Constants().Tc) < 10 ? 0.01L : 0.1L) * UserDegree();
  // Unchecked: at the ancillary's volume of a saturated liquid the equation's pressure may well be negative.
  const auto along_isochore = [&](Real dt) { return solver_.Solve(AtT(state.T + dt), AtV(state.v)); };

  // A step into the dome, however little vapour it makes, would give about cp instead of cv.
  std::optional<FluidState> other = along_isochore(-step);
  if (!InPhaseOf(state, other)) {
    other = along_isochore(step);
    if (other && other->u < state.u) other = along_isochore(2 * step);
  }
  if (!other) return {};
  // The ancillaries' dome can reach a little over the equation's single phase.
  if (!state.IsSaturated() && other->IsSaturated()) other = SinglePhaseState(Model(), other->T, state.v);
  return PerUserDegree(PropertyKind::IntEnergy, state, *other);
}

Real TRealFluid::HeatCapacityToUser(Real value) const {
  return ConvertSIToUser(PropertyKind::Entropy,
                         g_settings.Units.MolarBasis ? value * Constants().MolWeight : value);
}

Real TRealFluid::PerUserDegree(PropertyKind kind, const FluidState& from, const FluidState& to) const {
  return (solver_.ToUser(kind, to[kind]) - solver_.ToUser(kind, from[kind])) * UserDegree() / (to.T - from.T);
}

Real TRealFluid::SpecHeat(const PropertyInputs& inputs) {
  const std::optional<FluidState> state = SolveSinglePhase(inputs, "SpecHeat", kSpecHeatHelp);
  return state ? CpOf(*state).value_or(kNoProperty) : kNoProperty;
}

Real TRealFluid::Cv(const PropertyInputs& inputs) {
  const std::optional<FluidState> state = SolveSinglePhase(inputs, "Cv", kSpecHeatHelp);
  if (!state) return kNoProperty;
  if (const auto exact = Model().ExactHeatCapacities(state->T, 1 / state->v))
    return HeatCapacityToUser(exact->Cv);
  return CvNumeric(*state).value_or(kNoProperty);
}

std::optional<Real> TRealFluid::IsothermalStiffness(const FluidState& state) const {
  const Real p = SinglePhasePressure(state, 0.99L);
  // A liquid would not yield measurably to a step that is cut down to suit a low pressure.
  const bool is_liquid = state.x < 0.5L;
  const Real step = !is_liquid && PressureStep() > 0.1L * p ? p / 100 : PressureStep();
  const auto along_isotherm = [&](Real steps) { return SolveTP(state.T, p + steps * step); };

  std::optional<FluidState> lower = along_isotherm(-1);
  std::optional<FluidState> upper = along_isotherm(1);
  if (!lower || !InPhaseOf(*lower, upper)) {
    const Real away = is_liquid ? 1 : -1;
    lower = along_isotherm(away);
    upper = lower ? along_isotherm(2 * away) : std::nullopt;
    if (!upper) return {};
  }
  const Real stiffness = (upper->P - lower->P) / (1 / upper->v - 1 / lower->v);
  if (std::abs(upper->v - lower->v) < 1e-12L || stiffness < 0) {
    Fail(Msg::NoDataForConditions, "SoundSpeed");
    return {};
  }
  return stiffness;
}

// c^2 = (dP/drho at constant T) cp / cv
Real TRealFluid::SoundSpeed(const PropertyInputs& inputs) {
  const std::optional<FluidState> state = SolveSinglePhase(inputs, "SoundSpeed", kSoundSpeedHelp);
  const std::optional<Real> cp = state ? CpOf(*state) : std::nullopt;
  const std::optional<Real> cv = cp ? CvNumeric(*state) : std::nullopt;
  const std::optional<Real> stiffness = cv ? IsothermalStiffness(*state) : std::nullopt;
  if (!stiffness) return kNoProperty;
  if (!(*cp / *cv > 0)) return Refuse(Msg::NoDataForConditions, "SoundSpeed");
  return ConvertSIToUser(PropertyKind::Velocity, std::sqrt(1000 * *stiffness * *cp / *cv));
}

Real TRealFluid::VolExpCoef(const PropertyInputs& inputs) {
  const std::optional<FluidState> state = SolveSinglePhase(inputs, "VolExpCoef", kVolExpCoefHelp);
  if (!state) return kNoProperty;
  const Real p = SinglePhasePressure(*state, 0.99L);
  const Real step = 0.001L * UserDegree();

  const std::optional<FluidState> here = SolveTP(state->T, p);
  if (!here) return kNoProperty;
  std::optional<FluidState> other = SolveTP(here->T - step, p);
  if (!InPhaseOf(*here, other)) other = SolveTP(here->T + step, p);
  if (!other) return kNoProperty;
  return (1 - here->v / other->v) * UserDegree() / (other->T - here->T);
}

// From the Gibbs energy, measured from that of the ideal gas at the same temperature.
Real TRealFluid::Fugacity(const PropertyInputs& inputs) {
  const std::optional<FluidState> state = SolveState(inputs);
  if (!state) return kNoProperty;
  const Real t = state->T;
  const Real ideal_p = std::min(0.001L, Model().DewPressureAncillary(t) / 1000);
  const auto ideal = solver_.Solve({PropertyKind::Temperature, t}, {PropertyKind::Pressure, ideal_p});
  if (!ideal) return kNoProperty;
  const Real gibbs_over_t = (state->h - ideal->h) / t - (state->s - ideal->s);
  return ConvertSIToUser(PropertyKind::Pressure,
                         ideal_p * std::exp(gibbs_over_t / Constants().SpecificGasConstant()));
}

}  // namespace zor
