/*
 * Parses unit texts into a factor and a set of dimensions, derives conversion factors from two
 * such results, and simplifies the texts that are built up from products, quotients and powers. A
 * conversion gives both a number and the text to insert in equations. When it fails, or an error
 * is already pending, the factor is 1, so callers have to look at the error state.
 */
#include "engine/units/conversion.h"

#include "engine/core/separators.h"
#include "engine/units/unit_text.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using UnitConversionTest = EngineTest;

TEST_F(UnitConversionTest, ReadsEveryNotation) {
  // After a slash the dash goes on dividing, so kJ/kg-K equals kJ/(kg*K). A dash before a digit is
  // an exponent instead: cm-2 is 1E4 per square metre, and cm^-2-s puts the s back on top. The
  // base units are kg and m, which makes kJ 1000 and (g)^2 1E-6. A negative power of a group turns
  // it over: kg/(cm/s)^-2 is kg times (0.01 m/s)^2, or 1E-4.
  const struct {
    const char* Text;
    double Factor;
    const char* Formula;
  } kCases[] = {
      {"kJ/kg-K", 1000, "(L^2/T^2-D)"},
      {"kJ / kg\xB7K {heat}", 1000, "(L^2/T^2-D)"},
      {"kJ/(kg*K)", 1000, "(L^2/T^2-D)"},
      {"cm^2", 1E-4, "(L^2)"},
      {"cm2", 1E-4, "(L^2)"},
      {"cm^2.0", 1E-4, "(L^2)"},
      {"cm-2", 1E4, "(/L^2)"},
      {"cm^-2-s", 1E4, "(T/L^2)"},
      {"cm^(-2)", 1E4, "(/L^2)"},
      {"1/cm^2", 1E4, "(/L^2)"},
      {"/min", 1 / 60.0, "(/T)"},
      {"cm^(1/2)", 0.1, "(L)"},
      {"(ft/s)/(ft3/lbm)", 0.453592374 / 0.09290304, "(M/L^2-T)"},
      {"(m)*(s)*(g)^2", 1E-6, "(L-M^2-T)"},
      {"(ft)^2/s", 0.09290304, "(L^2/T)"},
      {"kg(m/s)", 1, "(L-M/T)"},
      {"kg/(cm/s)^-2", 1E-4, "(L^2-M/T^2)"},
      {"mmH2O", 9.806614, "(M/L-T^2)"},
      {"in.H2O", 249.088, "(M/L-T^2)"},
      {"\xB5m/\xB0"
       "F",
       1E-6 / 0.55555556, "(L/D)"},
      {"$/kWh", 1 / 3.6E6, "(T^2-$/L^2-M)"},
      {"-", 1, "()"},
      {"", 1, "()"},
      {"Dim", 1, "()"},
  };
  for (const auto& c : kCases) {
    const auto measure = ParseUnitString(c.Text);
    ASSERT_TRUE(measure) << c.Text << ": " << PendingErrorText();
    EXPECT_NEAR(measure->Factor / c.Factor, 1, 1E-14) << c.Text;
    EXPECT_EQ(FormatDimensions(measure->Dimensions), c.Formula) << c.Text;
  }
  // A fractional exponent is kept to five decimals, so a third is not exact.
  EXPECT_EQ(ParseUnitString("m^(1/3)")->Dimensions[0], 0.33333L);
}

TEST_F(UnitConversionTest, GivesFactorsAndTheirTexts) {
  // What ton means depends on the other unit: a power against kW, a mass against kg. The text may
  // carry fewer digits than the factor, as 4.71947E-04 does for 4.719474432E-4, so the two are
  // checked separately.
  const struct {
    const char* From;
    const char* To;
    double Factor;
    const char* Text;
  } kCases[] = {
      {"ft3/min", "m^3/s", 4.719474432E-4, "4.71947E-04"},
      {"ton", "kW", 3.516852, "3.516852"},
      {"kW", "ton", 1 / 3.516852, "0.284345204"},
      {"ton", "kg", 907.184749, "907.184749"},
      {"G", "T", 1E-4, "1E-04"},
      {"[GJ]", "'J'", 1E9, "1E09"},
      {"km", "m", 1000, "1000"},
      {"kJ/kg*K", "J/kg-K", 1000, "1000"},
      {"rad", "-", 1, "1"},
      {"Bu", "in^3", 2150.42, "2150.42"},
  };
  for (const auto& c : kCases) {
    const UnitConversion conversion = UnitConversionFactor(c.From, c.To);
    ASSERT_FALSE(Failed()) << c.From << ": " << PendingErrorText();
    EXPECT_NEAR(conversion.Factor / c.Factor, 1, 1E-14) << c.From;
    EXPECT_EQ(conversion.Text, c.Text);
  }

  g_separators = kDecimalComma;
  // The separator affects the text that comes out, not the reading: m^0.5 is still written with a
  // point.
  EXPECT_EQ(UnitConversionFactor("cm^(1/2)", "m^0.5").Text, "0,1");
}

TEST_F(UnitConversionTest, RefusesWhatItCannotRead) {
  const std::pair<const char*, Msg> kCases[] = {
      {"m/s/s", Msg::SeveralDivisionsInUnit},  {"10/s", Msg::BadUnitSpecification},
      {"km^99999", Msg::BadUnitSpecification}, {"smoot", Msg::UnknownUnit},
      {"((m))", Msg::NestedParenthesesInUnit}, {"m/(s/(kg))", Msg::BadParenthesesInUnit},
      {"(m", Msg::BadParenthesesInUnit},       {")m(", Msg::BadParenthesesInUnit},
      {"m)^(2", Msg::UnmatchedParentheses},    {"m^(a)", Msg::SyntaxError},
      {"m^(1/0)", Msg::SyntaxError},           {"(m)^x", Msg::NotANumber},
      {"m^1.2.3", Msg::IllegalCharacter},      {"'m", Msg::UnmatchedQuotes},
      {"kg", Msg::InconsistentUnits},
  };
  // kg has to stay the last case, because the message checked after the loop is the one it leaves
  // pending.
  for (const auto& [text, error] : kCases) {
    ClearError();
    EXPECT_EQ(UnitConversionFactor(text, "m").Factor, 1) << text;
    EXPECT_EQ(g_error.ErrorNumber, error) << text;
  }
  EXPECT_EQ(PendingErrorText(), "Inconsistent units. kg has dimensions of (M) and m has dimensions of (L).");
  // km to m would be 1000, but the inconsistency of kg is still pending, so no conversion is
  // tried.
  EXPECT_EQ(UnitConversionFactor("km", "m").Factor, 1) << "while an error is pending";
}

TEST_F(UnitConversionTest, SimplifiesBuiltTexts) {
  // Units cancel or combine when they are the same unit under two spellings, as m and M, or N-m
  // and J. Units that differ by a factor stay apart, as ft/m does, because dropping one would lose
  // the factor. The last case takes a third power of a third power root and must give plain m in
  // spite of the rounded exponent.
  const std::pair<std::string, const char*> kCases[] = {
      {"(kJ)*(1/(kg-K))*(kg)", "kJ/K"},
      {"m*M", "m^2"},
      {"(m)/(m)", "-"},
      {"(N-m)/(J)", "-"},
      {"(ft)/(m)", "ft/m"},
      {"(dim)/(s)", "1/s"},
      {"m2*\xB5m*%", "m^2-\xB5m-%"},
      {"m^\xC0"
       "2*s",
       "s/m^2"},
      {"(((kg)/(m^3))*(m/s)^2)^0.5", "kg^0.5/m^0.5-s"},
      {UnitQuotientText("", UnitPowerText("m", -2)), "m^2"},
      {UnitPowerText("N-m", 2), "N^2-m^2"},
      {UnitPowerText("m2", 1.5L), "m^3"},
      {UnitPowerText(UnitPowerText("m", 1 / 3.0L), 3), "m"},
  };
  for (const auto& [text, simple] : kCases) EXPECT_EQ(SimplifyUnitText(text), simple) << text;
  EXPECT_FALSE(Failed());
}

TEST_F(UnitConversionTest, TidiesParentheses) {
  EXPECT_EQ(ParenthesizeCompound("kg"), "kg");
  EXPECT_EQ(ParenthesizeCompound("(kJ/kg)"), "(kJ/kg)");
  // The first and last parentheses here do not belong together, so a look at the two ends is not
  // enough to call the text enclosed.
  EXPECT_EQ(ParenthesizeCompound("(a)*(b)"), "((a)*(b))");
  EXPECT_EQ(RemoveRedundantParens("(a*(b)*c)"), "(a*b*c)");
  // Parentheses after a slash or before a power stay, even around a single unit; those between
  // products go.
  EXPECT_EQ(RemoveRedundantParens("(a/(b))"), "(a/(b))");
  EXPECT_EQ(RemoveRedundantParens("(a*(b)^2)"), "(a*(b)^2)");
}

}  // namespace
}  // namespace zor
