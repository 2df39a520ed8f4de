/*
 * Feeds short models to the equation solver as text and compares the solved variables, strings or
 * reported error with expected results. Most tests walk a table of cases and call Restart before
 * each one, so that no variable or error of one case reaches the next. An expression is tested by
 * making it the right side of an equation for x or x$, which takes it through parsing, checking
 * and solving together. The later tests cover what needs more than one call: random numbers,
 * property calls, lookup tables and registered outside routines.
 */
#include <cmath>

#include <fmt/format.h>

#include "engine/core/string_table.h"
#include "engine/solver/outside_routines.h"
#include "engine/tables/table.h"
#include "tests/support/engine_test.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

using FunctionsTest = EngineTest;
using testing::HasSubstr;

// The rows also pin down conventions that differ between languages. Powers group from the left, so
// 2^3^2 is 8^2 = 64, and the sign in -2^2 is applied last, giving -4. mod keeps the sign of the
// dividend, so mod(-7,3) is -1 and mod(7,-3) is 1. rgb limits its parts to 0..255, so 300, -5, 128
// becomes 255 + 0 + 128*65536.
TEST_F(FunctionsTest, Values) {
  const struct {
    std::string Expression;
    double Value;
    double Tolerance = 1e-11;  // relative
  } kCases[] = {
      {"-2^2", -4},
      {"2^3^2", 64},
      {"(-2)^3", -8},
      {"(-2)^(-2)", 0.25},
      {"0^0", 1},
      {"9^0.5", 3},
      {"trunc(10^3)", 1000, 0},
      {"round(-2.5)", -2},
      {"floor(-1.5)+10*ceil(-1.5)", -12},
      {"sign(0)+step(0)", 2},
      {"sin(30)", 0.5},
      {"tan(45)", 1},
      {"arccos(-1)", 180},
      {"arcsin(0.5)+arctan(1)", 75},
      {"cos(1rad)", 0.540302305868},
      {"ln(exp(2))", 2},
      {"log10(1000)", 3, 1e-8},
      {"sinh(1)", 1.175201193644},
      {"arctanh(tanh(0.5))", 0.5},
      {"arccosh(cosh(2))+arcsinh(sinh(-3))", -1},
      {"mod(-7,3)", -1},
      {"mod(0.7,0.4)", 0.3},
      {"mod(7,-3)", 1},
      {"max(3,7,5)-min(4,2)", 5},
      {"average(1,2)", 1.5},
      {"sum(1,2,3)*product(2,5)", 60},
      {"if(1,2,10,20,30)+if(2,2,1,2,3)", 12},
      {"factorial(4.6)", 120},
      {"rgb(300,-5,128)", 255 + 128 * 65536},
      {"gamma_(1)", 1, 0},
      {"gamma_(5)", 24, 0},
      {"gamma_(-0.5)", -3.544907701811},
      {"erf(1)", 0.842700792950},
      {"erfc(5)", 1.537459794428e-12, 1e-9},
      {"erf(-3)", -0.999977909503},
      // Abramowitz and Stegun, tables 9.1 and 9.8, and the closed forms of the half orders.
      {"bessel_j0(-2)", 0.223890779141},
      {"bessel_j1(-2)", -0.576724807757},
      {"bessel_y1(5)", 0.147863143391},
      {"bessel_i1(1)", 0.565159103992},
      {"bessel_k0(2)", 0.113893872750},
      {"1+bessel_k0(20000)", 1},
      {"besselJ(-1,2)", -0.576724807757},
      {"besselJ(-0.5,2)", std::cos(2) / std::sqrt(M_PI)},
      {"besselY(-0.5,2)", std::sin(2) / std::sqrt(M_PI)},
      {"besselI(-0.5,2)", std::cosh(2) / std::sqrt(M_PI)},
      {"besselK(0.5,2)", std::exp(-2) * std::sqrt(M_PI) / 2},
      {"besselJ(200,1500)", jn(200, 1500)},
      // High orders at large and small arguments, to 30 digits by an arbitrary-precision library.
      {"besselJ(1500,1200)", 2.77722365596148336000e-63, 1e-13},
      {"besselJ(1500.25,1200)", 2.33473745904394811414e-63, 1e-13},
      {"besselJ(20000,19000)", 1.02875970809058411225e-96, 1e-13},
      {"besselJ(20000,25000)", 4.50400519357508866128e-3, 1e-13},
      {"besselY(1500,1200)", -1.27349808964772521567e+59, 1e-13},
      {"besselY(2000.5,1500)", -6.95006188387766790100e+114, 1e-13},
      {"besselJ(20000,5)", 0, 0},
      {"besselI(20000,5)", 0, 0},
      {"converttemp(C,F,100)", 212},
      {"converttemp('K','R',100)", 180},
      {"convert(ft,m)", 0.3048},
      {"unitsystem('C')+2*unitsystem('K')+4*unitsystem('kPa')", 5},
      {"stringlen('abc')+10*stringpos('c','abc')", 33},
      {"stringval(' 12.5 ')", 12.5},
  };
  for (const auto& [expression, value, tolerance] : kCases) {
    SCOPED_TRACE(expression);
    Restart();
    ASSERT_TRUE(Solve("x=" + expression));
    // The tolerance scales with the expected value, so an expected 0 must be met exactly whatever
    // the row says. That is why bessel_k0(20000), which is vanishingly small, is tested as 1 plus
    // itself: the sum gives the tolerance something to scale with.
    EXPECT_NEAR(ValueOf("x"), value, tolerance * std::abs(value));
  }
}

// The logarithm must be exact here, as trunc and floor magnify the smallest error: a log10(1E3)
// just below 3 would give 2 for both, and a log10(1E-3) just below -3 would give a floor of -4.
TEST_F(FunctionsTest, DecimalLogarithmsOfPowersOfTenAreWhole) {
  for (int k = -3; k <= 6; ++k) {
    SCOPED_TRACE(k);
    Restart();
    ASSERT_TRUE(Solve(fmt::format("x=log10(1E{}); t=trunc(x); f=floor(x)", k)));
    EXPECT_EQ(VariableOf("x").Value, k);
    EXPECT_EQ(ValueOf("t"), k);
    EXPECT_EQ(ValueOf("f"), k);
  }
}

// Positions in copy$ count from 1, so copy$('abcde',2,3) takes the second to fourth characters,
// and a start beyond the end gives an empty text instead of an error.
TEST_F(FunctionsTest, Texts) {
  const std::pair<std::string, std::string> kCases[] = {
      {"concat$(uppercase$('a'),lowercase$('B'))", "Ab"},
      {"copy$('abcde',2,3)", "bcd"},
      {"copy$('ab',5,3)", ""},
      {"trim$(' a b ')", "a b"},
      {"chr$(65)", "A"},
      {"string$(31.25)", "31.25"},
      {"if$(1,2,'less','same','more')", "less"},
      {"shortfilename$('C:\\data/run.txt')", "run.txt"},
      {"unitsystem$('Pressure')", "kPa"},
      {"unitsof$(L)", "m"},
  };
  for (const auto& [expression, text] : kCases) {
    SCOPED_TRACE(expression);
    Restart();
    // L is there for unitsof$(L), which needs a variable with a unit; the other rows ignore it.
    ASSERT_TRUE(Solve("L=2 [m]; x$=" + expression));
    EXPECT_EQ(StringOf("x$"), text);
  }
}

// Some rows depend on the range of the 80-bit Real, which ends near 1E4932. In 1/(1E3000*1E3000)
// the product overflows, and the error must be raised there, before the division can turn an
// infinity into a harmless 0.
TEST_F(FunctionsTest, ErrorsPointAtTheirEquation) {
  const std::pair<std::string, Msg> kCases[] = {
      {"x=1/0", Msg::DivisionByZero},
      {"x=0^(-1)", Msg::DivisionByZero},
      {"x=mod(1,0)", Msg::DivisionByZero},
      {"x=(-8)^(1/3)", Msg::NegativeToNonIntegerPower},
      {"x=sqrt(-1)", Msg::SqrtOfNegative},
      {"x=log10(0)", Msg::LogOfNonPositive},
      {"x=arcsin(2)", Msg::ArcsinOutOfRange},
      {"x=arctanh(1)", Msg::ArccoshOutOfRange},
      {"x=exp(10001)", Msg::ExpTooLarge},
      {"x=10^5000", Msg::OverflowException},
      {"x=1/(1E3000*1E3000)", Msg::OverflowException},
      {"x=factorial(1E9)", Msg::OverflowException},
      {"x=arccosh(-2)", Msg::InvalidOperationException},
      {"x=gamma_(-2)", Msg::DivisionByZeroException},
      {"x=gamma_(-1E30)", Msg::DivisionByZeroException},
      {"x=bessel_j0(-4)", Msg::ArgumentOutOfRange},
      {"x=besselJ(0.5,0)", Msg::CannotEvaluateWithArguments},
      {"x=besselY(20000,5)", Msg::OverflowException},
      {"x=converttemp('Celsius','F',1)", Msg::ConvertTempScales},
      {"x=stringval('abc')", Msg::StringValFailed},
      {"x$=chr$(256)", Msg::ChrOutOfRange},
      {"x=real(2)", Msg::ComplexModeRequired},
  };
  for (const auto& [equation, message] : kCases) {
    SCOPED_TRACE(equation);
    Restart();
    // The failing equation stands between two good ones, so the selected text shows that the error
    // is tied to the right equation and not simply to the first or last.
    const SolveError error = ErrorOf("a=1\n" + equation + "\nb=2*a");
    EXPECT_EQ(error.Number, message);
    EXPECT_EQ(error.Selected, equation);
    // Solved without a Restart, to show that the failure leaves nothing behind that spoils the
    // next model.
    EXPECT_TRUE(Solve("y=2*3"));
  }
}

// A complex z is read back as the pair z_r and z_i. In the second row z = 1/(11-2i) = (11+2i)/125,
// hence 0.088 and 0.016. 2<90 is polar notation, size 2 at 90 degrees. imag(3+4*i) stays on the
// imaginary axis as 4i, while angle(i) is the real number 90, so their sum has the parts 90 and 4.
TEST_F(FunctionsTest, ComplexValues) {
  const struct {
    std::string Text;
    double Re, Im;
  } kCases[] = {
      {"z=(3+4*i)*(1-2*i)", 11, -2},
      {"w=11-2*i; w*z=1", 0.088, 0.016},
      {"z=1/i", 0, -1},
      {"z=i^2", -1, 0},
      {"z=sqrt(-4)", 0, 2},
      {"z=log10(-1)", 0, 1.364376353842},
      {"z=exp(pi*i/2)", 0, 1},
      {"z=2<90", 0, 2},
      {"z=conj(3+4*i)+magnitude(3+4*i)", 8, -4},
      {"z=imag(3+4*i)+angle(i)", 90, 4},
      {"z=cis(180)-cos(60)", -1.5, 0},
      {"z=2*g#*i", 0, 2 * 9.80665},
      {"z=if(1,2,3*i,4,5)", 0, 3},
      {"z_r=2*1; z_i=z_r+1", 2, 3},
  };
  for (const auto& [text, re, im] : kCases) {
    SCOPED_TRACE(text);
    Restart();
    ASSERT_TRUE(Solve("$COMPLEX ON i\n" + text));
    // The tolerance is absolute, unlike that of the real values, because many of the expected
    // parts are 0.
    EXPECT_NEAR(ValueOf("z_r"), re, 1e-6);
    EXPECT_NEAR(ValueOf("z_i"), im, 1e-6);
  }
  EXPECT_THAT(ErrorOf("$COMPLEX ON i\nz=arctan(i)").Shown, HasSubstr("ARCTAN is not implemented"));
  EXPECT_THAT(ErrorOf("$COMPLEX ON i\nz=round(i)").Shown, HasSubstr("ROUND not implemented"));
}

TEST_F(FunctionsTest, StringsBeyondTheCodeOffsetsStayThemselves) {
  // Fills the string table first, so that the strings built during the solve get high indexes. The
  // question mark keeps the fillers apart from the "42" that the model builds, which would
  // otherwise already be there at a low index.
  for (int filler = 0; filler < 25000; ++filler) FindOrAddName(std::to_string(filler) + "?");
  // concat$ joins the unit name yd, and one yard is 36 inches.
  ASSERT_TRUE(Solve("a$=concat$('y','d'); n$=concat$('4','2'); x=convert(a$,'in'); y=stringval(n$)"));
  EXPECT_NEAR(ValueOf("x"), 36, 1e-6);
  EXPECT_EQ(ValueOf("y"), 42);
}

TEST_F(FunctionsTest, EachRandomCallKeepsItsOwnValueThroughASolve) {
  // The sum of the two calls lies from 10 to 21 and x is half of it, hence the bounds 5 and 10.5.
  // Numbers drawn anew at each evaluation would move the equation while it is being solved. The
  // two calls in d have equal arguments and must still differ.
  ASSERT_TRUE(Solve("x+y=random(0,1)+random(10,20); x-y=0; d=random(0,1)-random(0,1)"));
  EXPECT_GE(ValueOf("x"), 5);
  EXPECT_LT(ValueOf("x"), 10.5);
  EXPECT_NE(ValueOf("d"), 0);

  // With the same third argument, 7, both calls give the same number.
  ASSERT_TRUE(Solve("a=random(0,1,7); b=random(0,1,7)"));
  EXPECT_DOUBLE_EQ(ValueOf("a"), ValueOf("b"));
}

TEST_F(FunctionsTest, EveryPropertyCallUsesItsOwnInputs) {
  // The inner call finds the entropy at T=50 and P=500, and the outer one goes from that entropy
  // back to the same state, so h is twice one enthalpy, 2*291.965. Inputs mixed up between the
  // nested calls would break this.
  ASSERT_TRUE(Solve("h=Enthalpy(R134a,T=50,P=500)+Enthalpy(R134a,P=500,s=Entropy(R134a,T=50,P=500))"));
  EXPECT_NEAR(ValueOf("h"), 583.93, 0.01);

  // One function body is called with two fluids, so a property call that held on to its first
  // fluid would give a and b the same molar mass.
  ASSERT_TRUE(
      Solve("FUNCTION m(f$)\nm:=MolarMass(f$)\nEND\na=m('R134a'); b=m('Methane'); P_sat(R134a,T=T)=293.0"));
  EXPECT_NEAR(ValueOf("a"), 102.03, 0.01);
  EXPECT_NEAR(ValueOf("b"), 16.04, 0.01);
  EXPECT_NEAR(ValueOf("T"), 0, 0.01);
  EXPECT_EQ(ErrorOf("f$='Unobtainium'; x=MolarMass(f$)").Number, Msg::UnknownSubstance);
}

TEST_F(FunctionsTest, SizesAndColumnNames) {
  AddTable(MakeTable(TableKind::Lookup, "Data", 5, 2));
  // Mixes both kinds of line ending and leaves the last line without one; it still counts, which
  // makes three lines.
  WriteFile("lines.txt", "a\r\nb\nc");
  // rename(2) is evaluated as an argument, so the column has its new name by the time
  // LookupColName$ reads it. The sum gives each size its own digit: 100*5 + 10*2 + 3 + 0 = 523,
  // with the missing table counting as 0 rows and 'data' finding 'Data'.
  ASSERT_TRUE(Solve(R"(
    FUNCTION rename(c)
      LookupColName$('Data',c):='Length\[m]'
      rename:=c
    END
    n$=LookupColName$('Data',rename(2))
    n=100*NLookupRows('data')+10*NLookupColumns('Data')+NFileRows('lines.txt')+NLookupRows('none'))"));
  EXPECT_EQ(ValueOf("n"), 523);
  EXPECT_EQ(StringOf("n$"), "Length");
  // The header keeps name and unit in one string, parted by a carriage return; LookupColName$
  // returns the name without the unit.
  EXPECT_EQ(CurrentTable(TableKind::Lookup)->Column(2).Header, "Length\r[m]");
}

TEST_F(FunctionsTest, OutsideRoutinesGetTheirArgumentsAndRunOnceForAllOutputs) {
  int calls = 0;
  // A leading string argument arrives apart from the numbers. The weights show where each argument
  // went: 'abc',2,1 gives 300+20+1 = 321, and 4,5 without a text gives 0+40+5 = 45.
  g_outside_routines.Functions.Add(
      {.Name = "WEIGH", .Call = [](std::string_view text, auto inputs, auto outputs) {
         outputs[0] = 100 * text.size() + 10 * inputs[0] + inputs[1];
         return true;
       }});
  g_outside_routines.Procedures.Add(
      {.Name = "SPLIT", .Call = [&](std::string_view, auto inputs, auto outputs) {
         ++calls;
         outputs[0] = inputs[0] + inputs[1];
         outputs[1] = inputs[0] - inputs[1];
         return true;
       }});
  ASSERT_TRUE(Solve("x=weigh('abc',2,1); y=weigh(4,5); CALL split(5,3:s,d)"));
  EXPECT_NEAR(ValueOf("x"), 321, 1e-9);
  EXPECT_NEAR(ValueOf("y"), 45, 1e-9);
  EXPECT_NEAR(ValueOf("s"), 8, 1e-9);
  EXPECT_NEAR(ValueOf("d"), 2, 1e-9);
  // s and d are both filled from one call, so a procedure with side effects is not repeated for
  // each output.
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace zor
