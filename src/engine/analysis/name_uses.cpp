/*
 * Finds the words of a statement that can be variables, in one pass from left to right. A stack
 * holds the calls and brackets open at the current position, each with a count of its arguments so
 * far, and it decides whether a word is a variable or a literal such as a unit or substance. Run
 * picks a reader by the first character of each token; names and marks open groups, and closing
 * marks pop them. A scanner serves for one statement, since Run moves its list out.
 */
#include "engine/analysis/name_uses.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "engine/core/function_catalogue.h"
#include "engine/core/separators.h"
#include "engine/language/compiler/syntax.h"
#include "engine/platform/text.h"
#include "engine/properties/framework/property_table.h"

namespace zor {
namespace {

constexpr int kAllArguments = INT_MAX;

constexpr std::string_view kDirectivesWithVariables[] = {
    "$COMMON", "$TRACE", "$INTEGRALTABLE", "$EXPORT", "$IMPORT", "$REAL", "$IF", "$IFNOT"};

// An open parenthesis or square bracket.
struct Group {
  int LiteralArguments = 0;  // so many, from the first, are units or a substance
  int Argument = 0;
  bool TakesIndicators = false;
  std::optional<size_t> SubscriptOf;  // a position in the list of uses
};

// SUM and PRODUCT take no indicators, so in SUM(x[i], i=1, 10) the i before the equal sign still
// counts as a name. CONVERTTEMP has two literal arguments, and its third is scanned as usual.
Group GroupOfCall(std::string_view function) {
  if (EqualsNoCase(function, "CONVERT") || EqualsNoCase(function, "UNITSYSTEM")) return {kAllArguments};
  if (EqualsNoCase(function, "CONVERTTEMP")) return {2};
  if (EqualsNoCase(function, "SUM") || EqualsNoCase(function, "PRODUCT")) return {};
  return {.LiteralArguments = FindPropertyFunction(function) ? 1 : 0, .TakesIndicators = true};
}

class NameScanner {
 public:
  explicit NameScanner(std::string_view text) : text_(text) {}

  std::vector<NameUse> Run() {
    if (text_.starts_with('$')) ReadDirective();
    while (SkipBlanksAndComments(), at_ < text_.size()) {
      const char c = text_[at_];
      if (IsLetter(c) || c == '@') {
        ReadName();
        previous_ = 'a';
        continue;
      }
      if (c == '\'') {
        // Without a closing quote the search gives npos, so the last position is taken and the
        // scan ends.
        at_ = std::min(text_.find('\'', at_ + 1), text_.size() - 1) + 1;
      } else if (IsDigit(c) || c == '_') {
        // Taking a number as one word keeps the E of 1E5 from being read as a name.
        ReadWord();
      } else {
        ReadMark(c);
      }
      previous_ = c;
    }
    return std::move(uses_);
  }

 private:
  char Next() const { return at_ < text_.size() ? text_[at_] : '\0'; }

  void SkipBlanksAndComments() {
    for (int depth = 0; at_ < text_.size(); ++at_) {
      const char c = text_[at_];
      if (c == '{') {
        ++depth;
      } else if (depth > 0) {
        depth -= c == '}';
      } else if (c == '"') {
        at_ = std::min(text_.find('"', at_ + 1), text_.size() - 1);
      } else if (!Contains(" \t\r\n&", c)) {
        return;
      }
    }
  }

  bool AtWordEnd() const {
    const std::string_view rest = text_.substr(at_);
    return rest.empty() || IsNameDelimiter(rest[0]) || Contains("<>'\t\n", rest[0]) ||
           rest[0] == kMiddleDot || rest.starts_with("..") || rest.starts_with("&\r");
  }

  std::string_view ReadWord() {
    const size_t start = at_++;
    while (!AtWordEnd()) ++at_;
    return text_.substr(start, at_ - start);
  }

  void ReadDirective() {
    const std::string_view word = ReadWord();
    in_directive_ = true;
    if (std::none_of(std::begin(kDirectivesWithVariables), std::end(kDirectivesWithVariables),
                     [&](std::string_view name) { return EqualsNoCase(name, word); })) {
      // This group has no bracket of its own: it lies beneath the later ones and, while open, lets
      // through only names ending in $.
      groups_.push_back({kAllArguments});
    }
  }

  void ReadName() {
    const size_t start = at_;
    const std::string_view word = ReadWord();
    SkipBlanksAndComments();
    if (Next() == '(') {
      ++at_;
      groups_.push_back(GroupOfCall(word));
      return;
    }
    if (!CanBeVariable(word, start)) return;
    // Added before the subscript is read, so that names inside it follow. End equals BaseEnd until
    // the closing bracket moves it: x[i+1] at position 0 gets BaseEnd 1 and End 6.
    uses_.push_back({start, start + word.size(), start + word.size()});
    if (Next() == '[') {
      ++at_;
      groups_.push_back({.SubscriptOf = uses_.size() - 1});
    }
  }

  bool CanBeVariable(std::string_view word, size_t start) const {
    if (word.ends_with('#')) return false;
    if (word.ends_with('$')) return true;  // a string variable may stand in for any literal word
    if (in_directive_ && text_.substr(0, start).ends_with(" /")) return false;
    if (groups_.empty()) return true;
    // If F is a property function and the separator a comma, F(Water, T=T1) yields T1 alone: Water
    // is the one literal argument, and T stands between a separator and an equal sign.
    if (groups_.back().TakesIndicators && previous_ == g_separators.ListSeparator && Next() == '=')
      return false;
    // Every open group counts, not just the innermost, so a word in plain parentheses within a
    // unit argument is left out too.
    return std::all_of(groups_.begin(), groups_.end(),
                       [](const Group& group) { return group.Argument >= group.LiteralArguments; });
  }

  void ReadMark(char c) {
    ++at_;
    if (c == '(') groups_.emplace_back();
    // After the equal sign a bracket opens a list of values, and anywhere else units.
    if (c == '[') groups_.push_back({previous_ == '=' ? 0 : kAllArguments});
    if (groups_.empty()) return;
    if (c == g_separators.ListSeparator) ++groups_.back().Argument;
    if (c != ')' && c != ']') return;
    if (const std::optional<size_t> use = groups_.back().SubscriptOf) uses_[*use].End = at_;
    groups_.pop_back();
  }

  std::string_view text_;
  size_t at_ = 0;
  char previous_ = '\0';  // stands for the token before this one
  bool in_directive_ = false;
  std::vector<Group> groups_;
  std::vector<NameUse> uses_;
};

}  // namespace

std::vector<NameUse> FindNameUses(std::string_view statement) { return NameScanner(statement).Run(); }

}  // namespace zor
