// Property functions take their inputs, and give their results, in the units of the unit system.

#include "engine/core/arithmetic.h"
#include "engine/core/function_catalogue.h"
#include "engine/core/unit_system.h"
#include "engine/properties/framework/fluid.h"
#include "engine/units/check/walk.h"
#include "engine/units/conversion.h"
#include "engine/units/unit_text.h"

namespace zor {
namespace {

struct PropertyResult {
  std::string_view Name;
  std::string Units;
};

std::string InSystem(const char* si, const char* english) {
  return g_settings.Units.EnglishUnits ? english : si;
}

std::string SpecificHeatUnits() {
  const UnitSystemRec& units = g_settings.Units;
  if (!units.EnglishUnits) return GetPropertyUnits(PropertyKind::Entropy);
  return units.MolarBasis ? "Btu/lbmol-R" : "Btu/lbm-R";
}

PropertyResult StateResult(StatePropertyCode code) {
  switch (code) {
    case StatePropertyCode::SpecHeat:
    case StatePropertyCode::Cp:
      return {"SpecHeat", SpecificHeatUnits()};
    case StatePropertyCode::Cv:
      return {"Cvf", SpecificHeatUnits()};
    case StatePropertyCode::Viscosity:
      return {"Viscosity", GetPropertyUnits(PropertyKind::Viscosity)};
    case StatePropertyCode::Conductivity:
      return {"Conductivity", GetPropertyUnits(PropertyKind::Conductivity)};
    case StatePropertyCode::Prandtl:
      return {"Prandtl"};
    case StatePropertyCode::SoundSpeed:
      return {"SoundSpeed", GetPropertyUnits(PropertyKind::Velocity)};
    case StatePropertyCode::SurfaceTension:
      return {"SurfaceTension", InSystem("N/m", "lbf/ft")};
    case StatePropertyCode::VolExpCoef:
      return {"VolExpCoef", InSystem("1/K", "1/R")};
    case StatePropertyCode::Fugacity:
      return {"Fugacity", GetPropertyUnits(PropertyKind::Pressure)};
    case StatePropertyCode::Phase:
      break;
  }
  return {"Phase$"};
}

std::string FluidConstantUnits(FluidConstantCode code) {
  switch (code) {
    case FluidConstantCode::MolarMass:
      return InSystem("g/gmol", "lbm/lbmol");
    case FluidConstantCode::TCrit:
    case FluidConstantCode::TTriple:
      return GetPropertyUnits(PropertyKind::Temperature);
    case FluidConstantCode::PCrit:
      return GetPropertyUnits(PropertyKind::Pressure);
    case FluidConstantCode::VCrit:
      return GetPropertyUnits(PropertyKind::Volume);
    case FluidConstantCode::EnthalpyFusion:
      return GetPropertyUnits(PropertyKind::Enthalpy);
    case FluidConstantCode::Dipole:
      return "Debye";
    case FluidConstantCode::EkLJ:
      return InSystem("K", "R");
    case FluidConstantCode::SigmaLJ:
      return InSystem("m", "ft");
    case FluidConstantCode::IsIdealGas:
    case FluidConstantCode::AcentricFactor:
      break;
  }
  return {};
}

PropertyResult ResultOf(Token token, int sub_code) {
  switch (token) {
    case Token::Temperature:
      return {"Temperature", GetPropertyUnits(PropertyKind::Temperature)};
    case Token::Pressure:
      return {"Pressure", GetPropertyUnits(PropertyKind::Pressure)};
    case Token::Enthalpy:
      return {"Enthalpy", GetPropertyUnits(PropertyKind::Enthalpy)};
    case Token::IntEnergy:
      return {"IntEnergy", GetPropertyUnits(PropertyKind::IntEnergy)};
    case Token::Entropy:
      return {"Entropy", GetPropertyUnits(PropertyKind::Entropy)};
    case Token::Volume:
      return {"Volume", GetPropertyUnits(PropertyKind::Volume)};
    case Token::Density:
      return {"Density", GetPropertyUnits(PropertyKind::Density)};
    case Token::WetBulb:
      return {"WetBulb", GetPropertyUnits(PropertyKind::WetBulb)};
    case Token::DewPoint:
      return {"DewPt", GetPropertyUnits(PropertyKind::DewPoint)};
    case Token::Quality:
      return {"Quality"};
    case Token::HumRat:
      return {"HumRat"};
    case Token::RelHum:
      return {"RelHum"};
    case Token::StateProperty:
      return StateResult(static_cast<StatePropertyCode>(sub_code));
    case Token::Saturation:
      if (static_cast<SaturationCode>(sub_code) == SaturationCode::TSat) {
        return {"T_sat", GetPropertyUnits(PropertyKind::Temperature)};
      }
      return {"P_sat", GetPropertyUnits(PropertyKind::Pressure)};
    default:
      break;
  }
  const BuiltInFunctionRec* function = FindFunctionByToken(token, sub_code);
  return {function ? function->Name : "", FluidConstantUnits(static_cast<FluidConstantCode>(sub_code))};
}

std::string_view PropertyKindName(PropertyKind kind) {
  switch (kind) {
    case PropertyKind::Temperature:
      return "temperature";
    case PropertyKind::Pressure:
      return "pressure";
    case PropertyKind::Enthalpy:
      return "enthalpy";
    case PropertyKind::IntEnergy:
      return "internal energy";
    case PropertyKind::Entropy:
      return "Entropy";
    case PropertyKind::Volume:
      return "volume";
    case PropertyKind::Quality:
      return "quality";
    case PropertyKind::WetBulb:
      return "wetbulb";
    case PropertyKind::DewPoint:
      return "dewpoint";
    case PropertyKind::HumRat:
      return "humidity ratio";
    case PropertyKind::RelHum:
      return "relative humidity";
    case PropertyKind::Velocity:
      return "sound speed";
    default:
      return "an input ";
  }
}

}  // namespace

// The sub-code, if the token has members, then the inputs, then the substance.
bool UnitWalk::RunPropertyFunction(Token token) {
  const TFluid& node = *equation_.FluidNodes.at(next_fluid_node_++);
  const bool has_members =
      token == Token::StateProperty || token == Token::FluidConstant || token == Token::Saturation;
  const size_t count = node.NumInputs;
  const size_t levels = count + (has_members ? 2 : 1);
  if (!Needs(levels)) return false;

  PropertyResult result = ResultOf(token, has_members ? RoundToInt(Top(levels)[0].Value) : 0);
  const Arguments inputs = Top(count + 1).first(count);
  for (size_t i = count; i-- > 0;) {
    if (!CheckPropertyInput(result.Name, node.InputKind[i], inputs[i])) return false;
  }
  // The K of an entropy given as an input says nothing about the scale of the result.
  if (scales_.Absolute) {
    scales_.Absolute = 0;
    for (const Quantity& outside : Arguments(stack_).first(stack_.size() - levels)) {
      if (const char scale = AbsoluteScaleIn(outside)) scales_.Absolute = scale;
    }
  }
  if (token == Token::Temperature) {
    const char scale = TemperatureScaleOf(result.Units);
    (scale == 'C' || scale == 'F' ? scales_.Relative : scales_.Absolute) = scale;
  }
  return ReplaceWithUnits(levels, CallText(result.Name, count > 0 ? inputs : Top(1)),
                          std::move(result.Units));
}

bool UnitWalk::CheckPropertyInput(std::string_view function, PropertyKind kind, const Quantity& input) {
  // A temperature in C may well give an entropy in kJ/kg-K.
  if (kind == PropertyKind::Temperature) scales_ = {};
  if (input.Units.empty() || NamesAnyUnit(input.Units)) return true;

  const std::string units = GetPropertyUnits(kind);
  const std::optional<UnitMeasure> expected = ParseUnitString(units);
  if (!expected) return false;
  bool fits = SameDimensionsExceptAngle(input.Measure.Dimensions, expected->Dimensions) &&
              !FactorsDiffer(input.Measure, *expected, kArgumentTolerance);
  if (fits && kind == PropertyKind::Temperature && input.Units != units) {
    fits = TemperatureScaleOf(SimplifyUnitText(input.Units)) == TemperatureScaleOf(units);
  }
  return fits || Problem(help_topic_, Msg::InputUnits, function, PropertyKindName(kind), EmptyToDim(units),
                         input.Units);
}

}  // namespace zor
