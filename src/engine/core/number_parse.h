#pragma once

// Text as numbers, under the convention of g_separators. No function here sets an error.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/platform/real.h"

namespace zor {

struct ParsedNumber {
  Real Value = 0;
  int Code = 0;  // 0, or the position (from 1) of the first character that does not fit

  explicit operator bool() const { return Code == 0; }
};

// A decimal number, with any digit groups, or a time h:m[:s] as hours.
ParsedNumber ParseNumber(std::string_view text);
std::optional<Real> TryParseNumber(std::string_view text);

// A number as users type it: blanks anywhere, and "inf" or "-inf" for the infinite limits.
std::optional<Real> TextToNumber(std::string_view text);
// A number rounded to the nearest integer, halves to even.
std::optional<int> TextToInteger(std::string_view text);
// Only an integer; digit groups are accepted while the ThousandsSeparator option is on.
std::optional<int> StrToIntGrouped(std::string_view text);

// For files whose form does not depend on the locale: a decimal point and no digit groups.
std::optional<Real> ParsePlainNumber(std::string_view text);
std::optional<int> ParsePlainInteger(std::string_view text);
// Two such integers joined by "..", as a macro line gives a range of rows: "1..16".
std::optional<std::pair<int, int>> ParsePlainRange(std::string_view text);

std::string RemoveGroupChars(std::string_view text);
// The same, but only for a text that holds nothing except the characters of a number.
std::string UngroupNumber(std::string_view text);
// Under the decimal comma, the first "." becomes ",".
std::string LocalizeDecimalPoint(std::string_view text);

enum class RangeCheck {
  Any,
  AboveMin,
  AtLeastMin,
  Between,  // both ends included
  AtMostMax,
  StrictlyBetween,
  AtLeastMinBelowMax,
};

// The number in an edit box's text, or nothing when the dialog has to refuse the entry.
std::optional<Real> ReadEditValue(std::string_view text, RangeCheck check = RangeCheck::Any, Real min = 0,
                                  Real max = 0);

}  // namespace zor
