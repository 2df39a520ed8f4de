// Property functions as the user writes them.

#include "engine/core/substances.h"
#include "tests/support/engine_test.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

using PropertyEquations = EngineTest;

// Each text is a whole problem, and its y is compared within an absolute 0.01. Some rows check
// each other: 583.93 is twice 291.965, because the entropy at T=50, P=500 must lead back to the
// same enthalpy, and the next row finds T=50 from that enthalpy. A $REFERENCE line counts even
// after the equation, and one for R717 reaches a call on Ammonia.
TEST_F(PropertyEquations, Solve) {
  const struct {
    const char* Text;
    double Expected;
  } kCases[] = {
      {"y=P_sat(R134a,T=0)", 293.01},
      {"y=Enthalpy(R134a,T=0,x=0)", 51.86},
      {"y=enthalpy(r134a,x=1,t=0)", 250.45},
      {"y=Temperature(R134a,P=5000,h=79.88)", 20},
      {"y=Quality(R134a,P=5000,h=79.88)", -100},
      {"y=Enthalpy(R134a,T=50,P=500)+Enthalpy(R134a,P=500,s=Entropy(R134a,T=50,P=500))", 583.93},
      {"Enthalpy(R134a,T=y,P=500)=291.965", 50},
      {"y=MolarMass(R717)", 17.03},
      {"$REFERENCE R134a IIR\ny=Enthalpy(R134a,T=0,x=0)", 200},
      {"y=Entropy(R134a,T=0,x=0)\n$REFERENCE R134a IIR", 1},
      {"$UnitSystem Eng F psia mass\n$REFERENCE R134a IIR\ny=Enthalpy(R134a,T=32,x=0)", 85.98},
      {"$REFERENCE R717 ASH\ny=Enthalpy(Ammonia,T=-40,x=0)", 0},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.Text);
    // A fresh start for each row keeps an earlier $UnitSystem or y from deciding a later result.
    Restart();
    ASSERT_TRUE(Solve(test.Text));
    EXPECT_NEAR(ValueOf("y"), test.Expected, 0.01);
  }
}

// There is no Restart() between the two solves: the second text lacks the directive, so h must
// return from 200 to 51.86 by itself.
TEST_F(PropertyEquations, AReferenceStateGoesWithItsDirective) {
  ASSERT_TRUE(Solve("$REFERENCE R134a IIR\nh=Enthalpy(R134a,T=0,x=0)"));
  ASSERT_TRUE(Solve("h=Enthalpy(R134a,T=0,x=0); phase$=Phase$(R134a,P=5000,h=79.88)"));
  EXPECT_NEAR(ValueOf("h"), 51.86, 0.005);
  EXPECT_EQ(StringOf("phase$"), "liquid");
}

// The one T_sat call in Boiling is reached with two fluids, so F$ must be looked up at each call.
// A fluid fixed by the first call would give -26.09 for b too.
TEST_F(PropertyEquations, OneCallServesWhicheverFluidItsStringNames) {
  ASSERT_TRUE(
      Solve("Function Boiling(F$)\n Boiling:=T_sat(F$,P=101.325)\nEnd\n"
            "a=Boiling('R134a'); b=Boiling('steam_iapws'); F$='Nitrogen'; c=T_crit(F$)"));
  EXPECT_NEAR(ValueOf("a"), -26.09, 0.02);
  EXPECT_NEAR(ValueOf("b"), 99.97, 0.01);
  EXPECT_NEAR(ValueOf("c"), -146.96, 0.01);
}

TEST_F(PropertyEquations, EveryBuiltInSubstanceHasAMolarMass) {
  ASSERT_EQ(SubstanceCount(), 108);
  for (const Substance id : SortedSubstances()) {
    const std::string& name = SubstanceAt(id).Name;
    if (id == Substance::AirH2O) {
      // Its molar mass depends on the humidity, and the message says how.
      EXPECT_THAT(ErrorOf("M=MolarMass(AirH2O)").Shown, testing::HasSubstr("MolarMass=(1+HumRat)"));
      continue;
    }
    ASSERT_TRUE(Solve("M=MolarMass(" + name + ")")) << name;
    // The bounds are wide, but hydrogen's 2.016 lies just above the lower one.
    EXPECT_GT(ValueOf("M"), 2) << name;
    EXPECT_LT(ValueOf("M"), 500) << name;
  }
}

// Only the error's number is compared, not its wording. T=120, for example, exceeds R134a's
// critical temperature of about 101 C, where x=0.5 has no meaning.
TEST_F(PropertyEquations, Errors) {
  const struct {
    const char* Text;
    Msg Error;
  } kCases[] = {
      {"h=Enthalpy(Unobtainium,T=20,P=100)", Msg::UnknownSubstance},
      {"F$='Unobtainium'; h=Enthalpy(F$,T=20,P=100)", Msg::UnknownSubstance},
      {"y=Temperature(R134a,T=20,P=100)", Msg::InputSameAsOutput},
      {"h=Enthalpy(R134a,T=120,x=0.5)", Msg::AboveCriticalPoint},
      {"h=Enthalpy(R134a,T=20,x=2)", Msg::QualityOutOfRange},
      {"s=Entropy(R134a,h=200,u=180)", Msg::EnthalpyWithIntEnergy},
      {"c=Cp(R134a,T=20,x=0.5)", Msg::UndeterminedInTwoPhase},
      {"y=Enthalpy_fusion(R134a)", Msg::PropertyDataUnavailable},
      {"$REFERENCE Helium IIR\nh=Enthalpy(Helium,T=20,P=100)", Msg::ReferenceStateInvalid},
  };
  for (const auto& test : kCases) {
    Restart();
    EXPECT_EQ(ErrorOf(test.Text).Number, test.Error) << test.Text;
  }
}

}  // namespace
}  // namespace zor
