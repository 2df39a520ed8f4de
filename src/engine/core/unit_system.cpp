/*
 * Converts property values between a user's unit system and two fixed sets, SI and English, and
 * builds the unit texts. Most kinds need a plain scaling: FactorToSI and FactorToEnglish pick a
 * Factor for the kind, which one direction applies and the other undoes. Where a temperature needs
 * an offset, a separate branch takes it before a factor is looked up. The SI pair works on the
 * unit system passed in and ignores the molar basis, while the English pair reads g_settings.Units
 * and divides by the molar mass or multiplies it back.
 */
#include "engine/core/unit_system.h"

#include <fmt/format.h>

#include "engine/core/errors.h"

// The factors to SI and to English units disagree in their last digits. Saved results depend on both sets, so
// neither is derived from the other.

namespace zor {
namespace {

constexpr Real kIcePointK = 273.15L;
constexpr Real kIcePointF = 32;
constexpr Real kZeroFInR = 459.67L;
constexpr Real kRPerK = 1.8L;
constexpr Real kMetresPerFoot = 0.3048L;
constexpr Real kEnglishPerSIViscosity = 2419.1L;
constexpr Real kEnglishPerSIDensity = 0.06242797L;

// Multiplying and dividing are kept apart because a reciprocal such as 0.001 is not exact.
struct Factor {
  // Both sides default to 1, so an empty Factor leaves a value as it is and an initialiser has to
  // name just the side it needs.
  Real Times = 1;
  Real Over = 1;

  // For Pa, with Over = 1000, 250000 becomes 250 kPa here, and Undo turns 250 back into 250000.
  Real Apply(Real x) const { return x * Times / Over; }
  Real Undo(Real x) const { return x * Over / Times; }
};

// These kinds can need an offset, which a Factor cannot hold. TemperatureF is absent because the
// English conversions test for it themselves.
bool IsTemperature(PropertyKind kind) {
  return kind == PropertyKind::Temperature || kind == PropertyKind::WetBulb || kind == PropertyKind::DewPoint;
}

// SpecHeat is not among these, so FromSI gives it in kJ/kg-K even to an SI user of joules.
bool HasEnergyUnit(PropertyKind kind) {
  return kind == PropertyKind::Enthalpy || kind == PropertyKind::IntEnergy || kind == PropertyKind::Entropy;
}

// ToSI passes these kinds through unchanged while FromSI converts them, so for an English user the
// two are not inverses here.
bool IsResultOnly(PropertyKind kind) {
  return kind == PropertyKind::SpecHeat || kind == PropertyKind::Viscosity ||
         kind == PropertyKind::Conductivity;
}

// From an SI user's pressure unit to kPa.
Factor MetricPressureFactor(PressureUnits unit) {
  switch (unit) {
    case PressureUnits::Bar:
      return {.Times = 100};
    case PressureUnits::Pa:
      return {.Over = 1000};
    case PressureUnits::MPa:
      return {.Times = 1000};
    // Any other unit counts as kPa, as it does in the text from PressureUnit.
    default:
      return {};
  }
}

Factor FactorToSI(const UnitSystemRec& units, PropertyKind kind) {
  if (!units.EnglishUnits) {
    if (kind == PropertyKind::Pressure) return MetricPressureFactor(units.PressureUnit);
    // 2500000 J/kg is divided by 1000 to give 2500 kJ/kg.
    return units.UsesJoules() && HasEnergyUnit(kind) ? Factor{.Over = 1000} : Factor{};
  }
  switch (kind) {
    case PropertyKind::Pressure:
      // An English user has two pressure units, atm and psia; whatever is not Atm is taken as
      // psia. 10 psia gives 68.94758 kPa.
      return {.Times = units.PressureUnit == PressureUnits::Atm ? 101.325L : 6.894758L};
    case PropertyKind::Enthalpy:
    case PropertyKind::IntEnergy:
      return {.Times = 2.326L};
    case PropertyKind::Entropy:
    case PropertyKind::SpecHeat:
      return {.Times = 4.18689L};
    case PropertyKind::Volume:
      // Volume multiplies by the constant that Density divides by, so the two stay reciprocal:
      // 1000 kg/m^3 is shown as about 62.43 lb_m/ft^3.
      return {.Times = kEnglishPerSIDensity};
    case PropertyKind::Viscosity:
      return {.Over = kEnglishPerSIViscosity};
    case PropertyKind::Conductivity:
      return {.Over = 0.57782L};
    case PropertyKind::Density:
      return {.Over = kEnglishPerSIDensity};
    case PropertyKind::SurfaceTension:
      return {.Over = 0.06852176L};
    case PropertyKind::Velocity:
      return {.Times = kMetresPerFoot};
    // Kinds such as Quality and HumRat have the same number in both systems. Angle is not turned
    // between degrees and radians here either.
    default:
      return {};
  }
}

Factor FactorToEnglish(const UnitSystemRec& units, PropertyKind kind, Real molar_mass) {
  // Builds the factor for a quantity per unit of mass or amount. For an SI user with joules and
  // the molar basis, 44000000 J/kmol at a molar mass of 44 is divided by 1000 * 44 and multiplied
  // by 0.42992, giving 429.92 Btu/lb_m. On the mass basis the molar mass is not used; on the molar
  // basis it must not be zero, as Apply divides by it.
  const auto specific = [&](Real english_per_si) {
    const Real per_kilo = units.UsesJoules() && HasEnergyUnit(kind) ? 1000 : 1;
    return Factor{units.EnglishUnits ? 1 : english_per_si,
                  units.MolarBasis ? per_kilo * molar_mass : per_kilo};
  };
  switch (kind) {
    case PropertyKind::Pressure:
      if (units.EnglishUnits) return {.Times = units.PressureUnit == PressureUnits::Atm ? 14.697L : 1};
      // Goes through kPa: for bar, 0.145084 psia per kPa becomes 14.5084 psia per bar.
      return {.Times = MetricPressureFactor(units.PressureUnit).Apply(0.145084L)};
    case PropertyKind::Enthalpy:
    case PropertyKind::IntEnergy:
      return specific(0.42992L);
    case PropertyKind::Entropy:
      return specific(0.238846L);
    case PropertyKind::Volume:
      return specific(16.01846L);
    case PropertyKind::Velocity:
      return {.Over = units.EnglishUnits ? 1 : kMetresPerFoot};
    default:
      return {};
  }
}

// To R for PropertyKind::Temperature, else to F.
Real TemperatureToEnglish(const UnitSystemRec& units, PropertyKind kind, Real x) {
  const bool absolute = units.UsesAbsoluteTemperature();
  // Changes the scale but not the zero point: K becomes R and C becomes F. The two returns below
  // then add or take off 459.67 where the kind asks for the other one, so 25 C goes to 77 F and on
  // to 536.67 R.
  if (!units.EnglishUnits) x = absolute ? x * kRPerK : x * kRPerK + kIcePointF;
  if (kind == PropertyKind::Temperature) return absolute ? x : x + kZeroFInR;
  return absolute ? x - kZeroFInR : x;
}

Real TemperatureFromEnglish(const UnitSystemRec& units, PropertyKind kind, Real x) {
  const bool absolute = units.UsesAbsoluteTemperature();
  if (kind == PropertyKind::Temperature) {
    if (units.EnglishUnits) return absolute ? x : x - kZeroFInR;
    // R / 1.8 is K, and FromSI takes off 273.15 if the user works in C: 536.67 R gives 298.15 K,
    // then 25 C.
    return FromSI(units, kind, x / kRPerK);
  }
  if (units.EnglishUnits) return absolute ? x + kZeroFInR : x;
  // The value is in F here, so the ice point comes off before scaling: 77 F gives 25 C, or 298.15
  // K.
  const Real celsius = (x - kIcePointF) / kRPerK;
  return absolute ? celsius + kIcePointK : celsius;
}

const char* TemperatureUnit(const UnitSystemRec& units) {
  if (units.EnglishUnits) return units.UsesAbsoluteTemperature() ? "R" : "F";
  return units.UsesAbsoluteTemperature() ? "K" : "C";
}

const char* PressureUnit(const UnitSystemRec& units) {
  if (units.EnglishUnits) return units.PressureUnit == PressureUnits::Atm ? "atm" : "psia";
  switch (units.PressureUnit) {
    case PressureUnits::Bar:
      return "bar";
    case PressureUnits::Pa:
      return "Pa";
    case PressureUnits::MPa:
      return "MPa";
    default:
      return "kPa";
  }
}

const char* EnergyUnit(const UnitSystemRec& units) {
  if (units.EnglishUnits) return "Btu";
  return units.UsesJoules() ? "J" : "kJ";
}

const char* AmountUnit(const UnitSystemRec& units) {
  if (units.EnglishUnits) return units.MolarBasis ? "lbmol" : "lb_m";
  return units.MolarBasis ? "kmol" : "kg";
}

}  // namespace

Real ToSI(const UnitSystemRec& units, PropertyKind kind, Real x) {
  if (!IsTemperature(kind)) return IsResultOnly(kind) ? x : FactorToSI(units, kind).Apply(x);
  // F is first raised to R, because only an absolute value can be scaled straight to K.
  if (units.EnglishUnits) return (units.UsesAbsoluteTemperature() ? x : x + kZeroFInR) / kRPerK;
  return units.UsesAbsoluteTemperature() ? x : x + kIcePointK;
}

Real FromSI(const UnitSystemRec& units, PropertyKind kind, Real x) {
  if (!IsTemperature(kind)) return FactorToSI(units, kind).Undo(x);
  if (units.EnglishUnits) return units.UsesAbsoluteTemperature() ? x * kRPerK : x * kRPerK - kZeroFInR;
  return units.UsesAbsoluteTemperature() ? x : x - kIcePointK;
}

Real ConvertUserToEnglish(PropertyKind kind, Real x, Real molar_mass) {
  if (kind == PropertyKind::Temperature || kind == PropertyKind::TemperatureF) {
    x = TemperatureToEnglish(g_settings.Units, kind, x);
    // Both limits are absolute zero, which is 0 in R and -459.67 in F.
    if (x < (kind == PropertyKind::Temperature ? 0 : -kZeroFInR)) Fail(Msg::NegativeAbsoluteTemperature);
    return x;
  }
  // The sign can be tested in the user's unit because the pressure factors are positive and have
  // no offset.
  if (kind == PropertyKind::Pressure && x < 0) Fail(Msg::NegativeAbsolutePressure);
  return FactorToEnglish(g_settings.Units, kind, molar_mass).Apply(x);
}

Real ConvertEnglishToUser(PropertyKind kind, Real x, Real molar_mass) {
  constexpr Real kEnglishPerSIConductivity = 0.5778L;
  const UnitSystemRec& units = g_settings.Units;
  switch (kind) {
    case PropertyKind::Temperature:
    case PropertyKind::TemperatureF:
      return TemperatureFromEnglish(units, kind, x);
    // Viscosity and Conductivity arrive here in SI, unlike the other kinds, and change for an
    // English user; the kinds ending in English arrive in English units and change for an SI user.
    // So 0.001 kg/m-s is returned as 2.4191 lb_m/ft-hr.
    case PropertyKind::Viscosity:
      return units.EnglishUnits ? x * kEnglishPerSIViscosity : x;
    case PropertyKind::ViscosityEnglish:
      return units.EnglishUnits ? x : x / kEnglishPerSIViscosity;
    case PropertyKind::Conductivity:
      return units.EnglishUnits ? x * kEnglishPerSIConductivity : x;
    case PropertyKind::ConductivityEnglish:
      return units.EnglishUnits ? x : x / kEnglishPerSIConductivity;
    default:
      return FactorToEnglish(units, kind, molar_mass).Undo(x);
  }
}

std::string GetPropertyUnits(PropertyKind kind, const UnitSystemRec& units) {
  const bool english = units.EnglishUnits;
  const char* volume = english ? "ft^3" : "m^3";
  switch (kind) {
    case PropertyKind::Temperature:
    case PropertyKind::WetBulb:
    case PropertyKind::DewPoint:
      return TemperatureUnit(units);
    case PropertyKind::Pressure:
      return PressureUnit(units);
    case PropertyKind::Enthalpy:
    case PropertyKind::IntEnergy:
      return fmt::format("{}/{}", EnergyUnit(units), AmountUnit(units));
    case PropertyKind::Entropy:
      // The degree is R or K even when the user reads temperatures in F or C, since a difference
      // has the same size on both scales.
      return fmt::format("{}/{}-{}", EnergyUnit(units), AmountUnit(units), english ? 'R' : 'K');
    case PropertyKind::Volume:
      return fmt::format("{}/{}", volume, AmountUnit(units));
    case PropertyKind::Density:
      return fmt::format("{}/{}", AmountUnit(units), volume);
    case PropertyKind::Quality:
    case PropertyKind::HumRat:
    case PropertyKind::RelHum:
      return "-";
    case PropertyKind::Viscosity:
      return english ? "lb_m/ft-hr" : "kg/m-s";
    case PropertyKind::Conductivity:
      return english ? "Btu/hr-ft-R" : "W/m-K";
    case PropertyKind::SurfaceTension:
      return english ? "lb_f/ft" : "N/m";
    case PropertyKind::MolarMass:
      return english ? "lb_m/lbmol" : "kg/kmol";
    case PropertyKind::Velocity:
      return english ? "ft/s" : "m/s";
    case PropertyKind::Angle:
      return units.UsesDegrees() ? "degrees" : "radians";
    default:
      return {};
  }
}

std::string GetUnitSystemText(const UnitSystemRec& units) {
  // The energy unit brings its own trailing space, so leaving it out for English units makes no
  // double gap: "Eng F psia mass deg".
  const std::string energy = units.EnglishUnits ? "" : fmt::format("{} ", EnergyUnit(units));
  return fmt::format("{} {} {} {}{} {}", units.EnglishUnits ? "Eng" : "SI", TemperatureUnit(units),
                     PressureUnit(units), energy, units.MolarBasis ? "molar" : "mass",
                     units.UsesDegrees() ? "deg" : "rad");
}

}  // namespace zor
