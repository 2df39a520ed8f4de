/*
 * Locale-aware reading starts in ParseNumber, which drops group separators, turns the decimal
 * separator into a point and hands the text to DecimalReader; only when that scan fails on a text
 * with a colon does ParseTime get a try. ParsePlainNumber uses the same scanner without that
 * preparation, and plain integers bypass it. The remaining readers wrap these and add clean-up,
 * rounding or limits. Failure travels as a nonzero Code or an empty optional, and separators come
 * from g_separators at each call.
 */
#include "engine/core/number_parse.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/arithmetic.h"
#include "engine/core/powers_of_ten.h"
#include "engine/core/sentinels.h"
#include "engine/core/separators.h"
#include "engine/core/settings.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

// Reads [sign] digits [. digits] [E [sign] digits].
class DecimalReader {
 public:
  explicit DecimalReader(std::string_view text) : text_(text) {}

  // "12.5E3" gives mantissa 125 and power -1 + 3 = 2, so 12500. At least one mantissa digit is
  // needed, which refuses "." and "E5", and the scan must end at the end of the text: "12x" yields
  // Code 3.
  ParsedNumber Read() {
    const bool negative = ReadSign();
    const size_t start = position_;
    int digits = ReadMantissaDigits();
    if (Accept('.')) {
      const int decimals = ReadMantissaDigits();
      digits += decimals;
      power_ = -decimals;
    }
    if (digits == 0 || (Accept('E') && !ReadExponent()) || position_ < text_.size()) return Fault();

    // The sign stays out because from_chars takes no leading plus; it is applied to the result
    // instead.
    const std::optional<Real> magnitude = Magnitude(text_.substr(start));
    if (!magnitude) return Fault();
    return {negative ? -*magnitude : *magnitude};
  }

 private:
  // Nineteen nines still fit in the 64 bits of mantissa_; twenty would not.
  static constexpr int kExactDigits = 19;
  // The cap keeps exponent * 10 + 9 within int however many digits follow.
  static constexpr int kHugeExponent = 1'000'000;

  bool Accept(char c) {
    const bool found = position_ < text_.size() && ToUpper(text_[position_]) == c;
    if (found) ++position_;
    return found;
  }

  // At most one sign is consumed, so "+-5" stops at the minus and is refused.
  bool ReadSign() { return !Accept('+') && Accept('-'); }

  bool AtDigit() const { return position_ < text_.size() && IsDigit(text_[position_]); }

  // Leading zeros count as digits read but not as significant ones: "0.00125" has three, with
  // mantissa 125 and power -5. Past kExactDigits the mantissa stops growing while the count goes
  // on, which tells Magnitude not to use it.
  int ReadMantissaDigits() {
    int count = 0;
    for (; AtDigit(); ++count, ++position_) {
      if (significant_digits_ > 0 || text_[position_] != '0') ++significant_digits_;
      if (significant_digits_ <= kExactDigits) mantissa_ = mantissa_ * 10 + (text_[position_] - '0');
    }
    return count;
  }

  bool ReadExponent() {
    const bool negative = ReadSign();
    if (!AtDigit()) return false;
    int exponent = 0;
    for (; AtDigit(); ++position_)
      exponent = std::min(exponent * 10 + (text_[position_] - '0'), kHugeExponent);
    power_ += negative ? -exponent : exponent;
    return true;
  }

  // Nothing when it is too large; zero when it is too small.
  std::optional<Real> Magnitude(std::string_view unsigned_text) const {
    // Clinger, PLDI 1990: with both operands exact, one operation gives the correctly rounded value.
    if (significant_digits_ <= kExactDigits && std::abs(power_) <= kLargestExactPowerOfTen) {
      return ScaleByPowerOfTen(static_cast<Real>(mantissa_), power_);
    }
    Real value = 0;
    const char* first = unsigned_text.data();
    if (std::from_chars(first, first + unsigned_text.size(), value).ec == std::errc()) return value;
    // An out-of-range error does not say which end was passed. The sum is the decimal magnitude: 1
    // - 6000 for "1E-6000" is negative, hence zero.
    return significant_digits_ + power_ < 0 ? std::optional<Real>(0) : std::nullopt;
  }

  ParsedNumber Fault() const { return {.Code = static_cast<int>(position_) + 1}; }

  std::string_view text_;
  size_t position_ = 0;
  uint64_t mantissa_ = 0;
  int significant_digits_ = 0;
  int power_ = 0;
};

// h:m or h:m:s, perhaps followed by units in brackets.
std::optional<Real> ParseTime(std::string_view text) {
  const std::vector<std::string> fields = Split(text.substr(0, text.find('[')), ':');
  if (fields.size() < 2 || fields.size() > 3) return std::nullopt;
  const std::optional<int> hours = ParsePlainInteger(fields[0]);
  const std::optional<int> minutes = ParsePlainInteger(fields[1]);
  // An empty third field, as in "1:30:", counts as no seconds.
  const std::optional<int> seconds =
      fields.size() == 2 || Trim(fields[2]).empty() ? 0 : ParsePlainInteger(fields[2]);
  if (!hours || !minutes || !seconds) return std::nullopt;

  // The sign is taken from the text, since the integer read from "-0" has lost it: "-0:30" is
  // -0.5.
  const Real magnitude = std::abs(static_cast<Real>(*hours)) + *minutes / 60.0L + *seconds / 3600.0L;
  return text.starts_with('-') ? -magnitude : magnitude;
}

void ReplaceFirst(std::string& text, char from, char to) {
  if (const size_t position = text.find(from); position != text.npos) text[position] = to;
}

std::optional<Real> ValueOf(ParsedNumber number) {
  return number ? std::optional(number.Value) : std::nullopt;
}

// A bound that the chosen check does not use is ignored.
bool IsInRange(Real value, RangeCheck check, Real min, Real max) {
  switch (check) {
    case RangeCheck::AboveMin:
      return value > min;
    case RangeCheck::AtLeastMin:
      return value >= min;
    case RangeCheck::Between:
      return value >= min && value <= max;
    case RangeCheck::AtMostMax:
      return value <= max;
    case RangeCheck::StrictlyBetween:
      return value > min && value < max;
    case RangeCheck::AtLeastMinBelowMax:
      return value >= min && value < max;
    case RangeCheck::Any:
      break;
  }
  return true;
}

}  // namespace

// Code counts in the text left after separators and outer blanks are removed. If the time reading
// fails too, the decimal scan's Code is returned.
ParsedNumber ParseNumber(std::string_view text) {
  std::string plain = RemoveGroupChars(text);
  ReplaceFirst(plain, g_separators.DecimalSeparator, '.');
  const std::string_view trimmed = Trim(plain);

  const ParsedNumber number = DecimalReader(trimmed).Read();
  if (number || !Contains(trimmed, ':')) return number;
  const std::optional<Real> time = ParseTime(trimmed);
  return time ? ParsedNumber{*time} : number;
}

std::optional<Real> TryParseNumber(std::string_view text) { return ValueOf(ParseNumber(text)); }

// Only the start is compared, so "infinity" works too. The added zero lets a lone decimal
// separator read as 0.
std::optional<Real> TextToNumber(std::string_view text) {
  std::string compact = RemoveAll(Trim(text), ' ');
  if (StartsWithNoCase(compact, "INF")) return kInfinity;
  if (StartsWithNoCase(compact, "-INF")) return -kInfinity;
  if (compact.ends_with(g_separators.DecimalSeparator)) compact += '0';
  return TryParseNumber(compact);
}

std::optional<int> TextToInteger(std::string_view text) {
  const ParsedNumber number = ParseNumber(text);
  // Testing before rounding keeps the value within int for RoundToInt.
  if (!number || std::abs(number.Value) > std::numeric_limits<int>::max()) return std::nullopt;
  return RoundToInt(number.Value);
}

std::optional<int> StrToIntGrouped(std::string_view text) {
  return g_settings.Options.ThousandsSeparator ? ParsePlainInteger(RemoveGroupChars(text))
                                               : ParsePlainInteger(text);
}

std::optional<Real> ParsePlainNumber(std::string_view text) {
  return ValueOf(DecimalReader(Trim(text)).Read());
}

// from_chars refuses a leading plus, so it is removed here, except before a minus, where "+-5"
// must stay invalid. Overflow and trailing characters give nothing.
std::optional<int> ParsePlainInteger(std::string_view text) {
  text = Trim(text);
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? std::optional(value) : std::nullopt;
}

// The ends are not compared: "16..1" returns 16 and 1 in that order.
std::optional<std::pair<int, int>> ParsePlainRange(std::string_view text) {
  const size_t dots = text.find("..");
  if (dots == text.npos) return std::nullopt;
  const std::optional<int> first = ParsePlainInteger(Trim(text.substr(0, dots)));
  const std::optional<int> last = ParsePlainInteger(Trim(text.substr(dots + 2)));
  if (!first || !last) return std::nullopt;
  return std::pair{*first, *last};
}

std::string RemoveGroupChars(std::string_view text) { return RemoveAll(text, g_separators.GroupSeparator); }

// If any other character remains, the original comes back with its separators in place.
std::string UngroupNumber(std::string_view text) {
  std::string ungrouped = RemoveGroupChars(text);
  return std::all_of(ungrouped.begin(), ungrouped.end(), IsNumberChar) ? ungrouped : std::string(text);
}

std::string LocalizeDecimalPoint(std::string_view text) {
  std::string result(text);
  ReplaceFirst(result, '.', g_separators.DecimalSeparator);
  return result;
}

// Unreadable and out-of-range entries both give nothing. Times are accepted, so "1:30" is checked
// as 1.5.
std::optional<Real> ReadEditValue(std::string_view text, RangeCheck check, Real min, Real max) {
  const std::optional<Real> value = TryParseNumber(text);
  return value && IsInRange(*value, check, min, max) ? value : std::nullopt;
}

}  // namespace zor
