// Property functions take their inputs, and give their results, in the units of the unit system.

#include "engine/core/arithmetic.h"
#include "engine/core/function_catalogue.h"
#include "engine/core/unit_system.h"
#include "engine/properties/framework/fluid.h"
#include "engine/properties/framework/property_table.h"
#include "engine/units/check/walk.h"
#include "engine/units/conversion.h"
#include "engine/units/unit_text.h"

namespace zor {
namespace {

// The name is a view, so the text it refers to must outlive the result.
struct PropertyResult {
  std::string_view Name;
  std::string Units;
};

std::string InSystem(const char* si, const char* english) {
  return g_settings.Units.EnglishUnits ? english : si;
}

std::string ResultUnitText(const PropertyRow& row) {
  const UnitSystemRec& units = g_settings.Units;
  switch (row.Units) {
    case ResultUnits::None:
      return {};
    case ResultUnits::OfKind:
      return GetPropertyUnits(row.Kind);
    // In SI a specific heat shares the units of entropy. The English units are spelled out per R,
    // on a molar or a mass basis.
    case ResultUnits::SpecificHeat:
      if (!units.EnglishUnits) return GetPropertyUnits(PropertyKind::Entropy);
      return units.MolarBasis ? "Btu/lbmol-R" : "Btu/lbm-R";
    case ResultUnits::SurfaceTension:
      return InSystem("N/m", "lbf/ft");
    case ResultUnits::PerDegree:
      return InSystem("1/K", "1/R");
    case ResultUnits::MolarMass:
      return InSystem("g/gmol", "lbm/lbmol");
    case ResultUnits::Debye:
      return "Debye";
    // A temperature difference is given in K or R, never in C or F, so it brings in no scale with
    // a shifted zero.
    case ResultUnits::DegreeStep:
      return InSystem("K", "R");
    case ResultUnits::Length:
      return InSystem("m", "ft");
  }
  return {};
}

PropertyResult ResultOf(Token token, int sub_code) {
  const PropertyRow* row = FindPropertyRow(token, sub_code);
  if (!row) return {};
  return {row->CheckName.empty() ? row->Function.Name : row->CheckName, ResultUnitText(*row)};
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
  // The nodes are taken in the order of the calls in the program. The counter moves before
  // anything can return, so that later calls stay in step with their nodes.
  const TFluid& node = *equation_.FluidNodes.at(next_fluid_node_++);
  const bool has_members =
      token == Token::StateProperty || token == Token::FluidConstant || token == Token::Saturation;
  const size_t count = node.NumInputs;
  // Two inputs with a sub-code make four levels: Top(4)[0] is the sub-code, the next two are the
  // inputs and the last is the substance.
  const size_t levels = count + (has_members ? 2 : 1);
  if (!Needs(levels)) return false;

  PropertyResult result = ResultOf(token, has_members ? RoundToInt(Top(levels)[0].Value) : 0);
  const Arguments inputs = Top(count + 1).first(count);
  // The inputs are checked from the last to the first, so if two are wrong the later one is met
  // first.
  for (size_t i = count; i-- > 0;) {
    if (!CheckPropertyInput(result.Name, node.InputKind[i], inputs[i])) return false;
  }
  // The K of an entropy given as an input says nothing about the scale of the result.
  if (scales_.Absolute) {
    // The scale may also have come from terms outside this call that still wait on the stack below
    // it. They are searched again, so that only the scale of the inputs is forgotten.
    scales_.Absolute = 0;
    for (const Quantity& outside : Arguments(stack_).first(stack_.size() - levels)) {
      if (const char scale = AbsoluteScaleIn(outside)) scales_.Absolute = scale;
    }
  }
  // The scale of a temperature result is noted after the reset above, which would otherwise wipe
  // it out. CompareScales reads it at the next operator.
  if (token == Token::Temperature) {
    const char scale = TemperatureScaleOf(result.Units);
    (scale == 'C' || scale == 'F' ? scales_.Relative : scales_.Absolute) = scale;
  }
  // A function without inputs shows its substance in the text instead. The text is built from
  // views of the stack, and so before the levels are replaced.
  return ReplaceWithUnits(levels, CallText(result.Name, count > 0 ? inputs : Top(1)),
                          std::move(result.Units));
}

bool UnitWalk::CheckPropertyInput(std::string_view function, PropertyKind kind, const Quantity& input) {
  // A temperature in C may well give an entropy in kJ/kg-K.
  if (kind == PropertyKind::Temperature) scales_ = {};
  // An input without units is accepted unchecked, as is one for which NamesAnyUnit holds.
  if (input.Units.empty() || NamesAnyUnit(input.Units)) return true;

  const std::string units = GetPropertyUnits(kind);
  const std::optional<UnitMeasure> expected = ParseUnitString(units);
  if (!expected) return false;
  // Angles are left out of the comparison, but the factor must still agree: kPa where Pa is
  // expected fails by 1000.
  bool fits = SameDimensionsExceptAngle(input.Measure.Dimensions, expected->Dimensions) &&
              !FactorsDiffer(input.Measure, *expected, kArgumentTolerance);
  // C and K have the same dimension and the same size of degree, so the test above cannot tell
  // them apart. The scale letters can, and 300 K where C is expected is reported.
  if (fits && kind == PropertyKind::Temperature && input.Units != units) {
    fits = TemperatureScaleOf(SimplifyUnitText(input.Units)) == TemperatureScaleOf(units);
  }
  return fits || Problem(help_topic_, Msg::InputUnits, function, PropertyKindName(kind), EmptyToDim(units),
                         DimToEmpty(input.Units));
}

}  // namespace zor
