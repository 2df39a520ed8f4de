/*
 * Presents a shared GasModel as a fluid that equations can call. State properties go through
 * StateProperty, which checks the combination of inputs, converts them to SI per kmol, has
 * GasProperty solve the state and converts the answer back. Heat capacities, sound speed and
 * transport properties take the temperature alone, and OnlyTemperature enforces that. A trial
 * call, marked by Silent, checks the inputs but calculates no state. An empty optional or
 * kNoProperty carries a failure or a trial call outward.
 */
#include "engine/properties/correlations/ideal_gas/ideal_gas.h"

#include "engine/core/arithmetic.h"
#include "engine/core/string_table.h"
#include "engine/properties/correlations/ideal_gas/gas_state.h"
#include "engine/properties/framework/call_checks.h"

namespace zor {
namespace {

constexpr int kPrandtlHelp = 326;
constexpr int kCvHelp = 365;

// Each of these fixes the other two.
bool FixesTemperature(PropertyKind kind) {
  return kind == PropertyKind::Temperature || kind == PropertyKind::Enthalpy ||
         kind == PropertyKind::IntEnergy;
}

// The input is P, s or v.
bool FailSingleInput(PropertyKind wanted, PropertyKind given) {
  const bool pressure = given == PropertyKind::Pressure;
  const bool entropy = given == PropertyKind::Entropy;
  // CheckInputCount lets a single input through only for T, h and u, so the other branch is for T
  // or u.
  if (wanted == PropertyKind::Enthalpy) {
    return Fail(pressure  ? Msg::IdealGasEnthalpyFromPressure
                : entropy ? Msg::EnthalpyFromEntropyOnly
                          : Msg::EnthalpyFromVolumeOnly);
  }
  return Fail(
      wanted == PropertyKind::Temperature ? Msg::IdealGasTemperatureUndetermined : Msg::IntEnergyUndetermined,
      pressure  ? "pressure"
      : entropy ? "entropy"
                : "volume");
}

bool CheckInputCount(int count, PropertyKind wanted) {
  // T, h and u depend on one another alone, so one input can be enough for them; P, v and s need
  // two.
  if (count == 2 || (count == 1 && FixesTemperature(wanted))) return true;
  if (wanted == PropertyKind::Pressure || wanted == PropertyKind::Volume)
    return FailWithHelp(kPropertyCallHelp, Msg::TwoPropertiesRequired);
  return Fail(count > 2 ? Msg::TooManyIdealGasInputs : Msg::InsufficientPropertyInputs);
}

bool CheckGasInputs(std::span<const PropertyKind> kinds, PropertyKind wanted) {
  // Must come first: it rules out an empty list, and kinds[0] and kinds[1] are read below.
  if (!CheckInputCount(static_cast<int>(kinds.size()), wanted)) return false;
  const bool pair = kinds.size() == 2;
  const auto refuse = [&](Msg message) {
    return pair && wanted == PropertyKind::Temperature ? FailWithHelp(kPropertyCallHelp, message)
                                                       : Fail(message);
  };
  for (const PropertyKind kind : kinds) {
    if (!IsStateKind(kind)) return FailWithHelp(kPropertyCallHelp, Msg::BadPropertyIndicator);
    if (kind == PropertyKind::Quality) return Fail(Msg::QualityOfIdealGas);
    if (kind == wanted) return refuse(Msg::WrongIndependentVariable);
    // u from T and h is refused here, as either input would do by itself. Entropy from T and h
    // passes this loop and fails below, because the pair still says nothing about the pressure.
    if (pair && FixesTemperature(kind) && FixesTemperature(wanted)) return refuse(Msg::TooManyIdealGasInputs);
  }
  if (!pair) return FixesTemperature(kinds[0]) || FailSingleInput(wanted, kinds[0]);
  // Two inputs of one kind, such as P and P, or two out of T, h and u carry only one piece of
  // information.
  const bool dependent = kinds[0] == kinds[1] || (FixesTemperature(kinds[0]) && FixesTemperature(kinds[1]));
  return !dependent || Fail(Msg::InsufficientPropertyInputs);
}

}  // namespace

Real TIdealGas::MolarMass() { return Constants().MolWeight; }

Real TIdealGas::TCrit() {
  const Real t = CriticalData().CritTemp;
  return t < 0.001L ? Reject(Msg::PropertiesUnavailable, "Critical")
                    : InUserUnits(PropertyKind::Temperature, t);
}

Real TIdealGas::PCrit() {
  const Real p = CriticalData().CritPres;
  return p < 0.001L ? Reject(Msg::PropertiesUnavailable, "Critical") : InUserUnits(PropertyKind::Pressure, p);
}

Real TIdealGas::VCrit() {
  const Real v = CriticalData().CritVol;
  if (v < 1e-9L) return Reject(Msg::PropertiesUnavailable, "Critical");
  // The stored volume is per kg. On a molar basis 0.003 m3/kg with a molar mass of 28 becomes
  // 0.084 m3/kmol.
  return InUserUnits(PropertyKind::Volume, g_settings.Units.MolarBasis ? v * Constants().MolWeight : v);
}

Real TIdealGas::AcentricFactor() {
  const Real factor = CriticalData().Acentric;
  // The factor can rightly be a little below zero, as for hydrogen at about -0.22, so the limit
  // for a missing value lies well under that.
  return factor < -0.5L ? Reject(Msg::PropertiesUnavailable, "Acentric factor") : factor;
}

Real TIdealGas::EnthalpyFusion() {
  // A gas without its own value falls back on the general fluid's answer.
  if (!Constants().HFusion) return TFluid::EnthalpyFusion();
  const PropertyUnitsScope user_units(true);
  return GasToUser(Model(), PropertyKind::Enthalpy, *Constants().HFusion);
}

// A triple point of zero is none. Its enthalpy of fusion goes by its own units, in EnthalpyFusion.
std::optional<TFluid::KnownConstants> TIdealGas::Known() const {
  const Real triple = CriticalData().TripleTemp;
  return KnownConstants{.Dipole = Constants().DipoleMoment,
                        .TTriple = triple < 0.001L ? std::nullopt : std::optional(triple),
                        .LJEnergy = Constants().EpsK,
                        .LJLength = Constants().SigmaA};
}

Real TIdealGas::StateProperty(PropertyKind wanted, const PropertyInputs& inputs) {
  if (wanted == PropertyKind::Quality) return Reject(Msg::QualityOfIdealGas);
  // The inputs are checked before Silent is looked at, so a trial call still reports a wrong
  // combination. The check also limits NumInputs to the two places in `given`.
  if (!CheckGasInputs(std::span(InputKind).first(NumInputs), wanted) || Silent) return kNoProperty;
  std::array<StateInput, 2> given = {};
  for (int i = 0; i < NumInputs; ++i)
    given[i] = {InputKind[i], GasFromUser(Model(), InputKind[i], inputs[i])};
  const Real value = GasProperty(Model(), wanted, std::span(given).first(NumInputs));
  return Failed() ? kNoProperty : GasToUser(Model(), wanted, value);
}

Real TIdealGas::Phase(const PropertyInputs&) { return FindOrAddName(Model().PhaseText()); }

Real TIdealGas::SurfaceTension(const PropertyInputs&) {
  FailWithHelp(HelpTopic, Msg::NotApplicableToIdealGas, "Surface tension");
  return kNoProperty;
}

Real TIdealGas::Fugacity(const PropertyInputs& inputs) {
  // The fugacity of an ideal gas is its pressure. A given pressure is returned as it stands,
  // already in the user's units; otherwise two inputs are needed to calculate it.
  if (InputKind[0] == PropertyKind::Pressure) return inputs[0];
  if (NumInputs < 2) return Reject(Msg::InsufficientPropertyInputs);
  return InputKind[1] == PropertyKind::Pressure ? inputs[1] : Pressure(inputs);
}

Real TIdealGas::VolExpCoef(const PropertyInputs& inputs) {
  if (Silent) return kNoProperty;
  const Real t = HasOnlyInput(*this, PropertyKind::Temperature) ? inputs[0] : Temperature(inputs);
  // The coefficient is 1/T with T absolute, so 300 K gives 1/300 per K; UserDegree puts it per
  // degree of the user's scale.
  return Failed() ? kNoProperty : UserDegree() / ConvertUserToSI(PropertyKind::Temperature, t);
}

std::optional<Real> TIdealGas::OnlyTemperature(const PropertyInputs& inputs, std::string_view function,
                                               int help_topic) const {
  if (!HasOnlyInput(*this, PropertyKind::Temperature))
    FailWithHelp(help_topic, Msg::TemperatureOnlyArgument, function);
  // Empty after an error and in a trial call alike. Callers that must tell the two apart test
  // Failed().
  if (Silent || Failed()) return {};
  return ConvertUserToSI(PropertyKind::Temperature, inputs[0]);
}

std::optional<Real> TIdealGas::MolarHeatCapacity(std::optional<Real> t) const {
  if (t && *t < 0) Fail(Msg::NegativeAbsoluteTemperature);
  // An empty temperature passes straight through, so SpecHeat, Cv and SoundSpeed need to test only
  // the heat capacity.
  if (!t || Failed()) return {};
  CheckGasRange(Model(), CaloricProperty::HeatCapacity, *t);
  return Model().HeatCapacity(*t);
}

Real TIdealGas::SpecHeat(const PropertyInputs& inputs) {
  const auto cp = MolarHeatCapacity(OnlyTemperature(inputs, "ideal gas SpecHeat", kSpecHeatHelp));
  // A heat capacity has the units of entropy, so it is converted as one: 29.1 kJ/kmol-K with a
  // molar mass of 28.97 shows as 1.005 kJ/kg-K.
  return cp ? GasToUser(Model(), PropertyKind::Entropy, *cp) : kNoProperty;
}

Real TIdealGas::Cv(const PropertyInputs& inputs) {
  const auto cp = MolarHeatCapacity(OnlyTemperature(inputs, "Cv (ideal gas)", kCvHelp));
  // cv = cp - R holds per kmol, so the subtraction comes before the conversion: 29.1 - 8.314 =
  // 20.8 kJ/kmol-K.
  return cp ? GasToUser(Model(), PropertyKind::Entropy, *cp - kUniversalGasConstant) : kNoProperty;
}

Real TIdealGas::SoundSpeed(const PropertyInputs& inputs) {
  const std::optional<Real> t = OnlyTemperature(inputs, "ideal gas SoundSpeed", kSoundSpeedHelp);
  const std::optional<Real> cp = MolarHeatCapacity(t);
  if (!cp) return kNoProperty;
  // The speed is sqrt(k R T / M), with 1000 to turn kJ into J. For cp = 29.1, M = 28.97 and T =
  // 300 K, k is 1.40 and the speed about 347 m/s.
  const Real ratio = *cp / (*cp - kUniversalGasConstant);
  return ConvertSIToUser(PropertyKind::Velocity,
                         CheckedSqrt(ratio * 1000 * kUniversalGasConstant / Constants().MolWeight * *t));
}

Real TIdealGas::Transport(PropertyKind kind, std::optional<Real> t) const {
  return t ? ConvertSIToUser(kind, GasTransportProperty(Model(), kind, *t, HelpTopic)) : kNoProperty;
}

Real TIdealGas::Viscosity(const PropertyInputs& inputs) {
  const std::optional<Real> t = OnlyTemperature(inputs, "ideal gas viscosity", kViscosityHelp);
  // An input error takes precedence over missing data. In a trial call t is empty without an
  // error, so missing data is reported then too. The test has to precede Transport, which relies
  // on GasData.
  if (!Failed() && !Constants().GasData) return Reject(Msg::PropertyDataUnavailable, "Viscosity");
  return Transport(PropertyKind::Viscosity, t);
}

Real TIdealGas::Conductivity(const PropertyInputs& inputs) {
  const std::optional<Real> t = OnlyTemperature(inputs, "ideal gas Conductivity", kConductivityHelp);
  if (!Failed() && !Constants().GasData) return Reject(Msg::PropertyDataUnavailable, "Thermal conductivity");
  return Transport(PropertyKind::Conductivity, t);
}

Real TIdealGas::Prandtl(const PropertyInputs& inputs) {
  // A function of the temperature alone, which even the trial call checks.
  const std::optional<Real> t = OnlyTemperature(inputs, "ideal gas Prandtl", kPrandtlHelp);
  // Tested here so that the message names the Prandtl number and not one of the properties it is
  // made of.
  if (!Failed() && !Constants().GasData) return Reject(Msg::PropertyDataUnavailable, "Prandtl number");
  // The temperature serves only as a check; the general calculation gets the inputs unchanged, in
  // the user's units.
  return t ? TFluid::Prandtl(inputs) : kNoProperty;
}

}  // namespace zor
