/*
 * Splits variable names and units into pieces of text with a level, a font and an accent. A name
 * first passes through MakeGreekName, which codes Greek words and suffixes; AppendName then takes
 * that coded form apart again, so both must agree on the codes in kSuffixes and on "_@". Units
 * take a separate path, where a scan character by character switches the level. With
 * ShowGreekSymbols off, names and units come back as they are.
 */
#include "engine/equations/display_name.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/separators.h"
#include "engine/core/settings.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr char kInfinitySign = '\xA5';
constexpr char kMiddleDot = '\xB7';

// By the letter of the Symbol font.
constexpr std::array<std::string_view, 26> kGreekNames = {
    "ALPHA",  "BETA",  "CHI",     "DELTA", "EPSILON", "PHI", "GAMMA", "ETA",   "IOTA",
    "JTHETA", "KAPPA", "LAMBDA",  "MU",    "NU",      "",    "",      "THETA", "RHO",
    "SIGMA",  "TAU",   "UPSILON", "",      "OMEGA",   "XI",  "PSI",   "ZETA"};
// Symbol letters whose Greek capital does not look like a Latin one. The others come out small
// even for a word in capitals: "DELTA" gives "D", but "ALPHA" gives "a".
constexpr std::string_view kDistinctCapitals = "DFGJLQSWXY";

struct Suffix {
  std::string_view Keyword;
  std::string_view Code;
  Accent Mark = Accent::None;
};

constexpr Suffix kSuffixes[] = {
    {"_DOT", "\\.", Accent::Dot},
    {"_DDOT", "\\:", Accent::DoubleDot},
    {"_BAR", "\\_", Accent::Bar},
    {"_TILDE", "\\~", Accent::Tilde},
    {"_HAT", "\\^", Accent::Hat},
    {"|STAR", "*"},
    {"|PLUS", "|+"},
    {"|MINUS", "|-"},
};

std::string CodeSuffix(std::string_view text) {
  std::string suffix = ReplaceAllNoCase(text, "_INFINITY", std::string{'_', kInfinitySign});
  for (const Suffix& entry : kSuffixes) {
    if (!StartsWithNoCase(suffix, entry.Keyword)) continue;
    const size_t end = entry.Keyword.size();
    // The keyword must end here, so "_DOT_1" becomes "\._1" while "_DOTS" stays as it is.
    if (end == suffix.size() || IsNameDelimiter(suffix[end]) || Contains("_|", suffix[end])) {
      return suffix.replace(0, end, entry.Code);
    }
  }
  return suffix;
}

GreekName CodeWord(std::string_view word) {
  const std::string_view trimmed = Trim(word);
  if (trimmed.starts_with(kInfinitySign)) return {std::string(word), true};
  // The table has empty entries for letters without a name, and an empty word would match them.
  for (size_t index = 0; index < kGreekNames.size() && !trimmed.empty(); ++index) {
    if (!EqualsNoCase(trimmed, kGreekNames[index])) continue;
    const char letter = static_cast<char>('A' + index);
    const bool capital = trimmed == kGreekNames[index] && Contains(kDistinctCapitals, letter);
    return {std::string(1, capital ? letter : ToLower(letter)), true};
  }
  return {std::string(word)};
}

void Append(std::vector<TextPiece>& pieces, TextPiece piece) {
  if (piece.Text.empty()) return;
  TextPiece* last = pieces.empty() ? nullptr : &pieces.back();
  if (last && last->Level == piece.Level && last->Symbol == piece.Symbol && last->Mark == piece.Mark) {
    last->Text += piece.Text;
  } else {
    pieces.push_back(std::move(piece));
  }
}

// Each part is introduced by "_" or "|". Several of one kind are separated by commas.
void AppendScripts(std::vector<TextPiece>& pieces, std::string_view scripts) {
  // Two passes put all superscripts before the subscripts, whatever their order in the name:
  // "_1|2_3" gives superscript "2", then subscript "1,3".
  for (const TextLevel level : {TextLevel::Superscript, TextLevel::Subscript}) {
    const char opening = level == TextLevel::Superscript ? '|' : '_';
    bool first = true;
    for (size_t at = scripts.find(opening); at != scripts.npos; at = scripts.find(opening, at + 1)) {
      const GreekName word = CodeWord(scripts.substr(at + 1, scripts.find_first_of("_|", at + 1) - at - 1));
      if (word.Text.empty()) continue;
      if (!std::exchange(first, false)) Append(pieces, {",", level});
      Append(pieces, {word.Text, level, word.UsesSymbolFont});
    }
  }
}

void AppendName(std::vector<TextPiece>& pieces, std::string_view name) {
  const GreekName coded = MakeGreekName(name);
  std::string_view rest = coded.Text;
  // The search starts at 1, so that a name with a leading "_" still gets a base.
  TextPiece base{std::string(rest.substr(0, rest.find_first_of("_|\\*", 1))), TextLevel::Base,
                 coded.UsesSymbolFont};
  rest.remove_prefix(base.Text.size());
  for (const Suffix& entry : kSuffixes) {
    if (entry.Mark == Accent::None || !rest.starts_with(entry.Code)) continue;
    base.Mark = entry.Mark;
    rest.remove_prefix(entry.Code.size());
  }
  Append(pieces, std::move(base));
  // "_@" marks a difference: "DELTAT_1" is coded as "D_@T_1", so after the Symbol "D" the rest
  // "T_1" is handled as a name of its own.
  if (rest.starts_with("_@")) return AppendName(pieces, rest.substr(2));

  // A suffix coded without "_" or "|" stays on the base line: "X|STAR" arrives as "X*", while
  // "|PLUS" arrives as "|+" and is raised.
  const std::string_view plain = rest.substr(0, rest.find_first_of("_|"));
  Append(pieces, {std::string(plain)});
  AppendScripts(pieces, rest.substr(plain.size()));
}

}  // namespace

std::string WithImpliedExponents(std::string_view units) {
  const auto in_number = [](char c) { return IsDigit(c) || c == '-'; };
  std::string text;
  for (size_t at = 0; at < units.size(); ++at) {
    const char next = at + 1 < units.size() ? units[at + 1] : ' ';
    // A number right after a letter counts as an exponent if a digit, "-", blank, "]" or the end
    // follows its first digit: "m2" becomes "m^2" and "s-1" becomes "s^-1", but "H2O" keeps its 2.
    const bool exponent =
        units[at] == '-' ? IsDigit(next) : IsDigit(units[at]) && (in_number(next) || Contains(" ]", next));
    if (exponent && at > 0 && IsLetter(units[at - 1])) text += '^';
    text += units[at];
  }
  return text;
}

GreekName MakeGreekName(std::string_view name) {
  if (!g_settings.Options.ShowGreekSymbols) return {std::string(name)};
  constexpr std::string_view kDelta = "DELTA";
  // "DELTA_1" is the plain Greek letter with a subscript; only other text directly after the word
  // makes it a difference.
  const bool difference =
      StartsWithNoCase(name, kDelta) && name.size() > kDelta.size() && !Contains("_|", name[kDelta.size()]);
  const std::string_view base = name.substr(0, difference ? kDelta.size() : name.find_first_of("_|"));
  const std::string_view suffix = name.substr(base.size());
  GreekName coded = CodeWord(base);
  coded.Text += difference ? "_@" + std::string(suffix) : CodeSuffix(suffix);
  return coded;
}

std::vector<TextPiece> NamePieces(std::string_view name) {
  if (!g_settings.Options.ShowGreekSymbols) return {{std::string(name)}};
  std::string text(name);
  // An index is shown as a subscript: "X[1]" is treated as "X_1", and "X_a[1]" gets the subscript
  // "a,1".
  if (const size_t bracket = text.find('['); bracket != text.npos && text.ends_with(']')) {
    text[bracket] = '_';
    text.pop_back();
  }
  std::vector<TextPiece> pieces;
  AppendName(pieces, text);
  return pieces;
}

std::vector<TextPiece> UnitsPieces(std::string_view units) {
  if (!g_settings.Options.ShowGreekSymbols) return {{std::string(units)}};
  const std::string text = WithImpliedExponents(ReplaceAll(ReplaceAll(units, "**", "^"), "\xC0", "-"));
  const size_t ohm = FindNoCase(text, "OHM");
  std::vector<TextPiece> pieces;
  TextLevel level = TextLevel::Base;
  int exponent_depth = 0;  // of the parentheses within an exponent
  for (size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (at == ohm) {
      Append(pieces, {"W", level, true});
      // With the loop's own step this passes the three letters of "OHM".
      at += 2;
    } else if (c == '^') {
      level = TextLevel::Superscript;
    } else if (c == '_') {
      if (std::exchange(level, TextLevel::Subscript) == TextLevel::Subscript) Append(pieces, {",", level});
    } else {
      // A "-" right after "^" is the exponent's sign, while a later one ends it: in "W/m^2-K" the
      // "-K" is back on the base line.
      const bool is_sign = c == '-' && at > 0 && text[at - 1] == '^';
      const bool ends_script =
          c == kMiddleDot || (exponent_depth == 0 && !is_sign && Contains(" ]*/\\-)", c));
      if (ends_script) level = TextLevel::Base;
      Append(pieces, {std::string(1, c), level});
      if (c == '(' && level == TextLevel::Superscript) ++exponent_depth;
      // In "m^(1/2)" the depth of 1 keeps "/" from ending the exponent; the closing parenthesis is
      // still raised, and only then does the level return to the base.
      if (c == ')' && exponent_depth > 0 && --exponent_depth == 0) level = TextLevel::Base;
    }
  }
  return pieces;
}

}  // namespace zor
