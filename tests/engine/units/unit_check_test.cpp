/*
 * Compiles small sets of equations, gives their variables units, and compares the unit problems
 * found with the ones expected. Most tests go through UnitCheckTest::Expect, which restarts the
 * engine for each case and switches automatic suggestions off, so that a variable without units
 * stays without them. The later tests switch to suggested units, the warnings of the Solve
 * command, and the insertion of Convert calls into the source. Units live in the compiled
 * variables, so they can be set only after a successful Check or Solve.
 */
#include "engine/units/unit_check.h"

#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/platform/text.h"
#include "engine/tables/table.h"
#include "tests/support/engine_test.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

struct UnitCase {
  const char* Equations;
  const char* Units;    // "x=ft y=m f:p=kPa"; f is a routine or a subprogram
  const char* Problem;  // part of the one message expected, or null for none
};

class UnitCheckTest : public EngineTest {
 protected:
  // Returns a reference, so it serves for reading and for setting. The part before a colon is
  // tried as a subprogram first and then as a function or procedure. The variable must already
  // exist, since the results of the lookups are used without a test.
  static std::string& UnitsOf(const std::string& name) {
    const std::vector<std::string> parts = Split(name, ':');
    if (parts.size() == 1) return VariableOf(name).Units;
    if (ModuleRec* module = FindModule(parts[0]))
      return module->Variables[FindVariable(*module, parts[1])].Units;
    return FindLocalVariable(g_problem.Routines[FindRoutine(parts[0])], parts[1])->Units;
  }

  static void SetUnits(std::string_view list) {
    for (const std::string& entry : Split(list, ' ')) {
      const std::vector<std::string> sides = Split(entry, '=');
      // An empty list splits into an entry without an equals sign, which is passed over. Units in
      // a list can therefore hold neither a blank nor an equals sign.
      if (sides.size() == 2) UnitsOf(sides[0]) = sides[1];
    }
  }

  // Runs the check anew on each call and keeps only the texts, in the order in which the problems
  // were listed.
  static std::vector<std::string> Problems() {
    std::vector<std::string> texts;
    for (const UnitProblem& problem : ListUnitProblems()) texts.push_back(problem.Text);
    return texts;
  }

  void Expect(
      std::initializer_list<UnitCase> cases, const std::function<void()>& prepare = [] {}) {
    // The order matters: Restart wipes what the last case left, prepare then adds what the
    // equations need, and Check creates the variables that SetUnits looks up. A case that does not
    // compile is given up before SetUnits, which would find no variables.
    for (const UnitCase& c : cases) {
      SCOPED_TRACE(std::string(c.Equations) + " with " + c.Units);
      Restart();
      g_settings.Options.SetUnitsAutomatically = false;
      prepare();
      const testing::AssertionResult compiled = Check(c.Equations);
      EXPECT_TRUE(compiled);
      if (!compiled) continue;
      SetUnits(c.Units);
      if (c.Problem) {
        // ElementsAre with a single matcher also demands that there is no second problem, so a
        // case fails if one mistake is reported twice.
        EXPECT_THAT(Problems(), ElementsAre(HasSubstr(c.Problem)));
      } else {
        EXPECT_THAT(Problems(), IsEmpty());
      }
    }
  }
};

TEST_F(UnitCheckTest, Arithmetic) {
  // Numbers without units are treated by context. A right side of numbers alone, 2*3, fits any
  // units and a zero fits in any sum, but the 1 in y+1 is dimensionless and clashes with m. An
  // exponent is used by its value, so n=3 makes x^n cubic metres. Radians pass as dimensionless
  // and degrees do not. The units any match everything, and units named by a string variable, as
  // x=U$ with U$='ft', are looked up through it.
  Expect({
      {"x=y", "x=ft y=m", "The units of x [ft] and y [m] differ by a factor of 0.3048."},
      {"F=m*a", "F=N m=kg a=m/s^2", nullptr},
      {"F=m*(v+w)", "F=N m=kg v=m/s w=m/s",
       "The dimensions of F [N] and m * (v+w) [kg * (m/s)] are inconsistent."},
      {"x=t+m*(a-(b-c))*m/(a*b)*sin(30)", "t=s a=m b=m c=m", "and m * (a-(b-c)) * m/(a * b) * sin(30) ["},
      {"x=2*3", "x=m", nullptr},
      {"x=2*3[s]", "x=m", "inconsistent"},
      {"x=y+1", "x=m y=m", "y [m] and 1 [dim]"},
      {"0=x-y", "x=m y=m", nullptr},
      {"x=0+y-0", "x=m y=m", nullptr},
      {"W=m*g#", "W=N m=kg", nullptr},
      {"A=x^2; k=x^(-1); r=x^0", "A=m^2 x=m k=1/m", nullptr},
      {"I=x^(2^2)", "I=m^4 x=m", nullptr},
      {"n=3; V=x^n", "V=m^3 x=m", nullptr},
      {"z=x^y", "y=m", "The exponent has units of m but"},
      {"x=a+b", "x=rad a=rad", nullptr},
      {"x=a+b", "x=deg a=deg", "inconsistent"},
      {"x=y*z", "x=m y=any z=s", nullptr},
      {"x=Company", "x=m Company=s", "inconsistent"},
      {"x=y", "y=smoot", "SMOOT appearing in variable y is not a recognized unit."},
      {"U$='ft'; x=y", "x=U$ y=m", "x [ft] and y [m]"},
      {"A$='m'; B$=A$", "", nullptr},
      {"$CheckUnits Off\nx=y\n$CheckUnits On\nz=x", "x=m y=s z=m", nullptr},
      {"L=sum(x[i],i=1,3)", "L=m x[1]=m x[2]=m x[3]=s", "x[3] [s]"},
      {"$Complex On\nV=Z*k", "V_r=m V_i=m Z_r=m Z_i=m k_r=s", "V_r [m]"},
  });
}

TEST_F(UnitCheckTest, TemperatureScales) {
  // The scales C and F have an offset, so a ratio of two such temperatures is a problem, while in
  // (T1-T2)/T3 the difference on top makes it acceptable. ConvertTemp handles the offset. Convert
  // only multiplies, so it is refused for a temperature but accepted for units per degree: kJ/kg-C
  // times C/F gives kJ/kg-F. Units of - count as none, so both forms of a missing temperature unit
  // show as [].
  Expect({
      {"r=T1/T2", "T1=C T2=C", "a temperature ratio in the C scale"},
      {"r=(T1-T2)/T3", "T1=C T2=C T3=C", nullptr},
      {"d=T1-T2", "d=C T1=C T2=K", "both C and K temperature scales"},
      {"T1=T2", "T1=K T2=C", "both C and K temperature scales"},
      {"Q=m*c*(T1-T2)", "Q=kJ m=kg c=kJ/kg-K T1=C T2=C", nullptr},
      {"T2=T1-Q/UA", "T1=C T2=C Q=W UA=W/C", nullptr},
      {"T2=T1+Q/UA", "T1=C T2=C Q=W UA=W/K", nullptr},
      // A rate per degree names no scale, however it is spelt; other units per kelvin still do.
      {"T2=T1+Q/C", "T1=C T2=C Q=kW C=kJ/s-K", nullptr},
      {"T2=T1+Q/C", "T1=F T2=F Q=Btu/hr C=Btu/hr-R", nullptr},
      {"T2=T1+q/c", "T1=C T2=C q=kJ/kg c=kJ/kg-K", "both C and K temperature scales"},
      {"T2=ConvertTemp(C,K,T1)", "T1=C T2=K", nullptr},
      {"T2=ConvertTemp(C,F,T1)", "T1=K T2=F",
       "expects a temperature input with units of [C] but the units are [K]"},
      {"y=x*Convert(C,F)", "x=C y=F", "Use the ConvertTemp function"},
      {"y=x*Convert(F,C)", "x=kJ/kg-C y=kJ/kg-F", nullptr},
      {"y=x*Convert(C,F)", "x=kJ/kg-C y=kJ/kg-F", "x * 1.79999999 [(kJ/kg-C) * (F/C)]"},
      {"y=z*Convert(K,R)", "y=R z=-", "z * 1.79999999 [dim * (R/K)] are inconsistent"},
      {"T2=ConvertTemp(C,F,T1)", "T2=F", "with units of [C] but the units are []."},
      {"T2=ConvertTemp(C,F,T1)", "T1=- T2=F", "with units of [C] but the units are []."},
  });
}

TEST_F(UnitCheckTest, BuiltInFunctions) {
  // If compares its first two arguments and takes the units of the branch chosen: a=2 equals 2 and
  // selects q in m, while a=3 is larger and selects r in s. An integral has the units of the
  // integrand times those of its variable, so m/s over s gives m, and over hr it is off by a
  // factor. Messages may use an internal name, I1 for Bessel_I1 and Erfc for erf.
  Expect({
      {"y=sin(x)+cos(30)", "x=deg", nullptr},
      {"y=sin(x)", "x=rad", "The  argument of sin should be [deg] but its units are [rad]."},
      {"y=exp(x)", "x=%", "The argument of the Exp function (x) has units that differ by a factor of 0.01."},
      {"y=ln(p/q)", "p=kPa q=kPa", nullptr},
      {"y=Bessel_I1(x)", "x=m", "argument of I1 should be [dim]"},
      {"y=BesselJ(1,x)", "x=m", "The second argument of BesselJ"},
      {"y=erf(x)", "x=m", "argument of Erfc"},
      {"v=sqrt(2*g#*abs(h))", "v=m/s h=m", nullptr},
      {"y=round(x)+mod(x,2); n=step(x)+random(0,1)+UnitSystem('SI')", "x=m y=m", nullptr},
      {"y=x*convert(ft,m)", "x=ft y=m", nullptr},
      {"y=x*convert(m,ft)", "x=ft y=m", "differ by a factor"},
      {"U$='ft'; y=x*convert(U$,m)", "x=ft y=m", nullptr},
      {"a=2; y=If(a,2,p,q,r)", "y=m p=s q=m r=s", nullptr},
      {"a=3; y=If(a,2,p,q,r)", "y=m p=s q=m r=s", "inconsistent"},
      {"y=max(x,0)+min(0,x)", "x=m y=m", nullptr},
      {"y=max(x,t)", "x=m y=m t=s", "The dimensions of x [m] and t [s]"},
      {"A=product(x[1..2])", "A=m^2 x[1]=m x[2]=m", nullptr},
      {"x=Integral(v,t,0,1); v=2", "x=m v=m/s t=s", nullptr},
      {"x=Integral(v,t,0,1); v=2", "x=m v=m/s t=hr", "differ by a factor"},
      {"y=t+max(x[1..130])", "y=m t=m", nullptr},
  });
}

TEST_F(UnitCheckTest, PropertyFunctions) {
  // Arguments are held against the units the functions expect here, C, kPa and kJ/kg, and bare
  // numbers such as P=100 are accepted. Results take part in arithmetic like any other term: R#
  // over a molar mass is kJ/kg-K, which is 0.001 away from the J/kg-K given for c.
  Expect({
      {"h=Enthalpy(Steam,T=T1,P=P1)", "h=kJ/kg T1=C P1=bar",
       "Enthalpy expects a pressure input with units of [kPa] but the units are [bar]."},
      {"s=Entropy(Steam,T=(T1+T2)/2,P=100)", "s=kJ/kg-K T1=C T2=C", nullptr},
      {"s=Entropy(Steam,T=T1,x=1)", "s=kJ/kg-K T1=K", "temperature input with units of [C]"},
      {"T=Temperature(Steam,P=P1,h=Enthalpy(Steam,T=T1,x=1))", "T=C T1=C P1=kPa", nullptr},
      {"T=Temperature(Steam,P=100,x=1)", "T=K", "both C and K"},
      {"T=Temperature(Steam,P=100,s=s1)", "T=C s1=kJ/kg-K", nullptr},
      {"T=Temperature(Steam,P=100,s=s1)", "T=K s1=kJ/kg-K", "both C and K"},
      {"f=Fugacity(Steam,T=50,P=1); P=P_sat(Steam,T=50)+P_crit(Steam)", "f=kPa P=kPa", nullptr},
      {"nu=Viscosity(Steam,T=50,P=1)/Density(Steam,T=50,P=1)", "nu=m^2/s", nullptr},
      {"c=R#/MolarMass(Steam)", "c=J/kg-K", "differ by a factor of 0.001"},
  });
}

TEST_F(UnitCheckTest, TableFunctions) {
  // Units come from the column that is read, whether it is named by a literal, a string variable
  // or a number. The derivative of column s by column t has m over s, at a given t as well as at a
  // given s. LookupRow and LookupCol return positions, which carry no units.
  Expect(
      {
          {"y=Lookup('Data',1,'s')+Lookup(2,2)+AvgLookup('Data','s')", "y=m", nullptr},
          {"y=Lookup('Data',1,'t')", "y=m", "Lookup() [s]"},
          {"T$='Data'; C$='t'; y=Lookup(T$,1,C$)", "y=m", "Lookup() [s]"},
          {"C$='t'; y=MaxLookup('Data',C$)", "y=m", "MaxLookup( ) [s]"},
          {"y=Interpolate('Data','s','t',s=2)", "y=m", "Interpolate() [s]"},
          {"v=Differentiate('Data','s','t',t=2)+Differentiate('Data','s','t',s=2)", "v=m/s", nullptr},
          {"n=LookupRow('Data','s',2)+LookupCol('Data',1,2)", "", nullptr},
          {"y=Lookup('Data',1,3)", "", "SMOOT appearing in column 3 of the table is not"},
      },
      [] {
        // Built again for every case, because Restart runs first and AddTable takes the table
        // over. In a header the part after the carriage return is the unit, so column t is in s
        // and column s in m.
        TableRec table = MakeTable(TableKind::Lookup, "Data", 3, 3);
        table.Column(1).Header = "t\r[s]";
        table.Column(2).Header = "s\r[m]";
        table.Column(3).Header = "b\r[smoot]";
        AddTable(std::move(table));
      });
}

TEST_F(UnitCheckTest, RoutinesAndSubprograms) {
  // A name such as f:q in the unit lists is the q inside f, and f:f is the result of f. Units are
  // checked on both sides of a call: inside the body, where f:=2*q must agree, and at the call,
  // where a meets p and y meets the result.
  const char* const kFunction = "Function f(p,q)\nf:=2*q\nEnd\ny=f(a,b)";
  const char* const kProcedure = "Procedure P(x[1..3],t:u,v)\nu:=x[1]\nv:=t\nEnd\nCall P(a[1..2],b:c,d)";
  const char* const kSubprogram = "Subprogram S(p:q)\nq=2*p\nEnd\nCall S(a:b)";
  // Units of the same dimensions that differ in size, kPa and psia, get another message than units
  // of different dimensions, kPa and m. The word any switches the comparison off for that
  // parameter. A parameter without units is reported when the caller supplies some, and a
  // comparison inside an If has to agree as an assignment does.
  Expect({
      {kFunction, "f:p=kPa f:q=m f:f=m a=kPa b=m y=m", nullptr},
      {kFunction, "f:p=kPa a=psia",
       "The units of parameter p in Function f [kPa] and the units provided to this Function [psia] differ"},
      {kFunction, "f:p=kPa a=m",
       "parameter p in Function f are kPa but the units provided in the calling program are m"},
      {kFunction, "b=m", "Units are not specified for parameter q in Function f"},
      {kFunction, "f:p=K a=C", "f expects a temperature input with units of [K]"},
      {kFunction, "f:p=any a=m b=s", nullptr},
      {kFunction, "f:q=m f:f=m b=m y=s", "y [s] and f( ) [m]"},
      {kFunction, "f:q=m f:f=s b=m y=s", "f [s] and 2 * q [m]"},
      {"Function f(a,b)\nIf (a<b) Then f:=1 Else f:=2\nEnd\ny=f(1,2)*1", "f:a=any f:b=m", nullptr},
      {"Function f(a,b)\nIf (a<b) and (a>0) Then f:=1 Else f:=2\nEnd", "f:a=m f:b=s", "a [m] and b [s]"},
      {"Function f(a,b)\nIf (a<0) Then f:=a Else f:=b\nEnd", "f:f=m f:a=m f:b=s", "f [m] and b [s]"},
      {kProcedure, "P:x[1]=m P:x[2]=m P:t=s P:u=m P:v=s a[1]=m a[2]=m b=s c=m d=s", nullptr},
      {kProcedure, "P:x[1]=m P:x[2]=m P:t=s P:u=m P:v=s a[1]=m a[2]=m b=s c=m d=m", "d [m] and v( ) [s]"},
      {kSubprogram, "S:p=m S:q=m a=m b=m", nullptr},
      {kSubprogram, "S:p=m S:q=m a=ft b=m", "parameter p in SubProgram S [m]"},
      {kSubprogram, "S:p=m S:q=m a=m b=s", "parameter q in SubProgram S are m"},
      {kSubprogram, "S:p=m S:q=s a=m b=s", "q [s] and 2 * p [m]"},
  });
}

TEST_F(UnitCheckTest, SuggestsUnitsButNeverReplacesTypedOnes) {
  ASSERT_TRUE(Solve("x=2[m]; t=4[s]; y=x; d=x-z; z=y/2; v=y/t; e=v^2/x; w=x"));
  // Typed, as in the Variable Information dialog, over what the check before solving suggested.
  SetUnits("d=m w=-");
  // UnitsAuto marks units that the check may replace. With the flag off, d keeps its m and w its
  // wrong -, so w=x has to be reported and not quietly corrected.
  VariableOf("d").UnitsAuto = VariableOf("w").UnitsAuto = false;
  EXPECT_THAT(Problems(), ElementsAre(HasSubstr("w [dim] and x [m]")));
  // The suggestions follow one another: y takes m from x, z takes m from y/2, v is m over s, and e
  // is (m/s)^2 over m, which is m/s^2.
  EXPECT_EQ(UnitsOf("y") + ' ' + UnitsOf("z") + ' ' + UnitsOf("v") + ' ' + UnitsOf("e"), "m m m/s m/s^2");
  EXPECT_TRUE(VariableOf("y").UnitsAuto);

  ShowUnitWarnings();
  ClearError();
  // With w corrected no problem is left, so the second call lists the variables whose units were
  // suggested. The ones that were typed, d and w, and x and t with units in the equations, are not
  // among them.
  SetUnits("w=m");
  ShowUnitWarnings();
  EXPECT_THAT(host_.Messages, ElementsAre(HasSubstr("One or more potential unit problems"),
                                          HasSubstr("Check the units for: e v y z ")));
}

// What the check suggests, it accepts: m*c_p comes out as J/s-K or kJ/s-K, which is no temperature scale.
TEST_F(UnitCheckTest, AHeatExchangerPassesWithTheUnitsThatWereSuggested) {
  const struct {
    const char* Energy;
    const char* UA;
    const char* Heat;  // as suggested: the product keeps the names of its factors
  } kSystems[] = {{"J", "2000 [W/K]", "W-C/K"}, {"kJ", "2 [kW/K]", "kW-C/K"}};
  for (const auto& [energy, ua, heat] : kSystems) {
    SCOPED_TRACE(energy);
    Restart();
    const std::string model =
        std::string("$UnitSystem SI C kPa ") + energy + " mass\n" +
        "T_h_in = 90 [C]; T_c_in = 15 [C]; m_dot_h = 0.5 [kg/s]; m_dot_c = 0.8 [kg/s]\n"
        "c_p_h = Cp(Water, T=T_h_in, P=200 [kPa]); c_p_c = Cp(Water, T=T_c_in, P=200 [kPa])\n"
        "C_h = m_dot_h*c_p_h; C_c = m_dot_c*c_p_c; UA = " +
        ua +
        "\n"
        "Q_dot = UA*DELTAT_lm\n"
        "T_h_out = T_h_in - Q_dot/C_h\n"
        "T_c_out = T_c_in + Q_dot/C_c\n"
        "DELTAT_1 = T_h_in - T_c_out; DELTAT_2 = T_h_out - T_c_in\n"
        "DELTAT_lm = (DELTAT_1 - DELTAT_2)/ln(DELTAT_1/DELTAT_2)";
    // The units must hold after solving as well, since the suggestions are made by the check that
    // comes before it.
    ASSERT_TRUE(Solve(model));
    EXPECT_THAT(Problems(), IsEmpty());
    // Each unit is the product of its factors with kg cancelled: kg/s times kJ/kg-K is kJ/s-K. UA
    // in kW/K times a difference in C gives kW-C/K, where C and K are not cancelled.
    EXPECT_EQ(UnitsOf("C_c"), std::string(energy) + "/s-K");
    EXPECT_EQ(UnitsOf("Q_dot"), heat);
    EXPECT_EQ(UnitsOf("DELTAT_lm") + ' ' + UnitsOf("T_c_out"), "C C");
  }
}

TEST_F(UnitCheckTest, SuggestionsDoNotDependOnTheOrderOfTheEquations) {
  // The list has to start in ascending order, capitals before small letters, as next_permutation
  // stops after the last arrangement. From here it visits all 120; from any other start it would
  // skip some.
  std::vector<std::string> equations = {"A=D^2", "D=2[in]*Convert(in,m)", "V=A*L", "W=m*g#", "rho*V=m"};
  do {
    const std::string text = Join(equations, "; ") + "; L=2[m]; rho=9[kg/m^3]";
    ASSERT_TRUE(Check(text));
    ASSERT_THAT(Problems(), IsEmpty()) << text;
    // W depends on the longest chain: D gives A, A gives V, V with rho gives m, and only then is W
    // known. In some orders each link stands below the one that needs it, so a single pass down
    // the equations would not do.
    ASSERT_EQ(UnitsOf("W"), "kg-m/s^2") << text;
  } while (std::next_permutation(equations.begin(), equations.end()));
}

TEST_F(UnitCheckTest, CountsAProblemThatASuggestionBringsOut) {
  // k*a=k*3 makes a pure number of a, and only with that does x+a, with x in m, become a problem.
  ASSERT_TRUE(Solve("k=2[s]; k*a=k*3; x=2[m]; n=x+a"));
  ClearUnitsCheck();
  EXPECT_EQ(CountUnitProblems(), 1);
}

TEST_F(UnitCheckTest, CountsOnlyProblemsThatOutlastTheSuggestions) {
  // y takes m from x, and then x*y agrees with the m^2 of A, so that equation is no problem in the
  // end. t=x is one, because t was given s and no suggestion can mend it.
  ASSERT_TRUE(Solve("A=x*y; x=2[m]; y=x; t=x"));
  SetUnits("A=m^2 t=s");
  ClearUnitsCheck();
  EXPECT_EQ(CountUnitProblems(), 1);
  EXPECT_FALSE(Failed());

  SetUnits("t=m");
  // The units were changed directly in the variables, so the check is cleared to make the next
  // count start from the new ones.
  ClearUnitsCheck();
  EXPECT_EQ(CountUnitProblems(), 0);
}

// A set of arithmetic on variables that have no units has nothing to check, and the check passes over it;
// each of these sets has something that it must not pass over.
TEST_F(UnitCheckTest, PassesOverNoSetThatHasSomethingToCheckOrSuggest) {
  const struct {
    const char* Equations;
    const char* Units;
    bool SetUnitsAutomatically;
    AngleUnits Angle;
    const char* Problem;    // part of the one message expected, or null for none
    const char* Suggested;  // "y=m": a variable and the units that the check gives it, or null for none
  } kCases[] = {
      {"x=y^2+exp(z)-ln(w)/3", "", true, AngleUnits::Degrees, nullptr, nullptr},
      // A power of a pure number is "dim", which is no unit to suggest.
      {"a=b^exp(c); d=sqrt(b)", "", true, AngleUnits::Degrees, nullptr, nullptr},
      {"y=sin(x); z=2*y", "", false, AngleUnits::Degrees, "sin", nullptr},
      {"y=sin(x); z=2*y", "", false, AngleUnits::Radians, nullptr, nullptr},
      {"x=y+2[m]; z=x*y", "", false, AngleUnits::Degrees, "inconsistent", nullptr},
      {"x=y+2[m]; z=x*y", "", true, AngleUnits::Degrees, nullptr, "y=m"},
      {"x=y+g#", "", false, AngleUnits::Degrees, "inconsistent", nullptr},
      {"h=enthalpy(Water,T=T,P=P); P=h*2", "", false, AngleUnits::Degrees, "Enthalpy", nullptr},
      // One variable with units is enough.
      {"x=y+pi#*z", "z=m", false, AngleUnits::Degrees, "inconsistent", nullptr},
      {"x=2*y; z=x*2", "y=s", false, AngleUnits::Degrees, "inconsistent", nullptr},
      {"x=2*y; z=x*2", "y=s", true, AngleUnits::Degrees, nullptr, "z=s"},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(std::string(test.Equations) + " with " + test.Units +
                 (test.SetUnitsAutomatically ? ", suggesting" : "") +
                 (test.Angle == AngleUnits::Radians ? ", in radians" : ""));
    Restart();
    g_settings.Options.SetUnitsAutomatically = test.SetUnitsAutomatically;
    g_settings.Units.AngleUnit = test.Angle;
    // The factor has to go with the angle unit, 1 for radians, or the two settings would
    // contradict each other.
    g_settings.Units.AngleFactor = test.Angle == AngleUnits::Radians ? 1 : kRadiansPerDegree;
    ASSERT_TRUE(Check(test.Equations));
    SetUnits(test.Units);
    // Returns true when it has found a problem, the opposite of what Check and Solve report. It
    // also makes the suggestions, so the units are compared only after it has run.
    EXPECT_EQ(CheckUnitsBeforeSolving(), test.Problem != nullptr);
    if (test.Problem) {
      EXPECT_THAT(Problems(), ElementsAre(HasSubstr(test.Problem)));
    } else {
      EXPECT_THAT(Problems(), IsEmpty());
    }
    if (test.Suggested) {
      const std::vector<std::string> suggested = Split(test.Suggested, '=');
      EXPECT_EQ(UnitsOf(suggested[0]), suggested[1]);
    }
  }
}

// The Solve command checks the units before it solves, and warns of a problem once it has solved; a batch
// run's log also names the equation.
TEST_F(UnitCheckTest, SolveWarnsOfAProblemAndABatchRunLogsItsEquation) {
  // Each temperature agrees with its own equation; only the difference brings the C and K scales
  // together, so there is one equation to report.
  constexpr const char* kMixedScales = "T_1 = 25 [C]; T_2 = 300 [K]; dT = T_1 - T_2";
  const struct {
    const char* Equations;
    bool CheckAutomatically;
    bool Batch;
    bool Warns;
  } kCases[] = {
      {kMixedScales, true, false, true},
      {kMixedScales, true, true, true},
      {kMixedScales, false, false, false},
      {"x = 2 [m]; y = x + 1 [m]", true, true, false},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(std::string(test.Equations) + (test.Batch ? " in batch" : ""));
    Restart();
    // Emptied so that the count below sees only lines from this case.
    host_.Messages.clear();
    host_.Log.clear();
    g_settings.Options.CheckUnitsAutomatically = test.CheckAutomatically;
    g_mode.BatchMode = test.Batch;
    ASSERT_TRUE(Solve(test.Equations));
    // A batch run writes the warning to its log, an ordinary one shows it as a message.
    const std::vector<std::string>& shown = test.Batch ? host_.Log : host_.Messages;
    EXPECT_EQ(std::ranges::count_if(shown,
                                    [](const std::string& line) {
                                      return line.find("One or more potential unit problems") != line.npos;
                                    }),
              test.Warns ? 1 : 0);
    if (test.Batch && test.Warns) {
      EXPECT_THAT(host_.Log,
                  testing::Contains(testing::AllOf(HasSubstr("dT=T_1-T_2: "), HasSubstr("both C and K"))));
    }
    // With the automatic check switched off the count is 0 as well, although the equations mix
    // their scales.
    EXPECT_EQ(CountUnitProblems() > 0, test.Warns);
  }
  // The last case leaves batch mode on, and the mode is global, so it is put back for the tests
  // that follow.
  g_mode.BatchMode = false;
}

TEST_F(UnitCheckTest, InsertsConvertAroundWholeTermsOnly) {
  ASSERT_TRUE(Check("y=2[m]\nLy = {y} y\nA = y * Y \"area\"\nDuplicate i=1,2\nb[i]=y\nEnd\nc=y[1]"));
  // Feet are set against values in metres, so three source lines need a conversion. The two
  // elements of b come from a single line inside the Duplicate.
  SetUnits("Ly=ft A=ft^2 b[1]=ft b[2]=ft");
  g_source.Protected = true;
  // Protected source must stay as it is, so nothing is inserted although there are lines to
  // convert.
  EXPECT_EQ(InsertConvertCalls(), 0);
  g_source.Protected = false;
  EXPECT_EQ(InsertConvertCalls(), 3);
  // The whole right side goes into parentheses, so that the factor applies to y * Y and not just
  // to its last part. The comment before the term and the one after it stay outside, and b[i],
  // which stands for two equations, is converted once.
  EXPECT_THAT(SplitLines(g_source.Text),
              ElementsAre("y=2[m]", "Ly = {y} (y)*convert(m, ft)", "A = (y * Y)*convert(m^2, ft^2) \"area\"",
                          "Duplicate i=1,2", "b[i]=(y)*convert(m, ft)", "End", "c=y[1]"));
  // The new text is compiled again to show that it is still valid and that the factors have
  // removed the problems.
  ASSERT_TRUE(Check(std::string(g_source.Text)));
  EXPECT_THAT(Problems(), IsEmpty());
}

}  // namespace
}  // namespace zor
