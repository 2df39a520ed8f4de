#include "desktop/macros/calculator_answers.h"

#include <map>

#include "desktop/macros/macro_variables.h"
#include "engine/core/errors.h"
#include "engine/core/number_format.h"
#include "engine/core/string_table.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/language/compiler/names.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"
#include "engine/solver/evaluator.h"

namespace zor {
namespace {

constexpr int kAnswerDigits = 10;
// The left side under which a bare expression is compiled; the '@' keeps it from every list.
constexpr std::string_view kAnswerName = "Calculator@@1";

// By name, since New and Open replace the variables of the main program.
std::map<std::string, Real, std::less<>> g_names;

bool BelongsToEquations(const VariableRec& variable) {
  return variable.State != kStateUnused && variable.State != kStateCalculator;
}

// Gives the calculator's names their values again, unless the equations have taken one over since.
void RestoreNames() {
  ModuleRec& main = MainModule();
  for (const auto& [name, value] : g_names) {
    int number = FindVariable(main, name);
    if (number == 0) number = NewVariable(main, name);
    if (number == 0 || BelongsToEquations(main.Variables[number])) continue;
    main.Variables[number].State = kStateCalculator;
    main.Variables[number].Value = value;
  }
}

// "x" for "x = 2"; empty when the line is no definition.
std::string_view DefinedName(std::string_view line) {
  const size_t equals = line.find('=');
  if (equals == line.npos || line.substr(equals).starts_with("==")) return {};
  std::string_view name = Trim(line.substr(0, equals));
  if (name.ends_with(':')) name = Trim(name.substr(0, name.size() - 1));
  const bool plain =
      !name.empty() && IsLetter(name.front()) && std::all_of(name.begin(), name.end(), [](char c) {
        return IsLetter(c) || IsDigit(c) || c == '_' || c == '$' || c == '[' || c == ']' || c == ',';
      });
  return plain ? name : std::string_view{};
}

std::string ValueText(std::string_view name, Real value) {
  if (IsStringName(name)) return "'" + NameByValue(value) + "'";
  return FormatNumber(NumberFormatRec{.Style = NumberStyle::Auto}, value, kAnswerDigits);
}

CalculatorAnswer ErrorAnswer() {
  CalculatorAnswer answer{.Text = "Error: " + PendingErrorText(), .Failed = true};
  ClearError();
  MainModule().LastEquation = nullptr;
  return answer;
}

// Compiles "left = expression" and evaluates its right side.
std::optional<Real> Evaluate(std::string_view left, std::string_view expression) {
  const auto equation = CompileWithValues(std::string(left) + "=" + std::string(expression), 1);
  return equation ? EvaluateRightSide(*equation) : std::nullopt;
}

void MarkCalculatorVariable(std::string_view name) {
  if (const int number = FindVariable(MainModule(), name); number != 0)
    MainModule().Variables[number].State = kStateCalculator;
}

CalculatorAnswer AnswerExpression(std::string_view expression) {
  const std::string string_name = std::string(kAnswerName) + "$";
  std::optional<Real> value = Evaluate(kAnswerName, expression);
  std::string_view name = kAnswerName;
  if (!value) {
    // An expression of text compiles only under a string name; when neither compiles, the first error tells
    // more.
    const std::string numeric_error = PendingErrorText();
    ClearError();
    value = Evaluate(string_name, expression);
    if (value) {
      name = string_name;
    } else {
      ClearError();
      FailWithText(numeric_error);
    }
  }
  MarkCalculatorVariable(kAnswerName);
  MarkCalculatorVariable(string_name);
  if (!value) return ErrorAnswer();
  return {.Text = "= " + ValueText(name, *value)};
}

CalculatorAnswer AnswerDefinition(std::string_view line, std::string_view written_name) {
  const std::optional<std::string> name = CheckVariableName(written_name);
  if (!name) return ErrorAnswer();
  if (const int number = FindVariable(MainModule(), *name);
      number != 0 && BelongsToEquations(MainModule().Variables[number])) {
    FailWithText(*name + " is a variable of the equations, which the calculator does not change.");
    return ErrorAnswer();
  }
  const std::optional<Real> value = Evaluate(*name, line.substr(line.find('=') + 1));
  MarkCalculatorVariable(*name);
  if (!value) return ErrorAnswer();
  std::erase_if(g_names, [&](const auto& entry) { return EqualsNoCase(entry.first, *name); });
  g_names[*name] = *value;
  RestoreNames();
  return {.Text = *name + " = " + ValueText(*name, *value)};
}

// The calculator's names are in the main program only while a line is worked out, so that a saved document
// never holds them. They and whatever else the line named come last in its list, and nothing keeps their
// numbers.
void ForgetVariablesAfter(int kept) {
  ModuleRec& main = MainModule();
  if (main.VariableCount() <= kept) return;
  while (main.VariableCount() > kept) main.Variables.Remove(main.VariableCount());
  IndexVariables(main);
}

}  // namespace

CalculatorAnswer EvaluateCalculatorLine(std::string_view line) {
  ClearError();
  const ScopedValue in_main(g_problem.CurrentModule, &MainModule());
  const int kept = MainModule().VariableCount();
  RestoreNames();
  line = Trim(line);
  const std::string_view name = DefinedName(line);
  CalculatorAnswer answer = name.empty() ? AnswerExpression(line) : AnswerDefinition(line, name);
  ForgetVariablesAfter(kept);
  return answer;
}

void ForgetCalculatorNames() { g_names.clear(); }

}  // namespace zor
