/*
 * Edits plot texts by cutting out a span, putting format codes around it and splicing the result
 * back into a copy. The face, colour and size functions write a code before the span and another
 * after it that returns to the outside value, then remove neighbouring codes that no longer have
 * an effect. That clean-up relies on codes of fixed length, so the numbers passed in must fit
 * their digits. Two further functions compose the text of a curve's integral and choose the style
 * of a new item.
 */
#include "engine/plotsetup/text_item_codes.h"

#include <fmt/format.h>

#include "engine/platform/text.h"
#include "engine/plot/curve_integral.h"
#include "engine/plot/plot_list.h"

namespace zor {
namespace {

constexpr std::string_view kFaceCode = "\\fn";   // and one digit
constexpr std::string_view kSizeCode = "\\fs";   // and two
constexpr std::string_view kColorCode = "\\fc";  // and two
constexpr size_t kFaceCodeLength = 4;
constexpr size_t kTwoDigitCodeLength = 5;
constexpr char kIntegralSign = '\xF2';

// Any backslash in the text counts as a close, wherever it stands: "x_1" gives true, "x_1\" gives
// false.
bool HoldsUnclosedSubscript(std::string_view text) {
  return text.find('_') != std::string_view::npos && text.find('\\') == std::string_view::npos;
}

// A span reaching past the end is cut to the text, and a span of length 0 inserts. Start is
// limited first, because the unsigned subtraction for Length would wrap around if Start exceeded
// the size.
std::string Spliced(std::string_view text, TextSpan span, std::string_view replacement) {
  span.Start = std::min(span.Start, text.size());
  span.Length = std::min(span.Length, text.size() - span.Start);
  std::string result(text.substr(0, span.Start));
  result += replacement;
  result += text.substr(span.Start + span.Length);
  return result;
}

// Drops each code that another code of its kind follows at once: the later one holds there anyway.
std::string WithoutOverriddenCodes(std::string text, std::string_view code, size_t length) {
  // After an erase the position stays put, so the code that moved up is tested against its own
  // successor: "\fn1\fn2\fn3x" ends as "\fn3x".
  for (size_t at = text.find(code); at != std::string::npos; at = text.find(code, at)) {
    if (text.compare(at + length, code.size(), code) == 0) {
      text.erase(at, length);
    } else {
      at += code.size();
    }
  }
  return text;
}

// The width is a minimum: 7 becomes "07", but 100 would take three digits and break the fixed code
// length. ReadTextSize holds span sizes to 99 for this.
std::string TwoDigits(int value) { return fmt::format("{:02d}", value); }

}  // namespace

// Each further style goes outside the earlier ones, so style 3 (bold and italic) turns "x" into
// "\i\bx\b\i". A code already at either end is not doubled.
std::string StyleAsCodes(std::string_view text, int font_style) {
  std::string result(TrimRight(text));
  // This must precede the style codes, whose backslashes would make the subscript look closed.
  if (HoldsUnclosedSubscript(result)) result += '\\';
  const std::pair<int, std::string_view> kStyles[] = {{1, kBoldCode}, {2, kItalicCode}, {4, kUnderlineCode}};
  for (const auto& [bit, code] : kStyles) {
    if ((font_style & bit) == 0) continue;
    if (!result.starts_with(code)) result.insert(0, code);
    // The length test keeps one code from counting as both the opening and the closing: an empty
    // text in bold becomes "\b\b".
    if (!result.ends_with(code) || result.size() < 2 * code.size()) result += code;
  }
  return result;
}

// The pair is removed wherever it stands in the selection, not just at its ends. A single code
// does not count as a pair, so the selection is then wrapped.
std::string ToggleStyleCode(std::string_view selection, std::string_view code) {
  std::string result(selection);
  if (HoldsUnclosedSubscript(result)) result += '\\';
  const size_t first = result.find(code);
  const size_t second = first == std::string::npos ? first : result.find(code, first + code.size());
  if (second != std::string::npos) {
    // The later code goes first, so that the position of the earlier one still holds.
    result.erase(second, code.size());
    result.erase(first, code.size());
    return result;
  }
  return std::string(code) + result + std::string(code);
}

// Face 2 on the "b" of "abc", with 1 outside, gives "a\fn2b\fn1c". If another face code follows
// the span directly, the switch back to 1 is dropped. Both faces must be single digits to match
// kFaceCodeLength.
std::string WrapFaceSpan(std::string_view text, TextSpan span, int face, int outside) {
  const std::string selection(text.substr(std::min(span.Start, text.size()), span.Length));
  const std::string wrapped = fmt::format("{}{}{}{}{}", kFaceCode, face, selection, kFaceCode, outside);
  return WithoutOverriddenCodes(Spliced(text, span, wrapped), kFaceCode, kFaceCodeLength);
}

std::string WrapColorSpan(std::string_view text, TextSpan span, int color, int outside) {
  const std::string selection(text.substr(std::min(span.Start, text.size()), span.Length));
  const std::string wrapped =
      fmt::format("{}{}{}{}{}", kColorCode, TwoDigits(color), selection, kColorCode, TwoDigits(outside));
  return WithoutOverriddenCodes(Spliced(text, span, wrapped), kColorCode, kTwoDigitCodeLength);
}

std::string WrapSizeSpan(std::string_view text, TextSpan span, int size, int outside) {
  span.Start = std::min(span.Start, text.size());
  span.Length = std::min(span.Length, text.size() - span.Start);
  std::string selection(text.substr(span.Start, span.Length));
  // A span that a size already wraps gets the new size in place of the old one.
  if (selection.size() > 2 * kTwoDigitCodeLength && selection.starts_with(kSizeCode) &&
      selection.compare(selection.size() - kTwoDigitCodeLength, kSizeCode.size(), kSizeCode) == 0)
    selection = selection.substr(kTwoDigitCodeLength, selection.size() - 2 * kTwoDigitCodeLength);
  const std::string wrapped =
      fmt::format("{}{}{}{}{}", kSizeCode, TwoDigits(size), selection, kSizeCode, TwoDigits(outside));
  std::string result = Spliced(text, span, wrapped);
  // The codes that switched sizes right where the new span begins and ends are overridden by it.
  const size_t end = span.Start + wrapped.size();
  // The code after the span is erased before the one in front of it, since erasing in front shifts
  // everything behind.
  if (result.compare(end, kSizeCode.size(), kSizeCode) == 0) result.erase(end, kTwoDigitCodeLength);
  // The first test keeps the unsigned subtraction from wrapping near the start of the text. Size
  // 20 on the "abc" of "\fs12abc", with 12 outside, loses the leading "\fs12" and gives
  // "\fs20abc\fs12".
  if (span.Start >= kTwoDigitCodeLength &&
      result.compare(span.Start - kTwoDigitCodeLength, kSizeCode.size(), kSizeCode) == 0)
    result.erase(span.Start - kTwoDigitCodeLength, kTwoDigitCodeLength);
  return result;
}

std::optional<int> ReadTextSize(std::string_view text, bool for_span) {
  text = Trim(text);
  // Six digits at most keep the sum below from overflowing an int.
  if (text.empty() || text.size() > 6) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > (for_span ? kLargestSpanSize : kLargestItemSize)) return std::nullopt;
  return value;
}

std::string AccentSpan(std::string_view text, TextSpan span, Accent accent) {
  // The order must match the enumerators of Accent, whose value is the index.
  constexpr std::string_view kClosings[] = {"\\.", "\\_", "\\^"};
  const std::string selection(text.substr(std::min(span.Start, text.size()), span.Length));
  return Spliced(
      text, span,
      std::string("\\") + kAccentOpening + selection + std::string(kClosings[static_cast<int>(accent)]));
}

std::string InsertSymbol(std::string_view text, size_t at, char letter, size_t* caret) {
  at = std::min(at, text.size());
  // The caret lands behind the letter but before "\n": inserting at 1 in "ab" gives "a\sq\nb" for
  // the letter q, with the caret at 4.
  if (caret) *caret = at + 3;
  return Spliced(text, {at, 0}, std::string("\\s") + letter + "\\n");
}

bool HasTextCodes(std::string_view text) {
  return text.find('\\') != std::string_view::npos || text.find('_') != std::string_view::npos;
}

// The parts are joined without a space: "a\mb" becomes "ab".
std::string WithoutNewLines(std::string_view text) {
  std::string result(text);
  for (size_t at = result.find("\\m"); at != std::string::npos; at = result.find("\\m", at))
    result.erase(at, 2);
  return result;
}

std::string IntegralItemText(const PlotRec& curve) {
  std::string text = fmt::format("\\s{}\\n {} d({}) = {}", kIntegralSign, curve.Y.ColumnName,
                                 curve.X.ColumnName, CurveIntegralText(curve));
  if (text.size() > kLongestPlotText) text.resize(kLongestPlotText);
  return text;
}

NewTextStyle NewTextItemStyle(const MPRRec& plot, int default_face) {
  const size_t count = plot.Texts.size();
  if (count >= 3) {
    const PlotTextRec& last = plot.Texts.back();
    return {.FontIndex = last.FontIndex,
            .FontSize = last.FontSize,
            .FontStyle = last.FontStyle,
            .ColorIndex = last.ColorIndex};
  }
  // The test for an empty list also keeps back() from being called on one. Multiplying before
  // dividing matters, as 5 / 4 in integers is 1; a last item of 12 points gives 15.
  return {.FontIndex = default_face, .FontSize = count == 0 ? 12 : plot.Texts.back().FontSize * 5 / 4};
}

}  // namespace zor
