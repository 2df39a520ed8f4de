#pragma once

// Numbers as text, with the decimal separator of g_separators and, when the options ask for it, digit groups.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/real.h"

namespace zor {

enum class NumberStyle : uint8_t {
  Exponential = 0,
  Fixed = 1,
  Hidden = 2,  // keeps a variable out of sight; prints like Exponential
  Auto = 3,
  String = 4,  // the value is an entry of the string table
  Engineering = 5,
  Time = 6,  // hours as h:mm, or h:mm:ss with 2 digits
};

inline constexpr int kSignificantDigits = 4;

struct NumberFormatRec {
  NumberStyle Style = NumberStyle::Auto;
  int Digits = kSignificantDigits;  // decimals; Auto and String do not use it

  bool operator==(const NumberFormatRec&) const = default;
};

// X in its format; the sentinels print as "infinity" and, in Auto, "not defined".
std::string FormatNumber(NumberFormatRec format, Real x, int significant_digits = kSignificantDigits);
// The same without digit groups, for text that is read back.
std::string FormatNumberUngrouped(NumberFormatRec format, Real x,
                                  int significant_digits = kSignificantDigits);

// In the Auto style, as messages quote numbers.
inline std::string FormatNumber(Real x, int significant_digits = kSignificantDigits) {
  return FormatNumber(NumberFormatRec{}, x, significant_digits);
}
inline std::string FormatNumberUngrouped(Real x, int significant_digits = kSignificantDigits) {
  return FormatNumberUngrouped(NumberFormatRec{}, x, significant_digits);
}

// By the explicit style alone: Auto prints like Exponential, and only the exact infinity is named.
std::string FormatValue(NumberFormatRec format, Real x);
std::string FormatValueUngrouped(NumberFormatRec format, Real x);

// The Fixed or Exponential format that Auto uses for x.
NumberFormatRec ChooseAutoFormat(int significant_digits, Real x);
// A format that shows about that many digits of x and stays Fixed for large values (axes, edit boxes).
NumberFormatRec ChooseDigits(int significant_digits, Real x);

// 1234567 becomes 1,234,567 while the ThousandsSeparator option is on.
std::string GroupDigits(std::string_view text);

// A time as every window writes it, in whole tenths: 1234 ms is "1.2 sec", 500 ms ".5 sec".
std::string SecondsText(int64_t milliseconds);

}  // namespace zor
