/*
 * Checks the texts offered for built-in functions: the example call, the boxes of state inputs
 * behind it, the functions listed for a kind of substance, and the unit labels. The property
 * examples follow one chain: the fluid is classified, the class and the function give the two
 * boxes, and the current choices of both boxes go into PropertyExample with an index. The math
 * test also writes the global g_separators and sets it back to the decimal point before it
 * compares examples that contain commas.
 */
#include "engine/documents/function_examples.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/separators.h"
#include "engine/properties/framework/property_table.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using testing::ElementsAre;

class FunctionExamplesTest : public EngineTest {
 protected:
  // The example that the browser shows before the person changes a box.
  static std::string DefaultExample(std::string_view function_name, std::string_view fluid,
                                    std::string_view index = "[1]") {
    // Both finds are dereferenced at once, so the names passed here must be ones that the function
    // and substance tables hold.
    const BuiltInFunctionRec& function = *FindPropertyFunction(function_name);
    const SubstanceClass kind = ClassOfSubstance(SubstanceAt(*FindSubstance(fluid)).Kind);
    const StateInputChoices choices = StateInputsFor(function, kind);
    // Both choices are passed on whatever the function takes. PropertyExample drops what does not
    // apply: MolarMass ends up with the fluid as its sole argument.
    return PropertyExample(function, fluid, kind, choices.First.Choice(), choices.Second.Choice(), index);
  }
};

TEST_F(FunctionExamplesTest, PropertyCallsOfEachKindOfFluid) {
  struct Case {
    std::string_view Function, Fluid, Index, Example;
  };
  for (const Case& c : {
           // The index is put after the variable names as it stands: "[1]" gives T[1], "1" gives
           // T1 and an empty one gives T. Moist air is the exception to watch: its third input
           // stays P1 even when the index is "[1]". The keyword and the variable may also differ,
           // as in D=DP[1].
           Case{"Enthalpy", "Water", "[1]", "h[1]=Enthalpy(Water,T=T[1],P=P[1])"},
           Case{"Enthalpy", "Water", "1", "h1=Enthalpy(Water,T=T1,P=P1)"},
           Case{"Enthalpy", "Air", "[1]", "h[1]=Enthalpy(Air,T=T[1])"},
           Case{"HumRat", "AirH2O", "[1]", "omega[1]=HumRat(AirH2O,T=T[1],D=DP[1],P=P1)"},
           Case{"Quality", "R134a", "[1]", "x[1]=Quality(R134a,T=T[1],h=h[1])"},
           Case{"T_sat", "Water", "[1]", "T_sat[1]=T_sat(Water,P=P[1])"},
           Case{"MolarMass", "Water", "[1]", "MW[1]=MolarMass(Water)"},
           Case{"Temperature", "Air", "", "T=Temperature(Air,h=h)"},
           Case{"Cp", "Air", "[1]", "cp[1]=Cp(Air,T=T[1])"},
       }) {
    // The names are streamed because the cases share one loop and a failure would not otherwise
    // say which row it came from.
    EXPECT_EQ(DefaultExample(c.Function, c.Fluid, c.Index), c.Example) << c.Function << " of " << c.Fluid;
  }
}

TEST_F(FunctionExamplesTest, BoxesOfMoistAirAndOfQuality) {
  const StateInputChoices humidity =
      StateInputsFor(*FindPropertyFunction("HumRat"), SubstanceClass::MoistAir);
  // ElementsAre compares order as well as content, so moving an item within a box fails here too.
  EXPECT_THAT(humidity.First.Items, ElementsAre(StateInput::Temperature, StateInput::Enthalpy));
  EXPECT_THAT(humidity.Second.Items,
              ElementsAre(StateInput::WetBulb, StateInput::DewPoint, StateInput::RelHum));
  // The default need not be the first item: dew point stands second in its box, and it is what
  // puts D=DP[1] into the default HumRat example.
  EXPECT_EQ(humidity.Second.Choice(), StateInput::DewPoint);

  const StateInputChoices quality =
      StateInputsFor(*FindPropertyFunction("Quality"), SubstanceClass::RealSubstance);
  // In the two-phase region temperature and pressure fix each other, so the pair cannot determine
  // a quality. Pressure is therefore missing from the second box, and enthalpy is the default
  // there.
  EXPECT_EQ(std::ranges::count(quality.Second.Items, StateInput::Pressure), 0);
  EXPECT_EQ(quality.Second.Choice(), StateInput::Enthalpy);

  const StateInputChoices saturation =
      StateInputsFor(*FindPropertyFunction("P_sat"), SubstanceClass::RealSubstance);
  // A saturation function needs a single input, so the first box shows but cannot be changed and
  // the second is hidden. For a critical constant, which depends on the substance alone, the whole
  // group is hidden.
  EXPECT_FALSE(saturation.First.Enabled);
  EXPECT_FALSE(saturation.Second.Visible);
  EXPECT_FALSE(StateInputsFor(*FindPropertyFunction("T_crit"), SubstanceClass::RealSubstance).GroupVisible);
}

TEST_F(FunctionExamplesTest, FunctionsOfferedForEachKindOfFluid) {
  // Names are gathered in the order of the function table, which the ElementsAre below relies on.
  const auto offered = [](SubstanceClass kind, bool nasa, std::string_view fluid = "") {
    std::vector<std::string_view> names;
    for (const BuiltInFunctionRec& function : PropertyFunctions())
      if (PropertyFunctionApplies(function, kind, nasa, fluid)) names.push_back(function.Name);
    return names;
  };
  // These totals change whenever a function is added for the kind. The nasa flag cuts the 27 of an
  // ideal gas down to the 13 named below.
  EXPECT_EQ(offered(SubstanceClass::RealSubstance, false).size(), 32u);
  EXPECT_EQ(offered(SubstanceClass::IdealGas, false).size(), 27u);
  EXPECT_THAT(offered(SubstanceClass::IdealGas, true),
              ElementsAre("MolarMass", "Temperature", "Pressure", "Density", "Volume", "Enthalpy",
                          "IntEnergy", "Entropy", "SpecHeat", "SoundSpeed", "VolExpCoef", "Cp", "Cv"));
  EXPECT_THAT(offered(SubstanceClass::MoistAir, false), testing::Contains("WetBulb"));
  // The kind does not settle the list by itself: the name AIR_HA takes away T_sat, which is a
  // valid call for Water.
  EXPECT_THAT(offered(SubstanceClass::RealSubstance, false, "AIR_HA"),
              testing::Not(testing::Contains("T_sat")));
}

TEST_F(FunctionExamplesTest, UnitsFollowTheUnitSystem) {
  UnitSystemRec units;
  const BuiltInFunctionRec& enthalpy = *FindPropertyFunction("Enthalpy");
  EXPECT_EQ(PropertyFunctionUnits(enthalpy, units), "[kJ/kg]");
  units.EnergyUnit = EnergyUnits::J;
  EXPECT_EQ(std::string(enthalpy.Name) + " " + PropertyFunctionUnits(enthalpy, units), "Enthalpy  [J/kg]");
  EXPECT_EQ(StateInputText(StateInput::Entropy, units), "Spec. entropy  [J/kg-K]");
  // The whole record is replaced, so fields not named here return to their defaults and the joules
  // set above are gone.
  units = {.EnglishUnits = true,
           .MolarBasis = true,
           .TempScale = TemperatureScale::Absolute,
           .PressureUnit = PressureUnits::Atm};
  EXPECT_EQ(PropertyFunctionUnits(enthalpy, units), "[Btu/lbmol]");
  EXPECT_EQ(PropertyFunctionUnits(*FindPropertyFunction("T_sat"), units), "[R]");
  EXPECT_EQ(PropertyFunctionUnits(*FindPropertyFunction("P_crit"), units), "[atm]");
  units.PressureUnit = PressureUnits::MPa;  // read as psia in English units
  EXPECT_EQ(PropertyFunctionUnits(*FindPropertyFunction("P_crit"), units), "[psia]");
  // A function without a unit gives an empty text, not a pair of empty brackets.
  EXPECT_EQ(PropertyFunctionUnits(*FindPropertyFunction("Phase$"), units), "");
  // One of the two spaces before the bracket stays in the result. Text without a unit comes back
  // unchanged.
  EXPECT_EQ(CutUnits("Spec. enthalpy  [J/kg]"), "Spec. enthalpy ");
  EXPECT_EQ(CutUnits("Quality"), "Quality");
}

TEST_F(FunctionExamplesTest, MathExamplesAndTheDecimalComma) {
  const std::vector<const BuiltInFunctionRec*> listed = ListedMathFunctions();
  // Fatal on purpose: front() of an empty vector is undefined.
  ASSERT_FALSE(listed.empty());
  EXPECT_EQ(listed.front()->Name, "ABS");
  EXPECT_EQ(listed.front()->Template, "x=abs(Value)");
  EXPECT_TRUE(std::ranges::none_of(listed, [](const auto* f) { return f->Name == "ARRAYELMT"; }));
  g_separators = kDecimalComma;
  // Quoted text is not spared: the comma inside 'Lookup 1,2' becomes a semicolon as well.
  EXPECT_EQ(WithArgumentSeparator("x=lookup('Lookup 1,2',Row,Column)"), "x=lookup('Lookup 1;2';Row;Column)");
  g_separators = kDecimalPoint;
  const BuiltInFunctionRec& enthalpy = *FindPropertyFunction("Enthalpy");
  // The space in the name forces the quotes; a plain name such as Air goes in bare.
  EXPECT_EQ(PropertyExample(enthalpy, "my gas", SubstanceClass::IdealGas, StateInput::Temperature, {}, "[1]"),
            "h[1]=Enthalpy('my gas',T=T[1])");
  // Without a fluid there is no example at all, rather than a call with an empty argument.
  EXPECT_EQ(PropertyExample(enthalpy, "", SubstanceClass::IdealGas, StateInput::Temperature, {}, "[1]"), "");
  EXPECT_EQ(PropertyExample(enthalpy, "Air", SubstanceClass::IdealGas, StateInput::Temperature, {}, "@"),
            "h@=Enthalpy(Air,T=T@)");
}

TEST_F(FunctionExamplesTest, NasaNamesStopAtTheLastWholeRecord) {
  // A record takes 497 bytes, with the length of the name in its first byte and the name right
  // after it. Two records make 994 bytes, and the 100 bytes that follow are too few for a third,
  // so they must yield no name.
  std::string bytes(2 * 497 + 100, '\0');
  bytes[0] = 3;
  bytes.replace(1, 3, "CO2");
  bytes[497] = 2;
  bytes.replace(498, 2, "N2");
  EXPECT_THAT(NasaGasNames(WriteFile("NASA.DAT", bytes)), ElementsAre("CO2", "N2"));
  EXPECT_TRUE(NasaGasNames(folder_ / "none.dat").empty());
}

}  // namespace
}  // namespace zor
