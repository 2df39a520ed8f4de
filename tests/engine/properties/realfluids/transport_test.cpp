/*
 * Checks the viscosity and conductivity of the real fluid models against known numbers, at the
 * seams between the pieces of a correlation, near the critical point, and where data are lacking
 * or a range is left. The tests reach a model through At, which builds a state and calls one of
 * two methods on it. An empty result is a refusal, explained in g_error, while a value given
 * outside its range leaves a line in g_warnings. Both are global, so the tests of refusals and
 * warnings reset them before each case.
 */
#include <cmath>

#include "engine/core/warnings.h"
#include "tests/engine/properties/realfluids/fluid_tests.h"

namespace zor {
namespace {

using TransportTest = EngineTest;
using testing::HasSubstr;

// Marks for a single phase, outside the 0 to 1 of a mixture's quality: a gas lies above 1, a
// liquid below 0.
constexpr Real kGas = 100;
constexpr Real kLiquid = -100;
// Property is the type of this pointer, so Viscosity and Conductivity must keep one signature for
// At to call either.
constexpr auto kViscosity = &RealFluidModel::Viscosity;
constexpr auto kConductivity = &RealFluidModel::Conductivity;
using Property = decltype(kViscosity);

// The pressure is the equation of state's at t and density, except for a kLiquid below Tc, which
// takes the fitted bubble pressure. A liquid's pressure swings widely with a small change of
// density, so a handbook density of a few digits would not fix it. R134a at 300 K and 1199.7 thus
// gets its bubble pressure at 300 K, whatever the equation gives for that density.
std::optional<Real> At(const char* fluid, Property property, Real t, Real density, Real quality) {
  const RealFluidModel& model = ModelNamed(fluid);
  const Real p = quality == kLiquid && t < model.Constants().Tc ? model.BubblePressureAncillary(t)
                                                                : model.Pressure(t, density);
  return (model.*property)({.T = t, .P = p, .Density = density, .Quality = quality});
}

// A row holds the fluid, the property, the phase, the temperature and the expected value, which is
// not scaled to micro or milli units. The density is 1e-9 throughout, so a gas is taken at almost
// no pressure.
TEST_F(TransportTest, FitsGiveTheirCheckValues) {
  const auto rows = ReadFigures("transport_fit_values.csv");
  // An empty or cut-off file would otherwise pass, with little or nothing compared.
  ASSERT_GT(rows.size(), 100U);
  for (const auto& row : rows) {
    SCOPED_TRACE(row[0] + " " + row[1] + " " + row[2]);
    const auto value = At(row[0].c_str(), row[1] == "viscosity" ? kViscosity : kConductivity,
                          std::stold(row[3]), 1e-9L, row[2] == "gas" ? kGas : kLiquid);
    // A refusal becomes 0 and so misses a positive check value; the row fails under its own trace
    // and the next is still tried.
    EXPECT_THAT(value.value_or(0), IsWithin(1e-7L, std::stold(row[4])));
  }
  EXPECT_TRUE(g_warnings.Lines.empty());
}

TEST_F(TransportTest, CorrelationsAgreeWithKnownValues) {
  struct Case {
    const char* Fluid;
    Real T, Density, Quality;
    Real MicroPascalSeconds, MilliWatts, Tolerance;  // 0 is not compared
  };
  // A density written as a product turns mol/L into kg/m3 by the molar mass: Nitrogen's 25 *
  // 28.0134 is 700.335.
  const Case cases[] = {
      // The check values of Lemmon and Jacobsen, which include a small critical enhancement.
      {"Nitrogen", 100, 25 * 28.0134L, kLiquid, 79.7418L, 0, 1e-4L},
      {"Nitrogen", 300, 1e-9L, kGas, 17.8771L, 25.9361L, 1e-4L},
      {"Nitrogen", 300, 5 * 28.0134L, kGas, 20.7430L, 32.7694L, 1e-3L},
      {"Argon", 300, 5 * 39.948L, kGas, 26.3706L, 23.2302L, 1e-3L},
      {"Oxygen", 300, 5 * 31.9988L, kGas, 23.7577L, 32.5491L, 3e-3L},
      {"Air_ha", 100, 28 * 28.9586L, kLiquid, 107.923L, 119.221L, 3e-3L},
      {"Air_ha", 300, 5 * 28.9586L, kGas, 21.3241L, 32.6062L, 1e-3L},
      // Handbook values.
      {"Steam_IAPWS", 298.15L, 997.05L, kLiquid, 890.1L, 607.1L, 2e-3L},
      {"Steam_IAPWS", 773.15L, 0.2805L, kGas, 28.57L, 66.97L, 2e-3L},
      {"Ammonia", 300, 600, kLiquid, 129.3L, 480, 0.01L},
      {"Ammonia", 300, 0.69L, kGas, 10.16L, 25.1L, 0.02L},
      {"CarbonDioxide", 300, 1.77L, kGas, 15.02L, 16.8L, 0.01L},
      {"CarbonDioxide", 250, 1046, kLiquid, 147, 139, 0.05L},
      {"Helium", 300, 0.16L, kGas, 19.93L, 156, 0.01L},
      {"Helium", 4.2L, 125.4L, kLiquid, 3.18L, 18.6L, 0.02L},
      {"Methane", 300, 0.645L, kGas, 11.2L, 34.3L, 0.02L},
      {"Methane", 120, 409.9L, kLiquid, 98, 172, 0.03L},
      {"Ethane", 200, 524, kLiquid, 138, 152, 0.03L},
      {"Propane", 300, 489.4L, kLiquid, 95.3L, 92.9L, 0.03L},
      {"Isobutane", 300, 548.3L, kLiquid, 148, 88.6L, 0.03L},
      {"n-Butane", 300, 570.7L, kLiquid, 156, 104, 0.03L},
      {"n-Dodecane", 300, 744.3L, kLiquid, 1317, 135, 0.02L},
      {"R134a", 300, 1199.7L, kLiquid, 190.5L, 80.3L, 0.05L},
      {"R134a", 300, 4.17L, kGas, 11.9L, 13.5L, 0.02L},
      {"R22", 250, 1360, kLiquid, 270, 108, 0.03L},
      {"R32", 273.15L, 1055.3L, kLiquid, 150, 145, 0.08L},
      {"R123", 300, 1459.1L, kLiquid, 409, 75.9L, 0.04L},
      {"R125", 273.15L, 1319.8L, kLiquid, 202, 69.8L, 0.04L},
      {"ParaHydrogen", 20, 71.1L, kLiquid, 13.6L, 0, 0.03L},
      {"Fluorine", 300, 1.52L, kGas, 23.5L, 0, 0.03L},
      {"Methanol", 298.15L, 786.3L, kLiquid, 544, 200, 0.01L},
      {"Toluene", 300, 860.4L, kLiquid, 0, 132, 0.03L},
      {"Isopentane", 400, 2.2L, kGas, 0, 25.5L, 0.03L},
      {"Krypton", 300, 900, kGas, 54, 23, 0.15L},
      // The formulas, evaluated by another program at states where every term counts.
      {"Ammonia", 350, 515, kLiquid, 81.432560119L, 347.42599945L, 1e-9L},
      {"Helium", 50, 40, kGas, 7.1804224819L, 55.017896738L, 1e-9L},
      {"Helium", 110, 60, kGas, 12.009053737L, 96.470428096L, 1e-9L},
      {"Helium", 500, 30, kGas, 28.996922533L, 235.74964904L, 1e-9L},
      {"CarbonDioxide", 302.5L, 600, kLiquid, 43.609050569L, 57.35851675L, 1e-9L},
      {"n-Dodecane", 500, 600, kLiquid, 204.67778753L, 0, 1e-9L},
      {"R23", 230, 1300, kLiquid, 181.46495219L, 108.69707572L, 1e-9L},
      {"R23", 330, 300, kGas, 22.677990428L, 29.727197396L, 1e-9L},
      {"R123", 400, 1150, kLiquid, 144.01205437L, 0, 1e-9L},
      {"ParaHydrogen", 30, 55, kLiquid, 6.6584776778L, 0, 1e-9L},
      {"CarbonMonoxide", 200, 700, kGas, 79.092259169L, 103.60855707L, 1e-9L},
      {"Neon", 60, 700, kGas, 27.619885553L, 50.019351018L, 1e-9L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} at {} K", c.Fluid, c.T));
    if (c.MicroPascalSeconds > 0) {
      // The models answer in Pa s and W/(m K), hence 1e6 here and 1e3 below: water's 8.901e-4 at
      // 298.15 K becomes 890.1.
      EXPECT_THAT(1e6L * At(c.Fluid, kViscosity, c.T, c.Density, c.Quality).value_or(0),
                  IsWithin(c.Tolerance, c.MicroPascalSeconds));
    }
    if (c.MilliWatts > 0) {
      EXPECT_THAT(1e3L * At(c.Fluid, kConductivity, c.T, c.Density, c.Quality).value_or(0),
                  IsWithin(c.Tolerance, c.MilliWatts));
    }
  }
}

// Where a correlation changes formula, the values on either side must agree. CarbonMonoxide's
// seams are in reduced density, so 2.2 means 2.2 / Vc, and its pieces need only meet within 1%.
TEST_F(TransportTest, PiecesMeet) {
  const Real critical_density = 1 / ModelNamed("CarbonMonoxide").Constants().Vc;
  const std::pair<Property, Real> seams[] = {
      {kViscosity, 0.1L}, {kViscosity, 0.9L}, {kViscosity, 2.2L}, {kConductivity, 0.5L}, {kConductivity, 2}};
  for (const auto& [property, reduced_density] : seams) {
    const Real density = reduced_density * critical_density;
    const Real below = At("CarbonMonoxide", property, 400, density - 1e-6L, kGas).value();
    EXPECT_THAT(At("CarbonMonoxide", property, 400, density + 1e-6L, kGas).value(), IsWithin(0.01L, below))
        << reduced_density;
  }
  // Helium's seams are in temperature and must meet within 1e-6. Its known values at 50, 110 and
  // 500 K sample below, between and above them.
  for (const Real t : {100, 120}) {
    EXPECT_THAT(At("Helium", kViscosity, t + 1e-6L, 20, kGas).value(),
                IsWithin(1e-6L, At("Helium", kViscosity, t - 1e-6L, 20, kGas).value()));
  }
}

// Conductivity climbs steeply towards the critical point, so both a floor and a ceiling are
// tested. Propane keeps a density of 220, and its value at 380 K is the yardstick: nearer the
// critical point it must be larger, but less than four times as large.
TEST_F(TransportTest, CriticalEnhancementsArePositiveAndBounded) {
  const Real far = At("Propane", kConductivity, 380, 220, kGas).value();
  for (Real t = 369.83L; t < 372; t += 0.01L) {
    const Real near = At("Propane", kConductivity, t, 220, kGas).value_or(0);
    ASSERT_TRUE(near > far && near < 4 * far) << t;
  }
  // The left sides stay optional: an empty one compares less than any value, so a refusal there
  // fails the test without throwing.
  EXPECT_GT(At("Steam_IAPWS", kConductivity, 648, 322, kGas),
            1.5L * At("Steam_IAPWS", kConductivity, 700, 322, kGas).value());
  EXPECT_GT(At("Steam_IAPWS", kViscosity, 647.2L, 322, kGas),
            1.05L * At("Steam_IAPWS", kViscosity, 650, 322, kGas).value());
}

TEST_F(TransportTest, RefusesWhatItHasNoDataFor) {
  struct Case {
    const char* Fluid;
    Property Wanted;
    Real T, Density, Quality;
    Msg Error;
    const char* Text;
  };
  // Fluorine has a gas viscosity, tested above at 300 K, but a quality of 0.9995 is a mixture,
  // which needs the liquid's as well.
  const Case cases[] = {
      {"R116", kViscosity, 220, 1500, kLiquid, Msg::PropertyDataUnavailable, "Viscosity data"},
      {"R227ea", kViscosity, 300, 5, kGas, Msg::PropertyDataUnavailable, "Viscosity data"},
      {"HydrogenSulfide", kConductivity, 250, 900, kLiquid, Msg::PropertyDataUnavailable,
       "Conductivity data"},
      {"Fluorine", kConductivity, 200, 2, kGas, Msg::PropertyDataUnavailable, "Conductivity data"},
      {"Fluorine", kViscosity, 90, 9, 0.9995L, Msg::PropertyDataUnavailable, "Liquid viscosity data"},
      {"Methanol", kConductivity, 400, 1, kGas, Msg::NoDataForConditions, "Conductivity data"},
      {"Methanol", kViscosity, 400, 1, kGas, Msg::NoDataForConditions, "Viscosity data"},
      {"R23", kViscosity, 200, 2300, kLiquid, Msg::NoDataForConditions, "Viscosity data"},
      {"SulfurHexafluoride", kConductivity, 50, 0.001L, kGas, Msg::NoDataForConditions, "Conductivity data"},
      {"Neon", kConductivity, 50, 1400, kGas, Msg::ConductivityPressureOutOfRange, "Pressure is out"},
      {"R134a", kViscosity, 180, 1535.7L, kLiquid, Msg::FinishedText, "for this state is 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Fluid);
    // The error of the case before must not answer for this one.
    ClearError();
    EXPECT_EQ(At(c.Fluid, c.Wanted, c.T, c.Density, c.Quality), std::nullopt);
    EXPECT_EQ(g_error.ErrorNumber, c.Error);
    EXPECT_THAT(PendingErrorText(), HasSubstr(c.Text));
  }
}

TEST_F(TransportTest, WarnsOutsideARangeAndGoesOn) {
  struct Case {
    const char* Fluid;
    Property Wanted;
    Real T, Density, Quality;
    const char* Warning;
  };
  // Some states lie just past a limit, such as Neon's 44.2 K against 44 and R123's 252.9 K against
  // 253.
  const Case cases[] = {
      {"Neon", kViscosity, 44.2L, 800, kLiquid,
       "out of range.  The allowable range is 25 < T [K] < 44. The temperature provided to this function is "
       "44.2 K."},
      {"R32", kConductivity, 400, 1, kGas, "range is 190 < T [K] < 350."},
      {"R22", kViscosity, 400, 1400, kGas,
       "Pressure is out of range.  The allowable range is reduced density < 2.6."},
      {"CarbonDioxide", kConductivity, 1100, 1, kGas,
       "for the conductivity of CarbonDioxide.  The allowable range is 200 K <= T <= 1000 K."},
      {"CarbonDioxide", kViscosity, 400, 1100, kGas, "range is P <= 100 MPa."},
      {"R123", kConductivity, 252.9L, 1570, kLiquid,
       "for the thermal conductivity of R123.  The allowable range is 253 K <= T <= 425 K."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Fluid);
    SetupForWarnings();
    EXPECT_TRUE(At(c.Fluid, c.Wanted, c.T, c.Density, c.Quality).has_value());
    ASSERT_EQ(g_warnings.Lines.size(), 1U);
    EXPECT_THAT(g_warnings.Lines[0].Text, HasSubstr(c.Warning));
  }
  EXPECT_FALSE(Failed());
  // Past their limits these two results stop changing, to the last bit: Neon at 44.2 K equals Neon
  // at 44 K, and R22's densities of 1400 and 1500 both lie beyond its limit. Two refusals would be
  // equal too, but the loop has shown that the left sides hold values.
  EXPECT_EQ(At("Neon", kViscosity, 44.2L, 800, kLiquid), At("Neon", kViscosity, 44, 800, kLiquid));
  EXPECT_EQ(At("R22", kViscosity, 400, 1400, kGas), At("R22", kViscosity, 400, 1500, kGas));
}

}  // namespace
}  // namespace zor
