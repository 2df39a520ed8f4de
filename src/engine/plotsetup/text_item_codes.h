#pragma once

// What the Format Text Item dialog writes into a plot text: the codes of bold, italic and underline around a
// selection, a face, size or colour for a span, Greek letters, accents, and the text of a curve's integral.
// A span is the selection [start, start + length) of the text; each function returns the new text.

#include <optional>
#include <string>
#include <string_view>

#include "engine/plot/plot.h"
#include "engine/plot/plot_list.h"

namespace zor {

inline constexpr std::string_view kBoldCode = "\\b";
inline constexpr std::string_view kItalicCode = "\\i";
inline constexpr std::string_view kUnderlineCode = "\\-";
inline constexpr size_t kLongestPlotText = 255;
inline constexpr size_t kLongestTypedPlotText = 240;

// Sizes in points that an item or a span may take: a span's size is written with two digits.
inline constexpr int kLargestItemSize = 32767;
inline constexpr int kLargestSpanSize = 99;

struct TextSpan {
  size_t Start = 0;
  size_t Length = 0;
};

// An item's whole-item style as codes around its text, for the one-line edit: bold x_1 becomes "\bx_1\\b".
std::string StyleAsCodes(std::string_view text, int font_style);

// Bold, italic or underline on the selection, or off when it already holds the code twice.
std::string ToggleStyleCode(std::string_view selection, std::string_view code);

// A face or colour for the span, switching back to `outside` after it; codes that a later one overrides at
// once are dropped.
std::string WrapFaceSpan(std::string_view text, TextSpan span, int face, int outside);
std::string WrapColorSpan(std::string_view text, TextSpan span, int color, int outside);
// A size for the span, which replaces a size that wrapped it before, switching back to `outside` after it.
std::string WrapSizeSpan(std::string_view text, TextSpan span, int size, int outside);

// A size typed for the item (a span when `for_span`): none when it is no whole number or out of range.
std::optional<int> ReadTextSize(std::string_view text, bool for_span);

enum class Accent { Dot, Bar, Hat };
// The span under a dot, bar or hat: "\" and the character 1 open it, "\." "\_" "\^" close it.
std::string AccentSpan(std::string_view text, TextSpan span, Accent accent);
// A letter of the Symbol face at `at`; the caret goes after the returned position.
std::string InsertSymbol(std::string_view text, size_t at, char letter, size_t* caret = nullptr);

// Whether the text holds codes or a subscript, which cannot be drawn at an angle.
bool HasTextCodes(std::string_view text);
// Angled text has no line breaks.
std::string WithoutNewLines(std::string_view text);

// The text of an integral item: "∫ y d(x) = 21.33", the integral sign from the Symbol face.
std::string IntegralItemText(const PlotRec& curve);

// The face, size, style and colour of a new text item: after three items those of the last one; before,
// the preferences' face in 12 points, or a quarter larger than the last item.
NewTextStyle NewTextItemStyle(const MPRRec& plot, int default_face);

}  // namespace zor
