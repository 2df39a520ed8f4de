/*
 * Checks the ideal gas properties through complete equations, through direct property calls and
 * through the data for plots. Expected numbers come from reference values or from identities that
 * an ideal gas must satisfy, such as h - u = Pv. The consistency tests run over the list from
 * GasNames, computing one state from temperature and pressure and then recovering it from other
 * pairs. Unit settings matter throughout: a temperature passed to a call is read in the scale then
 * in force.
 */
#include <fmt/format.h>

#include "engine/properties/correlations/ideal_gas/built_in_gases.h"
#include "tests/engine/properties/correlations/property_cases.h"
#include "tests/engine/properties/property_calls.h"

namespace zor {
namespace {

using IdealGases = PropertyCases;

TEST_F(IdealGases, Values) {
  // Several rows follow from the ideal gas law. Volume is RT/(MP), Cp - Cv is 8.31434 / 28.9669 =
  // 0.28703, the expansion coefficient at 400 K is 1/400, and fugacity equals pressure, so 250 +
  // 50 gives 300. The difference across 2000 K must be about cp times 0.0002 K, which would expose
  // a jump in the enthalpy there.
  ExpectValues("SI K kPa kJ mass",
               {
                   {"y=Enthalpy(Air,T=300)", 300.43, 0.005},
                   {"y=Enthalpy(Air,T=1000)", 1046.31, 0.005},
                   {"y=Enthalpy(Air,T=2000.0001)-Enthalpy(Air,T=1999.9999)", 0.00025, 1e-5},
                   {"y=IntEnergy(Air,T=300)", 214.32, 0.005},
                   {"y=Entropy(Air,T=1000,P=101.325)", 6.9670, 5e-5},
                   {"y=Entropy(Air,T=200,P=101.325)", 5.2950, 5e-4},
                   {"y=Temperature(Air,s=6.9670,P=101.325)", 1000, 0.05},
                   {"y=Temperature(He,P=100,s=Entropy(He,T=5500,P=100))", 5500, 1e-6},
                   {"y=Volume(N2,T=300,P=100)", 8.31434 * 3 / 28.013, 1e-9},
                   {"y=Cp(Air,T=300)", 1.0047, 5e-5},
                   {"y=Cp(Air,T=1000)", 1.1408, 5e-5},
                   {"y=Cp(Air,T=2500)", 1.2765, 0.003},
                   {"y=Cp(Air,T=300)-Cv(Air,T=300)", 0.28703, 1e-5},
                   {"y=Cp(C8H18,T=500)", 2.50, 0.02},
                   {"y=Viscosity(Air,T=300)", 1.857e-5, 5e-9},
                   {"y=Viscosity(O2,T=300)", 2.068e-5, 5e-9},
                   {"y=Viscosity(NO,T=300)", 1.92e-5, 5e-8},
                   {"y=Conductivity(CH4,T=300)", 0.03425, 5e-6},
                   {"y=Conductivity(O2,T=300)", 0.0265, 5e-4},
                   {"y=Prandtl(Air,T=300)", 0.727, 0.002},
                   {"y=VolExpCoef(Air,h=Enthalpy(Air,T=400))", 0.0025, 1e-9},
                   {"y=Fugacity(CO2,T=300,P=250)+Fugacity(Ar,T=300,v=Volume(Ar,T=300,P=50))", 300, 1e-6},
                   {"y=T_crit(CH4)+T_triple(CH4)", 190.564 + 90.694, 1e-9},
                   {"y=isIdealGas(Air)", 1, 0},
               });
  // On a molar basis the enthalpy of CO2 at 298.15 K is its enthalpy of formation, so the zero
  // point differs from that of a table starting at 0 K.
  ExpectValues("SI K kPa kJ molar", {
                                        {"y=Enthalpy(CO2,T=298.15)", -393486, 1e-6},
                                        {"y=Entropy(CH4,T=298.15,P=100)", 186.36, 1e-9},
                                        {"y=v_crit(H2O)", 0.05595, 1e-5},
                                        {"y=Enthalpy_fusion(C2H5OH)", 5020, 1e-9},
                                        {"y=Enthalpy_fusion(CH3OH)", 3205, 1e-9},
                                        {"y=Prandtl(Air,T=300)", 0.727, 0.002},
                                    });
  // The Prandtl number has no dimension, so the same 0.727 is expected in every unit system here;
  // a missed conversion of Cp, viscosity or conductivity would change it.
  ExpectValues("SI K Pa J mass", {
                                     {"y=SoundSpeed(Air,T=300)", 347.2, 0.05},
                                     {"y=Cv(Air,T=300)", 717.7, 0.1},
                                     {"y=Prandtl(Air,T=300)", 0.727, 0.002},
                                 });
  // 80.33 F is 540 R, the same state as 300 K, and 40.33 F is 500 R, which makes the expansion
  // coefficient 1/500.
  ExpectValues("Eng F psia mass", {
                                      {"y=SoundSpeed(Air,T=80.33)", 1139.1, 0.2},
                                      {"y=Density(Air,T=70,P=14.696)", 0.07489, 2e-5},
                                      {"y=VolExpCoef(Air,T=40.33)", 0.002, 1e-9},
                                      {"y=ek_LJ(Air)", 185.94, 1e-9},
                                  });
}

TEST_F(IdealGases, Errors) {
  // Enthalpy and internal energy of an ideal gas depend on temperature alone. That is why h with P
  // is one input too many for a temperature, while T with h still leaves entropy undetermined.
  // With the fluid in a string variable, the unsuitable indicator R is still reported.
  ExpectErrors("SI K kPa kJ mass",
               {
                   {"y=Temperature(Air,P=100)", Msg::IdealGasTemperatureUndetermined, "its pressure"},
                   {"y=Temperature(Air,h=300,P=100)", Msg::TooManyIdealGasInputs},
                   {"y=Temperature(Air,h=-500)", Msg::FunctionNotConverged, "The Temperature"},
                   {"y=Temperature(Air,P=0,s=6)", Msg::LogOfNonPositive},
                   {"y=Enthalpy(Air,T=300,P=100)", Msg::TooManyIdealGasInputs},
                   {"y=Enthalpy(Air,h=300)", Msg::WrongIndependentVariable},
                   {"y=Enthalpy(Air,P=100)", Msg::IdealGasEnthalpyFromPressure},
                   {"y=Enthalpy(Air,s=6)", Msg::EnthalpyFromEntropyOnly},
                   {"y=Enthalpy(Air,v=1)", Msg::EnthalpyFromVolumeOnly},
                   {"y=Enthalpy(N2,T=-1)", Msg::NegativeAbsoluteTemperature},
                   {"y=IntEnergy(Air,v=1)", Msg::IntEnergyUndetermined, "only volume"},
                   {"y=Entropy(Air,T=300)", Msg::InsufficientPropertyInputs},
                   {"y=Entropy(Air,T=300,h=300)", Msg::InsufficientPropertyInputs},
                   {"y=Entropy(Air,T=300,x=1)", Msg::QualityOfIdealGas},
                   {"F$='Air'; y=Entropy(F$,T=300,R=1)", Msg::BadPropertyIndicator},
                   {"y=Volume(Air,T=300)", Msg::TwoPropertiesRequired},
                   {"y=Cp(Air,T=300,P=100)", Msg::TemperatureOnlyArgument, "ideal gas SpecHeat"},
                   {"y=SurfaceTension(Air,T=300)", Msg::NotApplicableToIdealGas},
                   {"y=T_crit(Air)", Msg::PropertiesUnavailable, "Critical"},
                   {"y=Dipole(NO2)", Msg::PropertyDataUnavailable, "Dipole"},
                   {"y=Enthalpy_fusion(He)", Msg::PropertyDataUnavailable},
               });
}

// What air's enthalpy gives from 10 K up while an error waits to be reported.
TEST_F(IdealGases, AirsEnthalpyAfterAnErrorIsMinus99) {
  // Below 10 K the value must be the same with and without a pending error. The error has to be
  // cleared before the last check, or that would give -99 as well. The final number is per kmol:
  // 300.43 kJ/kg times 28.9669.
  const std::shared_ptr<const GasModel> air = FindBuiltInGas(Substance::Air);
  const Real cold = air->IdealEnthalpy(5);
  Fail(Msg::DivisionByZero);
  EXPECT_EQ(air->IdealEnthalpy(500), -99);
  EXPECT_EQ(air->IdealEnthalpy(5), cold);
  ClearError();
  EXPECT_NEAR(air->IdealEnthalpy(300), 8702.525767L, 1e-9);
}

TEST_F(IdealGases, WarnOutsideTheirRanges) {
  // An empty text means that no warning is expected. The limits belong to the property as well as
  // the gas: at 2000 K the enthalpy of SO2 passes silently while its entropy warns. Viscosity of
  // air is accepted at exactly 80 K and warned about at 79.9 K.
  ExpectWarnings(
      "SI K kPa kJ mass",
      {
          {"y=Enthalpy(CH4,T=100)", "CH4" + MessageText(Msg::CorrelationRange) + "200 K< T < 3500 K."},
          {"y=Enthalpy(Air,T=50)", "100<T<3500 K"},
          {"y=Enthalpy(C2H6,T=199.95)+Enthalpy(SO2,T=2000)+Viscosity(Air,T=80)", ""},
          {"y=Entropy(SO2,T=2000,P=100)", "200<T<1500 K"},
          {"y=Temperature(N2,h=4500)", "200<T<3500 K"},
          {"y=Temperature(CH4,P=100,s=Entropy(CH4,T=3499,P=100))", ""},
          {"y=Viscosity(Air,T=79.9)", "for Viscosity of Air"},
      });
}

// Gives the built-in gases and then three others. The count is taken before those are added, so it
// covers the built-in ones alone; a new built-in gas has to change it.
std::vector<std::string> GasNames() {
  std::vector<std::string> names;
  for (const Substance id : SortedSubstances()) {
    if (FindBuiltInGas(id)) names.push_back(SubstanceAt(id).Name);
  }
  EXPECT_EQ(names.size(), 23);
  for (const char* name : {"C6H6", "OH", "SF6"})
    names.push_back(SubstanceAt(FindOrAddSubstance(name).value()).Name);
  return names;
}

TEST_F(IdealGases, EveryPairLeadsBackAndTheFunctionsAgree) {
  // With the absolute scale the loop's kelvin values can be passed as temperatures unchanged.
  g_settings.Units.TempScale = TemperatureScale::Absolute;
  for (const std::string& gas : GasNames()) {
    for (const Real kelvin : {210, 300, 1000, 1900}) {
      SCOPED_TRACE(gas + " at " + std::to_string(kelvin));
      if (gas == "C5H12" && kelvin > 1500) continue;
      const StateInput t = AtT(kelvin);
      const StateInput p = AtP(350);
      const StateInput h = AtH(Call("Enthalpy", gas, {t}));
      const StateInput u = {kU, Call("IntEnergy", gas, {t})};
      const StateInput s = AtS(Call("Entropy", gas, {t, p}));
      const StateInput v = AtV(Call("Volume", gas, {t, p}));
      // Each set fixes the temperature in a different way: h or u alone, entropy with pressure or
      // volume, or volume with pressure through the gas law.
      for (const std::vector<StateInput>& given : {std::vector{h}, {u}, {p, s}, {s, v}, {v, p}})
        EXPECT_NEAR(Call("Temperature", gas, given), kelvin, 1e-3);
      // Here one input or the pair must yield the temperature first, and entropy or volume then
      // gives the pressure of 350.
      for (const std::vector<StateInput>& given : {std::vector{t, s}, {h, v}, {s, u}, {s, v}})
        EXPECT_NEAR(Call("Pressure", gas, given), 350, 1e-2);
      EXPECT_NEAR(h.Value - u.Value, p.Value * v.Value, 1e-9);

      // T ds = dh, except that air and nitrogen have two fits.
      const Real ds = Call("Entropy", gas, {AtT(kelvin + 1), p}) - Call("Entropy", gas, {AtT(kelvin - 1), p});
      EXPECT_NEAR(kelvin * ds / 2 / Call("Cp", gas, {t}), 1, gas == "Air" || gas == "N2" ? 5e-3 : 5e-4);
    }
  }
}

// The default guess is 1 K or 1 R, far below the range of every correlation.
TEST_F(IdealGases, AbsoluteTemperaturesAreFoundFromTheDefaultGuess) {
  for (const std::string& gas : GasNames()) {
    for (const char* units : {"SI K", "Eng R"}) {
      // The unknown y stands inside the property call, so the solver has to iterate from its
      // guess. In the English run 950 is in R, about 528 K.
      ExpectValues(units, {{fmt::format("Enthalpy({0},T=y)=Enthalpy({0},T=950)", gas), 950, 0.1},
                           {fmt::format("Entropy({0},T=y,v=1)=Entropy({0},T=950,v=1)", gas), 950, 0.1}});
    }
  }
  // The first row is an adiabatic flame temperature: methane burns with 2 O2 and 2 * 3.76 = 7.52
  // N2. The O2 and N2 on the reactant side are left out because their enthalpy is zero at 298.15
  // K.
  ExpectValues(
      "SI K kPa kJ molar",
      {{"Enthalpy(CH4,T=298.15)=Enthalpy(CO2,T=y)+2*Enthalpy(H2O,T=y)+7.52*Enthalpy(N2,T=y)", 2325, 1},
       // Down to half its lowest temperature, a gas still follows its correlation.
       {"y=Cp(CO2,T=100)", 45.75, 0.03}});
}

TEST_F(IdealGases, PlotData) {
  EXPECT_EQ(Plot(Substance::Air, 1).LineValues[0], 28.9669L);
  EXPECT_NEAR(Plot(Substance::Air, 30).LineValues[1], 545.37, 1e-9);
  EXPECT_TRUE(Plot(Substance::Air, 11).Xs.empty());
  EXPECT_EQ(Plot(Substance::Air, 65).LineCount, 0);

  // The request from code 10 carries the defaults into code 13, which draws its second line, the
  // one at 200 kPa. Its x values are entropies and its y values temperatures, from 0 C up to
  // 2726.85 C, which is 3000 K.
  const PlotRequest isobar = Plot(Substance::Air, 13, Plot(Substance::Air, 10), 2);
  ASSERT_EQ(isobar.Xs.size(), 48);
  EXPECT_NEAR(isobar.Ys.back(), 2726.85, 1e-9);
  EXPECT_NEAR(isobar.Xs.front(), Call("Entropy", "Air", {AtT(0), AtP(200)}), 1e-12);

  // Codes ending in 0 have this line at an offset of 3 and those ending in 5 at an offset of 1, so
  // 20 leads to 23 and 15 to 16.
  for (const int code : {15, 20, 25, 30, 40, 60}) {
    const PlotRequest line =
        Plot(Substance::CO2, code + (code % 10 == 0 ? 3 : 1), Plot(Substance::CO2, code), 3);
    EXPECT_EQ(line.Xs.size(), 48) << code;
  }

  // This isentrope is colder than the diagram below 100 kPa.
  const PlotRequest isentrope =
      Plot(Substance::Air, 46, {.LineValues = {Call("Entropy", "Air", {AtT(0), AtP(100)})}}, 1);
  // The entropy is that of air at 0 C and 100 kPa. At lower pressures the same entropy needs a
  // temperature below 0 C, so those points are dropped and 24 remain, ending at 1000 kPa.
  ASSERT_EQ(isentrope.Ys.size(), 24);
  EXPECT_NEAR(isentrope.Ys.back(), 1000, 1e-9);
}

}  // namespace
}  // namespace zor
