#include <span>
#include <utility>

#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/string_table.h"
#include "engine/core/warnings.h"
#include "tests/engine/properties/property_calls.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using testing::HasSubstr;
using Inputs = std::vector<StateInput>;

// In the factory units: C, kPa and kJ/kg.
using RealFluid = EngineTest;

double Value(std::string_view function, std::string_view fluid, const Inputs& inputs = {}) {
  const Real value = Call(function, fluid, inputs);
  EXPECT_FALSE(Failed()) << function << '(' << fluid << "): " << PendingErrorText();
  return static_cast<double>(value);
}

std::string PhaseOf(std::string_view fluid, const Inputs& inputs) {
  return NameByValue(Value("Phase$", fluid, inputs));
}

TEST_F(RealFluid, AgreesWithTables) {
  const struct {
    const char* Function;
    const char* Fluid;
    Inputs Given;
    double Expected;
    double Tolerance;
  } kCases[] = {
      {"P_sat", "R134a", {{kT, 0}}, 293.0, 0.05},
      {"T_sat", "R134a", {{kP, 293.0L}}, 0, 0.01},
      {"Enthalpy", "R134a", {{kT, 0}, {kX, 0}}, 51.86, 0.005},
      {"Enthalpy", "R134a", {{kX, 1}, {kT, 0}}, 250.45, 0.005},
      {"Temperature", "R134a", {{kP, 5000}, {kH, 79.88L}}, 20, 0.005},
      {"AcentricFactor", "R134a", {}, 0.327, 0.001},
      {"T_crit", "R134a", {}, 101.03, 0.005},
      {"isIdealGas", "R134a", {}, 0, 0},
      {"sigma_LJ", "R134a", {}, 4.689e-10, 1e-14},
      // From Tc and Vc by Chung et al., Ind. Eng. Chem. Res. 27 (1988) 671: 0.809 (315.55 cm^3/mol)^(1/3)
      // and 591.75 K / 1.2593.
      {"sigma_LJ", "Toluene", {}, 5.508e-10, 1e-13},
      {"ek_LJ", "Toluene", {}, 469.9, 0.05},
      // Water at 25 C and one atmosphere, and steam at 200 C, from the IAPWS releases.
      {"Density", "Steam_IAPWS", {{kT, 25}, {kP, 101.325L}}, 997.047, 0.002},
      {"SpecHeat", "Steam_IAPWS", {{kT, 25}, {kP, 101.325L}}, 4.1813, 0.0005},
      {"Cv", "Steam_IAPWS", {{kT, 25}, {kP, 101.325L}}, 4.1376, 0.0005},
      {"SoundSpeed", "Steam_IAPWS", {{kT, 25}, {kP, 101.325L}}, 1496.7, 0.5},
      {"VolExpCoef", "Steam_IAPWS", {{kT, 25}, {kP, 101.325L}}, 2.573e-4, 5e-7},
      {"Prandtl", "Steam_IAPWS", {{kT, 25}, {kP, 101.325L}}, 6.13, 0.02},
      {"SurfaceTension", "Steam_IAPWS", {{kT, 25}}, 0.07197, 5e-5},
      {"Enthalpy_fusion", "Steam_IAPWS", {}, 333.6, 0.1},
      {"Enthalpy", "Steam_IAPWS", {{kT, 200}, {kP, 100}}, 2875.5, 0.1},
      // Nitrogen at 300 K and 100 kPa: Span et al. (2000).
      {"Cp", "Nitrogen", {{kT, 26.85L}, {kP, 100}}, 1.0413, 0.0003},
      {"Cv", "Nitrogen", {{kT, 26.85L}, {kP, 100}}, 0.7432, 0.0003},
      {"SoundSpeed", "Nitrogen", {{kT, 26.85L}, {kP, 100}}, 353.2, 0.1},
      {"Fugacity", "Nitrogen", {{kT, 26.85L}, {kP, 100}}, 99.98, 0.005},
      // A thin saturated vapour is an ideal gas, however close the liquid is: sqrt(1.33 R T).
      {"SoundSpeed", "Steam_IAPWS", {{kT, 25}, {kX, 1}}, 426.6, 1},
  };
  for (const auto& test : kCases) {
    EXPECT_NEAR(Value(test.Function, test.Fluid, test.Given), test.Expected, test.Tolerance)
        << test.Function << '(' << test.Fluid << ')';
  }
}

TEST_F(RealFluid, DerivativesAreContinuousUpToTheSaturationLine) {
  const Real p = Value("P_sat", "R134a", {{kT, 10}});
  for (const char* function : {"SpecHeat", "Cv", "SoundSpeed", "VolExpCoef"}) {
    for (const Real x : {0, 1}) {
      const Real away = x == 0 ? -1 : 1;
      const double inside = Value(function, "R134a", {{kT, 10 + 0.3L * away}, {kP, p}});
      EXPECT_NEAR(Value(function, "R134a", {{kT, 10 + 1e-4L * away}, {kP, p}}) / inside, 1, 0.01) << function;
      EXPECT_NEAR(Value(function, "R134a", {{kT, 10}, {kX, x}}) / inside, 1, 0.01) << function;
    }
  }
}

TEST_F(RealFluid, SoundTravelsInALiquidAtAnyPressure) {
  const double compressed = Value("SoundSpeed", "Propane", {{kT, -163.15L}, {kP, 400}});
  for (const Real p : {0.001L, 0.1L, 100.0L}) {
    EXPECT_NEAR(Value("SoundSpeed", "Propane", {{kT, -163.15L}, {kP, p}}), compressed, 2) << p;
  }
}

TEST_F(RealFluid, ALiquidKeepsItsCvUpToTheSaturationLine) {
  for (const char* fluid : {"Toluene", "n-Butane"}) {
    const double compressed = Value("Cv", fluid, {{kT, -34}, {kP, 2000}});
    EXPECT_NEAR(Value("Cv", fluid, {{kT, -34}, {kP, 50}}) / compressed, 1, 0.005) << fluid;
    EXPECT_NEAR(Value("Cv", fluid, {{kT, -34}, {kX, 0}}) / compressed, 1, 0.005) << fluid;
  }
}

TEST_F(RealFluid, KryptonsSurfaceTensionCorrespondsToItsNeighbours) {
  g_settings.Units.TempScale = TemperatureScale::Absolute;
  const auto reduced = [&](const char* fluid, Real tr) {
    const Real tc = Call("T_crit", fluid, {});
    const Real pc = Call("P_crit", fluid, {});
    return Value("SurfaceTension", fluid, {{kT, tr * tc}}) / std::cbrt(tc * pc * pc);
  };
  for (const Real tr : {0.6L, 0.75L, 0.9L}) {
    EXPECT_NEAR(2 * reduced("Krypton", tr) / (reduced("Argon", tr) + reduced("Xenon", tr)), 1, 0.05) << tr;
  }
}

TEST_F(RealFluid, FugacityOfAColdLiquidIsItsVaporPressure) {
  const double saturation = Value("P_sat", "Propane", {{kT, -163.15L}});
  ASSERT_LT(saturation, 0.001);
  EXPECT_NEAR(Value("Fugacity", "Propane", {{kT, -163.15L}, {kP, 1}}) / saturation, 1, 0.03);
}

// At Pc itself a dense state is no liquid, except by its volume, which lies below the saturated liquid's.
TEST_F(RealFluid, NamesThePhaseWhateverThePair) {
  const Real pc = Value("P_crit", "R134a");
  const struct {
    Real T;
    Real P;
    const char* Phase;
    double Quality;
    const char* PhaseByVolume = nullptr;
  } kCases[] = {
      {20, 1000, "liquid", -100},    {20, 5000, "liquid", -100},      {20, pc, "superheated", 100, "liquid"},
      {20, 100, "superheated", 100}, {150, 3000, "superheated", 100}, {105, 20000, "supercritical", 100},
  };
  for (const auto& test : kCases) {
    const Inputs at = {{kT, test.T}, {kP, test.P}};
    for (const StateInput other : {at[0],
                                   {kH, Value("Enthalpy", "R134a", at)},
                                   {kU, Value("IntEnergy", "R134a", at)},
                                   {kS, Value("Entropy", "R134a", at)},
                                   {kV, Value("Volume", "R134a", at)}}) {
      const bool by_volume = other.Kind == kV && test.PhaseByVolume;
      EXPECT_EQ(PhaseOf("R134a", {at[1], other}), by_volume ? test.PhaseByVolume : test.Phase) << test.P;
      EXPECT_EQ(Value("Quality", "R134a", {at[1], other}), by_volume ? -100 : test.Quality) << test.P;
    }
  }
  EXPECT_EQ(PhaseOf("R134a", {{kT, 20}, {kX, 0}}), "saturated");
}

// Where the ancillaries and the equation overlap, a state next to the dome has a saturated double with the
// same h and s, or u and s, which is the one given: a heavy fluid's vapour, whose saturated entropy has a
// maximum close by, a liquid whose double with its h lies a fraction of a degree colder, liquids whose
// double with their u is the saturated liquid a thousandth of a degree or less colder, and saturated liquids
// of steam, whose densities are the ancillary's own: the single phase with their h and s lies a fraction of
// a degree warmer, and with their u and s it is the single phase at their density.
TEST_F(RealFluid, TheSaturatedDoubleOfAStateNextToTheDomeHolds) {
  const struct {
    const char* Fluid;
    Inputs At;
    double QualityByH;
    double QualityByU;
  } kCases[] = {
      {"R116", {{kT, -12.0990625L}, {kX, 1}}, 1, 1},
      {"Siloxane_2", {{kT, 35.8028522459L}, {kV, 1.076417767617e-3L}}, 0.0019, 0},
      {"R123", {{kT, 208.0259687496L - 273.15L}, {kV, 5.966308918887e-4L}}, -100, 0},
      {"R32", {{kT, 146.60171875L - 273.15L}, {kV, 7.120840018158e-4L}}, -100, 0},
      {"n-Pentane", {{kT, 225.2834375L - 273.15L}, {kV, 1.452131792008e-3L}}, -100, 0},
      {"Steam_IAPWS", {{kT, 37.69675L}, {kX, 0}}, 0, 0},
      {"Steam_IAPWS", {{kT, 167.85775L}, {kX, 0}}, 0, 0},
  };
  for (const auto& test : kCases) {
    const StateInput s{kS, Value("Entropy", test.Fluid, test.At)};
    const StateInput h{kH, Value("Enthalpy", test.Fluid, test.At)};
    const StateInput u{kU, Value("IntEnergy", test.Fluid, test.At)};
    EXPECT_NEAR(Value("Quality", test.Fluid, {h, s}), test.QualityByH, 1e-4) << test.Fluid;
    EXPECT_NEAR(Value("Quality", test.Fluid, {u, s}), test.QualityByU, 1e-4) << test.Fluid;
  }
}

// A saturated state given by its volume and P, u or s is the saturated state, though the single phase at its
// density has the same values; a liquid compressed by a hair is that liquid.
TEST_F(RealFluid, AStateByItsVolumeIsSaturatedOnlyAtTheEdgeOfTheDome) {
  const struct {
    const char* Fluid;
    Inputs At;
    const char* Given;
    double Quality;
  } kCases[] = {
      {"R227ea", {{kT, 90.9921875L}, {kX, 1}}, "IntEnergy", 1},
      {"Neon", {{kT, -240.2321875L}, {kX, 1}}, "IntEnergy", 1},
      {"Ethanol", {{kT, 166.528125L}, {kX, 1}}, "Entropy", 1},
      {"Hydrogen", {{kT, -257.5829688L}, {kX, 0}}, "Entropy", 0},
      {"R134a", {{kT, -33.284L}, {kP, 338.636L}}, "IntEnergy", -100},
      {"Steam_IAPWS", {{kT, 2}, {kP, 500}}, "Entropy", -100},
      // Far below its normal boiling point, where the ancillary's vapour density is far from the refined one.
      {"R124", {{kT, 133.45078125L - 273.15L}, {kX, 1}}, "Pressure", 1},
  };
  for (const auto& test : kCases) {
    const PropertyKind kind = test.Given[0] == 'I' ? kU : test.Given[0] == 'P' ? kP : kS;
    const Inputs by_volume = {{kind, Value(test.Given, test.Fluid, test.At)},
                              {kV, Value("Volume", test.Fluid, test.At)}};
    EXPECT_NEAR(Value("Quality", test.Fluid, by_volume), test.Quality, 1e-9) << test.Fluid;
    EXPECT_NEAR(Value("Temperature", test.Fluid, by_volume), test.At[0].Value, 1e-6) << test.Fluid;
  }
}

// A dense state above Tc lies far from the starts of both the gas and the liquid, as does a vapour next to
// the dome whose entropy is far below the ideal gas's; by its entropy and h or u it comes back to the last
// digits all the same.
TEST_F(RealFluid, AStateFarFromEveryStartComesBackByItsEntropy) {
  const struct {
    const char* Fluid;
    Real T;  // C
    Real P;
  } kCases[] = {{"CarbonDioxide", 56.85L, 17000},
                {"CarbonDioxide", 35, 9000},
                {"R134a", 130, 9000},
                {"CarbonDioxide", -52.007191L, 385.825L},
                {"CarbonDioxide", -14.775645L, 2280.5L}};
  for (const auto& test : kCases) {
    const Inputs at = {{kT, test.T}, {kP, test.P}};
    const StateInput s{kS, Call("Entropy", test.Fluid, at)};
    for (const StateInput other : {StateInput{kH, Call("Enthalpy", test.Fluid, at)},
                                   StateInput{kU, Call("IntEnergy", test.Fluid, at)}}) {
      const Real t = Call("Temperature", test.Fluid, {other, s});
      EXPECT_NEAR((t + 273.15L) / (test.T + 273.15L), 1, 1e-12L) << test.Fluid << " " << test.T;
      EXPECT_NEAR(Call("Pressure", test.Fluid, {other, s}) / test.P, 1, 1e-11L)
          << test.Fluid << " " << test.T;
    }
  }
}

// A compressed liquid given by its pressure and enthalpy or entropy comes back as itself, not as a twin on
// the equation's isobar extrapolated below its lowest temperature.
TEST_F(RealFluid, ACompressedLiquidComesBackInsideTheEquationsRange) {
  const struct {
    const char* Fluid;
    Real T;  // K
    Real V;  // m3/kg
  } kCases[] = {{"CarbonMonoxide", 75.903125L, 1.218182508989e-3L},
                {"CarbonMonoxide", 77.709375L, 1.219268872594e-3L},
                {"Cyclohexane", 344.134375L, 1.363224875018e-3L}};
  for (const auto& test : kCases) {
    const Inputs at = {{kT, test.T - 273.15L}, {kV, test.V}};
    const StateInput p{kP, Call("Pressure", test.Fluid, at)};
    for (const StateInput other : {StateInput{kH, Call("Enthalpy", test.Fluid, at)},
                                   StateInput{kS, Call("Entropy", test.Fluid, at)}}) {
      const Real t = Call("Temperature", test.Fluid, {p, other}) + 273.15L;
      EXPECT_NEAR(t / test.T, 1, 1e-10L) << test.Fluid << " at " << static_cast<double>(test.T) << " K";
    }
  }
}

// n-Butane takes its saturated liquid's density from the ancillary as it is, which lies above the equation's
// own by as much as a cold liquid compressed by a few hundred kPa moves: that liquid is still found by its h
// and s, at its own pressure.
TEST_F(RealFluid, ALiquidInsideTheAncillarysDensityComesBackByItsEnthalpyAndEntropy) {
  const struct {
    Real T;  // C
    Real P;
  } kCases[] = {{-83.15L, 101.325L}, {-100.35L, 12}, {-62.45L, 40}, {-73.15L, 65}};
  for (const auto& test : kCases) {
    const Inputs at = {{kT, test.T}, {kP, test.P}};
    const Inputs by_entropy = {{kH, Value("Enthalpy", "n-Butane", at)},
                               {kS, Value("Entropy", "n-Butane", at)}};
    EXPECT_NEAR(Value("Temperature", "n-Butane", by_entropy), test.T, 1e-9) << test.P;
    EXPECT_NEAR(Value("Pressure", "n-Butane", by_entropy) / test.P, 1, 1e-9) << test.P;
    EXPECT_EQ(Value("Quality", "n-Butane", by_entropy), -100) << test.P;
  }
}

// A compressed liquid's h, and at the highest pressures its u, may rise with its density at T, and so lie
// above the saturated vapour's, or, where the ancillary's saturated liquid is less dense than the equation's
// own, below the saturated liquid's: T and either find the liquid all the same.
TEST_F(RealFluid, ACompressedLiquidComesBackByTAndItsEnergy) {
  const struct {
    const char* Fluid;
    Real T;  // K
    Real P;
    const char* Given;
  } kCases[] = {
      {"n-Butane", 135.005L, 1, "Enthalpy"},     {"n-Butane", 248.504L, 65, "Enthalpy"},
      {"Neon", 24.5846L, 65.3544L, "Enthalpy"},  {"Hydrogen", 13.971L, 52783.6L, "Enthalpy"},
      {"Acetone", 302.452L, 693000, "Enthalpy"}, {"Hydrogen", 13.971L, 323282, "IntEnergy"},
  };
  for (const auto& test : kCases) {
    const Inputs at = {{kT, test.T - 273.15L}, {kP, test.P}};
    const PropertyKind kind = test.Given[0] == 'E' ? kH : kU;
    const Inputs by_energy = {at[0], {kind, Value(test.Given, test.Fluid, at)}};
    EXPECT_NEAR(Value("Pressure", test.Fluid, by_energy) / test.P, 1, 1e-6) << test.Fluid << " " << test.P;
    EXPECT_EQ(Value("Quality", test.Fluid, by_energy), -100) << test.Fluid << " " << test.P;
  }
}

// Close to Tc, and above it where a dense fluid's isochore runs through the dome lower down, states come back
// by their volume to the last digits, and mixtures stay mixtures. Above Tc, h and u fall with the density
// on an isotherm up to a dense fluid's turn, beyond which a state's value is met first on the falling side.
TEST_F(RealFluid, StatesCloseToTheCriticalPointComeBackByTheirVolume) {
  const std::pair<const char*, PropertyKind> kGiven[] = {
      {"Pressure", kP}, {"Enthalpy", kH}, {"IntEnergy", kU}, {"Entropy", kS}};
  const struct {
    Real T;  // C
    StateInput Other;
    double Quality;
  } kCases[] = {
      {27, {kP, 400}, 100},      {27, {kP, 8000}, -100},    {60, {kP, 15000}, 100},  {35, {kP, 9000}, 100},
      {45, {kP, 100000}, 100},   {28, {kX, 0.5L}, 0.5},     {28, {kX, 0.98L}, 0.98}, {20, {kX, 0.02L}, 0.02},
      {29, {kX, 0.999L}, 0.999}, {26, {kX, 0.002L}, 0.002},
  };
  for (const auto& test : kCases) {
    const Inputs at = {{kT, test.T}, test.Other};
    const StateInput v{kV, Value("Volume", "CarbonDioxide", at)};
    for (const auto& [given, kind] : kGiven) {
      const StateInput other =
          kind == test.Other.Kind ? test.Other : StateInput{kind, Value(given, "CarbonDioxide", at)};
      EXPECT_NEAR((Value("Temperature", "CarbonDioxide", {other, v}) + 273.15) / (test.T + 273.15), 1, 1e-12)
          << test.T << " " << given;
      EXPECT_NEAR(Value("Quality", "CarbonDioxide", {other, v}), test.Quality, 1e-9)
          << test.T << " " << given;
    }
  }
  for (const Real p : {2000.0L, 15000.0L, 100000.0L}) {
    const Inputs at = {{kT, 60}, {kP, p}};
    for (const auto& [given, kind] : std::span(kGiven).subspan(1, 2)) {
      const Real value = Value(given, "CarbonDioxide", at);
      const Inputs by_t = {at[0], {kind, value}};
      const double ratio = Value("Volume", "CarbonDioxide", by_t) / Value("Volume", "CarbonDioxide", at);
      EXPECT_NEAR(Value(given, "CarbonDioxide", {at[0], {kV, Value("Volume", "CarbonDioxide", by_t)}}), value,
                  1e-9 * std::abs(value));
      // At 100 MPa the state lies beyond the turn of h, and its twin on the falling side comes first.
      if (p < 100000 || kind == kU) {
        EXPECT_NEAR(ratio, 1, 1e-11) << p << " " << given;
      } else {
        EXPECT_GT(ratio, 1.1) << given;
      }
    }
  }
}

TEST_F(RealFluid, AirBoilsOverARangeOfTemperatures) {
  const double bubble = Value("Temperature", "Air_ha", {{kP, 101.325L}, {kX, 0}});
  const double dew = Value("Temperature", "Air_ha", {{kP, 101.325L}, {kX, 1}});
  EXPECT_NEAR(bubble + 273.15, 78.90, 0.02);
  EXPECT_NEAR(dew + 273.15, 81.72, 0.02);
  const Real h = (Value("Enthalpy", "Air_ha", {{kP, 101.325L}, {kX, 0}}) +
                  Value("Enthalpy", "Air_ha", {{kP, 101.325L}, {kX, 1}})) /
                 2;
  // By the lever rule, from the bubble point to the dew point of the pressure.
  EXPECT_NEAR(Value("Quality", "Air_ha", {{kP, 101.325L}, {kH, h}}), 0.5, 1e-12);
  EXPECT_NEAR(Value("Temperature", "Air_ha", {{kP, 101.325L}, {kH, h}}), (bubble + dew) / 2, 1e-9);
  // Between the dew and the bubble pressure of a temperature lies the liquid's side.
  const Real t = Call("Temperature", "Air_ha", {{kP, 101.325L}, {kX, 0.3L}});
  EXPECT_EQ(Value("Quality", "Air_ha", {{kT, t}, {kP, 101.325L}}), -100);
  EXPECT_NEAR(
      Value("Volume", "Air_ha", {{kT, t}, {kP, 101.325L}}) / Value("Volume", "Air_ha", {{kT, t}, {kX, 0}}), 1,
      1e-3);
}

TEST_F(RealFluid, RefusesWhatHasNoAnswer) {
  const Real saturation = Call("P_sat", "R134a", {{kT, 0}});
  const struct {
    const char* Function;
    const char* Fluid;
    Inputs Given;
    Msg Error;
    const char* Text = "";
  } kCases[] = {
      {"Enthalpy", "R134a", {{kT, 20}}, Msg::TwoPropertiesRequired},
      {"Enthalpy", "R134a", {{kT, 20}, {kT, 30}}, Msg::IdenticalProperties},
      {"Enthalpy", "R134a", {{kV, 1}, {PropertyKind::RelHum, 0.5L}}, Msg::BadPropertyIndicator},
      {"Temperature", "R134a", {{kT, 20}, {kP, 100}}, Msg::InputSameAsOutput},
      {"Entropy", "R134a", {{kU, 100}, {kH, 120}}, Msg::EnthalpyWithIntEnergy},
      {"Enthalpy", "R134a", {{kT, -300}, {kS, 1}}, Msg::NegativeAbsoluteTemperature},
      {"Enthalpy", "R134a", {{kT, 20}, {kP, 0}}, Msg::NegativeAbsolutePressure},
      {"Temperature", "R134a", {{kH, 200}, {kP, -1}}, Msg::NoDataForInputs},
      {"Entropy", "R134a", {{kP, 0}, {kH, 200}}, Msg::NegativeAbsolutePressure},
      {"Enthalpy", "R134a", {{kT, 0}, {kP, saturation}}, Msg::StateOnSaturationLine, "P (293 kPa)"},
      // Just below the ancillary's dew pressure, above the top of the equation's vapour branch: the only
      // root is the liquid's.
      {"Volume",
       "R134a",
       {{kT, 374 - 273.15L}, {kP, 0.999999L * Call("P_sat", "R134a", {{kT, 374 - 273.15L}})}},
       Msg::PropertyNotConvergedWithInputs,
       "inputs T=100.9 C and P=4044 kPa"},
      {"Enthalpy", "R134a", {{kT, 102}, {kX, 0}}, Msg::AboveCriticalPoint},
      {"T_sat", "R134a", {{kP, 4060}}, Msg::AboveCriticalPoint},
      {"T_sat", "R134a", {{kP, 1e-200L}}, Msg::PropertyNotConverged},
      {"T_sat", "Steam_IAPWS", {{kP, 1e-200L}}, Msg::PropertyNotConvergedWithInputs, "x=0.5"},
      {"T_sat", "Steam_IAPWS", {{kP, 30000}}, Msg::PropertyNotConvergedWithInputs, "P=30000 kPa and x=0.5."},
      {"Enthalpy", "R134a", {{kT, 20}, {kX, 1.0000001L}}, Msg::QualityOutOfRange},
      {"Enthalpy",
       "CarbonDioxide",
       {{kP, 100}, {kX, 1}},
       Msg::SaturationTemperatureOutOfRange,
       "(216.6 < T [K] < 1100)"},
      {"Enthalpy", "R717", {{kT, 20}, {kP, 1e-7L}}, Msg::PressureOutOfRange, "range for Ammonia."},
      {"Temperature",
       "R134a",
       {{kX, 1}, {kH, 400}},
       Msg::PropertyNotConvergedWithInputs,
       "h=400 kJ/kg and x=1."},
      {"Temperature",
       "R134a",
       {{kS, 1}, {kV, -1}},
       Msg::PropertyNotConvergedWithInputs,
       "v=-1 m^3/kg and s=1"},
      {"Temperature", "R134a", {{kP, 100}, {kH, 1e4000L}}, Msg::PropertyNotConvergedWithInputs},
      {"T_sat", "R134a", {{kT, 20}}, Msg::AcceptsOnlyParameter, "T_sat function accepts only pressure"},
      {"Cv", "R134a", {{kT, 20}, {kX, 0.5L}}, Msg::UndeterminedInTwoPhase, "Cv can not"},
      {"SoundSpeed", "R134a", {{kT, 20}, {kX, 0.5L}}, Msg::UndeterminedInTwoPhase, "SoundSpeed can not"},
      {"Viscosity", "R134a", {{kT, 20}, {kX, 0.25L}}, Msg::UndeterminedInTwoPhase, "quality of 0.25."},
      {"Cv", "R134a", {{kT, 0}, {kP, saturation}}, Msg::StateOnSaturationLine, "P (293 kPa)"},
      {"SurfaceTension", "R134a", {{kP, 100}}, Msg::TemperatureOnlyArgument},
      {"SurfaceTension", "Deuterium", {{kT, -250}}, Msg::PropertyDataUnavailable, "Surface tension"},
      {"Conductivity", "Fluorine", {{kT, 0}, {kP, 100}}, Msg::PropertyDataUnavailable, "Conductivity"},
      {"Enthalpy_fusion", "R134a", {}, Msg::PropertyDataUnavailable, "Enthalpy_Fusion"},
      {"T_triple", "Helium", {}, Msg::PropertiesUnavailable, "Triple point"},
      {"P_sat", "Air_ha", {{kT, -190}}, Msg::NotApplicableToSubstance, "P_sat"},
      {"HumRat", "R134a", {{kT, 20}, {kP, 100}}, Msg::NotApplicableToSubstance, "AbsSum"},
  };
  for (const auto& test : kCases) {
    Call(test.Function, test.Fluid, test.Given);
    EXPECT_EQ(g_error.ErrorNumber, test.Error) << test.Function << '(' << test.Fluid << ')';
    EXPECT_THAT(PendingErrorText(), HasSubstr(test.Text));
  }
}

TEST_F(RealFluid, WarnsOutsideItsRangeEachTimeButNotForTheJacobian) {
  for (const bool jacobian : {false, false, true}) {
    SetupForWarnings();
    g_run.JacobianPass = jacobian;
    EXPECT_GT(Value("Enthalpy", "R134a", {{kT, 226.85L}, {kP, 100}}), 0);
    ASSERT_EQ(g_warnings.Lines.size(), jacobian ? 0U : 1U);
    if (!jacobian) {
      EXPECT_THAT(g_warnings.Lines[0].Text,
                  HasSubstr("range for R134a.  The allowable range is 169.9 < T [K] < 460"));
    }
  }
}

TEST_F(RealFluid, AStopRequestEndsASearchAsSuch) {
  host_.WantsToStop = [] { return true; };
  const std::shared_ptr<TFluid> fluid = AllocateFluid(Substance::Nitrogen);
  RestartInterruptPolling();
  fluid->Temperature(SetInputs(*fluid, Inputs{{kH, 301.5L}, {kS, 6.01L}}));
  EXPECT_EQ(g_error.ErrorNumber, Msg::Cancelled);
}

TEST_F(RealFluid, ReferenceStatesHoldInEveryUnitSystem) {
  SubstanceAt(Substance::R134a).RefStateOption = ReferenceState::IIR;
  EXPECT_NEAR(Value("Enthalpy", "R134a", {{kT, 0}, {kX, 0}}), 200, 1e-9);
  EXPECT_NEAR(Value("Entropy", "R134a", {{kT, 0}, {kX, 0}}), 1, 1e-9);
  EXPECT_NEAR(Value("Temperature", "R134a", {{kH, 200}, {kX, 0}}), 0, 1e-9);
  g_settings.Units.MolarBasis = true;
  EXPECT_NEAR(Value("Enthalpy", "R134a", {{kT, 0}, {kX, 0}}), 200 * 102.032, 1e-6);
  g_settings.Units = {.EnglishUnits = true};
  EXPECT_NEAR(Value("Enthalpy", "R134a", {{kT, 32}, {kX, 0}}), 85.98, 0.005);

  g_settings.Units = {};
  SubstanceAt(Substance::Ammonia).RefStateOption = ReferenceState::NBP;
  EXPECT_NEAR(Value("Enthalpy", "R717", {{kP, 101.325L}, {kX, 0}}), 0, 1e-9);
}

TEST_F(RealFluid, FollowsAReferenceStateChosenAfterItWasMade) {
  const std::shared_ptr<TFluid> fluid = AllocateFluid(Substance::R134a);
  const PropertyInputs inputs = SetInputs(*fluid, Inputs{{kT, -40}, {kX, 0}});
  EXPECT_NEAR(fluid->Enthalpy(inputs), 0, 1e-9);
  SubstanceAt(Substance::R134a).RefStateOption = ReferenceState::IIR;
  EXPECT_NEAR(fluid->Enthalpy(inputs), 148.14, 0.005);
}

TEST_F(RealFluid, RefusesAReferenceStateThatItDoesNotHave) {
  SubstanceAt(Substance::Helium).RefStateOption = ReferenceState::ASH;
  AllocateFluid(Substance::Helium);
  EXPECT_EQ(PendingErrorText(), "The ASH reference option is not valid for Helium.");
  SubstanceAt(Substance::CarbonDioxide).RefStateOption = ReferenceState::NBP;
  AllocateFluid(Substance::R744);
  EXPECT_EQ(PendingErrorText(), "The NBP reference option is not valid for CarbonDioxide.");
}

TEST_F(RealFluid, DerivedPropertiesAgreeBetweenUnitSystems) {
  constexpr Real kMolarMass = 102.032L;
  const struct {
    const char* Function;
    PropertyKind Kind;
    bool PerMole = false;
  } kCases[] = {
      {"SpecHeat", kS, true},
      {"Cv", kS, true},
      {"SoundSpeed", PropertyKind::Velocity},
      {"Fugacity", kP},
      {"Prandtl", PropertyKind::None},
      {"Viscosity", PropertyKind::Viscosity},
      {"Conductivity", PropertyKind::Conductivity},
  };
  const UnitSystemRec kSystems[] = {
      {.MolarBasis = true, .PressureUnit = PressureUnits::Bar, .EnergyUnit = EnergyUnits::J},
      {.EnglishUnits = true},
      {.EnglishUnits = true, .MolarBasis = true, .PressureUnit = PressureUnits::Atm},
  };
  for (const Real t : {280, 350}) {
    for (const auto& test : kCases) {
      const auto value_in = [&](const UnitSystemRec& units) {
        g_settings.Units = units;
        return Value(test.Function, "R134a", {{kT, FromSI(units, kT, t)}, {kP, FromSI(units, kP, 1000)}});
      };
      const Real si = value_in({});
      for (const UnitSystemRec& units : kSystems) {
        const Real expected =
            FromSI(units, test.Kind, si) * (test.PerMole && units.MolarBasis ? kMolarMass : 1);
        EXPECT_NEAR(value_in(units) / expected, 1, 2e-4)
            << test.Function << " in " << GetUnitSystemText(units);
      }
    }
  }
}

}  // namespace
}  // namespace zor
