/*
 * Answers the property functions of a real fluid: the inputs go to internal units, the solver
 * finds the state they fix, and the wanted value goes back to the user's units. State-dependent
 * calls run through SolveState to SolveChecked, which applies the range checks; saturation calls
 * enter SolveChecked directly with a quality of their own. An empty optional means a failure or a
 * trial call, and most callers turn it into kNoProperty.
 */
#include "engine/properties/framework/real_fluid.h"

#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/core/number_format.h"
#include "engine/core/string_table.h"
#include "engine/properties/framework/call_checks.h"

namespace zor {

// The result is dropped here because SolveState sets the reference state again before each solve
// and stops if that fails.
TRealFluid::TRealFluid(const RealFluidModel& model) : solver_(model) { solver_.SetReferenceState(); }

Real TRealFluid::IsIdealGas() { return 0; }
Real TRealFluid::MolarMass() { return Constants().MolWeight; }
Real TRealFluid::TCrit() { return InUserUnits(PropertyKind::Temperature, Constants().Critical().T); }
Real TRealFluid::PCrit() { return InUserUnits(PropertyKind::Pressure, Constants().Critical().P); }

Real TRealFluid::VCrit() {
  const Real v = InUserUnits(PropertyKind::Volume, Constants().Critical().v);
  // A volume per kilogram times kg/kmol is one per kmol: for water, about 0.0031 m^3/kg * 18 gives
  // 0.056 m^3/kmol.
  return g_settings.Units.MolarBasis ? v * Constants().MolWeight : v;
}

Real TRealFluid::AcentricFactor() {
  // A bubble pressure of a tenth of Pc at 0.7 Tc gives 0, and a hundredth gives 1. Both pressures
  // are in kPa, so the ratio needs no conversion.
  return -1 - Log10Of(Model().BubblePressureAncillary(0.7L * Constants().Tc) / Constants().Pc);
}

// Handed over in the model's own units; a constant that the fluid lacks stays empty.
std::optional<TFluid::KnownConstants> TRealFluid::Known() const {
  const RealFluidConstants& fluid = Constants();
  return KnownConstants{.Dipole = fluid.DipoleMoment,
                        .TTriple = fluid.TTriplePoint,
                        .HFusion = fluid.HFusion,
                        .LJEnergy = fluid.LJEpsK,
                        .LJLength = fluid.LJSigma};
}

std::optional<FluidState> TRealFluid::SolveState(const PropertyInputs& inputs, PropertyKind wanted) {
  // The order matters: a trial call still has its input kinds checked, but stops before the
  // reference state and the solver.
  if (!CheckInputKinds(*this, wanted) || Silent || !solver_.SetReferenceState()) return {};
  return SolveChecked({InputKind[0], solver_.FromUser(InputKind[0], inputs[0])},
                      {InputKind[1], solver_.FromUser(InputKind[1], inputs[1])});
}

std::optional<FluidState> TRealFluid::SolveSinglePhase(const PropertyInputs& inputs,
                                                       std::string_view property, int help_topic) {
  if (Silent) return {};
  const std::optional<FluidState> state = SolveState(inputs);
  // The ends of the dome are let through, so callers must expect a saturated state, with x near 0
  // or 1.
  if (state && state->IsTwoPhase()) {
    FailWithHelp(help_topic, Msg::UndeterminedInTwoPhase, property, FormatNumber(state->x));
    return {};
  }
  return state;
}

std::optional<FluidState> TRealFluid::SolveChecked(StateInput first, StateInput second) const {
  const std::optional<FluidState> state = solver_.Solve(first, second);
  if (!state) {
    if (FailedWith(Msg::SaturationTemperatureOutOfRange) && HelpTopic > 0)
      g_error.ErrorHelpContext = HelpTopic;
    return {};
  }
  // Only the pressure check decides whether the state is returned; the result of the temperature
  // check is not used.
  solver_.CheckTemperature(state->T, HelpTopic);
  return solver_.CheckPressure(state->P, HelpTopic) ? state : std::nullopt;
}

// In K and kPa. The difference quotients take their neighbouring states from here, so each
// neighbour passes the range checks too.
std::optional<FluidState> TRealFluid::SolveTP(Real t, Real p) const {
  return SolveChecked({PropertyKind::Temperature, t}, {PropertyKind::Pressure, p});
}

Real TRealFluid::StateProperty(PropertyKind wanted, const PropertyInputs& inputs) {
  const std::optional<FluidState> state = SolveState(inputs, wanted);
  // A temperature that would need a negative pressure is no state of the equation.
  if (wanted == PropertyKind::Temperature && FailedWith(Msg::NegativeAbsolutePressure))
    return Reject(Msg::NoDataForInputs);
  return state ? solver_.ToUser(wanted, (*state)[wanted]) : kNoProperty;
}

Real TRealFluid::SaturationProperty(PropertyKind wanted, PropertyKind given, Real input) {
  const bool by_pressure = given == PropertyKind::Pressure;
  const std::string_view name = by_pressure ? "T_sat" : "P_sat";
  // The refusals come before the test for a trial call, so that call meets them as well.
  if (Constants().PseudoPure) return Reject(Msg::NotApplicableToSubstance, name);
  if (!HasOnlyInput(*this, given)) {
    return Reject(Msg::AcceptsOnlyParameter, name, by_pressure ? "pressure" : "temperature");
  }
  if (Silent) return kNoProperty;
  const StateInput at{given, solver_.FromUser(given, input)};
  // A pure fluid has one saturation pressure at each temperature, so any quality inside the dome
  // would do; pseudo-pure fluids, for which that fails, were turned away above.
  constexpr StateInput kMidway{PropertyKind::Quality, 0.5L};
  // Steam's saturation temperature is that of its ancillary alone, whose search has no end above Pc.
  if (by_pressure && solver_.Row() == Substance::SteamIAPWS && at.Value > Constants().Pc) {
    g_error.ErrorArgs = solver_.DescribeInputs(at, kMidway);
    return Reject(Msg::PropertyNotConvergedWithInputs);
  }
  const auto state = SolveChecked(at, kMidway);
  return state ? solver_.ToUser(wanted, (*state)[wanted]) : kNoProperty;
}

Real TRealFluid::TSat(const PropertyInputs& inputs) {
  return SaturationProperty(PropertyKind::Temperature, PropertyKind::Pressure, inputs[0]);
}

Real TRealFluid::PSat(const PropertyInputs& inputs) {
  return SaturationProperty(PropertyKind::Pressure, PropertyKind::Temperature, inputs[0]);
}

Real TRealFluid::Phase(const PropertyInputs& inputs) {
  if (Silent) return FindOrAddName("undefined");
  const std::optional<FluidState> state = SolveState(inputs);
  // The answer is a name even when the solve fails, so this function does not return kNoProperty.
  return FindOrAddName(state ? PhaseName(*state, Constants().Tc, Constants().Pc) : "Undefined");
}

Real TRealFluid::TransportProperty(PropertyKind kind, std::string_view name, int help_topic,
                                   const PropertyInputs& inputs) {
  const std::optional<FluidState> state = SolveSinglePhase(inputs, name, help_topic);
  if (!state) return kNoProperty;
  // HelpTopic is the fluid's, for range warnings, while help_topic belongs to the property and
  // serves the two-phase refusal.
  const TransportState at{state->T, state->P, 1 / state->v, state->x, HelpTopic};
  const std::optional<Real> value =
      kind == PropertyKind::Viscosity ? Model().Viscosity(at) : Model().Conductivity(at);
  // The model has already set the error here; a value that is not finite comes without one, hence
  // the separate refusal below.
  if (!value) return kNoProperty;
  if (!std::isfinite(*value)) return Reject(Msg::NoDataForConditions, name);
  return ConvertSIToUser(kind, *value);
}

Real TRealFluid::Viscosity(const PropertyInputs& inputs) {
  return TransportProperty(PropertyKind::Viscosity, "Viscosity", kViscosityHelp, inputs);
}

Real TRealFluid::Conductivity(const PropertyInputs& inputs) {
  if (!Model().HasConductivity()) return Reject(Msg::PropertyDataUnavailable, "Conductivity");
  return TransportProperty(PropertyKind::Conductivity, "Conductivity", kConductivityHelp, inputs);
}

Real TRealFluid::SurfaceTension(const PropertyInputs& inputs) {
  if (!Model().HasSurfaceTension()) return Reject(Msg::PropertyDataUnavailable, "Surface tension");
  if (!HasOnlyInput(*this, PropertyKind::Temperature)) {
    return Reject(Msg::TemperatureOnlyArgument, "SurfaceTension");
  }
  // Surface tension depends on temperature alone, so no state is solved. The test of
  // HasSurfaceTension above is a precondition of the model's function.
  const Real t = ConvertUserToSI(PropertyKind::Temperature, inputs[0]);
  return ConvertSIToUser(PropertyKind::SurfaceTension, Model().SurfaceTension(t, HelpTopic));
}

}  // namespace zor
