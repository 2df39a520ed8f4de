#pragma once

// The part of RTF that documents use: fonts, colours, highlights, character styles, alignment and tab stops.
// Whatever else a text holds is passed over, and its words are kept.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zor {

enum class TextScript { Normal, Subscript, Superscript };
enum class TextAlignment { Left, Center, Right };

struct TextStyle {
  std::string FontName;  // empty: the window's own
  int HalfPoints = 0;    // 0: likewise
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  TextScript Script = TextScript::Normal;
  TextAlignment Alignment = TextAlignment::Left;
  std::vector<int> TabStops;      // of the paragraph, in twips from its left edge; none: every half inch
  std::optional<uint32_t> Color;  // 0xBBGGRR
  std::optional<uint32_t> Background;

  bool operator==(const TextStyle&) const = default;
};

// A picture stands in a run of its own, with no text.
struct TextPicture {
  std::string Png;  // the bytes of a PNG file
  int WidthTwips = 0;
  int HeightTwips = 0;

  bool operator==(const TextPicture&) const = default;
};

struct TextRun {
  std::string Text;  // a paragraph ends in CR LF
  TextStyle Style;
  std::optional<TextPicture> Picture;

  bool operator==(const TextRun&) const = default;
};

inline bool IsRichText(std::string_view bytes) { return bytes.starts_with("{\\rtf"); }

// Neighbouring runs differ in style. Any bytes will do: a damaged text gives what can be made of it.
std::vector<TextRun> ReadRichText(std::string_view bytes);
std::string WriteRichText(const std::vector<TextRun>& runs);

}  // namespace zor
