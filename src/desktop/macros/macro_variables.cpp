/*
 * Evaluates a macro's assignments and conditions with the program's own expression compiler. Both
 * become an equation of the main module: an assignment leaves its left-hand variable free, while a
 * condition joins its two sides with an equals sign and looks at the sign of the residual.
 * Failures leave an error pending and come back as null, false or an empty optional. Changes to
 * the variables that the macro has set also clear EquationsCompiled, so that the equations are not
 * used with an outdated set of knowns.
 */
#include "desktop/macros/macro_variables.h"

#include "desktop/macros/macro_words.h"
#include "engine/core/errors.h"
#include "engine/equations/macro_set.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/language/compiler/expression.h"
#include "engine/language/compiler/names.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"
#include "engine/solver/evaluator.h"

namespace zor {
namespace {

// The answer of a comparison for a left side that is less than, equal to or greater than the
// right.
struct Comparison {
  std::string_view Sign;
  bool IfLess, IfEqual, IfGreater;
};

// The signs of two characters come first.
constexpr Comparison kComparisons[] = {
    {"<=", true, true, false}, {">=", false, true, true}, {"<>", true, false, true},
    {"<", true, false, false}, {">", false, false, true}, {"=", false, true, false},
};

bool HasValue(const VariableRec& variable) { return variable.Value != kNotSet && variable.Value != kNoValue; }

// Calls visit(position, depth of parentheses) for the characters outside quotes, until it returns true.
template <typename Visitor>
size_t FindOutsideQuotes(std::string_view text, Visitor visit) {
  int depth = 0;
  bool quoted = false;
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\'') quoted = !quoted;
    if (quoted) continue;
    // Counted before the visit, so an opening parenthesis is seen at depth 1 and the one that
    // closes it at depth 0.
    depth += (text[at] == '(') - (text[at] == ')');
    if (visit(at, depth)) return at;
  }
  return text.npos;
}

std::string_view WithoutOuterParentheses(std::string_view text) {
  text = Trim(text);
  // The first place at depth 0 must be the last character. In (x<2) it is, at 4, and x<2 remains;
  // in (a)<(b) it is at 2, so both pairs stay.
  const size_t closed = FindOutsideQuotes(text, [](size_t, int depth) { return depth == 0; });
  return text.starts_with('(') && closed == text.size() - 1 ? text.substr(1, closed - 1) : text;
}

// "x" for "x = 2" and for "x := 2".
std::string_view AssignedName(std::string_view command) {
  std::string_view name = Trim(command.substr(0, command.find('=')));
  if (name.ends_with(':')) name.remove_suffix(1);
  return Trim(name);
}

}  // namespace

std::unique_ptr<EquationRec> CompileWithValues(std::string_view text, int assigned) {
  RestoreMacroSetVariables();
  std::unique_ptr<EquationRec> equation = CompileExpression(text);
  if (!equation) return nullptr;
  ForEachToken(*equation, [&](Token token, int operand) {
    // The countdown moves at variables alone. With 1, the y of y=2*x may lack a value and x is
    // checked; once one variable has failed, the others are passed over to keep the first message.
    if (token != Token::PushVariable || assigned-- > 0 || Failed()) return;
    const VariableRec& variable = MainModule().Variables[operand];
    if (!HasValue(variable)) Fail(Msg::UndefinedOnRightSide, variable.Name);
  });
  return Failed() ? nullptr : std::move(equation);
}

bool IsMacroAssignment(std::string_view command) {
  const std::string_view name = AssignedName(command);
  // A blank in the name marks a command with an option: in Print Copies=2 the part before the sign
  // is Print Copies, which is not a variable.
  return Contains(command, '=') && !name.empty() && IsLetter(name.front()) &&
         !Contains(ArrayBaseName(name), ' ');
}

bool AssignMacroVariable(std::string_view command) {
  const ScopedValue in_main(g_problem.CurrentModule, &MainModule());
  RestoreMacroSetVariables();
  const std::optional<std::string> name = CheckVariableName(AssignedName(command));
  if (!name) return false;
  // Joins the checked name to the text from the equals sign on, which drops the colon: x := 2 is
  // compiled as x= 2. The 1 lets x itself be without a value.
  const auto equation = CompileWithValues(*name + std::string(command.substr(command.find('='))), 1);
  const std::optional<Real> value = equation ? EvaluateRightSide(*equation) : std::nullopt;
  if (!value) return false;
  const int number = FindVariable(MainModule(), *name);
  if (number == 0) return FailUnrecognized(command);
  SetByMacro(number, *value);
  g_problem.EquationsCompiled = false;
  return true;
}

std::optional<bool> EvaluateCondition(std::string_view condition) {
  const ScopedValue in_main(g_problem.CurrentModule, &MainModule());
  const std::string_view text = WithoutOuterParentheses(condition);
  // Signs in quotes or nested parentheses belong to the operands and are passed over.
  const size_t at =
      FindOutsideQuotes(text, [text](size_t i, int depth) { return depth == 0 && Contains("<=>", text[i]); });
  if (at == text.npos) {
    FailWithText("A comparison is expected in " + std::string(condition));
    return std::nullopt;
  }
  // The search cannot come up empty, since the character at `at` is <, = or > and each of these
  // has an entry by itself.
  const Comparison& comparison =
      *std::find_if(std::begin(kComparisons), std::end(kComparisons),
                    [&](const auto& c) { return text.substr(at).starts_with(c.Sign); });
  // For x <= 2 this compiles x = 2. With x at 3 the difference is 1, IfGreater applies and the
  // answer is false.
  const auto equation = CompileWithValues(
      std::string(text.substr(0, at)) + "=" + std::string(text.substr(at + comparison.Sign.size())), 0);
  // The 0 merely fills in when compiling failed; Failed() is tested before it can count as
  // equality.
  const Real difference = equation ? EvaluateResidual(*equation) : 0;
  if (Failed()) return std::nullopt;
  return difference < 0 ? comparison.IfLess : difference > 0 ? comparison.IfGreater : comparison.IfEqual;
}

void ForgetMacroVariables() {
  // Without variables set by the macro the equations have not changed on its account and stay
  // compiled.
  if (!g_macro_set_variables.empty()) g_problem.EquationsCompiled = false;
  g_macro_set_variables.clear();
}

}  // namespace zor
