/*
 * Turns equation records into readable text and finds where equations and variables stand in the
 * source. References such as "@2\1.x" are replaced from the module list, and an equation that
 * comes from a CALL is shown as that statement. Places are offsets into the shared text g_source,
 * which can change after they were recorded, so they are checked or clamped before use.
 */
#include "engine/analysis/diagnosis/equation_display.h"

#include <algorithm>
#include <unordered_set>

#include "engine/analysis/name_uses.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/language/attachments.h"
#include "engine/language/compiler/compile_state.h"
#include "engine/language/compiler/syntax.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

// Empty when the text has become too short for the range.
std::string_view SourceAt(TextRange range) {
  const std::string_view text = g_source.Text;
  const bool inside = range.Start >= 0 && range.Start <= range.End && range.End <= std::ssize(text);
  return inside ? text.substr(range.Start, range.Length()) : std::string_view();
}

}  // namespace

bool EquationsHidden() {
  return g_mode.DistributableMode && g_attachments.HidesEquations && g_attachments.HidesEquations();
}

std::string FixAtSigns(std::string_view text) {
  std::string fixed;
  for (size_t at = 0; (at = text.find('@')) != text.npos;) {
    const size_t end = text.find_first_not_of("0123456789", at + 1);
    const std::optional<int> index = ParsePlainInteger(text.substr(at + 1, end - at - 1));
    // Only '@', digits and a backslash form a reference; any other '@' is copied. If the module
    // list is too short for the number, just the '@' is dropped: "@99\1.x" becomes "99\1.x".
    const bool is_reference = index && end != text.npos && text[end] == '\\';
    const bool is_known = is_reference && *index < std::ssize(g_problem.ModuleList);
    fixed += text.substr(0, is_reference ? at : at + 1);
    if (is_known) fixed += g_problem.ModuleList[*index]->Name;
    text.remove_prefix(is_known ? end : at + 1);
  }
  return fixed.append(text);
}

std::string FixCall(std::string_view text, TextRange place) {
  const std::string_view source = SourceAt(place);
  // The equations that bind a module's arguments are clearer as they are.
  if (text.starts_with('@') || !StartsWithKeyword(source, "CALL")) return std::string(text);
  // The continuation mark is matched together with its line end, so it has to go before line ends
  // turn into spaces.
  std::string call = ReplaceAll(ReplaceAll(ReplaceAll(source, "&\r\n", ""), kLineEnd, " "), "\t", " ");
  if (!g_settings.Options.WordWrap) return call;
  // The part before the first ':' or '=' tells the outputs of one CALL apart: "h=..." gives "h <-
  // CALL ...".
  return std::string(text.substr(0, text.find_first_of(":="))) + " <- " + call;
}

std::vector<int> VariablesOfEquation(const EquationRec& equation) {
  std::vector<int> numbers;
  std::unordered_set<int> seen;
  const auto add = [&](int number) {
    if (seen.insert(number).second) numbers.push_back(number);
  };
  ForEachToken(equation, [&](Token token, int operand) {
    if (token == Token::PushVariable || token == Token::PushImaginaryPart) add(operand);
  });
  for (const IntegralTermRec& term : equation.IntegralTerms) add(term.Variable);
  // Number 0 is dropped, so callers do not get it as a variable.
  std::erase(numbers, 0);
  return numbers;
}

std::string DescribeValues(const EquationRec& equation, const ModuleRec& module, bool show_units) {
  std::string text = " ";
  for (const int number : VariablesOfEquation(equation)) {
    // The numbers index this module's variables, so the equation must belong to the same module.
    const VariableRec& variable = module.Variables[number];
    text += FixAtSigns(variable.Name) + '=' + FormatNumber(variable.Format, variable.Value);
    if (show_units && !variable.Units.empty()) text += " [" + variable.Units + ']';
    text += "   ";
  }
  return text;
}

TextRange WholeLinesAt(TextRange range) {
  const std::string& text = g_source.Text;
  const int size = static_cast<int>(text.size());
  const int start = std::clamp(range.Start, 0, size);
  // At offset 0 the guard is needed: start - 1 would convert to npos and rfind would search the
  // whole text.
  const size_t feed = start == 0 ? text.npos : text.rfind('\n', start - 1);
  const size_t end = text.find_first_of("\r\n", std::clamp(range.End, start, size));
  // In "a=1\r\nb=2\r\n" the range 6 to 6 finds the feed at 4 and the return at 8, which gives 5 to
  // 8, the text "b=2".
  return {feed == text.npos ? 0 : static_cast<int>(feed) + 1,
          end == text.npos ? size : static_cast<int>(end)};
}

TextRange LocateVariable(TextRange place, std::string_view name) {
  // Without a '.', find returns npos and adding 1 gives 0, so nothing is removed.
  if (name.starts_with('@')) name.remove_prefix(name.find('.') + 1);
  const std::string_view statement = SourceAt(place);
  const std::vector<NameUse> uses = FindNameUses(statement);
  auto use = std::find_if(uses.begin(), uses.end(),
                          [&](const NameUse& u) { return EqualsNoCase(u.Whole(statement), name); });
  // An element may be written with an expression for its subscript.
  if (use == uses.end()) {
    use = std::find_if(uses.begin(), uses.end(), [&](const NameUse& u) {
      return EqualsNoCase(u.Base(statement), ArrayBaseName(name));
    });
  }
  if (use == uses.end()) return WholeLinesAt(place);
  // The uses are counted from the start of the statement, so its own offset is added.
  return {place.Start + static_cast<int>(use->Start), place.Start + static_cast<int>(use->End)};
}

void EnableUnitChecking(EquationRec& equation, bool enabled) {
  // The flag serves the present compile; the calls below record the choice by the equation's text.
  equation.CheckUnits = enabled;
  if (enabled) {
    RecheckEquation(equation.Text);
  } else {
    UncheckEquation(equation.Text);
  }
  MarkDocumentChanged();
}

}  // namespace zor
