/*
 * Supplies the answers a substance gives when its family has no rule of its own; most of them set
 * an error and return kNoProperty. The operations from Temperature to Quality all go through
 * StateProperty, and several constants start from Known, so a family can change a whole group by
 * overriding one method. Refuse and Unavailable stay quiet during the trial call, while
 * RefuseHumidity does not consult Silent. Callers have to check the pending error, since
 * kNoProperty is an ordinary number.
 */
#include "engine/properties/framework/fluid.h"

#include "engine/properties/framework/call_checks.h"

namespace zor {
namespace {

// Not even the trial call may ask a dry substance about humidity.
Real RefuseHumidity(std::string_view property) {
  Fail(Msg::NotApplicableToSubstance, property);
  return kNoProperty;
}

}  // namespace

// A pending error is left in place, so the first cause is the one reported. In the trial call
// kNoProperty comes back with no error beside it.
Real TFluid::Refuse(Msg message, std::string_view argument) const {
  if (!Silent && !Failed()) Fail(message, argument);
  return kNoProperty;
}

// Answers 1 without an error, so a family that is not an ideal gas has to override it.
Real TFluid::IsIdealGas() { return 1; }
Real TFluid::MolarMass() { return Refuse(Msg::FluidNotNamed); }
Real TFluid::TCrit() { return Unavailable("Critical temperature"); }
Real TFluid::PCrit() { return Unavailable("Critical pressure"); }
Real TFluid::VCrit() { return Unavailable("Critical volume"); }
Real TFluid::AcentricFactor() { return Unavailable("Acentric factor"); }

// A substance that has data but not this figure refuses it even in the trial call.
Real TFluid::Dipole() {
  const std::optional<KnownConstants> known = Known();
  // No constants at all means no substance yet, and the trial call lets that pass.
  if (!known) return Unavailable("Dipole");
  // The figure is handed on in Debye, with no conversion to the user's units.
  return known->Dipole ? *known->Dipole : Reject(Msg::PropertyDataUnavailable, "Dipole");
}

Real TFluid::TTriple() {
  const std::optional<KnownConstants> known = Known();
  if (!known) return Unavailable("Triple point temperature");
  if (!known->TTriple) return Reject(Msg::PropertiesUnavailable, "Triple point");
  return InUserUnits(PropertyKind::Temperature, *known->TTriple);
}

Real TFluid::EnthalpyFusion() {
  const std::optional<KnownConstants> known = Known();
  // Unlike in Dipole, a missing figure and a missing substance take the same path, so the trial
  // call passes over both.
  if (!known || !known->HFusion) return Unavailable("Enthalpy_Fusion");
  const Real molar = InUserUnits(PropertyKind::Enthalpy, *known->HFusion);
  // The stored figure is per kmol. With kJ as the energy unit, 6000 kJ/kmol at 18 kg/kmol becomes
  // about 333 kJ/kg. A family that supplies HFusion needs its own MolarMass too, because the
  // default one refuses.
  return g_settings.Units.MolarBasis ? molar : molar / MolarMass();
}

Real TFluid::EkLJ() {
  const std::optional<KnownConstants> known = Known();
  if (!known || !known->LJEnergy) return Unavailable("Lennard Jones potentials");
  return LennardJonesEnergy(*known->LJEnergy);
}

Real TFluid::SigmaLJ() {
  const std::optional<KnownConstants> known = Known();
  if (!known || !known->LJLength) return Unavailable("Lennard Jones potentials");
  return LennardJonesLength(*known->LJLength);
}

// The inputs go unused, as nothing here can fix a state. An override serves all seven operations
// that forward to it.
Real TFluid::StateProperty(PropertyKind wanted, const PropertyInputs&) {
  switch (wanted) {
    case PropertyKind::Temperature:
      return Unavailable("Temperature");
    case PropertyKind::Pressure:
      return Unavailable("Pressure");
    case PropertyKind::Enthalpy:
      return Unavailable("Enthalpy");
    case PropertyKind::IntEnergy:
      return Unavailable("IntEnergy");
    case PropertyKind::Entropy:
      return Unavailable("Entropy");
    case PropertyKind::Volume:
      return Unavailable("Volume");
    // Quality lands here, and so would any kind not listed above.
    default:
      return Unavailable("Quality");
  }
}

Real TFluid::Temperature(const PropertyInputs& inputs) {
  return StateProperty(PropertyKind::Temperature, inputs);
}
Real TFluid::Pressure(const PropertyInputs& inputs) { return StateProperty(PropertyKind::Pressure, inputs); }
Real TFluid::Enthalpy(const PropertyInputs& inputs) { return StateProperty(PropertyKind::Enthalpy, inputs); }
Real TFluid::IntEnergy(const PropertyInputs& inputs) {
  return StateProperty(PropertyKind::IntEnergy, inputs);
}
Real TFluid::Entropy(const PropertyInputs& inputs) { return StateProperty(PropertyKind::Entropy, inputs); }
Real TFluid::Volume(const PropertyInputs& inputs) { return StateProperty(PropertyKind::Volume, inputs); }
Real TFluid::Quality(const PropertyInputs& inputs) { return StateProperty(PropertyKind::Quality, inputs); }
Real TFluid::SpecHeat(const PropertyInputs&) { return Unavailable("SpecHeat"); }
Real TFluid::Cv(const PropertyInputs&) { return Unavailable("CVF"); }
Real TFluid::Viscosity(const PropertyInputs&) { return Unavailable("Viscosity"); }
Real TFluid::Conductivity(const PropertyInputs&) { return Unavailable("Conductivity"); }
Real TFluid::Prandtl(const PropertyInputs& inputs) {
  // A silent refusal leaves Failed() false, so without this exit the trial call would run on and
  // combine kNoProperty values as if they were results.
  if (Silent) return kNoProperty;
  const Real viscosity = Viscosity(inputs);
  // This has to come before the heat capacity and conductivity are asked, so that their errors are
  // never renamed. The error number stays; only its first argument changes.
  if (Failed() && NamesPrandtlIn(g_error.ErrorNumber)) g_error.ErrorArgs[0] = "Prandtl number";
  if (Failed()) return kNoProperty;
  const Real cp = SpecHeat(inputs);
  if (Failed()) return kNoProperty;
  const Real conductivity = Conductivity(inputs);
  if (Failed()) return kNoProperty;
  return PrandtlNumber(viscosity, cp, conductivity, MolarMass());
}
Real TFluid::SoundSpeed(const PropertyInputs&) { return Unavailable("SoundSpeed"); }
Real TFluid::SurfaceTension(const PropertyInputs&) { return Unavailable("Surface tension"); }
Real TFluid::VolExpCoef(const PropertyInputs&) { return Unavailable("VolExpCoef"); }
Real TFluid::Fugacity(const PropertyInputs&) { return Unavailable("Fugacity"); }
// Refuse keeps this quiet in the trial call, unlike the humidity operations below.
Real TFluid::TSat(const PropertyInputs&) { return Refuse(Msg::NotApplicableToSubstance, "T_sat"); }
Real TFluid::PSat(const PropertyInputs&) { return Refuse(Msg::NotApplicableToSubstance, "P_sat"); }
Real TFluid::Phase(const PropertyInputs&) { return 0; }

Real TFluid::WetBulb(const PropertyInputs&) { return RefuseHumidity("Wetbulb"); }
Real TFluid::DewPoint(const PropertyInputs&) { return RefuseHumidity("DewPoint"); }
Real TFluid::HumRat(const PropertyInputs&) { return RefuseHumidity("AbsSum"); }
Real TFluid::RelHum(const PropertyInputs&) { return RefuseHumidity("RelHum"); }

// Only the line values are cleared; LineCount, Xs and Ys keep what the request brought.
void TFluid::PlotData(PlotRequest& request) { request.LineValues = {}; }

}  // namespace zor
