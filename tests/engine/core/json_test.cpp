/*
 * Checks the JSON reader by parsing short texts and comparing either the value or the fault that
 * comes back. Parse returns one of the two in a variant, so a test must ask which it holds before
 * taking it out. Values are compared by writing them back in a compact form, and both values and
 * faults carry the line and column where they stand.
 */
#include "engine/core/json.h"

#include <gtest/gtest.h>

#include <string>

namespace zor::json {
namespace {

// A value written back compactly, with each number's text as it was read.
std::string Written(const Value& value) {
  // Strings are put in angle brackets so that the string "1/3" or "1" cannot pass for a number or
  // a word in the comparison.
  switch (value.Type) {
    case Kind::Null:
      return "null";
    case Kind::Boolean:
      return value.Boolean ? "true" : "false";
    case Kind::Number:
      return value.Text;
    case Kind::String:
      return "<" + value.Text + ">";
    case Kind::Array: {
      std::string text = "[";
      // A length above 1 means that an item already follows the opening bracket, so a comma is
      // due.
      for (const Value& item : value.Items) text += (text.size() > 1 ? "," : "") + Written(item);
      return text + "]";
    }
    case Kind::Object: {
      std::string text = "{";
      // Members are written in stored order without sorting. The case with b before a therefore
      // shows that the order of the text is kept.
      for (const auto& [key, member] : value.Members) {
        text += (text.size() > 1 ? "," : "") + key + ":" + Written(member);
      }
      return text + "}";
    }
  }
  return "";
}

struct ReadCase {
  const char* Text;
  const char* Written;
};

const ReadCase kReadCases[] = {
    {"0", "0"},
    {" -12.50e+3 ", "-12.50e+3"},
    {"0.05586817", "0.05586817"},
    {"1e-12", "1e-12"},
    {"123456789012345678901234567890", "123456789012345678901234567890"},
    {"true", "true"},
    {"[false, null]", "[false,null]"},
    {"[]", "[]"},
    {"{}", "{}"},
    {"{\"b\": 1, \"a\": [2, [3]]}", "{b:1,a:[2,[3]]}"},
    {"\"a\\\"b\\\\c\\/d\\n\\t\"", "<a\"b\\c/d\n\t>"},
    {"\"\\u00e9\\u20ac\\ud83d\\ude00\"", "<\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80>"},
    {"\"1/3\"", "<1/3>"},
    {"\r\n{\r\n  \"x\" :\t[1 ,2]\r\n}\r\n", "{x:[1,2]}"},
};

TEST(JsonTest, ReadsValuesKeepingNumbersAsWritten) {
  for (const auto& [text, written] : kReadCases) {
    const auto parsed = Parse(text);
    // The text after the assertion is evaluated only when it fails, so the Error is not taken from
    // a variant that holds a Value.
    ASSERT_TRUE(std::holds_alternative<Value>(parsed)) << text << ": " << Describe(std::get<Error>(parsed));
    EXPECT_EQ(Written(std::get<Value>(parsed)), written) << text;
  }
}

TEST(JsonTest, ValuesKnowWhereTheyStand) {
  const Value value = std::get<Value>(Parse("{\n  \"a\": 1,\n  \"bb\": [true,\n   \"x\"]\n}"));
  ASSERT_NE(value.Find("bb"), nullptr);
  // A reference into value, which has to outlive it.
  const Value& list = *value.Find("bb");
  // Lines and columns count from 1 and point at the value, not its key: the bracket after "bb": is
  // the ninth character of the third line.
  EXPECT_EQ(list.Line, 3);
  EXPECT_EQ(list.Column, 9);
  EXPECT_EQ(list.Items[1].Line, 4);
  EXPECT_EQ(list.Items[1].Column, 4);
  EXPECT_EQ(value.Find("c"), nullptr);
}

struct FaultCase {
  const char* Text;
  int Line;
  int Column;
  const char* Message;
};

// A fault points at the first character that cannot be right, one past the end if the text stops
// early: "[1, 2" has five characters and fails at column 6. An unknown word is reported at its
// start, and a repeated key at its second occurrence.
const FaultCase kFaultCases[] = {
    {"", 1, 1, "a value is missing"},
    {"   \n  ", 2, 3, "a value is missing"},
    {"[1, 2", 1, 6, "',' or ']' is expected"},
    {"[1 2]", 1, 4, "',' or ']' is expected"},
    {"[1,]", 1, 4, "a value is expected"},
    {"{\"a\" 1}", 1, 6, "':' is expected after a key"},
    {"{\"a\": 1,}", 1, 9, "a key in quotes is expected"},
    {"{a: 1}", 1, 2, "a key in quotes is expected"},
    {"{\"a\": 1 \"b\": 2}", 1, 9, "',' or '}' is expected"},
    {"{\"a\": 1,\n \"a\": 2}", 2, 2, "the key \"a\" repeats"},
    {"01", 1, 2, "not a number"},
    {"1.", 1, 3, "not a number"},
    {".5", 1, 1, "a value is expected"},
    {"1e", 1, 3, "not a number"},
    {"-", 1, 2, "not a number"},
    {"1.5L", 1, 4, "unexpected text after the value"},
    {"tru", 1, 1, "unknown word"},
    {"[nul]", 1, 2, "unknown word"},
    {"\"abc", 1, 5, "a string is not closed"},
    {"\"a\nb\"", 1, 3, "a string may not hold a control character"},
    {"\"\\x\"", 1, 3, "unknown escape"},
    {"\"\\u12g4\"", 1, 6, "\\u needs four hexadecimal digits"},
    {"\"\\ud83d\"", 1, 8, "a surrogate pair is incomplete"},
    {"1 2", 1, 3, "unexpected text after the value"},
};

TEST(JsonTest, FaultsSayWhatAndWhere) {
  for (const auto& [text, line, column, message] : kFaultCases) {
    const auto parsed = Parse(text);
    ASSERT_TRUE(std::holds_alternative<Error>(parsed)) << text;
    const Error& error = std::get<Error>(parsed);
    EXPECT_EQ(error.Message, message) << text;
    EXPECT_EQ(error.Line, line) << text;
    EXPECT_EQ(error.Column, column) << text;
  }
  EXPECT_EQ(Describe({"x", 3, 7}), "line 3, column 7: x");
}

TEST(JsonTest, RefusesNestingBeyondTheStack) {
  // Sixty levels must work. A hundred thousand must come back as an ordinary error and not exhaust
  // the stack.
  EXPECT_TRUE(std::holds_alternative<Value>(Parse(std::string(60, '[') + std::string(60, ']'))));
  EXPECT_TRUE(std::holds_alternative<Error>(Parse(std::string(100000, '['))));
}

}  // namespace
}  // namespace zor::json
