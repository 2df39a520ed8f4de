#pragma once

// Property values between the user's unit system (g_settings.Units) and the fixed units of the correlations.

#include <string>

#include "engine/core/settings.h"
#include "engine/platform/real.h"

namespace zor {

// With the internal SI unit of each. The negative kinds exist only in the English conversions.
enum class PropertyKind : int {
  ConductivityEnglish = -10,  // a result in Btu/hr-ft-R
  ViscosityEnglish = -9,      // a result in lb_m/ft-hr
  TemperatureF = -1,          // in F where Temperature is in R
  None = 0,
  Temperature = 1,  // K
  Pressure = 2,     // kPa
  Enthalpy = 3,     // kJ/kg
  IntEnergy = 4,    // kJ/kg
  Entropy = 5,      // kJ/kg-K
  Volume = 6,       // m^3/kg
  Quality = 7,
  SpecHeat = 8,       // kJ/kg-K; unlike Entropy, the caller applies the factor for J
  Viscosity = 9,      // kg/m-s
  Conductivity = 10,  // W/m-K
  WetBulb = 11,       // K
  DewPoint = 12,      // K
  HumRat = 13,
  RelHum = 14,
  Density = 15,         // kg/m^3
  SurfaceTension = 16,  // N/m
  MolarMass = 17,       // kg/kmol
  Velocity = 18,        // m/s
  Angle = 19,
};

// While false, ConvertUserToSI and ConvertSIToUser change nothing: one property routine is calling another
// in internal units.
inline bool g_property_units_on = true;

// Sets g_property_units_on for a scope.
class PropertyUnitsScope {
 public:
  explicit PropertyUnitsScope(bool on) : previous_(g_property_units_on) { g_property_units_on = on; }
  ~PropertyUnitsScope() { g_property_units_on = previous_; }
  PropertyUnitsScope(const PropertyUnitsScope&) = delete;
  PropertyUnitsScope& operator=(const PropertyUnitsScope&) = delete;

 private:
  bool previous_;
};

// For a given unit system. The molar basis is the caller's business.
Real ToSI(const UnitSystemRec& units, PropertyKind kind, Real x);
Real FromSI(const UnitSystemRec& units, PropertyKind kind, Real x);

[[nodiscard]] inline Real ConvertUserToSI(PropertyKind kind, Real x) {
  return g_property_units_on ? ToSI(g_settings.Units, kind, x) : x;
}
[[nodiscard]] inline Real ConvertSIToUser(PropertyKind kind, Real x) {
  return g_property_units_on ? FromSI(g_settings.Units, kind, x) : x;
}

// To and from R (or F), psia, Btu/lb_m, Btu/lb_m-R, ft^3/lb_m and ft/s. These are always active and do apply
// the molar basis. A negative absolute temperature or pressure sets the error and is still converted.
[[nodiscard]] Real ConvertUserToEnglish(PropertyKind kind, Real x, Real molar_mass);
[[nodiscard]] Real ConvertEnglishToUser(PropertyKind kind, Real x, Real molar_mass);

// Such as "kJ/kg-K"; empty for a kind without a unit text.
std::string GetPropertyUnits(PropertyKind kind, const UnitSystemRec& units = g_settings.Units);
// Such as "SI C kPa kJ mass deg".
std::string GetUnitSystemText(const UnitSystemRec& units = g_settings.Units);

}  // namespace zor
