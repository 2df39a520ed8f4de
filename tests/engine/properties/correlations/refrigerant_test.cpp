/*
 * Checks the built-in refrigerants at three levels: the Martin-Hou functions called directly,
 * equation texts solved by the engine, and plot requests. Many reference figures come from CSV
 * files whose columns are addressed by position, so a column cannot move without its indices here.
 * The fixture reads those rows and holds the tolerances that the saturation and vapor tests share.
 * Other tests compare with the real-fluid equations of the same substance, or compute a property
 * from a known state and ask for that state back.
 */
#include "engine/properties/correlations/martin_hou/built_in_refrigerants.h"
#include "engine/properties/correlations/martin_hou/equation.h"
#include "tests/engine/properties/correlations/property_cases.h"
#include "tests/engine/properties/property_calls.h"
#include "tests/engine/properties/realfluids/fluid_tests.h"

namespace zor {
namespace {

constexpr char kCelsius[] = "SI C kPa kJ mass";
constexpr char kKelvin[] = "SI K kPa kJ mass";

class Refrigerants : public PropertyCases {
 protected:
  struct Row {
    std::string Name;
    std::vector<double> Figures;
  };

  // Reads a table whose first cell is the refrigerant's name and whose other cells are numbers, so
  // Figures[0] is the second column. A cell that does not start with a number makes std::stod
  // throw.
  static std::vector<Row> Rows(std::string_view file, size_t count) {
    std::vector<Row> rows;
    for (const std::vector<std::string>& cells : ReadFigures(file, "correlations")) {
      rows.push_back({cells[0], {}});
      for (size_t i = 1; i < cells.size(); ++i) rows.back().Figures.push_back(std::stod(cells[i]));
    }
    // Without the count, a table that came back empty would let the loops over it pass without
    // checking anything. A wrong count fails the test, but the rows that were read are still
    // returned.
    EXPECT_EQ(rows.size(), count);
    return rows;
  }

  // How close a refrigerant comes to its reference equation: shares, but kJ/kg and kJ/kg-K for h and s.
  struct Tolerance {
    // The order matters, because R410A below is given by position: P, vf, vg, hfg, h, s.
    double P = 0.003, vf = 0.003, vg = 0.007, hfg = 0.007, h = 1.5, s = 0.005;
  };
  static Tolerance ToleranceOf(std::string_view name) {
    // Fields that are not named keep their defaults, so R502 has 0.012 for P and 0.014 for vg, but
    // still 0.003 for vf.
    if (name == "R500" || name == "R502" || name == "R508B") return {.P = 0.012, .vg = 0.014};
    if (name == "Ammonia_mh") return {.h = 9, .s = 0.02};
    if (name == "R407C") return {.s = 0.02};
    if (name == "R410A") return {0.016, 0.011, 0.017, 0.012, 5, 0.02};
    return {};
  }
};

TEST_F(Refrigerants, TheEquationsMeetTheirCheckValues) {
  // The columns are: temperature, bubble pressure, dew pressure, liquid density, vapor volume and
  // latent heat for the saturated state, then temperature, volume, pressure, enthalpy and entropy
  // for a vapor state.
  for (const auto& [name, f] : Rows("refrigerant_check_values.csv", 19)) {
    SCOPED_TRACE(name);
    const MartinHouRecord& mh = FindBuiltInRefrigerant(FindSubstance(name).value())->Coefficients;
    EXPECT_THAT(MHSaturationPressure(mh, f[0]), IsWithin(1e-8, f[1]));
    EXPECT_THAT(MHDewPressure(mh, f[0]), IsWithin(1e-8, f[2]));
    EXPECT_THAT(MHLiquidDensity(mh, f[0]), IsWithin(1e-8, f[3]));
    // The volume is found from temperature and pressure, the reverse of MHPressure, and is held to
    // 1e-5 where the pressure is held to 1e-8.
    EXPECT_THAT(MHVolume(mh, f[0], f[2]), IsWithin(1e-5, f[4]));
    // The inputs are the table's own figures, not the results above, so an error in one function
    // does not spread to the next check. The liquid volume is the reciprocal of the density in
    // f[3].
    EXPECT_THAT(MHLatentHeat(mh, f[0], f[4], 1 / f[3], f[2]), IsWithin(1e-5, f[5]));
    EXPECT_THAT(MHPressure(mh, f[6], f[7]), IsWithin(1e-8, f[8]));
    EXPECT_THAT(MHEnthalpy(mh, f[8], f[7], f[6]), IsWithin(1e-8, f[9]));
    EXPECT_THAT(MHEntropy(mh, f[6], f[7]), IsWithin(1e-8, f[10]));

    // Dense enough for the exponential term to count.
    const Real v = 0.8L * mh.CritVolume;
    // A central difference: the two volumes lie 2e-6 v apart, so the rise divided by that width
    // approximates the slope that MHdPdv gives in closed form.
    const Real rise = MHPressure(mh, f[6], v * (1 + 1e-6L)) - MHPressure(mh, f[6], v * (1 - 1e-6L));
    EXPECT_THAT(MHdPdv(mh, f[6], v), IsWithin(1e-4, rise / (2e-6L * v)));
  }
}

TEST_F(Refrigerants, SaturatedStatesAgreeWithTheReferenceEquations) {
  for (const auto& [name, f] : Rows("refrigerant_saturation.csv", 76)) {
    SCOPED_TRACE(fmt::format("{} at {} K", name, f[0]));
    // Duplicate solves both ends of the dome at once, with i as the quality: index 0 is saturated
    // liquid and index 1 saturated vapor. Assert rather than expect, as the values read below
    // exist only after a successful solve.
    ASSERT_TRUE(
        Solve(fmt::format("$UnitSystem {0}\nT={2}\nDuplicate i=0,1\n"
                          "P[i]=Pressure({1},T=T,x=i); v[i]=Volume({1},T=T,x=i)\n"
                          "h[i]=Enthalpy({1},T=T,x=i); s[i]=Entropy({1},T=T,x=i)\nEnd",
                          kKelvin, name, f[0])));
    const Tolerance within = ToleranceOf(name);
    for (const int i : {0, 1}) {
      // Builds the name of an array element, such as h[1] for the vapor's enthalpy.
      const auto value = [i](char letter) { return ValueOf(fmt::format("{}[{}]", letter, i)); };
      // Each property has its liquid and vapor figures side by side, so i picks the column:
      // pressure is f[1] or f[2], volume f[3] or f[4], enthalpy f[5] or f[6], entropy f[7] or
      // f[8].
      EXPECT_THAT(value('P'), IsWithin(within.P, f[1 + i]));
      EXPECT_THAT(value('v'), IsWithin(i == 0 ? within.vf : within.vg, f[3 + i]));
      EXPECT_NEAR(value('h'), f[5 + i], within.h);
      EXPECT_NEAR(value('s'), f[7 + i], within.s);
    }
    // The latent heat needs its own check, since two enthalpies that are each within 1.5 kJ/kg
    // could still differ by 3 kJ/kg from the right difference.
    EXPECT_THAT(ValueOf("h[1]") - ValueOf("h[0]"), IsWithin(within.hfg, f[6] - f[5]));
  }
}

TEST_F(Refrigerants, VaporStatesAgreeWithTheReferenceEquations) {
  for (const auto& [name, f] : Rows("refrigerant_vapor.csv", 76)) {
    SCOPED_TRACE(fmt::format("{} at {} K", name, f[0]));
    // The inner format makes the argument list shared by the three calls, such as
    // "R12,T=300,P=100". The columns are temperature, pressure, volume, enthalpy and entropy.
    ASSERT_TRUE(Solve(fmt::format("$UnitSystem {0}\nv=Volume({1}); h=Enthalpy({1}); s=Entropy({1})", kKelvin,
                                  fmt::format("{},T={},P={}", name, f[0], f[1]))));
    // The factor from kPa to psia is 0.03 % high, which takes R502's densest state just past 0.7 %.
    EXPECT_THAT(ValueOf("v"), IsWithin(name == "R502" ? 0.0073 : 0.007, f[2]));
    EXPECT_NEAR(ValueOf("h"), f[3], ToleranceOf(name).h);
    EXPECT_NEAR(ValueOf("s"), f[4], ToleranceOf(name).s);
  }
}

// Quality also tells single-phase states apart: -100 for subcooled liquid and 100 for vapor.
// Nested calls make round trips, where a known state gives a property that must lead back to it.
// The enthalpy rise of 0.778 kJ/kg for R22_mh is the liquid's volume times the pressure above
// saturation: 0.000778 m^3/kg times (1497.4 - 497.2) kPa.
TEST_F(Refrigerants, Values) {
  ExpectValues(
      kCelsius,
      {
          {"y=P_sat(R22_mh,T=0)", 497.2, 0.05},
          {"y=Enthalpy(R22_mh,T=0,x=0)", 44.57, 0.005},
          {"y=Enthalpy(R22_mh,x=1,T=0)", 249.9, 0.05},
          {"y=T_sat(R508B,P=101.325)", -87.6, 0.7},
          {"Enthalpy(R12,T=y,P=180)=212.59", 34.85, 0.3},
          {"y=Temperature(R407C,P=500,x=1)-Temperature(R407C,P=500,x=0)", 6.2, 0.2},
          {"y=Quality(R407C,P=500,T=Temperature(R407C,P=500,x=0.3))", 0.3, 1e-9},
          {"y=Pressure(R407C,x=0.5,h=160)/Pressure(R407C,x=0.5,T=Temperature(R407C,x=0.5,h=160))", 1, 1e-9},
          {"y=Quality(R22_mh,P=500,u=IntEnergy(R22_mh,P=500,x=0.4))", 0.4, 1e-9},
          {"y=Volume(R22_mh,P=2000,s=Entropy(R22_mh,T=0,x=0))", 0.000778, 5e-7},
          {"y=Enthalpy(R22_mh,T=0,P=1497.4)-Enthalpy(R22_mh,T=0,x=0)", 0.778, 0.002},
          {"y=Quality(R22_mh,u=IntEnergy(R22_mh,T=0,P=2000),s=Entropy(R22_mh,T=0,P=2000))", -100, 0},
          {"y=Pressure(R22_mh,h=Enthalpy(R22_mh,T=0,P=2000),s=Entropy(R22_mh,T=0,P=2000))", 2000, 1e-4},
          {"y=Enthalpy(R22_mh,T=126.85,P=Pressure(R22_mh,T=126.85,h=339.83))", 339.83, 1e-6},
          // Above the critical pressure there is no mixture.
          {"y=Temperature(R22_mh,P=6000,h=Enthalpy(R22_mh,T=105,P=6000))", 105, 1e-6},
          {"y=abs(Quality(R22_mh,P=6000,h=200))", 100, 0},
          {"y=Quality(R22_mh,T=100,s=0.68)", 100, 0},
          {"y=Temperature(R410A,P=7000,s=Entropy(R410A,T=200,P=7000))", 200, 1e-6},
          {"y=MolarMass(R423A)+isIdealGas(R423A)", 125.96, 1e-9},
          {"y=T_crit(R1234yf)", 94.7, 0.01},
          {"y=T_triple(Ammonia_mh)", -77.65, 0.01},
          {"y=AcentricFactor(R134a_mh)", 0.327, 0.003},
          {"y=Enthalpy_fusion(R11)", 7900 / 137.38, 1e-9},
          // Propane's length is about 5 Angstrom (5.118 in Poling, Prausnitz and O'Connell, The Properties of
          // Gases and Liquids, 5th ed., App. B); 0.47 would be a tenth of any molecule's.
          {"y=sigma_LJ(Propane_mh)", 4.7e-10, 1e-15},
          {"y=SurfaceTension(R134a_mh,T=25)", 0.00808, 5e-5},
      });
  // The critical temperature itself is accepted together with a pressure, and the state counts as
  // vapor.
  ExpectValues("Eng R psia mass", {{"y=Quality(R22_mh,T=T_crit(R22_mh),P=300)", 100, 0}});
  // A dense polar gas above reduced density 2.2: the excess viscosity of Stiel and Thodos, AIChE J. 10
  // (1964), 10^(4 - 10^(0.6439 - 0.1005 rho_r - 4.75e-4 (rho_r^3 - 10.65)^2)) / xi micropoise, at rho_r
  // = 2.5.
  ExpectValues(kKelvin, {{"y=Viscosity(R134a_mh,T=400,v=v_crit(R134a_mh)/2.5)-"
                          "Viscosity(R134a_mh,T=400,v=v_crit(R134a_mh)*1e6)",
                          1.740663e-4, 1e-9}});
}

// R134a has both kinds of equation, and the real fluid's functions share no code with these.
TEST_F(Refrigerants, DerivedPropertiesAgreeWithTheRealFluidInEveryUnitSystem) {
  const struct {
    const char* Function;
    double Vapor;  // tolerances; 0 where the liquid has no value to compare
    double Liquid;
  } kCases[] = {{"Cp", 0.02, 0.02},           {"Cv", 0.02, 0},
                {"SoundSpeed", 0.005, 0},     {"VolExpCoef", 0.04, 0.05},
                {"Fugacity", 0.005, 0.005},   {"Viscosity", 0.07, 0.05},
                {"Conductivity", 0.07, 0.05}, {"Prandtl", 0.1, 0.07}};
  // Each text completes the $UnitSystem line and then sets the variables that the states use. The
  // three describe nearly the same states: 10 C is about 283 K and 50 F, and 400 kPa is 0.4 MPa or
  // about 58 psia.
  for (const char* setting :
       {"SI C kPa kJ mass\nT=10; T_hot=60; P=400", "SI K MPa J molar\nT=283; T_hot=333; P=0.4",
        "Eng F psia mass\nT=50; T_hot=140; P=60"}) {
    for (const auto& test : kCases) {
      // In "T=T_hot,P=P" the left side names the input and the right side is the variable set
      // above.
      for (const std::string_view state : {"T=T_hot,P=P", "T=T,x=1", "T=T,x=0"}) {
        const double tolerance = state.ends_with("x=0") ? test.Liquid : test.Vapor;
        if (tolerance == 0) continue;
        // A ratio has no units, so the same expected 1 and the same relative tolerance serve all
        // the unit systems.
        ExpectValues(setting, {{fmt::format("y={0}(R134a_mh,{1})/{0}(R134a,{1})", test.Function, state), 1,
                                tolerance}});
      }
    }
  }
  // Colder than the boiling point at 1 psia, from where the fugacity is usually measured.
  ExpectValues(kCelsius, {{"y=Fugacity(R11,T=-50,P=1)", 1, 0.01}});
}

TEST_F(Refrigerants, TransportFitsMeetTheirCheckValues) {
  // The temperatures in the table are absolute and go straight into Call, with no $UnitSystem line
  // to say so.
  g_settings.Units.TempScale = TemperatureScale::Absolute;
  const auto rows = ReadFigures("refrigerant_transport_values.csv", "correlations");
  ASSERT_EQ(rows.size(), 54);
  // The cells are refrigerant, function, phase, temperature and expected value, where a phase of
  // "0" means liquid.
  for (const std::vector<std::string>& row : rows) {
    const bool liquid = row[2] == "0";
    // The correction to a nonpolar gas's viscosity does not vanish with the density.
    const bool offset = row[1] == "Viscosity" && Call("Dipole", row[0]) < 0.1L;
    // Liquid is taken on the saturation line. Vapor is taken at a pressure of 0.01, so thin that
    // the terms which grow with density hardly count and the low-density fit shows nearly alone.
    EXPECT_THAT(Call(row[1], row[0], {AtT(std::stold(row[3])), liquid ? AtX(0) : AtP(0.01L)}),
                IsWithin(liquid   ? 1e-7
                         : offset ? 0.035
                                  : 1e-5,
                         std::stod(row[4])))
        << row[0] << " " << row[1];
  }
}

// The ratio of exactly 1 between R423A and R410A at equal temperature and volume shows that both
// get their vapor conductivity from the same formula. The liquid values are held only to about 5
// %.
TEST_F(Refrigerants, BlendsHaveTheirOwnTransportFormulas) {
  ExpectValues(kKelvin, {
                            {"y=Viscosity(R410A,T=255,x=0)", 2.0608e-4, 1e-5},
                            {"y=Conductivity(R410A,T=255,x=0)", 0.11421, 0.005},
                            {"y=Viscosity(R410A,T=375,P=1)", 1.6249e-5, 1e-8},
                            {"y=Conductivity(R423A,T=375,v=0.01)/Conductivity(R410A,T=375,v=0.01)", 1, 1e-12},
                            {"y=Prandtl(R507A,T=300,P=100)", 0.8, 0.08},
                        });
}

// Several cases sit right at a limit. R12's critical point is near 112 C and 4136 kPa, so T=113
// and P=4200 are just past it, and a quality of 1.0000001 is already refused. Temperature with the
// saturation pressure is refused because the two leave the quality open. A negative pressure gets
// a different message beside a temperature than beside an enthalpy.
TEST_F(Refrigerants, Errors) {
  ExpectErrors(
      kCelsius,
      {
          {"y=Enthalpy(R12,T=20)", Msg::TwoPropertiesRequired, ""},
          {"y=Enthalpy(R12,h=20,P=100)", Msg::InputSameAsOutput, ""},
          {"y=Entropy(R12,h=200,u=180)", Msg::NoDataForInputs, ""},
          {"y=Enthalpy(R12,T=20,x=1.0000001)", Msg::QualityOutOfRange, ""},
          {"y=Enthalpy(R12,T=113,x=0.5)", Msg::AboveCriticalPoint, ""},
          {"y=Enthalpy(R12,P=4200,x=0.5)", Msg::AboveCriticalPoint, ""},
          {"y=Enthalpy(R12,s=0.7,x=0)", Msg::AboveCriticalPoint, ""},
          {"y=Enthalpy(R22_mh,T=0,P=P_sat(R22_mh,T=0))", Msg::StateOnSaturationLine, "P (497."},
          {"y=Temperature(R12,P=-1,h=200)", Msg::PressureNotPositive, ""},
          {"y=Volume(R12,T=500,P=0)", Msg::PressureNotPositive, ""},
          {"y=Enthalpy(R12,P=0,x=1)", Msg::PressureNotPositive, ""},
          {"y=T_sat(R12,P=0)", Msg::PressureNotPositive, ""},
          {"y=Enthalpy(R12,P=-1,T=20)", Msg::NegativeAbsolutePressure, ""},
          {"y=Temperature(R12,P=100,h=-9000)", Msg::PropertyNotConverged, ""},
          {"y=Pressure(R12,h=900,T=20)", Msg::PropertyNotConvergedWithInputs, "T=20 C and h=900 kJ/kg"},
          {"y=Pressure(R22_mh,T=130,h=10)", Msg::PropertyNotConvergedWithInputs, ""},
          {"y=Pressure(R12,h=-900,s=0.5)", Msg::PropertyNotConvergedWithInputs, ""},
          {"y=T_sat(R410A,P=500)", Msg::BlendSaturationTemperature, ""},
          {"y=P_sat(R404A,T=0)", Msg::BlendSaturationPressure, ""},
          {"y=P_sat(R12,P=500)", Msg::AcceptsOnlyParameter, "P_sat function accepts only temperature"},
          {"y=Cv(R12,T=0,x=0.5)", Msg::UndeterminedInTwoPhase, "Cv can not"},
          {"y=Prandtl(R410A,T=0,x=0.5)", Msg::UndeterminedInTwoPhase, "Prandtl number"},
          {"y=SoundSpeed(R12,T=0,P=1000)", Msg::SubcooledSoundSpeed, ""},
          {"y=Viscosity(R11,T=-53,P=100)", Msg::TemperatureOutOfRange, "230 < T [K] < 500"},
          {"y=Viscosity(R14,T=-100,x=0)", Msg::PropertyDataUnavailable, "Viscosity"},
          {"y=Conductivity(R500,T=20,P=100)", Msg::PropertyDataUnavailable, "Conductivity"},
          {"y=Conductivity(R12,T=150,v=v_crit(R12)/2.9)", Msg::ConductivityPressureOutOfRange, ""},
          {"y=SurfaceTension(R11,T=20)", Msg::PropertyDataUnavailable, "Surface tension"},
          {"y=SurfaceTension(R12,P=100)", Msg::TemperatureOnlyArgument, ""},
          {"$REFERENCE R423A IIR\ny=1", Msg::ReferenceStateFixed, "R423A"},
          {"y=Dipole(R500)", Msg::PropertyDataUnavailable, "Dipole"},
          {"y=T_triple(R410A)", Msg::PropertiesUnavailable, "Triple point"},
      });
}

// Each of these still solves; a warning does not stop the calculation. For the R410A limit, 4200
// kPa is about 609 psia, just over the 600 in the message. A volume of v_crit/3 is a reduced
// density of 3, past the 2.6 allowed.
TEST_F(Refrigerants, Warnings) {
  ExpectWarnings(
      kKelvin,
      {
          {"y=Enthalpy(R22_mh,T=273,P=2000)", "Properties for R22 in the subcooled region"},
          {"y=Enthalpy(R22_mh,T=273,x=0)", ""},
          {"$Warnings Off\ny=Enthalpy(R22_mh,T=273,P=2000)", ""},
          {"y=Enthalpy(R410A,T=450,P=4200)", "0 to 600 [psia]"},
          // An equation keeps one line, so a state's two warnings share it.
          {"y=Enthalpy(R410A,T=300,P=5000)",
           "The allowable range is 0 to 600 [psia].  Properties for R410A in the subcooled region"},
          {"v=Volume(R134a_mh,T=250,x=0)\ny=Pressure(R134a_mh,T=250,v=v*0.9)",
           "less than the specific volume for saturated liquid at the same temperature.  Properties for "
           "R134a in the subcooled region"},
          {"y=Viscosity(R11,T=400,P=100)", "200 < T [K] < 380"},
          {"y=Viscosity(R134a_mh,T=400,v=v_crit(R134a_mh)/3)", "reduced density < 2.6"},
          {"y=SurfaceTension(R12,T=400)", "173 K < T < 383 K"},
          // The trial call's placeholders are a wet state, which must not keep this from compiling.
          {"y=Cp(R12,P=100,h=220)", ""},
      });
}

TEST_F(Refrigerants, EachPlottedPointLiesOnItsLine) {
  const struct {
    // The tens digit picks the diagram: 1 is T over s, 2 T over v, 3 P over v, 4 P over h and 6 h
    // over s. The units digit picks the line: 1 is the liquid flank of the dome, 3 constant
    // pressure or temperature, 4 constant quality and 6 the diagram's second family, of constant
    // volume or entropy.
    int Code;
    Real Value;
    size_t Points;
    const char* Constant;  // the function that gives the line's value back
    PropertyKind X;
    PropertyKind Y;
  } kCases[] = {
      {11, 0, 35, "Quality", kS, kT},       {21, 0, 34, "Quality", kV, kT},
      {31, 0, 34, "Quality", kV, kP},       {41, 0, 34, "Quality", kH, kP},
      {61, 0, 35, "Quality", kS, kH},       {13, 1000, 32, "Pressure", kS, kT},
      {13, 6000, 32, "Pressure", kS, kT},   {63, 1000, 32, "Pressure", kS, kH},
      {23, 1000, 32, "Pressure", kV, kT},   {23, 5100, 32, "Pressure", kV, kT},
      {33, 120, 40, "Temperature", kV, kP}, {43, 120, 40, "Temperature", kH, kP},
      {14, 0.5L, 33, "Quality", kS, kT},    {44, 0.5L, 42, "Quality", kH, kP},
      {64, 0.5L, 33, "Quality", kS, kH},    {16, 0.05L, 32, "Volume", kS, kT},
      {46, 0.95L, 42, "Entropy", kH, kP},   {26, 0.95L, 42, "Entropy", kV, kT},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.Code);
    const PlotRequest line = Plot(Substance::R22Mh, test.Code, {.LineValues = {test.Value}}, 1);
    // Must stop the test on a mismatch, because the loop below indexes up to test.Points.
    ASSERT_EQ(line.Xs.size(), test.Points);
    // The last point of a dome's flank is as good as critical.
    for (size_t i = 0; i + 1 < test.Points; ++i) {
      const Real value = Call(test.Constant, "R22_mh", {{test.X, line.Xs[i]}, {test.Y, line.Ys[i]}});
      // The added 1 keeps a usable tolerance when the line's value is 0: 1e-5 for a quality of 0,
      // and about 0.01 for a pressure of 1000.
      EXPECT_NEAR(value, test.Value, 1e-5 * (test.Value + 1)) << "point " << i;
    }
  }
}

TEST_F(Refrigerants, EveryDiagramOfEveryRefrigerantHasItsLines) {
  for (const auto rows : {PureRefrigerants(), RefrigerantBlends()}) {
    for (const BuiltInRefrigerant& entry : rows) {
      for (const int diagram : {10, 20, 30, 40, 60}) {
        SCOPED_TRACE(fmt::format("{} {}", SubstanceAt(entry.Row).Name, diagram));
        const PlotRequest liquid = Plot(entry.Row, diagram + 1);
        // Carries on from the liquid request, as the two flanks make one dome.
        const PlotRequest vapor = Plot(entry.Row, diagram + 2, liquid);
        ASSERT_GE(std::min(liquid.Xs.size(), vapor.Xs.size()), 33);
        // The vapor flank starts where the liquid flank ends, near the critical point, so the two
        // ends may differ by no more than 2 % or the dome would show a gap.
        EXPECT_THAT(vapor.Xs.front(), IsWithin(0.02, liquid.Xs.back()));

        // The bare diagram code turns four shares into values for the first family of lines. The
        // values come back from high to low although the shares rise.
        const PlotRequest first =
            Plot(entry.Row, diagram, {.LineValues = {1 / 7.0L, 2 / 7.0L, 3 / 7.0L, 4 / 7.0L}});
        ASSERT_GE(first.LineCount, 4);
        EXPECT_GT(first.LineValues[0], first.LineValues[3]);
        // The second of those values is drawn. On the two diagrams with pressure as the vertical
        // axis these lines are isotherms, with 40 points; on the others they are isobars, with 32.
        EXPECT_EQ(Plot(entry.Row, diagram + 3, first, 2).Xs.size(), diagram == 30 || diagram == 40 ? 40 : 32);
        // Plot sets the line count to 0 before the call, so a count above 0 was put there by the
        // request. The h-s diagram has no second family and leaves it at 0.
        const PlotRequest second = Plot(entry.Row, diagram + 5);
        ASSERT_EQ(second.LineCount == 0, diagram == 60);
        if (diagram == 60) continue;
        // Lines are numbered from 1, so the count itself asks for the last line offered.
        EXPECT_GE(Plot(entry.Row, diagram + 6, second, second.LineCount).Xs.size(), 32);
      }
    }
  }
}

TEST_F(Refrigerants, APressureWithoutABoilingPointGivesTheCriticalTemperature) {
  const MartinHouRecord& mh = FindBuiltInRefrigerant(Substance::R22Mh)->Coefficients;
  // The function returns a usable temperature even when it fails, so a caller can tell the failure
  // only from g_error.
  EXPECT_EQ(MHSaturationTemperature(mh, 1.1L * mh.CritPressure), mh.CritTemperature);
  EXPECT_EQ(g_error.ErrorNumber, Msg::PropertyNotConverged);
}

}  // namespace
}  // namespace zor
