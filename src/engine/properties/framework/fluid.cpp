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

Real TFluid::Refuse(Msg message, std::string_view argument) const {
  if (!Silent && !Failed()) Fail(message, argument);
  return kNoProperty;
}

Real TFluid::IsIdealGas() { return 1; }
Real TFluid::MolarMass() { return Refuse(Msg::FluidNotNamed); }
Real TFluid::TCrit() { return Unavailable("Critical temperature"); }
Real TFluid::PCrit() { return Unavailable("Critical pressure"); }
Real TFluid::VCrit() { return Unavailable("Critical volume"); }
Real TFluid::Dipole() { return Unavailable("Dipole"); }
Real TFluid::AcentricFactor() { return Unavailable("Acentric factor"); }
Real TFluid::TTriple() { return Unavailable("Triple point temperature"); }
Real TFluid::EnthalpyFusion() { return Unavailable("Enthalpy_Fusion"); }
Real TFluid::EkLJ() { return Unavailable("Lennard Jones potentials"); }
Real TFluid::SigmaLJ() { return Unavailable("Lennard Jones potentials"); }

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
  if (Silent) return kNoProperty;
  const Real viscosity = Viscosity(inputs);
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
Real TFluid::TSat(const PropertyInputs&) { return Refuse(Msg::NotApplicableToSubstance, "T_sat"); }
Real TFluid::PSat(const PropertyInputs&) { return Refuse(Msg::NotApplicableToSubstance, "P_sat"); }
Real TFluid::Phase(const PropertyInputs&) { return 0; }

Real TFluid::WetBulb(const PropertyInputs&) { return RefuseHumidity("Wetbulb"); }
Real TFluid::DewPoint(const PropertyInputs&) { return RefuseHumidity("DewPoint"); }
Real TFluid::HumRat(const PropertyInputs&) { return RefuseHumidity("AbsSum"); }
Real TFluid::RelHum(const PropertyInputs&) { return RefuseHumidity("RelHum"); }

void TFluid::PlotData(PlotRequest& request) { request.LineValues = {}; }

}  // namespace zor
