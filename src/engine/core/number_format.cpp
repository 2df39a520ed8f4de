#include "engine/core/number_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/arithmetic.h"
#include "engine/core/powers_of_ten.h"
#include "engine/core/sentinels.h"
#include "engine/core/separators.h"
#include "engine/core/settings.h"
#include "engine/core/string_table.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

// With these bounds no text is longer than 255 characters, digit groups included.
constexpr int kMostDecimals = 80;
constexpr int kMostIntegerDigits = 125;

constexpr int kSureDigits = 18;  // that a Real is sure to hold

// The sure digits of an everyday magnitude as one integer, d.ddd x 10^exponent once written out. One
// multiplication or division by an exact power of ten serves all such magnitudes.
struct ScaledDigits {
  int64_t Digits = 0;
  int Exponent = 0;

  static std::optional<ScaledDigits> Of(Real magnitude) {
    if (magnitude < 1e-9L || magnitude > 1e40L) return std::nullopt;
    constexpr double kLog10Of2 = 0.30102999566398120;
    ScaledDigits scaled{.Exponent = static_cast<int>(std::floor(std::ilogb(magnitude) * kLog10Of2))};
    // That estimate is at most one too small.
    Real digits = ScaleByPowerOfTen(magnitude, kSureDigits - 1 - scaled.Exponent);
    if (digits + 0.5L >= kPowersOfTen[kSureDigits])
      digits = ScaleByPowerOfTen(magnitude, kSureDigits - 1 - ++scaled.Exponent);
    scaled.Digits = std::llrint(digits);
    return scaled;
  }
};

// A magnitude as d.ddd x 10^exponent, to its sure digits. Rounding these digits
// rather than the binary value gives what a person expects of the number they typed: 2.675 becomes 2.68.
class Decimal {
 public:
  explicit Decimal(Real x) {
    digits_.fill('0');
    if (x != 0 && !ConvertByScaling(std::abs(x))) ConvertExactly(std::abs(x));
  }

  int Exponent() const { return exponent_; }
  bool IsZero() const { return digits_[0] == '0'; }

  // The digit that stands for 10^power.
  char DigitAt(int power) const {
    const int index = exponent_ - power;
    return index >= 0 && index < kDigits ? digits_[index] : '0';
  }

  // Rounds to a multiple of 10^power, halves away from zero.
  void RoundAt(int power) {
    const int kept = exponent_ - power + 1;
    if (kept >= kDigits) return;
    const bool upward = DigitAt(power - 1) >= '5';
    std::fill(digits_.begin() + std::max(kept, 0), digits_.end(), '0');
    if (!upward) return;

    int index = kept - 1;
    while (index >= 0 && digits_[index] == '9') digits_[index--] = '0';
    if (index >= 0) {
      ++digits_[index];
    } else {
      digits_[0] = '1';
      ++exponent_;
    }
  }

 private:
  static constexpr int kDigits = kSureDigits;

  bool ConvertByScaling(Real magnitude) {
    const std::optional<ScaledDigits> scaled = ScaledDigits::Of(magnitude);
    if (!scaled) return false;
    exponent_ = scaled->Exponent;
    std::to_chars(digits_.data(), digits_.data() + kDigits, scaled->Digits);
    return true;
  }

  void ConvertExactly(Real magnitude) {
    char text[32];  // d.ddde+dd
    const char* end =
        std::to_chars(text, std::end(text), magnitude, std::chars_format::scientific, kDigits - 1).ptr;
    digits_[0] = text[0];
    std::copy_n(text + 2, kDigits - 1, digits_.begin() + 1);
    const char* exponent = text + kDigits + 2;
    std::from_chars(*exponent == '+' ? exponent + 1 : exponent, end, exponent_);
  }

  std::array<char, kDigits> digits_;
  int exponent_ = 0;
};

// A number's text as it is put together, without allocating: with the bounds above it never needs more room.
class NumberText {
 public:
  void Add(char c) { text_[length_++] = c; }
  void Add(std::string_view part) {
    std::copy(part.begin(), part.end(), text_.begin() + length_);
    length_ += part.size();
  }
  // The digits with the point after the one for 10^unit. A value that rounds to zero has no sign.
  void AddDigits(Real x, const Decimal& decimal, int unit, int decimals) {
    if (x < 0 && !decimal.IsZero()) Add('-');
    const char separator = g_separators.DecimalSeparator;
    for (int power = std::max(decimal.Exponent(), unit); power >= unit - decimals; --power) {
      if (power == unit - 1) Add(separator);
      Add(decimal.DigitAt(power));
    }
  }
  // At least two digits, as E+05.
  void AddExponent(int exponent) {
    Add(exponent < 0 ? "E-" : "E+");
    if (std::abs(exponent) < 10) Add('0');
    length_ = std::to_chars(text_.data() + length_, text_.data() + text_.size(), std::abs(exponent)).ptr -
              text_.data();
  }
  // A significand of decimals + 1 digits as d.ddd, the point after its first digit.
  void AddSignificand(int64_t significand, int decimals) {
    char* const first = text_.data() + length_;
    // Written one place on, so that its first digit moves up to make room for the point.
    char* const end = std::to_chars(first + 1, text_.data() + text_.size(), significand).ptr;
    first[0] = first[1];
    if (decimals == 0) {
      ++length_;
      return;
    }
    first[1] = g_separators.DecimalSeparator;
    length_ = static_cast<size_t>(end - text_.data());
  }
  std::string Text() const { return {text_.data(), length_}; }

 private:
  std::array<char, 2 * kMostDecimals + 2 * kMostIntegerDigits> text_;
  size_t length_ = 0;
};

std::string Digits(Real x, const Decimal& decimal, int unit, int decimals) {
  NumberText text;
  text.AddDigits(x, decimal, unit, decimals);
  return text.Text();
}

constexpr auto kIntegerPowersOfTen = [] {
  std::array<int64_t, kSureDigits + 1> powers{1};
  for (size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}();

// Scientific for the formats of full precision that $EXPORT and the tables write by the thousand: the digits
// are rounded as integers, which gives what Decimal gives without writing out the 18 of them. False, with
// nothing written, where Decimal must do it.
bool AddScientificByScaling(Real x, int decimals, NumberText& text) {
  const int kept = decimals + 1;
  const std::optional<ScaledDigits> scaled = x == 0 ? std::nullopt : ScaledDigits::Of(std::abs(x));
  const int64_t all_digits = kIntegerPowersOfTen[kSureDigits];
  if (!scaled || kept >= kSureDigits || scaled->Digits < all_digits / 10 || scaled->Digits >= all_digits)
    return false;
  const int64_t dropped = kIntegerPowersOfTen[kSureDigits - kept];
  int64_t significand = scaled->Digits / dropped;
  int exponent = scaled->Exponent;
  // Rounded on the first dropped digit alone, as Decimal::RoundAt does.
  if (scaled->Digits % dropped >= 5 * (dropped / 10)) ++significand;
  if (significand == kIntegerPowersOfTen[kept]) {
    significand /= 10;
    ++exponent;
  }
  if (x < 0) text.Add('-');
  text.AddSignificand(significand, decimals);
  text.AddExponent(exponent);
  return true;
}

std::string Scientific(Real x, int decimals) {
  NumberText text;
  if (AddScientificByScaling(x, decimals, text)) return text.Text();
  Decimal decimal(x);
  decimal.RoundAt(decimal.Exponent() - decimals);
  text.AddDigits(x, decimal, decimal.Exponent(), decimals);
  text.AddExponent(decimal.Exponent());
  return text.Text();
}

std::string Fixed(Real x, int decimals) {
  Decimal decimal(x);
  if (decimal.Exponent() >= kMostIntegerDigits) return Scientific(x, decimals);
  decimal.RoundAt(-decimals);
  return Digits(x, decimal, 0, decimals);
}

std::string Engineering(Real x, int decimals) {
  Decimal decimal(x);
  Decimal scientific = decimal;
  scientific.RoundAt(scientific.Exponent() - decimals);
  const int excess = (scientific.Exponent() % 3 + 3) % 3;
  if (excess == 0) return Scientific(x, decimals);

  const int unit = scientific.Exponent() - excess;
  decimal.RoundAt(unit - decimals);
  return Digits(x, decimal, unit, decimals) + 'E' + std::to_string(unit);
}

std::string Time(Real x, bool with_seconds) {
  Real hours = std::trunc(std::abs(x));
  int seconds = RoundToInt((std::abs(x) - hours) * 3600);
  if (seconds == 3600) {
    seconds = 0;
    hours += 1;
  }
  const auto field = [](int n) { return (n < 10 ? ":0" : ":") + std::to_string(n); };
  return (x < 0 ? "-" : "") + Fixed(hours, 0) + field(seconds / 60) +
         (with_seconds ? field(seconds % 60) : "");
}

std::string Automatic(Real x, int significant_digits) {
  const NumberFormatRec format = ChooseAutoFormat(significant_digits, x);
  std::string text = FormatValueUngrouped(format, x);
  if (format.Style == NumberStyle::Fixed && format.Digits > 0) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == g_separators.DecimalSeparator) text.pop_back();
  }
  return text;
}

std::string Infinity(Real x) { return x > 0 ? "infinity" : "-infinity"; }

// Stored formats depend on this five-digit ln 10.
int DecimalsFor(int significant_digits, Real magnitude) {
  const double decimals = significant_digits - std::log(static_cast<double>(magnitude)) / 2.3025;
  return std::isfinite(decimals) ? static_cast<int>(decimals) : 0;
}

// The decimals for a magnitude too large or too small for DecimalsFor; `small` serves the latter.
int BoundedDecimals(int significant_digits, Real magnitude, int small) {
  if (magnitude > IntegerPower(significant_digits, 10)) return 0;
  return magnitude > IntegerPower(significant_digits - 1, 10) ? significant_digits : small;
}

std::string Grouped(NumberStyle style, std::string text) {
  if (!g_settings.Options.ThousandsSeparator || style == NumberStyle::String || style == NumberStyle::Time) {
    return text;
  }
  return GroupDigits(text);
}

}  // namespace

std::string FormatNumber(NumberFormatRec format, Real x, int significant_digits) {
  return Grouped(format.Style, FormatNumberUngrouped(format, x, significant_digits));
}

std::string FormatNumberUngrouped(NumberFormatRec format, Real x, int significant_digits) {
  if (std::abs(x) >= kNotSet) return Infinity(x);
  if (std::abs(x) < -kNotDefined) x = 0;
  if (format.Style != NumberStyle::Auto) return FormatValueUngrouped(format, x);
  return x == kNotDefined ? "not defined" : Automatic(x, significant_digits);
}

std::string FormatValue(NumberFormatRec format, Real x) {
  return Grouped(format.Style, FormatValueUngrouped(format, x));
}

std::string FormatValueUngrouped(NumberFormatRec format, Real x) {
  if (format.Style == NumberStyle::String) return NameByValue(x);
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x) || std::abs(x) == kInfinity) return Infinity(x);

  const int decimals = std::clamp(format.Digits, 0, kMostDecimals);
  switch (format.Style) {
    case NumberStyle::Fixed:
      return Fixed(x, decimals);
    case NumberStyle::Engineering:
      return Engineering(x, decimals);
    case NumberStyle::Time:
      return Time(x, format.Digits >= 2);
    default:
      return Scientific(x, decimals);
  }
}

NumberFormatRec ChooseAutoFormat(int significant_digits, Real x) {
  const Real magnitude = std::abs(x);
  if (magnitude == 0) return {NumberStyle::Fixed, 2};
  if (magnitude < 1e-6L || magnitude > 1e6L) return {NumberStyle::Exponential, significant_digits - 1};
  const int decimals = DecimalsFor(significant_digits, magnitude);
  if (decimals >= 0 && decimals <= significant_digits) return {NumberStyle::Fixed, decimals};
  return {NumberStyle::Fixed, BoundedDecimals(significant_digits, magnitude, decimals)};
}

NumberFormatRec ChooseDigits(int significant_digits, Real x) {
  const Real magnitude = std::abs(x);
  if (magnitude == 0) return {NumberStyle::Fixed, 2};
  if (magnitude < 1e-8L) return {NumberStyle::Exponential, 3};
  const int decimals = DecimalsFor(significant_digits, magnitude);
  if (decimals >= 0 && decimals <= significant_digits) return {NumberStyle::Fixed, decimals};
  return {NumberStyle::Fixed, BoundedDecimals(significant_digits, magnitude, significant_digits + 1)};
}

std::string GroupDigits(std::string_view text) {
  std::string result(text);
  if (!g_settings.Options.ThousandsSeparator) return result;
  const size_t first = text.starts_with('-') ? 1 : 0;
  size_t end = first;
  while (end < text.size() && IsDigit(text[end])) ++end;
  while (end > first + 3) result.insert(end -= 3, 1, g_separators.GroupSeparator);
  return result;
}

std::string SecondsText(int64_t milliseconds) {
  std::string tenths = std::to_string(std::max<int64_t>(milliseconds, 0) / 100);
  return tenths.insert(tenths.size() - 1, 1, g_separators.DecimalSeparator) + " sec";
}

}  // namespace zor
