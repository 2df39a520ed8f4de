/*
 * Checks the conversion of property values between the user's units and SI or English units, along
 * with the names of the units. The conversions read g_settings.Units, so the table tests set that
 * for each case, then convert there and back with one pair of numbers. On a molar basis the way to
 * English values also needs the molar mass, since those are per pound mass. Negative absolute
 * temperatures and pressures are reported through g_error, and the converted value is still
 * returned.
 */
#include "engine/core/unit_system.h"

#include "tests/support/engine_test.h"

namespace zor {
namespace {

using UnitSystem = EngineTest;
using enum PropertyKind;

const UnitSystemRec kCelsiusBar{.PressureUnit = PressureUnits::Bar};
const UnitSystemRec kMolarBase{.MolarBasis = true,
                               .TempScale = TemperatureScale::Absolute,
                               .PressureUnit = PressureUnits::Pa,
                               .AngleUnit = AngleUnits::Radians,
                               .EnergyUnit = EnergyUnits::J};
// The energy unit must not count in English units.
const UnitSystemRec kEnglish{.EnglishUnits = true, .EnergyUnit = EnergyUnits::J};
const UnitSystemRec kRankineAtm{.EnglishUnits = true,
                                .MolarBasis = true,
                                .TempScale = TemperatureScale::Absolute,
                                .PressureUnit = PressureUnits::Atm};

// User is given in Units. Internal is in SI in the first test that uses the type and in English
// units in the second.
struct Conversion {
  UnitSystemRec Units;
  PropertyKind Kind;
  double User;
  double Internal;
};

TEST_F(UnitSystem, ConvertsToAndFromSI) {
  // 80.33 F is 540 R, and 540 / 1.8 = 300 K; 2 atm is 2 * 101.325 = 202.65 kPa. The joules of
  // kMolarBase scale enthalpy but leave specific heat alone.
  const Conversion cases[] = {
      {kCelsiusBar, DewPoint, 25, 298.15},     {kCelsiusBar, Pressure, 1, 100},
      {kMolarBase, Pressure, 101325, 101.325}, {kMolarBase, Enthalpy, 2500, 2.5},
      {kMolarBase, SpecHeat, 2.5, 2.5},        {kMolarBase, Volume, 3, 3},
      {kEnglish, Temperature, 80.33, 300},     {kEnglish, Pressure, 1, 6.894758},
      {kEnglish, IntEnergy, 1, 2.326},         {kEnglish, Entropy, 1, 4.18689},
      {kEnglish, Volume, 1, 0.06242797},       {kEnglish, Density, 62.42797, 1000},
      {kEnglish, Velocity, 10, 3.048},         {kEnglish, SurfaceTension, 0.06852176, 1},
      {kRankineAtm, WetBulb, 540, 300},        {kRankineAtm, Pressure, 2, 202.65},
  };
  for (const Conversion& c : cases) {
    SCOPED_TRACE(c.User);
    g_settings.Units = c.Units;
    EXPECT_NEAR(ConvertUserToSI(c.Kind, c.User), c.Internal, 1e-9);
    EXPECT_NEAR(ConvertSIToUser(c.Kind, c.Internal), c.User, 1e-9);
    // Turns the conversions off until the end of this pass, when the scope object is destroyed and
    // the next case converts again.
    const PropertyUnitsScope off(false);
    EXPECT_EQ(ConvertUserToSI(c.Kind, 7), 7);
    EXPECT_EQ(ConvertSIToUser(c.Kind, 7), 7);
  }
}

TEST_F(UnitSystem, ConvertsToAndFromEnglish) {
  constexpr Real kMolarMass = 20;
  // Temperature is absolute and TemperatureF is in Fahrenheit: 100 C gives 671.67 and 212. On a
  // molar basis the molar mass divides: 20000 J/kmol is 20 kJ/kmol, over 20 that is 1 kJ/kg, or
  // 0.42992 Btu/lb_m.
  const Conversion cases[] = {
      {kCelsiusBar, Temperature, 100, 671.67},
      {kCelsiusBar, TemperatureF, 100, 212},
      {kCelsiusBar, Pressure, 1, 14.5084},
      {kCelsiusBar, Entropy, 1, 0.238846},
      {kCelsiusBar, Velocity, 3.048, 10},
      {kMolarBase, TemperatureF, 300, 80.33},
      {kMolarBase, Pressure, 1000, 0.145084},
      {kMolarBase, Enthalpy, 20000, 0.42992},
      {kMolarBase, Volume, 20, 16.01846},
      {kEnglish, Temperature, 40, 499.67},
      {kEnglish, Enthalpy, 5, 5},
      {kRankineAtm, TemperatureF, 499.67, 40},
      {kRankineAtm, Pressure, 1, 14.697},
      {kRankineAtm, Entropy, 40, 2},
  };
  for (const Conversion& c : cases) {
    SCOPED_TRACE(c.Internal);
    g_settings.Units = c.Units;
    EXPECT_NEAR(ConvertUserToEnglish(c.Kind, c.User, kMolarMass), c.Internal, 1e-9);
    EXPECT_NEAR(ConvertEnglishToUser(c.Kind, c.Internal, kMolarMass), c.User, 1e-9);
  }
  EXPECT_FALSE(Failed());
}

TEST_F(UnitSystem, TransportPropertiesAreResultsOnly) {
  EXPECT_NEAR(ConvertEnglishToUser(ViscosityEnglish, 2419.1L, 0), 1, 1e-12);
  g_settings.Units = kEnglish;
  EXPECT_NEAR(ConvertSIToUser(Viscosity, 1), 2419.1, 1e-9);
  EXPECT_NEAR(ConvertSIToUser(Conductivity, 1), 0.57782, 1e-12);
  // The factor here is 0.5778, not 0.57782 as from SI, and the tolerance is tight enough to tell
  // them apart.
  EXPECT_NEAR(ConvertEnglishToUser(Conductivity, 1, 0), 0.5778, 1e-12);
  EXPECT_EQ(ConvertUserToSI(Viscosity, 1), 1);
}

TEST_F(UnitSystem, NegativeAbsoluteValuesFailButAreConverted) {
  // -300 C is -508 F, and -508 + 459.67 = -48.33 R.
  const std::tuple<PropertyKind, double, Msg> cases[] = {
      {Temperature, -48.33, Msg::NegativeAbsoluteTemperature},
      {TemperatureF, -508, Msg::NegativeAbsoluteTemperature},
      {Pressure, -43.5252, Msg::NegativeAbsolutePressure}};
  for (const auto& [kind, converted, message] : cases) {
    // Two cases expect the same message, so without this the second could pass on the error left
    // by the first.
    ClearError();
    EXPECT_NEAR(ConvertUserToEnglish(kind, -300, 1), converted, 1e-9);
    EXPECT_EQ(g_error.ErrorNumber, message);
  }
}

TEST_F(UnitSystem, NamesItsUnits) {
  EXPECT_EQ(GetUnitSystemText(), "SI C kPa kJ mass deg");
  EXPECT_EQ(GetUnitSystemText(kMolarBase), "SI K Pa J molar rad");
  EXPECT_EQ(GetUnitSystemText(kRankineAtm), "Eng R atm molar deg");
  EXPECT_EQ(GetPropertyUnits(Entropy), "kJ/kg-K");
  EXPECT_EQ(GetPropertyUnits(Entropy, kEnglish), "Btu/lb_m-R");
  EXPECT_EQ(GetPropertyUnits(Enthalpy, kMolarBase), "J/kmol");
  EXPECT_EQ(GetPropertyUnits(Density, kRankineAtm), "lbmol/ft^3");
  EXPECT_EQ(GetPropertyUnits(SpecHeat), "");
}

}  // namespace
}  // namespace zor
