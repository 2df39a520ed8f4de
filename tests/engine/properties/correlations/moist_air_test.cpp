/*
 * Checks moist air from three sides: values and errors of the property functions, recovery of a
 * state from many input pairs, and the lines of the psychrometric chart. A state needs total
 * pressure and two more independent properties, so At1Atm and the local call helper supply the
 * pressure and leave the pair to each case. The chart test hands one request from call to call and
 * changes its line values on the way, so the order of its steps matters.
 */
#include "engine/properties/correlations/ideal_gas/air.h"
#include "engine/properties/correlations/moist_air/psychrometric_chart.h"
#include "tests/engine/properties/correlations/property_cases.h"
#include "tests/engine/properties/property_calls.h"

namespace zor {
namespace {

using MoistAir = PropertyCases;

// The inputs are the two remaining properties as equation text. Since the result starts with "y=",
// a case can append another term to compare two calls.
std::string At1Atm(const std::string& function, const std::string& inputs) {
  return "y=" + function + "(AirH2O,P=101.325," + inputs + ")";
}

TEST_F(MoistAir, Values) {
  // Internal energy is h - Pv, with Pv = 0.83043 * 101.325 = 84.143. The dew point row builds its
  // humidity ratio from 0.6112 kPa, the vapour pressure at 0 C, so 0 must come back. Air at 20 C
  // holds about 0.0147, so w=0.03 is beyond saturation and both dew point and wet bulb stay at 20.
  // Completely dry air still gets a finite dew point.
  ExpectValues("SI C kPa kJ mass",
               {
                   {At1Atm("Enthalpy", "T=20,w=0.01"), 45.51, 0.005},
                   {At1Atm("HumRat", "T=25,R=1"), 0.020062, 5e-7},
                   {At1Atm("HumRat", "T=30,B=20"), 0.010514, 5e-7},
                   {At1Atm("Volume", "T=20,w=0"), 0.83043, 5e-6},
                   {At1Atm("IntEnergy", "T=20,w=0"), 20.13 - 84.143, 0.01},
                   {At1Atm("Entropy", "T=20,w=0") + "-Entropy(Air,T=20,P=101.325)", 0, 1e-12},
                   {At1Atm("Entropy", "T=20,D=20"), 5.8126, 0.001},
                   {At1Atm("Cp", "T=20,w=0"), 1.007, 5e-4},
                   {At1Atm("Cv", "T=20,R=0.5"), 0.730, 0.001},
                   {At1Atm("Viscosity", "T=20,R=0.5"), 1.83e-5, 1e-7},
                   {At1Atm("Conductivity", "T=20,R=0.5"), 0.0252, 1e-4},
                   {At1Atm("DewPoint", "T=20,w=0.62198*0.6112/(101.325-0.6112)"), 0, 0.002},
                   {At1Atm("DewPoint", "T=20,w=0.03"), 20, 1e-9},
                   {At1Atm("DewPoint", "T=20,R=0"), -101.6, 0.5},
                   {At1Atm("WetBulb", "T=20,R=1"), 20, 1e-6},
                   {At1Atm("WetBulb", "T=20,w=0.03"), 20, 1e-9},
                   {At1Atm("WetBulb", "T=200,w=0.05"), 55.4, 0.3},
                   {At1Atm("Enthalpy", "T=-50,w=1E-5") + "-Enthalpy(AirH2O,P=100,T=-50,w=0)", 0.02408, 2e-5},
               });
  // Quantities per kg of dry air are multiplied by 28.9669 to give them per kmol of dry air. The
  // humidity ratio stays a ratio of masses, so 0.010514 is the same on both bases.
  ExpectValues("SI C kPa kJ molar", {
                                        {At1Atm("HumRat", "T=30,B=20"), 0.010514, 5e-7},
                                        {At1Atm("Enthalpy", "T=20,w=0.01"), 45.51 * 28.9669, 0.2},
                                        {At1Atm("Entropy", "T=20,D=20"), 5.8126 * 28.9669, 0.03},
                                        // The water counts per kmol of dry air, as in the enthalpy.
                                        {At1Atm("Entropy", "T=20,w=0.01"), 5.77138 * 28.9669, 0.002},
                                    });
  // Dry air's English enthalpy is its kJ/kg value times 0.42992, not divided by 2.326.
  const auto kDryAirAt100F = static_cast<double>(
      (DryAirEnthalpyRaw((100 + 459.67L) / 1.8L) - DryAirEnthalpyRaw(459.67L / 1.8L)) * 0.42992L);
  // The English scale has its zero for dry air at 0 F, which is why the expected value at 100 F is
  // a difference of two raw enthalpies.
  ExpectValues("Eng F psia mass", {
                                      {"y=Enthalpy(AirH2O,T=0,P=14.696,w=0)", 0, 1e-9},
                                      {"y=Enthalpy(AirH2O,T=100,P=14.696,w=0)", kDryAirAt100F, 1e-9},
                                      {"y=Enthalpy(AirH2O,T=80,P=14.696,R=0.5)", 31.2, 0.1},
                                      {"y=WetBulb(AirH2O,T=80,P=14.696,R=0.5)", 66.7, 0.1},
                                  });
}

TEST_F(MoistAir, Errors) {
  // The first rows give too few inputs, a set without pressure, or the wanted property itself.
  // Others are complete but impossible: at 120 C and 90 % humidity the vapour pressure would be
  // about 179 kPa, above the total, and 400 C is above water's critical temperature. A volume of
  // 0.9 at 20 C would need far more water than saturated air holds, so the search ends without a
  // solution.
  ExpectErrors("SI C kPa kJ mass",
               {
                   {"y=Enthalpy(AirH2O,T=20,P=100)", Msg::MoistAirEnthalpyInputs},
                   {"y=Enthalpy(AirH2O,T=20,R=0.5,w=0.01)", Msg::MoistAirEnthalpyInputs},
                   {At1Atm("HumRat", "T=20,w=0.01"), Msg::HumRatInputs},
                   {At1Atm("RelHum", "T=20,R=0.5"), Msg::InputSameAsOutput},
                   {At1Atm("RelHum", "T=20,s=5"), Msg::RelHumInputs},
                   {At1Atm("DewPoint", "h=40,R=0.5"), Msg::DewPointInputs},
                   {At1Atm("WetBulb", "v=0.85,R=0.5"), Msg::WetBulbInputs},
                   {At1Atm("Temperature", "D=10,R=0.5"), Msg::MoistAirTemperatureInputs},
                   {At1Atm("IntEnergy", "T=20,B=15"), Msg::MoistAirIntEnergyInputs},
                   {At1Atm("Density", "h=40,R=0.5"), Msg::MoistAirInputs, "Volume or density"},
                   {At1Atm("Enthalpy", "T=20,R=1.1"), Msg::RelHumOutOfRange},
                   {At1Atm("Enthalpy", "T=20,w=-0.1"), Msg::NegativeHumidityRatio},
                   {At1Atm("HumRat", "T=120,R=0.9"), Msg::VaporPressureAboveTotal},
                   {At1Atm("HumRat", "T=400,B=50"), Msg::AboveCriticalPoint},
                   {At1Atm("HumRat", "T=20,v=0.9"), Msg::NotConvergedCheckInputs, "The humidity ratio"},
                   {At1Atm("Temperature", "v=0.8,w=0.03"), Msg::NotConvergedCheckInputs, "Temperature"},
                   {At1Atm("Temperature", "B=10,w=0.03"), Msg::NotConvergedCheckInputs},
                   {At1Atm("Prandtl", "T=20,R=0.5"), Msg::NotImplementedForMoistAir, "Prandtl"},
                   {"y=MolarMass(AirH2O)", Msg::MoistAirMolarMass},
                   {"y=T_crit(AirH2O)", Msg::PropertiesUnavailable},
               });
}

TEST_F(MoistAir, EveryPairLeadsBackOnBothBases) {
  // The states cover both sides of freezing and of boiling. At 150 C the humidity is just 2 %,
  // which keeps the vapour pressure below the total of 95 kPa.
  const std::pair<Real, Real> kStates[] = {{-60, 0.5L}, {-10, 0.8L}, {4, 0.3L},
                                           {25, 0.5L},  {90, 0.9L},  {150, 0.02L}};
  for (const bool molar : {false, true}) {
    g_settings.Units.MolarBasis = molar;
    for (const auto& [celsius, humidity] : kStates) {
      const auto call = [](const char* function, StateInput a, StateInput b) {
        return Call(function, "AirH2O", {a, AtP(95), b});
      };
      const StateInput t = AtT(celsius);
      const StateInput r = {PropertyKind::RelHum, humidity};
      // The humidity ratio comes first because the dew point below is computed from it.
      const StateInput w = {PropertyKind::HumRat, call("HumRat", t, r)};
      const StateInput b = {PropertyKind::WetBulb, call("WetBulb", t, r)};
      const StateInput d = {PropertyKind::DewPoint, call("DewPoint", t, w)};
      const StateInput h = AtH(call("Enthalpy", t, r));
      const StateInput v = AtV(call("Volume", t, r));
      // Compares by ratio, so a wanted value must not be zero; none of the temperatures in the
      // table is. The index in the message counts the pairs from 0.
      const auto expect = [&](const char* function, StateInput wanted,
                              std::initializer_list<std::array<StateInput, 2>> pairs) {
        int index = 0;
        for (const auto& pair : pairs) {
          // Above boiling the steam tables give the saturation pressure one way, the correlation the other.
          EXPECT_NEAR(call(function, pair[0], pair[1]) / wanted.Value, 1, celsius > 100 ? 5e-4 : 1e-6)
              << function << " from pair " << index++ << " at " << t.Value;
        }
      };
      // Temperature is recovered without being an input, so these pairs go through a search or an
      // inversion, and any weakness in the forward functions would show as a ratio away from 1.
      expect("Temperature", t, {{r, w}, {b, w}, {b, r}, {v, w}, {v, r}, {h, w}, {h, r}});
      expect("HumRat", w, {{t, b}, {t, h}, {t, v}, {t, d}, {b, r}, {h, r}, {v, r}});
      // Relative humidity has the most pairs, including wet bulb with dew point, where neither
      // dry-bulb temperature nor humidity ratio is given.
      expect("RelHum", r, {{t, w}, {t, d}, {t, b}, {t, h}, {t, v}, {h, w}, {h, d}, {h, v}, {v, w}, {b, d}});
      expect("DewPoint", d, {{t, r}, {t, b}, {r, w}, {v, w}, {v, r}});
      expect("WetBulb", b, {{t, w}, {t, d}, {t, h}, {r, w}, {h, w}, {h, r}});
      expect("Enthalpy", h, {{t, w}, {t, b}, {t, d}, {r, d}, {v, w}, {v, r}});
      expect("Volume", v, {{t, w}, {t, b}, {r, w}});
    }
  }
}

TEST_F(MoistAir, Chart) {
  PlotRequest chart = Plot(Substance::AirH2O, 50);
  EXPECT_EQ(chart.LineCount, 6);
  // Code 1 applied to a chart request checks its limits and returns the verdict in LineCount.
  EXPECT_EQ(Plot(Substance::AirH2O, 1, chart).LineCount, kChartSound);

  const PlotRequest saturation = Plot(Substance::AirH2O, 51, chart);
  ASSERT_EQ(saturation.Ys.size(), 19);
  EXPECT_NEAR(saturation.Ys.front(), 0.003772, 5e-7);
  EXPECT_NEAR(saturation.Ys.back(), 0.04885, 5e-6);

  // The line for a wet bulb of 10 C starts on the saturation curve, where dry bulb and wet bulb
  // agree, and runs to completely dry air at about 28.8 C.
  const PlotRequest wet_bulb = Plot(Substance::AirH2O, 53, chart, 1);
  ASSERT_EQ(wet_bulb.Xs.size(), 12);
  EXPECT_NEAR(wet_bulb.Xs.front(), 10, 1e-9);
  EXPECT_NEAR(wet_bulb.Xs.back(), 28.8, 0.1);
  EXPECT_EQ(wet_bulb.Ys.back(), 0);
  EXPECT_LT(Plot(Substance::AirH2O, 53, chart, 6).Xs.size(), 10);

  chart.LineValues[0] = 0.85L;
  EXPECT_EQ(Plot(Substance::AirH2O, 56, chart, 1).Xs.size(), 11);
  // A volume of 0.1 would need air at roughly 35 K, far colder than the chart, so the line has no
  // points.
  chart.LineValues[0] = 0.1L;
  EXPECT_TRUE(Plot(Substance::AirH2O, 56, chart, 1).Xs.empty());

  // Water's saturation pressure at 126 C is more than twice atmospheric. The line from code 52 is
  // still complete, while the check reports boiling and the saturation curve stops after 15 of its
  // 19 points with the error left pending.
  chart.LineValues[kChartHighTemperature] = 126;
  EXPECT_EQ(Plot(Substance::AirH2O, 52, chart).Xs.size(), 19);
  EXPECT_EQ(Plot(Substance::AirH2O, 1, chart).LineCount, kChartBoils);
  EXPECT_EQ(Plot(Substance::AirH2O, 51, chart).Xs.size(), 15);
  EXPECT_TRUE(FailedWith(Msg::VaporPressureAboveTotal));
}

}  // namespace
}  // namespace zor
