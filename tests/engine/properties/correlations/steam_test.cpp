/*
 * Checks the steam and ice properties from the bottom up: the formulation's own states first, then
 * solved equation texts in several unit systems, errors and warnings, phase names, a walk along
 * the whole dome, and the plot lines. The direct calls take no $UnitSystem line, so the tests that
 * use them with absolute temperatures or English units set g_settings first. The plot test works
 * in two steps, where one request offers values and the next draws a line for one of them.
 */
#include "engine/properties/correlations/steam/formulation.h"
#include "engine/properties/correlations/steam/steam_state.h"
#include "tests/engine/properties/correlations/property_cases.h"
#include "tests/engine/properties/property_calls.h"

namespace zor {
namespace {

using Steam = PropertyCases;

// Covers liquid, vapor, the region near the critical point and dense states far above it.
TEST_F(Steam, TheFormulationMeetsItsCheckValues) {
  const struct {
    double T, D, P, u, h, s;  // g/cm^3 and MPa
  } kStates[] = {
      {300, 0.996556, 0.0758598374, 112.482792, 112.558914, 0.392809428},
      {300, 1.188202, 689.567259, 86.2719698, 666.617112, 0.154740856},
      {373.15, 0.00058, 0.0983998953, 2506.44261, 2676.0976, 7.36878191},
      {500, 0.000435, 0.0999621108, 2698.12875, 2927.92671, 7.94284025},
      {500, 0.838025, 9.83652256, 965.262984, 977.000728, 2.56693026},
      {647, 0.358, 22.0260963, 1968.46867, 2029.99408, 4.32297004},
      {700, 0.1, 21.9542725, 2689.7758, 2909.31852, 5.65843124},
      {900, 0.000241, 0.100062958, 3349.24555, 3764.44455, 9.16462834},
      {900, 0.870769, 668.273395, 2085.31226, 2852.76424, 4.2022482},
  };
  for (const auto& expected : kStates) {
    SCOPED_TRACE(expected.T);
    // StateAt takes kg/m^3, so the table's 0.996556 g/cm^3 becomes 996.556.
    const FluidState state = SteamIsotherm(expected.T).StateAt(1000 * expected.D);
    // The pressure comes back in kPa and is compared in MPa. Dense states get a looser tolerance
    // because a liquid's pressure changes steeply with density, so the rounded densities of the
    // table matter more there.
    EXPECT_NEAR(state.P / 1000 / expected.P, 1, expected.D > 0.5 ? 1e-4 : 1e-6);
    EXPECT_NEAR(state.u / expected.u, 1, 1e-6);
    EXPECT_NEAR(state.h / expected.h, 1, 1e-6);
    EXPECT_NEAR(state.s / expected.s, 1, 1e-6);
  }
}

TEST_F(Steam, Values) {
  // Steam, Steam_NBS, R718 and Water all reach the same fluid, while Ice at 0 C and 101.325 kPa
  // gives the solid, 333 kJ/kg below the liquid. The pair h=3374.0 and s=6.5971 comes from the
  // first two cases and must lead back to their 10000 kPa. A quality of 0.0005 still gets the
  // liquid's viscosity, not a two-phase error.
  ExpectValues("SI C kPa kJ mass", {
                                       {"y=Enthalpy(Steam,T=500,P=10000)", 3374.0, 0.05},
                                       {"y=Entropy(Steam_NBS,T=500,P=10000)", 6.5971, 5e-5},
                                       {"y=Volume(R718,T=500,P=10000)", 0.032784, 5e-7},
                                       {"y=T_sat(Steam,P=101.325)", 99.97, 0.005},
                                       {"y=P_sat(Steam,T=200)", 1553.6, 0.2},
                                       {"y=Enthalpy(Steam,T=100,x=1)-Enthalpy(Steam,T=100,x=0)", 2256.6, 0.2},
                                       {"y=Quality(Steam,P=10,s=6.5971)", 0.7932, 2e-4},
                                       {"y=Pressure(Steam,h=3374.0,s=6.5971)", 10000, 3},
                                       {"Enthalpy(Steam,T=y,P=100)=419.0/2", 50, 0.05},
                                       {"y=Enthalpy(Water,T=0,P=101.325)", 0.06, 0.005},
                                       {"y=Enthalpy(Ice,T=0,P=101.325)", -333.43, 0.01},
                                       {"y=Conductivity(Water,T=0,x=0)", 0.561, 0.001},
                                       {"y=Conductivity(Ice,T=0,x=0)", 2.09, 0.001},
                                       {"y=Cp(Water,P=1,x=0)", 4.195, 0.01},
                                       {"y=Cp(Water,T=0,P=100)", 4.228, 0.005},
                                       {"y=Cp(Steam,P=101.325,x=1)", 2.04, 0.01},
                                       {"y=Cv(Water,T=100,x=0)", 3.77, 0.01},
                                       {"y=Viscosity(Water,T=100,x=0.0005)", 2.82e-4, 1e-6},
                                   });
  // Below the freezing point the name Steam can also give ice: 250 K and 50 kPa yield -380.2
  // kJ/kg, and that enthalpy leads back to 250 K. At 260 K and 0.1 kPa it is still vapor.
  ExpectValues("SI K kPa kJ mass", {
                                       {"y=Viscosity(Water,T=300,P=101.325)", 8.54e-4, 5e-7},
                                       {"y=Conductivity(Water,T=300,P=101.325)", 0.610, 5e-4},
                                       {"y=Prandtl(Water,T=300,P=101.325)", 5.85, 0.01},
                                       {"y=SoundSpeed(Water,T=300,P=101.325)", 1501, 2},
                                       {"y=VolExpCoef(Water,T=300,P=101.325)", 2.75e-4, 2e-6},
                                       {"y=SurfaceTension(Water,T=300)", 0.0717, 5e-5},
                                       {"y=Viscosity(Steam,T=400,P=10)", 1.33e-5, 1e-7},
                                       {"y=Viscosity(Steam,T=260,P=0.1)", 9e-6, 3e-7},
                                       {"y=Fugacity(Water,T=300,P=101.325)", 3.53, 0.01},
                                       {"y=Volume(Ice,T=250,x=0)", 0.00108698, 5e-9},
                                       {"y=Entropy(Ice,T=250,x=0)", -1.399, 5e-4},
                                       {"y=Enthalpy(Steam,T=250,P=50)", -380.2, 0.05},
                                       {"y=Temperature(Steam,h=-380.18,P=50)", 250, 0.01},
                                       {"y=Temperature(Ice,v=0.00108698,x=0)", 250, 0.05},
                                       {"y=P_sat(Ice,T=250)", 0.07603, 5e-6},
                                       {"y=T_sat(Ice,P=P_sat(Ice,T=200))", 200, 1e-6},
                                       {"y=Conductivity(Ice,T=260,P=101.325)", 2.137, 5e-4},
                                       {"y=T_sat(Steam,P=22064)", 647.142, 1e-3},
                                   });
  // The same state as above in other units: 80.33 F is 300 K and 14.696 psia is 101.325 kPa. The
  // speed of sound is divided by 0.3048 to get ft/s, while the Prandtl number must stay 5.85.
  ExpectValues("Eng F psia mass", {
                                      {"y=SoundSpeed(Water,T=80.33,P=14.696)", 1501 / 0.3048, 7},
                                      {"y=Fugacity(Steam,T=600,P=100)", 98.4, 0.2},
                                      {"y=Cp(Water,T=80.33,P=14.696)", 0.999, 0.001},
                                      {"y=Prandtl(Water,T=80.33,P=14.696)", 5.85, 0.01},
                                  });
  ExpectValues("SI K bar J molar", {
                                       {"y=SoundSpeed(Water,T=300,P=1)", 1501, 2},
                                       {"y=Prandtl(Water,T=300,P=1)", 5.85, 0.01},
                                       {"y=Enthalpy_fusion(Ice)", 6010000, 1e-6},
                                   });
}

TEST_F(Steam, ErrorsAndWarnings) {
  // The limit for T_sat lies between 22064 kPa, which the value cases accept, and the 22064.1 kPa
  // refused here. A pressure of -1 and one of 0 fail in different ways: the first is rejected as
  // negative, the second does not converge.
  ExpectErrors(
      "SI K kPa kJ mass",
      {
          {"y=Temperature(Steam,T=300,P=100)", Msg::InputSameAsOutput},
          {"y=Enthalpy(Steam,T=300)", Msg::TwoPropertiesRequired},
          {"y=Enthalpy(Steam,T=400,P=P_sat(Steam,T=400))", Msg::StateOnSaturationLine, "400 K"},
          {"y=Enthalpy(Steam,T=400,P=-1)", Msg::NegativeAbsolutePressure},
          {"y=Enthalpy(Steam,T=-4,P=100)", Msg::LogOfNonPositive},
          {"y=Enthalpy(Steam,T=647.2,x=1)", Msg::AboveCriticalPoint},
          {"y=Enthalpy(Steam,P=100,x=1.2)", Msg::QualityOutOfRange},
          {"y=T_sat(Steam,P=22064.1)", Msg::AboveCriticalPoint},
          {"y=T_sat(Steam,P=-1)", Msg::NegativeSaturationPressure,
           "The absolute pressure is zero or negative.  Try setting limits on variables to avoid this "
           "problem."},
          {"y=T_sat(Steam,P=0)", Msg::PropertyNotConverged},
          {"y=T_sat(Steam,T=300)", Msg::AcceptsOnlyParameter, "pressure"},
          {"y=Entropy(Steam,h=100,u=90)", Msg::EnthalpyWithIntEnergy},
          {"y=Pressure(Steam,T=500,h=900)", Msg::PropertyNotConvergedWithInputs, "T=500 K and h=900 kJ/kg"},
          {"y=Temperature(Steam,P=100,h=-100)", Msg::PropertyNotConvergedWithInputs},
          {"y=Pressure(Steam,s=-30,v=1)", Msg::PropertyNotConvergedWithInputs},
          {"y=Temperature(Steam,h=3000,x=1)", Msg::PropertyNotConverged},
          {"y=Cv(Steam,T=400,x=0.5)", Msg::UndeterminedInTwoPhase, "Cv can"},
          {"y=Prandtl(Steam,T=400,x=0.5)", Msg::UndeterminedInTwoPhase, "Prandtl number"},
          {"y=Viscosity(Ice,T=260,P=100)", Msg::NoDataForConditions},
      });
  ExpectWarnings("SI K", {{"y=SurfaceTension(Water,T=200)", "273.15 K < T < 647.09 K"}});
}

TEST_F(Steam, PhaseNames) {
  // At 427 C, above the critical temperature, 25000 kPa is also above the critical pressure but
  // 10000 kPa is not, so only the first is supercritical. An enthalpy of 1000 kJ/kg at 100 kPa
  // lies between liquid and vapor.
  ASSERT_TRUE(
      Solve("a$=Phase$(Steam,T=427,P=25000); b$=Phase$(Steam,T=427,P=10000); c$=Phase$(Steam,P=100,h=1000)\n"
            "d$=Phase$(Ice,T=0,P=100)"));
  EXPECT_EQ(StringOf("a$") + StringOf("b$") + StringOf("c$") + StringOf("d$"),
            "supercriticalsuperheatedsaturatedliquid");
}

// Where the correlation and the formulation disagree about the line, and where the isotherms are flat.
TEST_F(Steam, HasNoGapsAlongTheDome) {
  g_settings.Units.TempScale = TemperatureScale::Absolute;
  // The steps shrink from 3.1 K to 0.02 K above 640 K, since the properties change fastest close
  // to the critical point.
  for (Real t = 273.2L; t < 647.1L; t += t < 640 ? 3.1L : 0.02L) {
    SCOPED_TRACE(static_cast<double>(t));
    const std::optional<Saturation> dome = SatStateFromT(t);
    ASSERT_TRUE(dome);
    const Real p = dome->Vapor.P;
    // SatPressure is the correlation and p the formulation's own value. They may differ by 0.16 %.
    EXPECT_NEAR(SatPressure(t) / p, 1, 0.0016);
    // One part in a million above p must already be liquid, and as little below it vapor. This
    // holds only if p, not the correlation's pressure, decides the phase; otherwise states between
    // the two would fall on the wrong side.
    EXPECT_EQ(Call("Quality", "Steam", {AtT(t), AtP(p * 1.000001L)}), kLiquidQuality);
    EXPECT_EQ(Call("Quality", "Steam", {AtT(t), AtP(p * 0.999999L)}), kVaporQuality);
    for (const Real x : {0, 1}) {
      const Real h = Call("Enthalpy", "Steam", {AtP(p), AtX(x)});
      // Moves the enthalpy 0.01 kJ/kg out of the dome, down for liquid and up for vapor, and
      // expects nearly the same temperature there, so there is no jump at the edge.
      EXPECT_NEAR(Call("Temperature", "Steam", {AtP(p), AtH(h + (x - 0.5L) / 50)}), t, 0.15) << x;
      EXPECT_GT(Call("Cp", "Steam", {AtP(p), AtX(x)}), 1.8) << x;
      EXPECT_GT(Call("SoundSpeed", "Steam", {AtP(p), AtX(x)}), 100) << x;
    }
  }
}

TEST_F(Steam, PlotData) {
  const PlotRequest shares = {.LineValues = {0.1L, 0.3L, 0.5L, 0.9L}};
  const struct {
    int Values;  // the code that offers the line's value, if it needs one
    int Line;
    size_t Points;
  } kLines[] = {{0, 11, 18},  {0, 12, 14},  {10, 13, 22}, {0, 14, 22},  {15, 16, 24}, {0, 21, 13},
                {0, 22, 13},  {20, 23, 12}, {25, 26, 22}, {0, 31, 24},  {0, 42, 24},  {30, 33, 47},
                {40, 43, 27}, {0, 44, 22},  {35, 36, 22}, {45, 46, 22}, {0, 61, 18},  {0, 62, 14},
                {60, 63, 22}, {0, 64, 22},  {0, 66, 0},   {0, 71, 0}};
  for (const auto& test : kLines) {
    // The inner request turns the shares into values where the line needs them, and the outer one
    // draws the second. For code 13, request 10 offers the pressures first. Codes 66 and 71 draw
    // nothing and must return no points.
    const PlotRequest line =
        Plot(Substance::Steam, test.Line, Plot(Substance::Steam, test.Values, shares), 2);
    EXPECT_EQ(line.Xs.size(), test.Points) << test.Line;
  }

  const PlotRequest isotherm = Plot(Substance::Steam, 43, {.LineValues = {100}}, 1);
  // The point at index 17 of the 100 C isotherm is close to saturated vapor, which has about 101.3
  // kPa and 2676 kJ/kg.
  EXPECT_NEAR(isotherm.Ys.at(17), 101.32, 0.01);
  EXPECT_NEAR(isotherm.Xs.at(17), 2675.7, 0.1);
  // A pressure above the critical one never crosses the dome, yet its line has the same 22 points
  // as in the table. The same goes for the 450 C isotherm and its 47.
  EXPECT_EQ(Plot(Substance::Steam, 13, {.LineValues = {30000}}, 1).Xs.size(), 22);
  EXPECT_EQ(Plot(Substance::Steam, 33, {.LineValues = {450}}, 1).Xs.size(), 47);
  EXPECT_EQ(Plot(Substance::Steam, 16, {.LineValues = {0.0011L}}, 1).Xs.size(), 12);
  EXPECT_NEAR(Plot(Substance::Steam, 35).LineValues[3], 8.3, 1e-12);
  g_settings.Units.EnglishUnits = true;
  // The offered values are fixed figures that depend on the unit system. The switch comes last
  // because the requests above expect SI values.
  EXPECT_NEAR(Plot(Substance::Steam, 25).LineValues[3], 1.5, 1e-12);
}

}  // namespace
}  // namespace zor
