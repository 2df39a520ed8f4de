/*
 * Turns a diagram's text item into the strings, place and colour to draw, and splits mark-up into
 * runs. ComposeText takes its text from the item or a main module variable, turns an array index
 * into a subscript, splits off a leading Greek letter and, if codes or grey markers remain,
 * chooses the Markup renderer and replaces the accent words. ParseMarkup expects that finished
 * text, for it knows codes such as "\." but would read "_DOT" as a subscript. The steps share the
 * ShowGreekSymbols setting, which is read again at each use.
 */
#include "engine/diagram/text_item.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <utility>

#include "engine/core/number_format.h"
#include "engine/core/settings.h"
#include "engine/core/string_table.h"
#include "engine/equations/name_text.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr Real kShownUpTo = 0.001L;
constexpr char kInfinitySign = '\xA5';
constexpr char kMiddleDot = '\xB7';
constexpr std::string_view kUnknownValue = "????";

bool Greek() { return g_settings.Options.ShowGreekSymbols; }

// May be null: an input then shows its text without name and units, and an output shows nothing.
const VariableRec* MainVariable(int number) { return MainModule().Variables.Find(number); }

std::string ReplaceFirstNoCase(std::string text, std::string_view word, std::string_view code) {
  const size_t at = FindNoCase(text, word);
  if (at != text.npos) text.replace(at, word.size(), code);
  return text;
}

// The parser flips its grey state at each marker, so they must come in pairs; a lone one would
// grey the rest of the text.
std::string Grey(std::string_view text) { return kGreyMarker + std::string(text) + kGreyMarker; }

// The value as a string variable or a number shows it.
std::string ValueText(const VariableRec& variable, Real value) {
  if (variable.IsString) return NameByValue(value);
  return FormatNumber(variable.Format, value);
}

// An array element x[3] is drawn as x with the subscript 3.
std::string IndexAsSubscript(std::string text) {
  const auto open = std::find(text.begin(), text.end(), '[');
  const auto equals = std::find(text.begin(), text.end(), '=');
  // Only a bracket before the "=" is an index: "x[3] = 5 [m]" becomes "x_3 = 5 [m]", while "x = 5
  // [m]" keeps its units.
  if (open == text.end() || equals == text.end() || open > equals) return text;
  *open = '_';
  if (const auto close = std::find(open, text.end(), ']'); close != text.end()) text.erase(close);
  return text;
}

// Must run after SplitSymbolName, since a SymbolName alone calls for mark-up. Grey markers count
// even with Greek symbols off, because it is the parser that turns them into grey runs.
bool NeedsMarkup(const ComposedText& composed) {
  if (Contains(composed.Text, kGreyMarker)) return true;
  if (!Greek()) return false;
  return composed.Text.find_first_of("_|^\\") != std::string::npos ||
         StartsWithNoCase(composed.Text, "DELTA") || !composed.SymbolName.empty();
}

// A name that begins with a Greek letter has that letter drawn first, in the Symbol face.
void SplitSymbolName(ComposedText& composed) {
  // A missing sign gives npos, the greatest size_t, so min picks the sign that is there, or the
  // whole text when neither is.
  const size_t end = std::min(composed.Text.find('='), composed.Text.find('_'));
  // The blank between the name and its "=" stays with the text, so that "rho = 1" reads as "q = 1" does.
  const std::string_view name = TrimRight(std::string_view(composed.Text).substr(0, end));
  if (name.empty()) return;
  GreekName greek = MakeGreekName(TrimLeft(name));
  if (!greek.UsesSymbolFont) return;
  // "_@" returns to the item's own face: the P of DELTAP is a P, drawn after the delta.
  std::string rest;
  if (const size_t back = greek.Text.find("_@"); back != greek.Text.npos) {
    rest = greek.Text.substr(back + 2);
    greek.Text.resize(back);
  }
  composed.SymbolName = std::move(greek.Text);
  // The length is that before TrimLeft, so leading blanks go too. "rho_1 = 2" leaves "_1 = 2" in
  // Text and the letter in SymbolName.
  composed.Text.replace(0, name.size(), rest);
}

// Value comes from the item's own text, not from the variable's Value, so an input can be shown
// before anything is calculated.
void ComposeInput(const DiagramTextRec& item, const VariableRec* variable, ComposedText& composed) {
  if (item.DropDown) {
    composed.HasDropDown = true;
    composed.Name = composed.Text = item.ShowName && variable ? variable->Name + "= " : " ";
    return;
  }
  composed.FramesValue = true;
  composed.Value = item.Text;
  composed.Text = item.Text;
  if (!variable) return;
  const std::string units = DisplayUnits(variable->Units);
  if (item.ShowUnits && !variable->IsString && !units.empty()) composed.Units = "  [" + units + "]";
  if (item.ShowName) composed.Name = variable->Name + " = ";
  composed.Text = composed.Name + composed.Value + composed.Units;
}

void ComposeOutput(const DiagramTextRec& item, const VariableRec& variable, bool results_current,
                   ComposedText& composed) {
  std::string value(kUnknownValue);
  if (!HasMainValueOrSaved(item.VarNo)) {
    // A value kept from an older compile stands alone; with none at all, as for a new item, the question
    // marks come with the name and units, which tell whose they are.
    if (variable.SavedValue != kNoValue && variable.SavedValue != kNotSet) {
      composed.Text = Grey(ValueText(variable, variable.SavedValue));
      return;
    }
  } else {
    // With current results an unused variable keeps the question marks; with outdated ones it may
    // still show its number, in grey.
    if (!variable.IsUnused() || !results_current) {
      const Real shown = variable.Value == kNoValue ? variable.SavedValue : variable.Value;
      if (shown != kNoValue) value = ValueText(variable, shown);
    }
    if (!results_current) value = value == "??" ? std::string() : Grey(value);
  }
  composed.Value = value;
  const std::string units = DisplayUnits(variable.Units);
  if (item.ShowUnits && !units.empty()) composed.Units = " [" + units + "]";
  if (item.ShowName) composed.Name = variable.Name + " = ";
  composed.Text = composed.Name + composed.Value + composed.Units;
}

// Feeds the mark-up renderer character by character, as the codes say.
class MarkupParser {
 public:
  // text_ is a view, so the string behind it must outlive the parser.
  explicit MarkupParser(std::string_view text) : text_(text) {}

  // Moves the runs out and resets only position_, so a parser serves for one call. Step and its
  // helpers read ahead by advancing position_ inside this loop.
  std::vector<MarkupRun> Parse() {
    for (position_ = 0; position_ < text_.size(); ++position_) Step(text_[position_]);
    return std::move(runs_);
  }

 private:
  // The order of the tests matters: after "\s" every character up to the next backslash is drawn
  // in the Symbol face, even one that is a code elsewhere. So "\sW\" draws a single W.
  void Step(char c) {
    if (c == '\\' && position_ + 1 < text_.size() && !symbol_) return Code(text_[++position_]);
    if (c == '\\') return symbol_ ? void(symbol_ = false) : EndOrDraw(c);
    if (symbol_) return Draw(c);
    switch (c) {
      case kGreyMarker:
        grey_ = !grey_;
        return;
      case ' ':
      case '/':
      case ']':
        EndScripts();
        return Draw(c);
      case '-':
      case kMiddleDot:
        if (EndsScriptAt(c)) EndScripts();
        return Draw(c);
      case '=': {
        // Noted before EndScripts resets level_. "x^2=4" gets the gap; in "x^2 = 4" the blank has
        // already ended the superscript, so there is none.
        const bool after_superscript = level_ == ScriptLevel::Superscript;
        EndScripts();
        Draw(c);
        runs_.back().GapBefore = after_superscript;
        if (position_ + 1 < text_.size() && text_[position_ + 1] == ' ') Draw(text_[++position_]);
        // Set after the blank is drawn, so that the blank still belongs to the name part; from
        // here on Add starts a new run for the value.
        runs_.back().EndsName = true;
        return;
      }
      case '^':
      case '|':
        return Start(ScriptLevel::Superscript);
      case '_':
        return Underscore();
      case kInfinitySign:
        return DrawSymbol(c);
      default:
        return Draw(c);
    }
  }

  void Code(char code) {
    switch (code) {
      case 's':
        symbol_ = true;
        return;
      case 'u':
        return Start(ScriptLevel::Superscript);
      case 'd':
        Start(ScriptLevel::Subscript);
        // Must follow Start, which clears it.
        lowered_ = true;
        return;
      case '_':
        return MarkLast(Accent::Bar);
      case '^':
        return MarkLast(Accent::Hat);
      case '~':
        return MarkLast(Accent::Tilde);
      case '.':
        return MarkLast(Accent::Dot);
      case ':':
        return MarkLast(Accent::DoubleDot);
      default:
        --position_;  // the character after the backslash is drawn as it is
        return EndOrDraw('\\');
    }
  }

  // A backslash that begins no code closes an open script: in "x\d1\y" the y is back on the base
  // line. With no script open the backslash itself is drawn.
  void EndOrDraw(char c) {
    if (level_ != ScriptLevel::Base) return EndScripts();
    Draw(c);
  }

  // A "-" ends a lowered part, or an exponent that has begun, but not the sign that begins one.
  bool EndsScriptAt(char c) const {
    if (c == '-' && position_ >= 2 && (text_[position_ - 1] == 'u' || text_[position_ - 1] == '('))
      return false;
    // In "x^10-3" two characters are raised by then, so "-" ends the exponent; in "x^-3" count_ is
    // still 0 and the sign stays raised.
    return lowered_ || (level_ == ScriptLevel::Superscript && count_ > 1);
  }

  void Underscore() {
    if (position_ + 1 < text_.size() && text_[position_ + 1] == '@') {
      ++position_;
      return EndScripts();
    }
    // A second "_" inside a subscript becomes a comma: "x_1_2" draws "1,2" below the line. After
    // "\d" it begins a new subscript instead.
    if (level_ == ScriptLevel::Subscript && !lowered_) return Draw(',');
    // Read before Start overwrites level_. In "x^2_1" the 1 goes under the 2: the flag waits in
    // back_to_start_ until Add hands it to the next run.
    const bool stack = level_ == ScriptLevel::Superscript;
    Start(ScriptLevel::Subscript);
    back_to_start_ = stack;
    if (StartsWithNoCase(text_.substr(position_ + 1), "INFINITY")) {
      // INFINITY has 8 letters, so position_ stops on the last one and the loop's increment steps
      // past it.
      position_ += 8;
      DrawSymbol(kInfinitySign);
    }
  }

  void Start(ScriptLevel level) {
    level_ = level;
    lowered_ = false;
    count_ = 0;
  }

  void EndScripts() {
    level_ = ScriptLevel::Base;
    lowered_ = false;
  }

  void Draw(char c) { Add(c, symbol_); }
  void DrawSymbol(char c) { Add(c, true); }

  void Add(char c, bool symbol) {
    ++count_;
    MarkupRun* last = runs_.empty() ? nullptr : &runs_.back();
    // Characters of one style grow a single run. An accent, the end of the name or a pending
    // return to the script's start forces a new run, since those flags hold for a run as a whole.
    const bool joins = last && !back_to_start_ && last->Mark == Accent::None && !last->EndsName &&
                       last->Level == level_ && last->Symbol == symbol && last->Grey == grey_;
    if (joins) {
      last->Text += c;
      return;
    }
    runs_.push_back({.Text = std::string(1, c),
                     .Level = level_,
                     .Symbol = symbol,
                     .Grey = grey_,
                     .BackToScriptStart = std::exchange(back_to_start_, false)});
  }

  // "x\.y" gives three runs, x, the accent and y, because nothing joins an accent run.
  void MarkLast(Accent mark) { runs_.push_back({.Level = level_, .Grey = grey_, .Mark = mark}); }

  std::string_view text_;
  size_t position_ = 0;
  std::vector<MarkupRun> runs_;
  ScriptLevel level_ = ScriptLevel::Base;
  bool lowered_ = false;  // a subscript begun by "\d", which "-" ends
  bool symbol_ = false;
  bool grey_ = false;
  bool back_to_start_ = false;
  int count_ = 0;  // characters since the last script began
};

}  // namespace

bool IsShownInRunMode(const DiagramTextRec& item) {
  if (!HasMainValue(item.HideVar)) return !item.Hidden;
  // The size counts, not the sign: -1 hides the item, while 0.0004 passes for 0.
  return std::abs(MainModule().Variables[item.HideVar].Value) <= kShownUpTo;
}

// Outside run mode hidden items are drawn too; the placeholder is drawn in neither mode.
bool IsTextDrawn(const DiagramTextRec& item, bool run_mode) {
  if (item.Text == kNewTextPlaceholder) return false;
  return !run_mode || IsShownInRunMode(item);
}

TextPlacement PlaceText(const DiagramTextRec& item, bool run_mode) {
  TextPlacement place{item.Bounds.Left, item.Bounds.Top, item.TextColor};
  if (!run_mode) return place;
  place.Left = BoundCoordinate(item.LeftVar).value_or(place.Left);
  place.Top = BoundCoordinate(item.TopVar).value_or(place.Top);
  if (HasMainValue(item.ColorVar)) {
    const Real color = std::nearbyint(MainModule().Variables[item.ColorVar].Value);
    // 255.4 has become 255 here. A value out of range, or NaN, which fails both tests, leaves the
    // item's own colour.
    if (color >= 0 && color <= 0xFFFFFF) place.Color = static_cast<ColorRef>(color);
  }
  return place;
}

ComposedText ComposeText(const DiagramTextRec& item, bool results_current) {
  ComposedText composed;
  const VariableRec* variable = MainVariable(item.VarNo);
  switch (item.Kind) {
    case TextItemKind::Static:
      composed.Text = item.Text;
      break;
    case TextItemKind::Input:
      ComposeInput(item, variable, composed);
      break;
    case TextItemKind::Output:
      if (!variable) return composed;
      ComposeOutput(item, *variable, results_current, composed);
      break;
  }
  // Comes before SplitSymbolName, which ends a name at "_" but not at "[": "rho[3] = 1" becomes
  // "rho_3 = 1", and only then can rho be split off.
  if (Greek()) composed.Text = IndexAsSubscript(std::move(composed.Text));
  // A string value may hold "_" or "^" as ordinary characters, so it must not be parsed as codes.
  const bool plain_only =
      item.DropDown || (variable && variable->IsString && item.Kind != TextItemKind::Static);
  if (Greek() && !plain_only) SplitSymbolName(composed);
  if (!plain_only && NeedsMarkup(composed)) {
    composed.Renderer = TextRenderer::Markup;
    composed.Text = ReplaceAccentWords(composed.Text);
  }
  return composed;
}

namespace {

using WordCodes = std::pair<std::string_view, std::string_view>;

// Each word is replaced once, at its first place; a second "_DOT" in the text stays.
std::string ReplaceWords(std::string_view text, std::span<const WordCodes> words) {
  std::string result(text);
  for (const auto& [word, code] : words) result = ReplaceFirstNoCase(std::move(result), word, code);
  return result;
}

}  // namespace

std::string ReplaceAccentWords(std::string_view text) {
  static constexpr WordCodes kWords[] = {
      {"_DOT", "\\."}, {"_BAR", "\\_"},  {"_HAT", "\\^"}, {"_TILDE", "\\~"},
      {"|STAR", "*"},  {"_DDOT", "\\:"}, {"|PLUS", "|+"}, {"|MINUS", "|\x96"},
  };
  return ReplaceWords(text, kWords);
}

std::string ReplaceStaticTextWords(std::string_view text) {
  static constexpr WordCodes kWords[] = {
      {"_DOT", "\\."},    {"|STAR", "*"},  {"_DDOT", "\\:"}, {"|PLUS", "+"},
      {"|MINUS", "\x96"}, {"_BAR", "\\_"}, {"_HAT", "\\^"},  {"_TILDE", "\\~"},
  };
  return ReplaceWords(text, kWords);
}

std::string DisplayUnits(std::string_view units) {
  if (units == "-") return std::string(units);
  std::string text = GetNameText(units, 0, NameComments::Strip);
  if (!Greek()) return text;
  text = ReplaceFirstNoCase(std::move(text), "OHM", "\\sW\\");
  std::string raised;
  for (size_t i = 0; i < text.size(); ++i) {
    raised += text[i];
    if (!IsLetter(text[i]) || i + 1 >= text.size()) continue;
    const char next = text[i + 1];
    const char after = i + 2 < text.size() ? text[i + 2] : '\0';
    const bool digit_power = IsDigit(next) && (after == '\0' || Contains("0123456789- ].", after));
    const bool negative_power = next == '-' && IsDigit(after);
    if (digit_power || negative_power) raised += '^';
  }
  return ReplaceAll(raised, "^", "\\u");
}

std::vector<MarkupRun> ParseMarkup(std::string_view text) { return MarkupParser(text).Parse(); }

// Below 16 it takes off 2, so 12 gives 10; from 16 on it is three quarters, rounded down, so 18
// gives 13.
int ScriptFontSize(int size) { return size < 16 ? size - 2 : size * 3 / 4; }

}  // namespace zor
