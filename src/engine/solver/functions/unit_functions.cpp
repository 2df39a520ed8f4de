/*
 * Converts units and temperatures and answers questions about the unit system in force. RunConvert
 * and RunUnitSystem take their operands from the evaluation's stack and push one result, while the
 * other functions work on plain arguments. Units and temperature scales arrive as integer codes,
 * which TextOfCode turns into text before they are compared or looked up. Answers about the system
 * are read from g_settings.Units at the time of the call.
 */
#include "engine/solver/functions/unit_functions.h"

// CONVERT, CONVERTTEMP and the questions about the unit system.

#include <array>

#include "engine/core/errors.h"
#include "engine/core/settings.h"
#include "engine/core/string_table.h"
#include "engine/core/unit_system.h"
#include "engine/platform/text.h"
#include "engine/solver/functions/functions.h"
#include "engine/solver/help_topics.h"
#include "engine/units/conversion.h"

namespace zor {
namespace {

constexpr Real kIcePoint = 273.15L;

// A scale is a straight line, given by its slope and one known point: at the temperature Kelvin it
// shows Reading.
struct ScaleDefinition {
  std::string_view Letter;
  Real DegreesPerKelvin;
  Real Reading;  // at the temperature Kelvin
  Real Kelvin;
};

constexpr ScaleDefinition kScales[] = {
    {"C", 1, 0, kIcePoint}, {"F", 1.8L, 32, kIcePoint}, {"K", 1, 0, 0}, {"R", 1.8L, 0, 0}};

// Ignores case; null when the code's text names none of the four scales.
const ScaleDefinition* FindScale(int code) {
  for (const ScaleDefinition& scale : kScales) {
    if (EqualsNoCase(TextOfCode(code), scale.Letter)) return &scale;
  }
  return nullptr;
}

}  // namespace

// A code above kUnitTextOffset has the offset taken off to give the string's index; a lower one is
// the index itself.
const std::string& TextOfCode(int code) {
  return NameByIndex(code > kUnitTextOffset ? code - kUnitTextOffset : code);
}

void RunConvert(Evaluation& evaluation) {
  // The operands come off in the reverse order of pushing: target, source, then the factor.
  const int to = evaluation.PopInteger();
  const int from = evaluation.PopInteger();
  const Real compiled_factor = evaluation.Pop();
  if (Failed()) return;
  // Only when both codes carry the offset does the pushed factor hold. Otherwise the factor is
  // looked up from the two texts now.
  if (from > kUnitTextOffset && to > kUnitTextOffset) return evaluation.Push(compiled_factor);

  const UnitConversion conversion = UnitConversionFactor(TextOfCode(from), TextOfCode(to));
  if (Failed()) {
    return void(
        Fail(Msg::UnexpectedEvaluationError, "Convert(" + TextOfCode(from) + ", " + TextOfCode(to) + ")"));
  }
  evaluation.Push(conversion.Factor);
}

Real ConvertTemperature(int from_code, int to_code, Real temperature) {
  const ScaleDefinition* from = FindScale(from_code);
  const ScaleDefinition* to = FindScale(to_code);
  if (!from || !to) {
    FailWithHelp(kHelpConvertTemp, Msg::ConvertTempScales);
    return kFailedValue;
  }
  // Kelvins above the target scale's known point. For 212 F to C this is 180 / 1.8 + 0 = 100,
  // which reads 100 C; for 25 C to K it is 25 + 273.15 = 298.15.
  const Real kelvin_above =
      (temperature - from->Reading) / from->DegreesPerKelvin + (from->Kelvin - to->Kelvin);
  return kelvin_above * to->DegreesPerKelvin + to->Reading;
}

bool UnitSystemHas(UnitSystemKeyword keyword) {
  const UnitSystemRec& units = g_settings.Units;
  const bool english = units.EnglishUnits;
  const bool absolute = units.UsesAbsoluteTemperature();
  const PressureUnits pressure = units.PressureUnit;
  // In the order of the catalogue's keywords.
  const std::array holds = {
      !english,
      english,
      !units.MolarBasis,
      units.MolarBasis,
      units.UsesDegrees(),
      !units.UsesDegrees(),
      !english && pressure == PressureUnits::KPa,
      !english && pressure == PressureUnits::Bar,
      english && pressure == PressureUnits::Psia,
      english && pressure == PressureUnits::Atm,
      !english && !absolute,
      !english && absolute,
      english && !absolute,
      english && absolute,
      pressure == PressureUnits::Pa,
      pressure == PressureUnits::MPa,
      units.EnergyUnit == EnergyUnits::KJ,
      units.EnergyUnit == EnergyUnits::J,
  };
  const int position = static_cast<int>(keyword);
  // Keywords count from 1, so a new entry must stand at its keyword's place in the list. A number
  // outside the list answers false.
  return position >= 1 && position <= std::ssize(holds) && holds[position - 1];
}

void RunUnitSystem(Evaluation& evaluation) {
  evaluation.Push(UnitSystemHas(static_cast<UnitSystemKeyword>(evaluation.PopInteger())) ? 1.0L : 0.0L);
}

std::string UnitSystemUnits(std::string_view quantity) {
  constexpr std::pair<std::string_view, PropertyKind> kQuantities[] = {
      {"TEMP", PropertyKind::Temperature},  {"PRES", PropertyKind::Pressure},
      {"ENERGY", PropertyKind::Enthalpy},   {"ENTROPY", PropertyKind::Entropy},
      {"VOL", PropertyKind::Volume},        {"VISC", PropertyKind::Viscosity},
      {"COND", PropertyKind::Conductivity}, {"TRIG", PropertyKind::Angle},
  };
  for (const auto& [prefix, kind] : kQuantities) {
    // Only the beginning has to match, so TEMPERATURE is taken as TEMP.
    if (StartsWithNoCase(quantity, prefix)) return GetPropertyUnits(kind);
  }
  if (!StartsWithNoCase(quantity, "MASS")) return NameByIndex(kUnknownString);
  const UnitSystemRec& units = g_settings.Units;
  // Mass is not among the property kinds above; its unit follows from the two flags alone.
  if (units.EnglishUnits) return units.MolarBasis ? "lbmol" : "lb_m";
  return units.MolarBasis ? "kmol" : "kg";
}

}  // namespace zor
