/*
 * Turns a factor mismatch between two terms of an equation into a text edit that multiplies one of
 * them by a convert() call. The statement is compacted with the position of each kept character,
 * so that a term's rebuilt expression can be searched for in it and the match mapped back to the
 * source text. The right term is tried first, and the left only if the mismatch lets it change. A
 * term that has no whole match, or a second one, gives no edit for that side.
 */
#include "engine/units/check/insert_convert.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/separators.h"
#include "engine/equations/source_text.h"
#include "engine/platform/text.h"
#include "engine/units/unit_text.h"

namespace zor {
namespace {

// The statement without blanks and comments, and where each remaining character stands in it.
struct CompactText {
  std::string Text;
  std::vector<int> Positions;
};

// Blanks, nested brace comments and double-quoted text vanish: "P = 2*{a}x" gives "P=2*x" with
// positions 0, 2, 4, 5, 9. A closing brace without an opening one is kept as text.
CompactText Compact(std::string_view statement) {
  CompactText compact;
  int braces = 0;
  char quote = 0;
  for (size_t at = 0; at < statement.size(); ++at) {
    const char c = statement[at];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '{' || (c == '}' && braces > 0)) {
      braces += c == '{' ? 1 : -1;
    } else if (braces == 0 && static_cast<unsigned char>(c) > ' ') {
      if (c == '"' || c == '\'') quote = c;
      if (c == '"') continue;
      compact.Text += c;  // a string leaves its opening quote, which no term matches
      compact.Positions.push_back(static_cast<int>(at));
    }
  }
  return compact;
}

// Whether a factor may be put after text[start, end) and apply to all of that and nothing else.
bool IsWholeTerm(std::string_view text, size_t start, size_t end) {
  // A sum may follow only '=' or '(': in C-A+B, a factor on A+B would also subtract B.
  const bool is_sum = text.substr(start, end - start).find_first_of("+-") != std::string_view::npos;
  const std::string_view before = text.substr(0, start);
  const bool in_brackets =
      std::count(before.begin(), before.end(), '[') > std::count(before.begin(), before.end(), ']');
  // A '(' with no operator, '=' or '(' before it belongs to a name, as in sin(x), and its whole
  // argument is refused.
  const bool after_name = before.ends_with('(') && start > 1 && !Contains("=+-*/(", text[start - 2]);
  if (in_brackets || (after_name && text.substr(end).starts_with(')'))) return false;
  return (start == 0 || Contains(is_sum ? "=(" : "=(+-", text[start - 1])) &&
         (end == text.size() || Contains("=)+-", text[end]));
}

std::optional<TextRange> FindOnlyTerm(const CompactText& statement, std::string_view term) {
  std::optional<TextRange> found;
  const std::string& text = statement.Text;
  for (size_t at = FindNoCase(text, term); at != std::string::npos; at = FindNoCase(text, term, at + 1)) {
    if (!IsWholeTerm(text, at, at + term.size())) continue;
    if (found) return std::nullopt;
    // The end is exclusive, hence the 1. In the example of Compact, the term 2*x gets the range 4
    // to 10, with the comment inside it.
    found = {statement.Positions[at], statement.Positions[at + term.size() - 1] + 1};
  }
  return found;
}

}  // namespace

std::optional<TextEdit> InsertConvertCall(const EquationRec& equation, const FactorMismatch& mismatch) {
  const int start = equation.TextStart;
  if (equation.FromInclude || start < 0 || start >= std::ssize(g_source.Text)) return std::nullopt;
  const std::string_view statement = std::string_view(g_source.Text).substr(start, equation.Range().Length());
  const CompactText compact = Compact(statement);

  const auto convert = [&](const Quantity& term, const Quantity& target) -> std::optional<TextEdit> {
    const std::optional<TextRange> place = FindOnlyTerm(compact, term.Expression);
    if (!place) return std::nullopt;
    // The place counts from the start of the statement, the edit from the start of the source. The
    // term is copied as the user typed it, blanks and comments included.
    return TextEdit{{start + place->Start, start + place->End},
                    fmt::format("({})*convert({}{} {})", statement.substr(place->Start, place->Length()),
                                SimplifyUnitText(term.Units), g_separators.ListSeparator,
                                SimplifyUnitText(target.Units))};
  };
  if (std::optional<TextEdit> edit = convert(mismatch.Right, mismatch.Left)) return edit;
  if (!mismatch.LeftMayChange) return std::nullopt;
  return convert(mismatch.Left, mismatch.Right);
}

}  // namespace zor
