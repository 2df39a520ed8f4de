/*
 * Turns RTF into runs of styled text and pictures, and writes such runs back as RTF. The reader
 * goes through the bytes once, saving the style and destination at each "{" and restoring them at
 * "}". The font and colour tables fill up as they are met and later words look entries up, so a
 * table has to precede the text that uses it. The writer works the other way round: it builds the
 * body first, which collects the fonts and colours, and then the head that lists them.
 */
#include "engine/documents/rich_text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <utility>

#include "engine/platform/encoding.h"
#include "engine/platform/text.h"

// Rich Text Format Specification, version 1.5.

namespace zor {
namespace {

// Reading stops when more groups than this are open, and the runs made so far are returned.
constexpr size_t kDeepestGroup = 256;
constexpr size_t kLongestFontName = 64;

constexpr std::pair<std::string_view, bool TextStyle::*> kSwitches[] = {
    {"b", &TextStyle::Bold},
    {"i", &TextStyle::Italic},
    {"ul", &TextStyle::Underline},
    {"strike", &TextStyle::StrikeOut},
};
// The entries keep the order of TextScript, because StyleWords indexes this table with the enum's
// value.
constexpr std::pair<std::string_view, TextScript> kScripts[] = {
    {"nosupersub", TextScript::Normal}, {"sub", TextScript::Subscript}, {"super", TextScript::Superscript}};
// WriteRichText indexes this table with the value of TextAlignment, so the orders must agree.
constexpr std::pair<std::string_view, TextAlignment> kAlignments[] = {
    {"ql", TextAlignment::Left}, {"qc", TextAlignment::Center}, {"qr", TextAlignment::Right}};
constexpr std::pair<std::string_view, std::string_view> kCharacterWords[] = {
    {"par", kLineEnd},     {"line", kLineEnd},    {"tab", "\t"},      {"lquote", "\x91"}, {"rquote", "\x92"},
    {"ldblquote", "\x93"}, {"rdblquote", "\x94"}, {"bullet", "\x95"}, {"endash", "\x96"}, {"emdash", "\x97"},
};
constexpr std::pair<std::string_view, int> kColorShifts[] = {{"red", 0}, {"green", 8}, {"blue", 16}};
constexpr std::string_view kSkippedGroups[] = {"stylesheet", "info", "header", "footer", "nonshppict"};
// A picture's hex digits, at most: 16 MB of PNG.
constexpr size_t kLongestPicture = 32 << 20;

template <typename Value, size_t kSize>
const Value* Lookup(const std::pair<std::string_view, Value> (&table)[kSize], std::string_view word) {
  for (const auto& entry : table) {
    if (entry.first == word) return &entry.second;
  }
  return nullptr;
}

class RichTextReader {
 public:
  // The text ends at the first NUL byte; without one, find gives npos and everything is taken.
  explicit RichTextReader(std::string_view bytes) : rest_(bytes.substr(0, bytes.find('\0'))) {}

  std::vector<TextRun> Read() {
    while (!rest_.empty() && outer_.size() <= kDeepestGroup) {
      const char c = Take();
      if (c == '{') {
        outer_.push_back(group_);
      } else if (c == '}') {
        // The brace that closes the outermost group ends the reading, as does a "}" with no group
        // open. Whatever follows is ignored.
        if (outer_.size() <= 1) break;
        // The picture is complete only when the group that began it closes; a group nested inside
        // it also has a Picture outside. This must come before the pop, since EndPicture takes its
        // style from outer_.back().
        if (group_.Target == Destination::Picture && outer_.back().Target != Destination::Picture)
          EndPicture();
        group_ = std::move(outer_.back());
        outer_.pop_back();
      } else if (c == '\\') {
        ReadControl();
      } else {
        AddCharacter(c);
      }
    }
    return std::move(runs_);
  }

 private:
  enum class Destination { Text, Fonts, Colors, Picture, Object, Nowhere };

  // What a "{" saves and the matching "}" brings back. Tables, the picture in progress and
  // to_skip_ lie outside it and carry on across braces.
  struct Group {
    TextStyle Style;
    Destination Target = Destination::Text;
    int FallbackLength = 1;  // of the stand-in that follows a Unicode character
  };

  char Take() {
    const char c = rest_.front();
    rest_.remove_prefix(1);
    return c;
  }

  // Removes the digits it has parsed from the text, even when the number is too large for an int
  // and nothing is returned. Where no number stands, nothing is removed.
  std::optional<int> TakeNumber(size_t most_digits, int base) {
    int number = 0;
    const std::string_view digits = rest_.substr(0, most_digits);
    const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), number, base);
    rest_.remove_prefix(parsed.ptr - digits.data());
    return parsed.ec == std::errc() ? std::optional(number) : std::nullopt;
  }

  void ReadControl() {
    const size_t length = std::find_if_not(rest_.begin(), rest_.end(), IsLetter) - rest_.begin();
    if (length == 0) return ReadControlSymbol();
    const std::string_view word = rest_.substr(0, length);
    rest_.remove_prefix(length);
    const std::optional<int> number = TakeNumber(rest_.npos, 10);
    // One space after a control word belongs to the word; a second one is text.
    if (rest_.starts_with(' ')) Take();
    // Of an embedded object only the picture that shows it is kept; a picture for newer readers is read
    // although it is marked as one to pass over.
    if (word == "result" && group_.Target == Destination::Object) group_.Target = Destination::Text;
    // In "{\*\shppict" the "\*" has already set Nowhere. Taking the enclosing group's destination
    // undoes that, yet keeps the picture skipped if the enclosing group is itself skipped.
    if (word == "shppict" && !outer_.empty()) group_.Target = outer_.back().Target;
    if (group_.Target != Destination::Nowhere && group_.Target != Destination::Object)
      ApplyWord(word, number);
  }

  void ReadControlSymbol() {
    const char symbol = rest_.empty() ? '\0' : Take();
    // "\'e9" gives the byte 0xE9. Without hex digits the result is 0, which AddCharacter drops.
    if (symbol == '\'') AddCharacter(static_cast<char>(TakeNumber(2, 16).value_or(0)));
    if (symbol == '*') group_.Target = Destination::Nowhere;
    if (symbol == '~') AddCharacter(' ');
    if (symbol == '_') AddCharacter('-');
    // A line break after a backslash is a paragraph end, whereas a bare one in the file is dropped
    // by AddCharacter.
    if (symbol == '\r' || symbol == '\n') AddText(kLineEnd);
    if (Contains("\\{}", symbol)) AddCharacter(symbol);
  }

  void ApplyWord(std::string_view word, std::optional<int> number) {
    const int value = number.value_or(0);
    if (const std::string_view* text = Lookup(kCharacterWords, word)) return AddText(*text);
    if (const int* shift = Lookup(kColorShifts, word)) {
      // The parts are put together as 0xBBGGRR: red 255, green 128 and blue 0 give 0x0080FF. An
      // entry with none of the three words stays empty.
      color_ = color_.value_or(0) | static_cast<uint32_t>(std::clamp(value, 0, 255)) << *shift;
    } else if (word == "object") {
      group_.Target = Destination::Object;
    } else if (word == "pict" && group_.Target == Destination::Text) {
      group_.Target = Destination::Picture;
      picture_ = {};
    } else if (group_.Target == Destination::Picture) {
      if (word == "pngblip") picture_.IsPng = true;
      if (word == "picwgoal") picture_.Picture.WidthTwips = std::max(value, 0);
      if (word == "pichgoal") picture_.Picture.HeightTwips = std::max(value, 0);
      if (word == "bin") picture_.IsPng = false;  // raw bytes follow, which this reader does not take
    } else if (word == "fonttbl") {
      group_.Target = Destination::Fonts;
    } else if (word == "colortbl") {
      group_.Target = Destination::Colors;
    } else if (std::find(std::begin(kSkippedGroups), std::end(kSkippedGroups), word) !=
               std::end(kSkippedGroups)) {
      group_.Target = Destination::Nowhere;
    } else if (word == "uc") {
      group_.FallbackLength = value;
    } else if (word == "u") {
      to_skip_ = 0;
      AddCharacter(FromCodePoint(static_cast<uint16_t>(value)).value_or('?'));
      to_skip_ = group_.FallbackLength;
    } else if (word == "f" && group_.Target == Destination::Fonts) {
      font_ = value;
    } else {
      ApplyStyleWord(word, number);
    }
  }

  void ApplyStyleWord(std::string_view word, std::optional<int> number) {
    TextStyle& style = group_.Style;
    const int value = number.value_or(0);
    // The optional itself is compared, not value: "\b" has no number and differs from 0, so it
    // switches on, while "\b0" switches off.
    if (const auto* member = Lookup(kSwitches, word)) style.** member = number != 0;
    if (const TextScript* script = Lookup(kScripts, word)) style.Script = *script;
    if (const TextAlignment* alignment = Lookup(kAlignments, word)) style.Alignment = *alignment;
    if (word == "ulnone") style.Underline = false;
    // "\pard" resets the paragraph's properties and leaves the character style; "\plain" below
    // does the reverse.
    if (word == "pard") {
      style.Alignment = TextAlignment::Left;
      style.TabStops.clear();
    }
    if (word == "plain") style = {.Alignment = style.Alignment, .TabStops = style.TabStops};
    if (word == "tx" && value > 0) style.TabStops.push_back(value);
    // An unknown number adds an empty name to the map, which stands for the window's own font.
    if (word == "f") style.FontName = fonts_[value];
    if (word == "fs") style.HalfPoints = std::max(value, 0);
    if (word == "cf") style.Color = ColorAt(value);
    // Highlight 0 means no background, whatever entry 0 of the table holds.
    if (word == "highlight") style.Background = value == 0 ? std::nullopt : ColorAt(value);
  }

  // An index outside the table counts as no colour, as does an entry that was left empty.
  std::optional<uint32_t> ColorAt(int index) const {
    return index >= 0 && index < std::ssize(colors_) ? colors_[index] : std::nullopt;
  }

  void AddCharacter(char c) {
    if (c == '\0' || c == '\r' || c == '\n') return;
    // The picture's digits are taken before the skip count is looked at. Anything but a hex digit
    // is passed over, so spaces between digits do no harm.
    if (group_.Target == Destination::Picture) {
      if (std::isxdigit(static_cast<unsigned char>(c)) && picture_.Hex.size() < kLongestPicture)
        picture_.Hex += c;
    } else if (to_skip_ > 0) {
      --to_skip_;
    } else if (group_.Target == Destination::Fonts) {
      if (c != ';' && fonts_[font_].size() < kLongestFontName) fonts_[font_] += c;
    } else if (group_.Target == Destination::Colors) {
      // Each ";" closes an entry, even an empty one, so the usual leading ";" makes entry 0 a
      // colour without a value.
      if (c == ';') colors_.push_back(std::exchange(color_, {}));
    } else {
      AddText({&c, 1});
    }
  }

  void EndPicture() {
    if (!picture_.IsPng || picture_.Hex.size() < 2) return;
    std::string& png = picture_.Picture.Png;
    // A last digit without a partner is left out.
    for (size_t at = 0; at + 1 < picture_.Hex.size(); at += 2) {
      int byte = 0;
      std::from_chars(picture_.Hex.data() + at, picture_.Hex.data() + at + 2, byte, 16);
      png += static_cast<char>(byte);
    }
    const TextStyle& style = outer_.back().Style;
    runs_.push_back({{}, style, std::move(picture_.Picture)});
    picture_ = {};
  }

  void AddText(std::string_view text) {
    if (group_.Target != Destination::Text) return;
    // Text joins the last run when the styles are equal. A picture's run is never extended, since
    // it must hold no text.
    if (runs_.empty() || runs_.back().Style != group_.Style || runs_.back().Picture) {
      runs_.push_back({{}, group_.Style});
    }
    runs_.back().Text += text;
  }

  std::string_view rest_;
  Group group_;
  std::vector<Group> outer_;
  int to_skip_ = 0;

  std::map<int, std::string> fonts_;
  std::vector<std::optional<uint32_t>> colors_;
  int font_ = 0;  // the entries being defined
  std::optional<uint32_t> color_;

  struct PictureInProgress {
    bool IsPng = false;
    std::string Hex;
    TextPicture Picture;
  };
  PictureInProgress picture_;

  std::vector<TextRun> runs_;
};

// Line ends become a single "\n" first, so that CR LF gives one "\par" and not two. The space
// after "\tab" ends the word; without it a following letter would be read as part of it.
std::string Escaped(std::string_view text) {
  std::string escaped;
  for (const char c : NormalizeLineEnds(text, "\n")) {
    const auto code = static_cast<unsigned char>(c);
    if (c == '\n') {
      escaped += "\\par\r\n";
    } else if (c == '\t') {
      escaped += "\\tab ";
    } else if (code < ' ' || code > '~') {
      escaped += fmt::format("\\'{:02x}", code);
    } else {
      if (Contains("\\{}", c)) escaped += '\\';
      escaped += c;
    }
  }
  return escaped;
}

// The entry's number, from 1; it is added if it is new.
template <typename Item>
ptrdiff_t NumberIn(std::vector<Item>& table, const Item& item) {
  // Numbers start at 1 because 0 is taken in the colour table by the empty first entry that
  // WriteRichText puts there.
  const ptrdiff_t index = std::find(table.begin(), table.end(), item) - table.begin();
  if (index == std::ssize(table)) table.push_back(item);
  return index + 1;
}

// Gives an empty string for a default style, and enters the fonts and colours it meets into the
// tables. Text and background colours share one table.
std::string StyleWords(const TextStyle& style, std::vector<std::string>& fonts,
                       std::vector<uint32_t>& colors) {
  std::string words;
  for (const auto& [word, member] : kSwitches) {
    if (style.*member) words += fmt::format("\\{}", word);
  }
  if (style.Script != TextScript::Normal)
    words += fmt::format("\\{}", kScripts[static_cast<int>(style.Script)].first);
  if (!style.FontName.empty()) words += fmt::format("\\f{}", NumberIn(fonts, style.FontName));
  if (style.HalfPoints > 0) words += fmt::format("\\fs{}", style.HalfPoints);
  if (style.Color) words += fmt::format("\\cf{}", NumberIn(colors, *style.Color));
  if (style.Background) words += fmt::format("\\highlight{}", NumberIn(colors, *style.Background));
  return words;
}

// The bytes in hex, 64 to a line.
std::string PictureGroup(const TextPicture& picture) {
  std::string group =
      fmt::format("{{\\pict\\pngblip\\picwgoal{}\\pichgoal{}\r\n", picture.WidthTwips, picture.HeightTwips);
  for (size_t at = 0; at < picture.Png.size(); ++at) {
    group += fmt::format("{:02x}", static_cast<unsigned char>(picture.Png[at]));
    // Each byte is two digits, so a line break follows every 32nd byte.
    if (at % 32 == 31) group += "\r\n";
  }
  return group + "}";
}

}  // namespace

std::vector<TextRun> ReadRichText(std::string_view bytes) { return RichTextReader(bytes).Read(); }

std::string WriteRichText(const std::vector<TextRun>& runs) {
  std::vector<std::string> fonts;
  std::vector<uint32_t> colors;
  std::string body;
  TextAlignment alignment = TextAlignment::Left;
  std::vector<int> tabs;
  for (const TextRun& run : runs) {
    if (tabs != run.Style.TabStops) {
      // Only a new paragraph's defaults drop tab stops, and they take the alignment with them.
      tabs = run.Style.TabStops;
      alignment = run.Style.Alignment;
      body += "\\pard";
      if (alignment != TextAlignment::Left)
        body += fmt::format("\\{}", kAlignments[static_cast<int>(alignment)].first);
      for (const int tab : tabs) body += fmt::format("\\tx{}", tab);
      // Paragraph words go into the body outside the braces of a run, because a closing brace
      // would undo them for the runs after it. The exchange records the new alignment and compares
      // the old one in a single step.
      body += ' ';
    } else if (std::exchange(alignment, run.Style.Alignment) != run.Style.Alignment) {
      body += fmt::format("\\{} ", kAlignments[static_cast<int>(alignment)].first);
    }
    if (run.Picture) {
      body += PictureGroup(*run.Picture);
      continue;
    }
    const std::string words = StyleWords(run.Style, fonts, colors);
    // The braces confine the style to this run, so no word is needed to switch it off. Text of
    // default style goes in without them.
    body += words.empty() ? Escaped(run.Text) : fmt::format("{{{} {}}}", words, Escaped(run.Text));
  }

  std::string head = R"({\rtf1\ansi\ansicpg1252{\fonttbl)";
  for (size_t index = 0; index < fonts.size(); ++index) {
    head += fmt::format(R"({{\f{}\fnil {};}})", index + 1, Escaped(fonts[index]));
  }
  // The lone ";" is entry 0, without a colour, so the first listed colour is number 1 as NumberIn
  // counts.
  head += R"(}{\colortbl ;)";
  for (const uint32_t color : colors) {
    for (const auto& [word, shift] : kColorShifts)
      head += fmt::format("\\{}{}", word, color >> shift & 0xFFU);
    head += ';';
  }
  return head + "}\r\n" + body + "}\r\n";
}

}  // namespace zor
