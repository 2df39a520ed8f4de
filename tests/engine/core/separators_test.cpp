/*
 * Checks the change between texts written with a decimal point and with a decimal comma, and the
 * search for the character that ends a statement. Each row of the table is converted both ways by
 * setting g_separators to the target and passing the decimal mark the text was written with; a
 * text already in the target form must come back unchanged. With the comma, ';' separates
 * arguments and ':' separates statements.
 */
#include "engine/core/separators.h"

#include "tests/support/engine_test.h"

namespace zor {
namespace {

using SeparatorsTest = EngineTest;

// The same text under the decimal point and under the decimal comma.
const std::pair<const char*, const char*> kConversions[] = {
    {"x=1.5; y=f(a,b); z=.5", "x=1,5: y=f(a;b): z=,5"},
    {"a = 3.5*b; c = max(1.5, d)", "a = 3,5*b: c = max(1,5; d)"},
    {"s=sum(x[1..5],2)", "s=sum(x[1..5];2)"},
    {"10: x := 1.5; y := 2", "10: x := 1,5: y := 2"},
    {"CALL p(a, 1.5 : b)\r\nx=1; y=2", "CALL p(a; 1,5 : b)\r\nx=1: y=2"},
    {"x=1; Call p(a : b)", "x=1: Call p(a : b)"},
    {"Procedure p(a : b, c)", "Procedure p(a : b; c)"},
    {"f$='C:\\a,b;1.5'; y=1.5", "f$='C:\\a,b;1.5': y=1,5"},
    {"{it's 1.5, a;\r\nb: 2,5} x=1.5 \"a: b, {c;\"; y=2",
     "{it's 1.5, a;\r\nb: 2,5} x=1,5 \"a: b, {c;\": y=2"},
    {"// a \" alone\r\nx=1.5", "// a \" alone\r\nx=1,5"},
    {"$TABSTOPS 0.5 1,5\n$INCLUDE C:\\a.txt\nx=0.5", "$TABSTOPS 0.5 1,5\n$INCLUDE C:\\a.txt\nx=0,5"},
};

// A ',' that becomes ';' must not then become ':', so a chain of whole-text replacements would
// spoil f(a;b). Quoted text, comments, the '$' lines of the table and the colons of labels, ':='
// and CALL lists stay as they are.
TEST_F(SeparatorsTest, ConvertsBothWays) {
  for (const auto& [with_point, with_comma] : kConversions) {
    g_separators = kDecimalComma;
    EXPECT_EQ(ConvertSeparators(with_point, '.'), with_comma);
    EXPECT_EQ(ConvertSeparators(with_comma, ','), with_comma);
    g_separators = kDecimalPoint;
    EXPECT_EQ(ConvertSeparators(with_comma, ','), with_point);
    EXPECT_EQ(ConvertSeparators(with_point, '.'), with_point);
  }
}

TEST_F(SeparatorsTest, IntegralDirectivesConvertOnlyTowardsTheComma) {
  g_separators = kDecimalComma;
  EXPECT_EQ(ConvertSeparators("$IntegralTable t:0.1, x", '.'), "$IntegralTable t:0,1; x");
  g_separators = kDecimalPoint;
  EXPECT_EQ(ConvertSeparators("$IntegralTable t:0,1; x", ','), "$IntegralTable t:0,1; x");
}

TEST_F(SeparatorsTest, FindsOnlySeparatorsThatEndAStatement) {
  constexpr size_t kNone = std::string_view::npos;
  EXPECT_EQ(FindStatementSeparator("a$='x;y'; b=1"), 8U);
  // The apostrophe inside the comment opens no string, so the ';' at 11 is found.
  EXPECT_EQ(FindStatementSeparator("{it's;} a=1; b$='x'"), 11U);

  // In "10: x:=1: y:=2" the label's colon at 2 and the one of ':=' at 5 are passed over, which
  // gives 8.
  const std::pair<const char*, size_t> cases[] = {
      {"x=1: y=2", 3},
      {"10: x := y", kNone},
      {"10: x:=1: y:=2", 8},
      {"CALL P(a: b)", kNone},
      {"IF a THEN CALL P(a: b)", kNone},
      {"$IntegralTable t:1", kNone},
      {"$Export 'f' a:F3", kNone},
      {"f$='C:\\x'", kNone},
  };
  for (const auto& [line, position] : cases)
    EXPECT_EQ(FindStatementSeparator(line, kDecimalComma), position) << line;
}

TEST_F(SeparatorsTest, AForeignSeparatorIsReportedAndBecomesTheComma) {
  UseLocaleSeparators(",");
  EXPECT_THAT(host_.Messages, testing::IsEmpty());
  EXPECT_FALSE(IsNameDelimiter(','));
  UseLocaleSeparators("\xD9\xAB");
  EXPECT_EQ(g_separators, kDecimalComma);
  EXPECT_THAT(host_.Messages, testing::ElementsAre(MessageText(Msg::UnsupportedDecimalSeparator)));
}

}  // namespace
}  // namespace zor
