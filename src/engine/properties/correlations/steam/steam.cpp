/*
 * Answers property calls on water: the inputs are checked and turned into the steam tables' units,
 * SteamState finds the state, and the wanted value is converted back to the user's units.
 * SolveState is the common path, and SolveSinglePhase narrows it to one phase for properties that
 * a mixture does not have. InputKind and Silent are read rather than passed, so they must be set
 * before a call.
 */
#include "engine/properties/correlations/steam/steam.h"

#include "engine/core/number_format.h"
#include "engine/core/string_table.h"
#include "engine/properties/correlations/steam/steam_state.h"
#include "engine/properties/framework/call_checks.h"
#include "engine/properties/realfluids/transport/correlation.h"
#include "engine/properties/realfluids/transport/water_transport.h"

namespace zor {
namespace {

// The transport formulations are reduced in English units.
Real ReducedTemperature(const FluidState& state) { return state.T / 647.27L; }
// The first divisor turns kg/m^3 into lb_m/ft^3 and the second is the reducing density in that
// unit. At v = 0.001 m^3/kg the density is 62.43 lb_m/ft^3 and the result 3.147.
Real ReducedDensity(const FluidState& state) { return 1 / (16.01846L * state.v) / 19.8368791669788L; }
constexpr Real kViscosityUnit = 0.13322721249L;   // lb_m/ft-hr
constexpr Real kConductivityUnit = 0.285717155L;  // Btu/hr-ft-R

// The last factor turns W/m-K into Btu/hr-ft-R, the unit of the fluid phases in Conductivity. At
// 263.15 K, 2.09 * 1.017 = 2.126 W/m-K becomes 1.228.
Real IceConductivity(Real t) { return 2.09L * (1 - 0.0017L * (t - kIcePoint)) * 0.57779L; }

}  // namespace

std::shared_ptr<TFluid> NewSteamFluid(Substance id) {
  switch (id) {
    case Substance::Steam:
    case Substance::Water:
    case Substance::SteamNBS:
    case Substance::R718:
    case Substance::Ice:
      return std::make_shared<TSteam>(id == Substance::Ice);
    default:
      return nullptr;
  }
}

Real TSteam::IsIdealGas() { return 0; }
Real TSteam::MolarMass() { return kWaterMolarMass; }
Real TSteam::TCrit() { return InUserUnits(PropertyKind::Temperature, kSteamCriticalT); }
Real TSteam::PCrit() { return InUserUnits(PropertyKind::Pressure, kSteamCriticalP); }
Real TSteam::AcentricFactor() { return 0.34429L; }

// Its enthalpy of fusion goes by the steam tables' units, in EnthalpyFusion.
std::optional<TFluid::KnownConstants> TSteam::Known() const {
  return KnownConstants{.Dipole = 1.8L, .TTriple = kSteamTriplePoint, .LJEnergy = 809.1L, .LJLength = 2.641L};
}

Real TSteam::VCrit() {
  const PropertyUnitsScope user_units(true);
  return SteamToUser(PropertyKind::Volume, kSteamCriticalV);
}

Real TSteam::EnthalpyFusion() {
  const PropertyUnitsScope user_units(true);
  // 6010 J/mol over the molar mass in g/mol gives 333.6 kJ/kg.
  return SteamToUser(PropertyKind::Enthalpy, 6010 / kWaterMolarMass);
}

std::optional<FluidState> TSteam::SolveState(const PropertyInputs& inputs, PropertyKind wanted) const {
  // The check comes before the test of Silent, so that a trial call also has the kinds of its
  // inputs checked.
  if (!CheckInputKinds(*this, wanted) || Silent) return {};
  return SteamState({InputKind[0], SteamFromUser(InputKind[0], inputs[0])},
                    {InputKind[1], SteamFromUser(InputKind[1], inputs[1])}, ice_);
}

std::optional<TSteam::SinglePhase> TSteam::SolveSinglePhase(const PropertyInputs& inputs,
                                                            std::string_view property, int help_topic) const {
  const std::optional<FluidState> state = SolveState(inputs);
  if (!state) return {};
  if (state->IsTwoPhase()) {
    FailWithHelp(help_topic, Msg::UndeterminedInTwoPhase, property, FormatNumber(state->x));
    return {};
  }
  const bool condensed = state->x < 0.5L;
  // CondensedPhase takes exactly 273.15 K as liquid, so the temperature first goes through
  // OffIcePoint with the fluid's preference for ice.
  const Real t = OffIcePoint(state->T, ice_);
  const WaterPhase phase = condensed ? CondensedPhase(t) : WaterPhase::Vapor;
  // A saturated state is replaced by the dome's own state on its side, whose vapour has x of
  // exactly 1, as the derivatives test for. If no dome is found, the state stays as it was solved.
  const std::optional<Saturation> dome = state->IsSaturated() ? SatStateFromT(t) : std::nullopt;
  return SinglePhase{phase, !dome ? *state : condensed ? dome->Liquid : dome->Vapor};
}

Real TSteam::StateProperty(PropertyKind wanted, const PropertyInputs& inputs) {
  const std::optional<FluidState> state = SolveState(inputs, wanted);
  return state ? SteamToUser(wanted, (*state)[wanted]) : kNoProperty;
}

Real TSteam::SaturationProperty(PropertyKind wanted, PropertyKind given, Real input) const {
  if (!HasOnlyInput(*this, given)) {
    return given == PropertyKind::Pressure ? Reject(Msg::AcceptsOnlyParameter, "T_sat", "pressure")
                                           : Reject(Msg::AcceptsOnlyParameter, "P_sat", "temperature");
  }
  if (Silent) return kNoProperty;
  // Any quality inside the dome would do, since temperature and pressure are the same across it;
  // one half is well away from both edges.
  const std::optional<FluidState> state = SteamState({given, SteamFromUser(given, input)}, AtX(0.5L), ice_);
  return state ? SteamToUser(wanted, (*state)[wanted]) : kNoProperty;
}

Real TSteam::TSat(const PropertyInputs& inputs) {
  return SaturationProperty(PropertyKind::Temperature, PropertyKind::Pressure, inputs[0]);
}

Real TSteam::PSat(const PropertyInputs& inputs) {
  return SaturationProperty(PropertyKind::Pressure, PropertyKind::Temperature, inputs[0]);
}

Real TSteam::Phase(const PropertyInputs& inputs) {
  if (Silent) return FindOrAddName("undefined");
  const std::optional<FluidState> state = SolveState(inputs);
  return state ? FindOrAddName(PhaseName(*state, kSteamCriticalT, kSteamCriticalP)) : 0;
}

Real TSteam::Viscosity(const PropertyInputs& inputs) {
  // Silent is tested first here, so a trial call skips even the check of input kinds in
  // SolveState.
  const auto water = Silent ? std::nullopt : SolveSinglePhase(inputs, "Viscosity", kViscosityHelp);
  if (!water) return kNoProperty;
  if (water->Phase == WaterPhase::Ice) return Reject(Msg::NoDataForConditions, "Viscosity");
  const Real reduced = ReducedWaterViscosity(ReducedTemperature(water->State), ReducedDensity(water->State));
  return ConvertEnglishToUser(PropertyKind::ViscosityEnglish, kViscosityUnit * reduced, kWaterMolarMass);
}

Real TSteam::Conductivity(const PropertyInputs& inputs) {
  const auto water = Silent ? std::nullopt : SolveSinglePhase(inputs, "Conductivity");
  if (!water) return kNoProperty;
  const FluidState& state = water->State;
  const Real conductivity =
      water->Phase == WaterPhase::Ice
          ? IceConductivity(state.T)
          : kConductivityUnit * ReducedWaterConductivity(ReducedTemperature(state), ReducedDensity(state));
  return ConvertEnglishToUser(PropertyKind::ConductivityEnglish, conductivity, kWaterMolarMass);
}

Real TSteam::Prandtl(const PropertyInputs& inputs) {
  if (NumInputs != 2) return Reject(Msg::TwoPropertiesRequired);
  // Even the trial call has the heat capacity check the kinds of the inputs.
  if (Silent) return SpecHeat(inputs);
  return TFluid::Prandtl(inputs);
}

bool TSteam::NamesPrandtlIn(Msg failure) const {
  // These two messages carry the name of the property that failed, such as Viscosity, which
  // Prandtl may have asked for on the caller's behalf.
  return failure == Msg::UndeterminedInTwoPhase || failure == Msg::NoDataForConditions;
}

Real TSteam::SurfaceTension(const PropertyInputs& inputs) {
  if (!HasOnlyInput(*this, PropertyKind::Temperature))
    return Reject(Msg::TemperatureOnlyArgument, "SurfaceTension");
  const Real t = ConvertUserToSI(PropertyKind::Temperature, inputs[0]);
  // Outside the range there is a warning, but the correlation is still evaluated.
  if (!IsWithinRange(t, kIcePoint, 647.1L)) WarnOfTemperature(t, "273.15 K < T < 647.09 K", "", 0);
  return ConvertSIToUser(PropertyKind::SurfaceTension, WaterSurfaceTension(t));
}

}  // namespace zor
