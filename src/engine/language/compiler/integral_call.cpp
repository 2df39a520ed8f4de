// INTEGRAL(integrand, variable) runs over the Parametric table; with limits, and perhaps a step, it is
// integrated by the solver.

#include "engine/core/errors.h"
#include "engine/core/number_parse.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/language/compiler/calls.h"
#include "engine/language/compiler/names.h"
#include "engine/language/compiler/syntax.h"
#include "engine/language/kept_reading.h"
#include "engine/platform/text.h"
#include "engine/solver/integrals/integrals.h"
#include "engine/tables/table.h"

namespace zor {
namespace {

// The number of arguments tells the forms apart: two for the table, four with both limits, five
// with a step as well. A call with three is refused.
constexpr size_t kTableForm = 2;
constexpr size_t kLimitsForm = 4;
constexpr size_t kStepForm = 5;
// Stands in for the step of a four-argument call, so that both forms with limits push the same
// number of operands.
constexpr int kNoStepGiven = 999;

// The number of the integration variable, or 0 after an error.
int IntegrationVariable(std::string_view written, int help_topic) {
  // CheckVariableName accepts an empty name and gives it back empty, so it has to be caught here.
  if (written.empty()) {
    FailWithHelp(help_topic, Msg::FunctionSyntax, "integral");
    return 0;
  }
  const std::optional<std::string> name = CheckVariableName(written);
  if (!name) {
    FailWithHelp(help_topic, Msg::IntegralNeedsVariableName);
    return 0;
  }
  const int number = FindOrAddVariable(*name);
  if (number == 0) return 0;
  const VariableRec& variable = CurrentModule().Variables[number];
  // Integration has to vary this variable, so one whose value is already settled is refused.
  if (variable.State != kStateKnown) return number;
  Fail(Msg::IntegrationVariableInUse, variable.Name);
  return 0;
}

// In check mode the lack of a Parametric table is let pass, so that equations can be checked
// before a table exists.
bool CheckTableIntegral(const VariableRec& variable, int help_topic) {
  if (!CurrentModule().IsMain()) return FailWithHelp(help_topic, Msg::TableIntegralInModule);
  if (CurrentTable(TableKind::Parametric) || ReadingInCheckMode()) return true;
  return FailWithHelp(help_topic, Msg::IntegrationVariableNotInTable, variable.Name);
}

// With limits 0.5 and 2 the integration variable gets the guess 0.5. A limit that is a name counts
// only if that variable is known and holds a real value; a longer expression, such as a+1, leaves
// the guess as it was.
void GuessFromLowerLimit(VariableRec& variable, std::string_view limit) {
  const VariableRec* named = CurrentModule().Variables.Find(FindVariable(CurrentModule(), limit));
  if (const std::optional<Real> number = TryParseNumber(limit)) {
    variable.Guess = *number;
  } else if (named && named->IsKnown() && named->Value != kNoValue && named->Value != kNotSet) {
    variable.Guess = named->Value;
  }
}

}  // namespace

bool CompileIntegral(Translator& translator, const BuiltInCall& call) {
  const int help_topic = call.Function.HelpTopic;
  if (RoutineBeingCompiled()) return FailWithHelp(help_topic, Msg::IntegralInRoutine);
  const std::vector<std::string_view> arguments = SplitArguments(call.Arguments);
  const size_t form = arguments.size();
  if (form != kTableForm && form != kLimitsForm && form != kStepForm) return Fail(Msg::IntegralArgumentCount);

  EquationRec& equation = translator.Equation();
  IntegralTermRec term;
  term.CallMarker = kFirstCallMarker + static_cast<int>(equation.IntegralTerms.size());
  term.Variable = IntegrationVariable(arguments[1], help_topic);
  term.TableBased = form == kTableForm;
  if (term.Variable == 0) return false;

  VariableRec& variable = CurrentModule().Variables[term.Variable];
  if (term.TableBased) {
    if (!CheckTableIntegral(variable, help_topic)) return false;
  } else if (!g_problem.ExpressionMode) {
    // This is done for the equations of a set only. A standalone expression leaves the guess alone
    // and registers nothing with the solver.
    equation.HasIntegral = true;
    GuessFromLowerLimit(variable, arguments[2]);
    if (!RegisterIntegralTerm(CurrentModule(), term, form == kStepForm)) return false;
  }
  // The term joins the list before the integrand is translated, because markers are counted from
  // the length of the list: another INTEGRAL inside the integrand then gets the next marker and
  // not this one.
  equation.IntegralTerms.push_back(term);

  // The operands go out as integrand, code of the variable, marker, lower limit, upper limit,
  // step. The table form stops after the marker.
  CallWriter writer(translator, call.Function.SubCode);
  if (!writer.Expression(arguments[0])) return false;
  // The uncertainty of a table integral follows from that of its integrand, when that is a variable.
  equation.IntegrandVariables.resize(equation.IntegralTerms.size());
  equation.IntegrandVariables.back() = FindVariable(CurrentModule(), zor::Trim(arguments[0]));
  writer.VariableCode(term.Variable);
  writer.Number(term.CallMarker);
  for (size_t i = kTableForm; i < form; ++i) {
    if (!writer.Expression(arguments[i])) return false;
  }
  if (form == kLimitsForm) writer.Number(kNoStepGiven);
  return writer.Finish(Token::Integral);
}

}  // namespace zor
