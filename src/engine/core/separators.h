#pragma once

// The two conventions for writing numbers, lists and statements, and the conversion between them.

#include <string>
#include <string_view>

namespace zor {

struct Separators {
  char DecimalSeparator = '.';
  char ListSeparator = ',';
  char StatementSeparator = ';';
  char GroupSeparator = ',';

  bool UsesDecimalComma() const { return DecimalSeparator == ','; }
  bool operator==(const Separators&) const = default;
};

inline constexpr Separators kDecimalPoint{'.', ',', ';', ','};
inline constexpr Separators kDecimalComma{',', ';', ':', '.'};

// The convention in force. InitCore sets kDecimalPoint; the program then calls UseLocaleSeparators.
inline Separators g_separators;

// Follows the locale's decimal separator. One that is neither "." nor "," is reported and taken as ",".
void UseLocaleSeparators(std::string_view locale_decimal_separator);

// A digit or the decimal separator: what a number can begin with.
bool IsDigitChar(char c);
// Those, "E", "+" and "-".
bool IsNumberChar(char c);
// A character that ends a name in an equation; the second form reads on through a subscript's brackets.
bool IsNameDelimiter(char c);
bool IsNameDelimiterNoBrackets(char c);

// The position of the separator that ends the line's first statement, or npos. One inside a string or a
// comment does not count, so the line must not begin inside a comment. Under the decimal comma the colon has
// other uses too: labels, ":=", the argument lists of calls and headers, and some directives.
size_t FindStatementSeparator(std::string_view line, const Separators& separators = g_separators);

// Rewrites equations that were written with `document_decimal_separator` for the convention in force.
// Comments, strings and most directives are left alone, and the length never changes.
std::string ConvertSeparators(std::string_view text, char document_decimal_separator);

}  // namespace zor
