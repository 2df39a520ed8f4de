/*
 * Checks the conversion between numbers and text in both directions, under the point and the comma
 * conventions. The active convention and the grouping option are globals that the functions read
 * at each call, so tests set them just before use and the order of the statements matters. Special
 * values such as not defined and infinity are ordinary numbers inside and get words when shown.
 * The tests also cover integers, row ranges and the limits of edit boxes.
 */
#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <random>

#include "engine/core/number_format.h"
#include "engine/core/number_parse.h"
#include "engine/core/sentinels.h"
#include "engine/core/separators.h"
#include "engine/core/settings.h"
#include "engine/core/string_table.h"
#include "engine/platform/text.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using NumberText = EngineTest;
using enum NumberStyle;

// Text is written with a decimal point; the test derives the comma form from it.
struct FormatCase {
  NumberFormatRec Format;
  Real Value;
  const char* Text;
};

// Auto shows four significant digits but does not round away whole digits until it changes to an
// exponent, so 123456.789 gives 123457. Rounding must carry: 1.99999 hours is 7199.964 seconds,
// which shows as 2:00:00 and not 1:59:60. A value that rounds to zero loses its minus sign. Fixed
// falls back to an exponent when the number would be absurdly long, as with 1e300.
const FormatCase kFormatCases[] = {
    {{Auto}, 0, "0"},
    {{Auto}, 2.5L, "2.5"},
    {{Auto}, 100, "100"},
    {{Auto}, -3.14159L, "-3.142"},
    {{Auto}, 99.9996L, "100"},
    {{Auto}, 123456.789L, "123457"},
    {{Auto}, 1e6L, "1000000"},
    {{Auto}, 1234567, "1.235E+06"},
    {{Auto}, 0.000123L, "0.000123"},
    {{Auto}, 0.0000005L, "5.000E-07"},
    {{Auto}, 1e-997L, "0"},
    {{Auto}, kNotDefined, "not defined"},
    {{Auto}, kNotSet, "infinity"},
    {{Auto}, -kInfinity, "-infinity"},
    {{Auto}, NAN, "NaN"},
    {{String}, kNotSet, "infinity"},
    {{Fixed, 2}, 2.675L, "2.68"},
    {{Fixed, 0}, 2.5L, "3"},
    {{Fixed, 0}, 0.5L, "1"},
    {{Fixed, 2}, 0.005L, "0.01"},
    {{Fixed, 2}, -0.0009L, "0.00"},
    {{Fixed, 1}, 999.96L, "1000.0"},
    {{Fixed, 1}, 1e20L, "100000000000000000000.0"},
    {{Fixed, 1}, 1e300L, "1.0E+300"},
    {{Exponential, 3}, 1500, "1.500E+03"},
    {{Exponential, 0}, 2e5L, "2E+05"},
    {{Exponential, 1}, 9.96e-13L, "1.0E-12"},
    {{Exponential, 2}, 0, "0.00E+00"},
    {{Exponential, 8}, 2.000000005L, "2.00000001E+00"},
    {{Exponential, 8}, -9.999999995e-5L, "-1.00000000E-04"},
    {{Exponential, 17}, 1.5L, "1.50000000000000000E+00"},
    {{Hidden, 5}, kNotDefined, "-9.99999E-997"},
    {{Engineering, 2}, 12340, "12.34E3"},
    {{Engineering, 2}, -0.0001234L, "-123.40E-6"},
    {{Engineering, 2}, 1234, "1.23E+03"},
    {{Engineering, 2}, 999999, "1.00E+06"},
    {{Engineering, 2}, 50, "50.00E0"},
    {{Time, 1}, -1.5L, "-1:30"},
    {{Time, 2}, 1.99999L, "2:00:00"},
    {{Time, 2}, 1 + 5 / 60.0L + 9 / 3600.0L, "1:05:09"},
};

TEST_F(NumberText, FormatsUnderBothConventions) {
  for (const FormatCase& c : kFormatCases) {
    g_separators = kDecimalPoint;
    EXPECT_EQ(FormatNumber(c.Format, c.Value), c.Text);
    g_separators = kDecimalComma;
    EXPECT_EQ(FormatNumber(c.Format, c.Value), ReplaceAll(c.Text, ".", ","));
  }
}

TEST_F(NumberText, GroupsDigitsOfNumbersOnly) {
  g_settings.Options.ThousandsSeparator = true;
  EXPECT_EQ(FormatNumber({Fixed, 3}, 1234567.891L), "1,234,567.891");
  EXPECT_EQ(FormatNumber(-123456), "-123,456");
  EXPECT_EQ(FormatNumber(kNotDefined), "not defined");
  EXPECT_EQ(FormatNumber({Time, 1}, 1234), "1234:00");
  // The value of a string is its index in the name table, so the text behind it is shown unchanged
  // even if it looks like a number.
  EXPECT_EQ(FormatNumber({String}, FindOrAddName("12345.6")), "12345.6");
  EXPECT_EQ(FormatNumberUngrouped(123456), "123456");
  g_separators = kDecimalComma;
  EXPECT_EQ(FormatNumber({Fixed, 1}, 1234.5L), "1.234,5");
}

TEST_F(NumberText, ChoosesDigitsForAxesAndEditBoxes) {
  // The first argument asks for about four significant digits: 12.5 gets two decimals, and 1e-9
  // gets an exponent with three.
  const std::pair<Real, NumberFormatRec> cases[] = {{0, {Fixed, 2}},
                                                    {12.5L, {Fixed, 2}},
                                                    {1e9L, {Fixed, 0}},
                                                    {0.001L, {Fixed, 5}},
                                                    {1e-9L, {Exponential, 3}}};
  for (const auto& [value, format] : cases) EXPECT_EQ(ChooseDigits(4, value), format) << value;
}

// The quick conversions have their own code for everyday magnitudes, so the range crosses both of its ends.
TEST_F(NumberText, AgreesWithTheCLibraryToSeventeenDigits) {
  // A fixed seed makes each run test the same numbers.
  std::mt19937_64 random(1);
  for (int exponent = -60; exponent <= 60; ++exponent) {
    // The smallest and the largest 17-digit integers are tested for each exponent and also bound
    // the random ones.
    std::vector<long long> mantissas = {10'000'000'000'000'000, 99'999'999'999'999'999};
    for (int i = 0; i < 50; ++i)
      mantissas.push_back(std::uniform_int_distribution(mantissas[0], mantissas[1])(random));
    for (const long long mantissa : mantissas) {
      // A point after the first digit turns the integer into a mantissa, such as
      // 1.0000000000000000E-60.
      const std::string text = fmt::format("{}E{:+03}", std::to_string(mantissa).insert(1, "."), exponent);
      const Real value = std::strtold(text.c_str(), nullptr);
      // Reading must match strtold exactly, and writing 16 decimals must give back the same 17
      // digits, which needs a Real precise enough to hold them.
      ASSERT_EQ(TryParseNumber(text), value) << text;
      ASSERT_EQ(FormatValue({Exponential, 16}, value), text);
    }
  }
}

TEST_F(NumberText, ReadsWhatUsersType) {
  // Times are in hours and their parts may exceed 59, so 0:0:1800 is 1800/3600, or 0.5. Units in
  // brackets are skipped, and an exponent too small to hold gives 0.
  const std::pair<const char*, Real> cases[] = {
      {"1,234.5", 1234.5L}, {" - 1 000 ", -1000},   {"3.", 3},
      {".5e1", 5},          {"+2E-3", 0.002L},      {"2:30", 2.5L},
      {"-0:30", -0.5L},     {"1:30[h]", 1.5L},      {"1:30:", 1.5L},
      {"0:0:1800", 0.5L},   {"inf", kInfinity},     {"-Infinity", -kInfinity},
      {"1e-99999", 0},      {"9.99E3998", kNotSet}, {"-9.99999E-997", kNotDefined},
  };
  for (const auto& [text, value] : cases) {
    g_separators = kDecimalPoint;
    EXPECT_EQ(TextToNumber(text), value) << text;
    g_separators = kDecimalComma;
    std::string swapped = text;
    // Swaps points and commas in one pass, so the same cases serve the other convention.
    for (char& c : swapped) c = c == '.' ? ',' : c == ',' ? '.' : c;
    EXPECT_EQ(TextToNumber(swapped), value) << swapped;
  }
  // The loop leaves the decimal comma active. The point then groups digits and drops out, giving
  // 15, while the plain parser ignores the convention.
  EXPECT_EQ(TextToNumber("1.5"), 15);
  EXPECT_EQ(ParsePlainNumber("1.5"), 1.5L);
}

TEST_F(NumberText, RefusesWhatIsNoNumber) {
  for (const char* text : {"", "-", "e5", "1e", "1e+", "--1", "1.2.3", "0x10", "nan", "1e99999", "1:x", ":30",
                           "1:", "1.5:30", "1:2:3:4"}) {
    EXPECT_EQ(TextToNumber(text), std::nullopt) << text;
  }
  // The code is the position of the first character that does not fit, counted from 1.
  EXPECT_EQ(ParseNumber("12x4").Code, 3);
}

TEST_F(NumberText, ReadsIntegers) {
  // Halves go to the even neighbour here, unlike RoundValue, which takes 2.5 to 3.
  EXPECT_EQ(TextToInteger("2.5"), 2);
  EXPECT_EQ(TextToInteger("3.5"), 4);
  EXPECT_EQ(TextToInteger("1e10"), std::nullopt);
  // A comma is accepted as grouping only once the option is on.
  EXPECT_EQ(StrToIntGrouped("1,200"), std::nullopt);
  g_settings.Options.ThousandsSeparator = true;
  EXPECT_EQ(StrToIntGrouped("+1,200"), 1200);
  EXPECT_EQ(StrToIntGrouped("1.0"), std::nullopt);
  EXPECT_EQ(UngroupNumber("1,200.5"), "1200.5");
  // Commas are removed only from text that is a number, so a subscript keeps its comma.
  EXPECT_EQ(UngroupNumber("x[1,2]"), "x[1,2]");
}

TEST_F(NumberText, ReadsRangesOfRows) {
  EXPECT_EQ(ParsePlainRange("1..16"), std::pair(1, 16));
  // The ends keep their order, so a range may run downward.
  EXPECT_EQ(ParsePlainRange(" 3 .. -2 "), std::pair(3, -2));
  for (const char* text : {"1-16", "1..", "..16", "1.5..2", "a..b", "1...3"})
    EXPECT_EQ(ParsePlainRange(text), std::nullopt) << text;
}

TEST_F(NumberText, EditValuesAreCheckedAtTheirEnds) {
  // Whether -1, 0, 1 and 2 are accepted for the range from 0 to 1.
  const std::pair<RangeCheck, std::string> cases[] = {
      {RangeCheck::Any, "yyyy"},
      {RangeCheck::AboveMin, "--yy"},
      {RangeCheck::AtLeastMin, "-yyy"},
      {RangeCheck::Between, "-yy-"},
      {RangeCheck::StrictlyBetween, "----"},
      {RangeCheck::AtLeastMinBelowMax, "-y--"},
      {RangeCheck::AtMostMax, "yyy-"},
  };
  for (const auto& [check, expected] : cases) {
    std::string accepted;
    // Zero counts as accepted where the check allows it, because the result is tested for being
    // there and not for its value. For AtLeastMinBelowMax only 0 passes, which gives "-y--".
    for (const char* text : {"-1", "0", "1", "2"}) accepted += ReadEditValue(text, check, 0, 1) ? 'y' : '-';
    EXPECT_EQ(accepted, expected);
  }
  EXPECT_FALSE(ReadEditValue("abc"));
}

}  // namespace
}  // namespace zor
