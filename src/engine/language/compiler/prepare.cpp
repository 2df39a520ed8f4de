/*
 * Checks an equation or expression text and returns a tidied copy, or nothing once an error has
 * been reported. CheckNeighbours runs first, on the text as given, so the later steps can count on
 * paired quotes. TidyOperators then rewrites the operators, and the structural and string checks
 * read the tidied copy. For an equation the result also holds the place of its equal sign, which
 * ReadStructure finds or RewriteVisibilityStatement creates. An expression goes through the same
 * scan but may do without one.
 */
#include "engine/language/compiler/prepare.h"

#include <algorithm>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/function_catalogue.h"
#include "engine/core/separators.h"
#include "engine/core/warnings.h"
#include "engine/language/compiler/help_topics.h"
#include "engine/language/compiler/names.h"
#include "engine/language/compiler/syntax.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr bool IsSign(char c) { return c == '+' || c == '-'; }
constexpr bool IsArithmetic(char c) { return IsSign(c) || c == '*' || c == '/' || c == '^'; }

// Calls check(position) for every character outside quotes, until one call returns false.
template <class Check>
bool AllUnquoted(std::string_view text, Check check) {
  // The flag flips before the test, so an opening quote is skipped while a closing quote is passed
  // to the check.
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\'') quoted = !quoted;
    if (!quoted && !check(i)) return false;
  }
  return true;
}

// The name before the parenthesis that opens the argument list holding position `i`; empty outside calls.
std::string_view EnclosingCall(std::string_view text, size_t i) {
  // Positions of the parentheses still open. A call that closes before `i` is popped, so at the
  // last comma of "LOOKUP('T',SIN(X)," the top belongs to LOOKUP and not to SIN.
  std::vector<size_t> open;
  bool quoted = false;
  for (size_t j = 0; j < i; ++j) {
    if (text[j] == '\'') quoted = !quoted;
    if (quoted) continue;
    if (text[j] == '(') open.push_back(j);
    if (text[j] == ')' && !open.empty()) open.pop_back();
  }
  if (open.empty()) return {};
  size_t start = open.back();
  const auto in_name = [](char c) { return IsLetter(c) || IsDigit(c) || c == '_' || c == '$'; };
  while (start > 0 && in_name(text[start - 1])) --start;
  // Empty as well when the parenthesis only groups, since no name character stands before it.
  return text.substr(start, open.back() - start);
}

// The functions that read a table say themselves that a column argument is missing.
bool MayLeaveColumnEmpty(std::string_view text, size_t i) {
  const BuiltInFunctionRec* function = FindBuiltInFunction(EnclosingCall(text, i));
  if (!function) return false;
  const Token token = function->Token;
  return token == Token::Lookup || token == Token::LookupRow || token == Token::Interpolate ||
         token == Token::Interpolate2D;
}

// Whether the character at `i` may follow the one before it. "%,)" and "%,-)" are how CONVERT turns a
// percentage into a fraction.
bool MayFollow(std::string_view text, size_t i) {
  // Needs i > 0; CheckNeighbours lets the first character pass without asking.
  const char previous = text[i - 1];
  switch (text[i]) {
    case '*':
    case '/':
      // A "*" after a "*" has to pass here, because TidyOperators turns "**" into "^" only later.
      return previous != '=' && previous != '(';
    case '+':
      return previous != '^' && previous != '*';
    case '-':
      return previous != '*';
    case ',':
      return previous != ',' || MayLeaveColumnEmpty(text, i);
    case ':':
      return previous != ',';
    case '(':
      return previous != ')';
    case ')':
      // "%,)" passes and is completed by TidyOperators; "%,-)" passes and stays as written.
      if (previous == ',') return text.substr(0, i).ends_with("%,") || MayLeaveColumnEmpty(text, i);
      if (previous == '-') return text.substr(0, i).ends_with("%,-");
      return previous != '(' && !IsArithmetic(previous);
    default:
      return true;
  }
}

bool CheckNeighbours(std::string_view text) {
  // An odd count would leave the rest of the text looking quoted, and the scans below would skip
  // it without a word.
  if (std::count(text.begin(), text.end(), '\'') % 2 != 0) {
    return Fail(Msg::UnmatchedQuotes, "in " + std::string(text));
  }
  // MayFollow only looks back from a character, so nothing there would notice an operator at the
  // very end. The empty test comes first because back() needs a character.
  const bool unfinished =
      text.empty() || IsArithmetic(text.back()) || text.back() == '=' || text.back() == '(';
  if (unfinished || !AllUnquoted(text, [&](size_t i) { return i == 0 || MayFollow(text, i); })) {
    return Fail(Msg::SyntaxError);
  }
  return true;
}

// Builds the result from left to right and compares each character with the last one kept, so runs
// shrink step by step: "---" becomes "+" after two signs and "-" after the third.
std::string TidyOperators(std::string_view text) {
  std::string tidy;
  tidy.reserve(text.size());
  bool quoted = false;
  bool double_negative = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\'') quoted = !quoted;
    // The empty test guards the calls of back() below.
    if (quoted || tidy.empty()) {
      tidy += c;
    } else if (c == '*' && tidy.back() == '*') {
      tidy.back() = '^';
    } else if (IsSign(c) && IsSign(tidy.back())) {
      // Reads the original text, because `tidy` may already hold the sign that replaced a pair.
      // "A--B" warns, "A+-B" does not.
      double_negative |= c == '-' && text[i - 1] == '-';
      // Equal signs give "+", different ones "-".
      tidy.back() = c == tidy.back() ? '+' : '-';
    } else {
      // CONVERT(%,) becomes CONVERT(%,1), so the empty unit turns into the plain number 1.
      if (c == ')' && tidy.ends_with("%,")) tidy += '1';
      tidy += c;
    }
  }
  // One warning covers the whole text, however many pairs were replaced.
  if (double_negative) AddWarning(MessageText(Msg::DoubleNegativeReplaced, text));
  return tidy;
}

// What one scan learns about a text. Unmatched brackets are only noted, so that CheckEquation can
// report a missing equal sign ahead of them.
struct Structure {
  size_t EqualSign = kNotFound;
  bool BracketsMatch = true;
};

// Returns nothing only after an error has been set.
std::optional<Structure> ReadStructure(std::string_view text) {
  Structure structure;
  int parentheses = 0;
  int brackets = 0;
  const bool sound = AllUnquoted(text, [&](size_t i) {
    switch (text[i]) {
      case '(':
        ++parentheses;
        break;
      case ')':
        // The count may not drop below zero at any point, so "A)+(B" fails although its totals
        // agree.
        return --parentheses >= 0 || Fail(Msg::SyntaxError);
      case '[':
        ++brackets;
        break;
      case ']':
        --brackets;
        break;
      case '=':
        // An equal sign inside parentheses belongs to an argument, as in Enthalpy(R134a, T=50),
        // and is not the one that splits the equation.
        if (parentheses > 0) break;
        if (structure.EqualSign != kNotFound) return Fail(Msg::SeveralEqualSigns);
        // MayFollow has no case for "=", so "A+=B" is stopped here.
        if (i > 0 && IsArithmetic(text[i - 1])) return Fail(Msg::SyntaxError);
        structure.EqualSign = i;
        break;
      default:
        break;
    }
    return true;
  });
  if (!sound) return std::nullopt;
  if (parentheses != 0) {
    Fail(Msg::UnmatchedParentheses);
    return std::nullopt;
  }
  structure.BracketsMatch = brackets == 0;
  return structure;
}

// "Lamp.HIDE" and "Lamp.SHOW" set the visibility of a diagram object. Returns the place of the equal sign.
size_t RewriteVisibilityStatement(std::string& text) {
  if (ContainsNoCase(text, ".HIDE")) {
    text += "=1";
  } else if (const size_t show = FindNoCase(text, ".SHOW"); show != kNotFound) {
    // "Lamp.SHOW" becomes "LAMP.Hide=0"; whatever followed ".SHOW" is dropped.
    text = ToUpper(text.substr(0, show)) + ".Hide=0";
  } else {
    return kNotFound;
  }
  // Both rewritten forms end in "=" and one digit. "Lamp.HIDE=1" has 11 characters, so its equal
  // sign is at 9.
  return text.size() - 2;
}

// The first word of a side tells whether it is a string: "A$", "A$[1]", "Concat$(" or a literal.
std::string_view FirstWord(std::string_view side) {
  return side.substr(0, std::find_if(side.begin(), side.end(), IsNameDelimiter) - side.begin());
}

// Needs EqualSign to be set, since Left and Right cut the text there.
bool CheckSidesAgree(const PreparedEquation& equation) {
  const std::string_view left = equation.Left();
  const std::string_view right = FirstWord(equation.Right());
  // A plain string variable on the left needs a string on the right: "A$=B$" passes, "A$=B" fails.
  if (left.ends_with('$')) {
    return right.find_first_of("'$") != kNotFound ||
           FailWithHelp(help::kStrings, Msg::IllegalStringAssignment);
  }
  // An element of a string array, or a cell or header of a Lookup table, takes a string too.
  if (FirstWord(left).ends_with('$')) return true;

  const std::string_view text = equation.Text;
  const bool literal_right =
      right.starts_with('\'') && !Contains(text, "$[") && !ContainsNoCase(text, "LOOKUP");
  const bool variable_right = right.ends_with('$') && !right.starts_with('\'') && !left.starts_with('\'') &&
                              !ContainsNoCase(text, "LOOKUP(");
  // A literal may stand on the left if a "$" appears somewhere in the text, so "'abc'=B$" is
  // accepted.
  const bool literal_left = left.ends_with('\'') && !Contains(text, '$');
  return !(literal_right || variable_right || literal_left) ||
         FailWithHelp(help::kStrings, Msg::IllegalStringUse);
}

// "$" is a unit too, so it may be multiplied and divided where units are written.
bool CheckNoStringArithmetic(std::string_view text) {
  // Looks at each operator that directly follows a "$". "A$+B$" fails, while the "/" in "[$/kg]"
  // passes because a bracket is open. "+" and "^" are refused even among units.
  const bool converts = ContainsNoCase(text, "CONVERT");
  int brackets = 0;
  return AllUnquoted(text, [&](size_t i) {
    if (text[i] == '[') ++brackets;
    if (text[i] == ']') --brackets;
    if (i == 0 || text[i - 1] != '$' || !IsArithmetic(text[i])) return true;
    const bool in_units = text[i] != '+' && text[i] != '^' && (brackets > 0 || converts);
    return in_units || FailWithHelp(help::kStrings, Msg::IllegalStringUse);
  });
}

bool FailWithoutEqualSign(std::string_view text) {
  // Outside a routine an IF statement usually has no equal sign at its top level, so it would
  // otherwise get the less helpful message.
  if (!RoutineBeingCompiled() && StartsWithNoCase(text, "IF")) {
    return FailWithHelp(help::kIfThenElse, Msg::IfOutsideRoutine);
  }
  return Fail(Msg::NoEqualSign);
}

// May change the text as well as check it: a visibility statement gains its equal sign here, and
// EqualSign then refers to the rewritten text.
bool CheckEquation(PreparedEquation& equation) {
  const std::optional<Structure> structure = ReadStructure(equation.Text);
  if (!structure) return false;
  equation.EqualSign = structure->EqualSign;
  if (equation.EqualSign == kNotFound) equation.EqualSign = RewriteVisibilityStatement(equation.Text);
  if (equation.EqualSign == kNotFound) return FailWithoutEqualSign(equation.Text);
  if (!structure->BracketsMatch) return Fail(Msg::UnmatchedBrackets);
  // Without a "$" or a quote there is no string to check.
  if (!Contains(equation.Text, '$') && !Contains(equation.Text, '\'')) return true;
  return CheckSidesAgree(equation) && CheckNoStringArithmetic(equation.Text);
}

// An equal sign outside parentheses is neither required nor refused, but a second one still fails
// in ReadStructure.
bool CheckExpression(std::string_view text) {
  const std::optional<Structure> structure = ReadStructure(text);
  return structure && (structure->BracketsMatch || Fail(Msg::UnmatchedBrackets)) &&
         CheckNoStringArithmetic(text);
}

}  // namespace

// EqualSign is an index into the returned Text, not into the argument, since tidying can shift
// positions.
std::optional<PreparedEquation> PrepareEquationText(std::string_view text) {
  if (!CheckNeighbours(text)) return std::nullopt;
  PreparedEquation equation{TidyOperators(text)};
  if (!CheckEquation(equation)) return std::nullopt;
  return equation;
}

std::optional<std::string> PrepareExpressionText(std::string_view text) {
  if (!CheckNeighbours(text)) return std::nullopt;
  std::string tidy = TidyOperators(text);
  if (!CheckExpression(tidy)) return std::nullopt;
  return tidy;
}

}  // namespace zor
