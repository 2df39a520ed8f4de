/*
 * Answers property calls for moist air. A typical call has ReadMoistAirInputs turn its inputs into
 * K, kPa and amounts per kilogram of dry air, has SolveMoistAir reduce them to T, P and W, derives
 * the wanted property from these, and leaves through ToUser in the user's units. Errors stay
 * pending in shared state that Failed() reads; an empty state or kNoProperty only ends the
 * calculation early. InputKind and NumInputs describe the inputs by position and must be set
 * before a call.
 */
#include "engine/properties/correlations/moist_air/moist_air.h"

#include <algorithm>

#include "engine/platform/text.h"
#include "engine/properties/correlations/ideal_gas/air.h"
#include "engine/properties/correlations/ideal_gas/built_in_gases.h"
#include "engine/properties/correlations/ideal_gas/gas_state.h"
#include "engine/properties/correlations/moist_air/psychrometrics.h"
#include "engine/properties/framework/call_checks.h"

namespace zor {
namespace {

// Two indicators to a pair, the pressure left unsaid. The blanks keep a lookup from matching
// across two pairs.
constexpr std::string_view kUsualPairs = "TW TR TB TD RW RD";

// By PropertyKind.
constexpr std::string_view kIndicators = "?TPhusvx???BDWR";

// Leads from a kilogram of dry air to the user's basis. ToUser multiplies by it and
// ReadMoistAirInputs divides by it, so the two must stay in step.
Real BasisFactor(PropertyKind kind) {
  return IsSpecific(kind) && g_settings.Units.MolarBasis ? kAirMolarMass : 1;
}

Real ToUser(PropertyKind kind, Real value) {
  return Failed() ? kNoProperty : ConvertSIToUser(kind, value) * BasisFactor(kind);
}

// A value out of range is stored all the same; the error set here makes ReadMoistAirInputs return
// nothing. Internal energy has no field and is dropped, which HumRat can afford because it takes
// `u` only beside a dew point.
void Store(MoistAirInputs& given, PropertyKind kind, Real value) {
  switch (kind) {
    case PropertyKind::Pressure:
      given.P = value;
      break;
    case PropertyKind::Temperature:
      given.T = value;
      break;
    case PropertyKind::Enthalpy:
      given.h = value;
      break;
    case PropertyKind::Volume:
      given.v = value;
      break;
    case PropertyKind::WetBulb:
      given.B = value;
      break;
    case PropertyKind::DewPoint:
      given.D = value;
      break;
    case PropertyKind::HumRat:
      if (value < 0) Fail(Msg::NegativeHumidityRatio);
      given.W = value;
      break;
    case PropertyKind::RelHum:
      // The margin of 1e-7 lets through a saturated value that rounding has put just above 1.
      if (value < 0 || value > 1.0000001L) Fail(Msg::RelHumOutOfRange);
      given.R = value;
      break;
    default:
      break;
  }
}

std::optional<MoistAirState> StateOf(const std::optional<MoistAirInputs>& given) {
  return given ? SolveMoistAir(*given) : std::nullopt;
}

// The state with the humidity ratio that HumRat gives.
MoistAirState ShortOfSaturation(MoistAirState state, const MoistAirInputs& given) {
  // SolveMoistAir uses R as it stands, while HumRatFromRelHum caps it at 0.999. With R = 1 the W
  // that comes back belongs to 0.999 of the saturation pressure.
  if (given.R && !given.W && !given.D) state.W = HumRatFromRelHum(state.T, state.P, *given.R);
  return state;
}

// P v. The gas constant of English units is rounded apart from the metric one.
Real FlowWork(const MoistAirState& state) {
  // Works out to 8.31415 / 8.31441, or about 0.99997.
  const Real english = 1.9858L * 1.8L * 2.326L / kMoistAirGasConstant;
  return state.P * state.Volume() * (g_settings.Units.EnglishUnits ? english : 1);
}

// By temperature at constant humidity ratio, over this many of the user's degrees to either side.
template <typename Energy>
Real HeatCapacity(const std::optional<MoistAirState>& state, Real degrees, const Energy& energy) {
  if (!state) return kNoProperty;
  const Real step = degrees * UserDegree();
  const Real warmer = energy(MoistAirState{state->T + step, state->P, state->W});
  const Real colder = energy(MoistAirState{state->T - step, state->P, state->W});
  // A heat capacity has the dimensions of an entropy, so it is converted as one. ToUser also turns
  // an error in either energy into kNoProperty.
  return ToUser(PropertyKind::Entropy, (warmer - colder) / (2 * step));
}

}  // namespace

TMoistAir::TMoistAir() : TIdealGas(FindBuiltInGas(Substance::Air)), water_(FindBuiltInGas(Substance::H2O)) {}

Real TMoistAir::MolarMass() { return Reject(Msg::MoistAirMolarMass); }
Real TMoistAir::Dipole() { return Reject(Msg::PropertyDataUnavailable, "Dipole"); }
Real TMoistAir::EkLJ() { return Unavailable("Lennard Jones potentials"); }
Real TMoistAir::SigmaLJ() { return EkLJ(); }
Real TMoistAir::Pressure(const PropertyInputs&) { return Reject(Msg::NotImplementedForMoistAir, "Pressure"); }
Real TMoistAir::Prandtl(const PropertyInputs&) { return Reject(Msg::NotImplementedForMoistAir, "Prandtl"); }
Real TMoistAir::SoundSpeed(const PropertyInputs&) {
  return Reject(Msg::NotImplementedForMoistAir, "SoundSpeed");
}
Real TMoistAir::VolExpCoef(const PropertyInputs&) {
  return Reject(Msg::NotImplementedForMoistAir, "VolExpCoef");
}

std::optional<MoistAirInputs> TMoistAir::ReadMoistAirInputs(const PropertyInputs& inputs,
                                                            std::string_view pairs, Msg message,
                                                            std::string_view function) const {
  MoistAirInputs given;
  std::string pair;
  for (int i = 0; i < NumInputs; ++i) {
    const PropertyKind kind = InputKind[i];
    Store(given, kind, ConvertUserToSI(kind, inputs[i]) / BasisFactor(kind));
    // Pressure adds no letter, so P, T and W give "TW". A second pressure leaves one letter and no
    // pressure leaves three. The size test below refuses both, and has to come before the one that
    // reads pair[0] and pair[1].
    if (kind != PropertyKind::Pressure) pair += kIndicators.at(static_cast<size_t>(kind));
  }
  if (NumInputs != 3 || pair.size() != 2 ||
      !(Contains(pairs, pair) || Contains(pairs, std::string{pair[1], pair[0]}))) {
    Fail(message, function);
  }
  return Silent || Failed() ? std::nullopt : std::optional(given);
}

// Entropy, both heat capacities, viscosity and conductivity start here. Enthalpy and Volume do
// not, and so keep the exact W at R = 1.
std::optional<MoistAirState> TMoistAir::UsualState(const PropertyInputs& inputs,
                                                   std::string_view function) const {
  const auto given = ReadMoistAirInputs(inputs, kUsualPairs, Msg::MoistAirInputs, function);
  const std::optional<MoistAirState> state = StateOf(given);
  return state ? std::optional(ShortOfSaturation(*state, *given)) : std::nullopt;
}

Real TMoistAir::Temperature(const PropertyInputs& inputs) {
  const auto state =
      StateOf(ReadMoistAirInputs(inputs, "RW BW BR vW vR hW hR", Msg::MoistAirTemperatureInputs));
  return state ? ToUser(PropertyKind::Temperature, state->T) : kNoProperty;
}

Real TMoistAir::HumRat(const PropertyInputs& inputs) {
  const auto given = ReadMoistAirInputs(inputs, "TR TB Th Tv BR hR vR DT DR DB Dh Du Dv", Msg::HumRatInputs);
  if (!given) return kNoProperty;
  // Dew point and pressure settle W by themselves, so the partner's value plays no part. T with R
  // needs no search either.
  if (given->D) return HumRatFromDewPoint(given->P, *given->D);
  if (given->T && given->R) return HumRatFromRelHum(*given->T, given->P, *given->R);
  const std::optional<MoistAirState> state = SolveMoistAir(*given);
  return state ? ShortOfSaturation(*state, *given).W : kNoProperty;
}

Real TMoistAir::RelHum(const PropertyInputs& inputs) {
  // Only the first NumInputs entries belong to this call. The test comes before the pairs are read
  // so that an R among the inputs gets its own message and not the one about pairs.
  const auto end = InputKind.begin() + NumInputs;
  if (NumInputs == 3 && std::find(InputKind.begin(), end, PropertyKind::RelHum) != end)
    return Reject(Msg::InputSameAsOutput);
  const auto state =
      StateOf(ReadMoistAirInputs(inputs, "TW TD TB Th Tv hW hD hv vW vD BW BD", Msg::RelHumInputs));
  return state ? state->RelHum() : kNoProperty;
}

Real TMoistAir::DewPoint(const PropertyInputs& inputs) {
  const auto given = ReadMoistAirInputs(inputs, "TW TR TB RW vW vR", Msg::DewPointInputs);
  if (!given) return kNoProperty;
  // From T and R the correlation is used at any temperature, so that saturated air has its own as dew point.
  const bool by_relative_humidity = given->R && !given->W;
  // The state built from T and R leaves W at 0. That does no harm, since the vapour pressure is
  // then taken from R and T.
  const auto state = given->T && given->R ? MoistAirState{*given->T, given->P} : SolveMoistAir(*given);
  if (!state) return kNoProperty;
  const Real partial_pressure =
      by_relative_humidity ? *given->R * WaterSatPressure(state->T) : VapourPressure(state->P, state->W);
  if (partial_pressure >= state->P) return Reject(Msg::VaporPressureAboveTotal);
  return ToUser(PropertyKind::DewPoint,
                std::min(state->T, WaterSatTemperature(partial_pressure, state->T - 5)));
}

Real TMoistAir::WetBulb(const PropertyInputs& inputs) {
  const auto given = ReadMoistAirInputs(inputs, "TW TR TD Th RW RD hW hR hD", Msg::WetBulbInputs);
  const std::optional<MoistAirState> state = StateOf(given);
  if (!state) return kNoProperty;
  // An enthalpy with more water than the air can hold is that of a fog, which is warmer than the T found.
  const bool may_be_fog = given->h && !given->T;
  const Real wet_bulb = state->WetBulb();
  return ToUser(PropertyKind::WetBulb, may_be_fog ? wet_bulb : std::min(wet_bulb, state->T));
}

Real TMoistAir::Enthalpy(const PropertyInputs& inputs) {
  const auto state =
      StateOf(ReadMoistAirInputs(inputs, "TW TR TB TD RW RD vW vR vD", Msg::MoistAirEnthalpyInputs));
  return state ? ToUser(PropertyKind::Enthalpy, state->Enthalpy()) : kNoProperty;
}

Real TMoistAir::IntEnergy(const PropertyInputs& inputs) {
  const auto given = ReadMoistAirInputs(inputs, "TW TR hW hR", Msg::MoistAirIntEnergyInputs);
  const std::optional<MoistAirState> state = StateOf(given);
  if (!state) return kNoProperty;
  // A given enthalpy is used as it is, so the tolerance of the temperature search does not enter
  // it. The enthalpy keeps the W solved for, while the flow work takes the one capped near
  // saturation.
  const Real h = given->h ? *given->h : state->Enthalpy();
  return ToUser(PropertyKind::IntEnergy, h - FlowWork(ShortOfSaturation(*state, *given)));
}

Real TMoistAir::Volume(const PropertyInputs& inputs) {
  // The trial call gets 1 here, where Temperature or Enthalpy would return kNoProperty.
  if (Silent) return 1;
  const auto state =
      StateOf(ReadMoistAirInputs(inputs, kUsualPairs, Msg::MoistAirInputs, "Volume or density"));
  return state ? ToUser(PropertyKind::Volume, state->Volume()) : kNoProperty;
}

Real TMoistAir::Entropy(const PropertyInputs& inputs) {
  const std::optional<MoistAirState> state = UsualState(inputs, "Entropy");
  if (!state) return kNoProperty;
  const Real partial_pressure = VapourPressure(state->P, state->W);
  if (Failed()) return kNoProperty;
  // Each gas is taken at its own partial pressure, as in an ideal mixture. Dry air has to skip the
  // steam tables, because the entropy of a vapour grows without limit as its pressure goes to
  // zero.
  const Real water = partial_pressure > 1e-20L ? WaterVapourEntropy(state->T, partial_pressure) : 0;
  const Real air = GasProperty(Model(), PropertyKind::Entropy,
                               std::array{AtT(state->T), AtP(state->P - partial_pressure)});
  return ToUser(PropertyKind::Entropy, air / kAirMolarMass + WaterWeight() * state->W * water);
}

Real TMoistAir::SpecHeat(const PropertyInputs& inputs) {
  return HeatCapacity(UsualState(inputs, "SpecHeat"), 0.1L,
                      [](const MoistAirState& air) { return air.Enthalpy(); });
}

Real TMoistAir::Cv(const PropertyInputs& inputs) {
  // The pressure is held, not the volume. For this mixture the slope is the same: P v is the gas
  // constant of air times T (1 + W / 0.62198), so h - P v depends on T and W alone.
  return HeatCapacity(UsualState(inputs, "SpecHeat"), 1,
                      [](const MoistAirState& air) { return air.Enthalpy() - FlowWork(air); });
}

// Wassiljewa's rule, with a and b for how much each gas hinders the other.
Real TMoistAir::MixtureTransport(PropertyKind kind, const std::optional<MoistAirState>& state, Real a,
                                 Real b) const {
  if (!state) return kNoProperty;
  // Shares by mass: W = 0.01 gives 0.01 / 1.01 = 0.0099. Up to 1e-6 the share is set to 0, the
  // water term vanishes and the result is that of dry air.
  const Real water_share = state->W > 1e-6L ? state->W / (1 + state->W) : 0;
  const Real air_share = 1 - water_share;
  const Real water =
      VapourPressure(state->P, state->W) > 1e-6L ? GasTransportProperty(*water_, kind, state->T) : 0;
  const Real air = GasTransportProperty(Model(), kind, state->T);
  return ToUser(kind, air_share * air / (air_share + a * water_share) +
                          water_share * water / (water_share + b * air_share));
}

Real TMoistAir::Viscosity(const PropertyInputs& inputs) {
  return MixtureTransport(PropertyKind::Viscosity, UsualState(inputs, "Viscosity"), 0.839L, 0.7438L);
}

Real TMoistAir::Conductivity(const PropertyInputs& inputs) {
  return MixtureTransport(PropertyKind::Conductivity, UsualState(inputs, "Conductivity"), 0.8153L, 0.7257L);
}

}  // namespace zor
