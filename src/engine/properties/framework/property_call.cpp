#include "engine/properties/framework/property_call.h"

#include <algorithm>

#include "engine/core/settings.h"
#include "engine/platform/files.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

Real StateProperty(TFluid& fluid, StatePropertyCode code, const PropertyInputs& inputs) {
  switch (code) {
    case StatePropertyCode::SpecHeat:
    case StatePropertyCode::Cp:
      return fluid.SpecHeat(inputs);
    case StatePropertyCode::Viscosity:
      return fluid.Viscosity(inputs);
    case StatePropertyCode::Conductivity:
      return fluid.Conductivity(inputs);
    case StatePropertyCode::Prandtl:
      return fluid.Prandtl(inputs);
    case StatePropertyCode::SoundSpeed:
      return fluid.SoundSpeed(inputs);
    case StatePropertyCode::SurfaceTension:
      return fluid.SurfaceTension(inputs);
    case StatePropertyCode::VolExpCoef:
      return fluid.VolExpCoef(inputs);
    case StatePropertyCode::Cv:
      return fluid.Cv(inputs);
    case StatePropertyCode::Fugacity:
      return fluid.Fugacity(inputs);
    case StatePropertyCode::Phase:
      return fluid.Phase(inputs);
  }
  return kNoProperty;
}

Real FluidConstant(TFluid& fluid, FluidConstantCode code) {
  switch (code) {
    case FluidConstantCode::MolarMass:
      return fluid.MolarMass();
    case FluidConstantCode::TCrit:
      return fluid.TCrit();
    case FluidConstantCode::PCrit:
      return fluid.PCrit();
    case FluidConstantCode::VCrit:
      return fluid.VCrit();
    case FluidConstantCode::IsIdealGas:
      return fluid.IsIdealGas();
    case FluidConstantCode::AcentricFactor:
      return fluid.AcentricFactor();
    case FluidConstantCode::TTriple:
      return fluid.TTriple();
    case FluidConstantCode::Dipole:
      return fluid.Dipole();
    case FluidConstantCode::EnthalpyFusion:
      return fluid.EnthalpyFusion();
    case FluidConstantCode::EkLJ:
      return fluid.EkLJ();
    case FluidConstantCode::SigmaLJ:
      return fluid.SigmaLJ();
  }
  return kNoProperty;
}

bool HasTrialCall(Token token, int sub_code) {
  switch (token) {
    case Token::StateProperty: {
      const auto code = static_cast<StatePropertyCode>(sub_code);
      return code <= StatePropertyCode::Prandtl || code == StatePropertyCode::Phase;
    }
    case Token::FluidConstant:
      return static_cast<FluidConstantCode>(sub_code) <= FluidConstantCode::Dipole;
    case Token::Saturation:
      return static_cast<SaturationCode>(sub_code) == SaturationCode::TSat;
    case Token::WetBulb:
    case Token::DewPoint:
    case Token::HumRat:
    case Token::RelHum:
      return false;
    default:
      return true;
  }
}

}  // namespace

Real CallPropertyFunction(TFluid& fluid, int sub_code, const PropertyInputs& inputs) {
  const PropertyUnitsScope user_units(true);
  switch (fluid.PropToken) {
    case Token::Temperature:
      return fluid.Temperature(inputs);
    case Token::Pressure:
      return fluid.Pressure(inputs);
    case Token::Enthalpy:
      return fluid.Enthalpy(inputs);
    case Token::IntEnergy:
      return fluid.IntEnergy(inputs);
    case Token::Entropy:
      return fluid.Entropy(inputs);
    case Token::Volume:
      return fluid.Volume(inputs);
    case Token::Density:
      return 1 / fluid.Volume(inputs);
    case Token::Quality:
      return fluid.Quality(inputs);
    case Token::StateProperty:
      return StateProperty(fluid, static_cast<StatePropertyCode>(sub_code), inputs);
    case Token::FluidConstant:
      return FluidConstant(fluid, static_cast<FluidConstantCode>(sub_code));
    case Token::Saturation:
      return static_cast<SaturationCode>(sub_code) == SaturationCode::TSat ? fluid.TSat(inputs)
                                                                           : fluid.PSat(inputs);
    case Token::WetBulb:
      return fluid.WetBulb(inputs);
    case Token::DewPoint:
      return fluid.DewPoint(inputs);
    case Token::HumRat:
      return fluid.HumRat(inputs);
    case Token::RelHum:
      return fluid.RelHum(inputs);
    default:
      return kNoProperty;
  }
}

bool MakeTrialCall(TFluid& fluid, int sub_code) {
  fluid.Silent = true;
  if (HasTrialCall(fluid.PropToken, sub_code)) CallPropertyFunction(fluid, sub_code, {1, 1, 1});
  fluid.Silent = false;
  return !Failed();
}

bool IsSolidLiquidSubstance(std::string_view name) {
  const FileText list =
      ReadFileText(g_folders.StartFolder / "USERLIB/ZOR_SYSTEM/SOLID-LIQUID_PROPS/fluids.txt");
  const std::vector<std::string> lines = SplitLines(list.Text);
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return EqualsNoCase(Trim(line), Trim(name)); });
}

}  // namespace zor
