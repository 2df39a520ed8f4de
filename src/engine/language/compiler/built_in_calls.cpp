// Calls of built-in functions: the common form, and the members that need only a little more.

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/run_state.h"
#include "engine/core/string_table.h"
#include "engine/equations/problem.h"
#include "engine/language/compiler/calls.h"
#include "engine/language/compiler/names.h"
#include "engine/language/compiler/subscripts.h"
#include "engine/language/compiler/syntax.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

// Fills the third place when a Random call is written with two arguments.
constexpr int kNoSeed = 99999;

// Every argument is a value. A function listed without arguments takes whatever it is given.
bool CompilePlainCall(Translator& translator, const BuiltInCall& call) {
  // Count is the number of values with ranges expanded, so X[1..3] counts as three towards
  // ArgCount.
  const std::optional<ArgumentList> arguments = ScanArguments(call.Arguments);
  if (!arguments) return false;
  const BuiltInFunctionRec& function = call.Function;
  if (function.ArgCount > 0 && arguments->Count != function.ArgCount) return FailArgumentCount(function);
  CallWriter writer(translator, function.SubCode);
  return writer.Values(*arguments) && writer.Finish(function.Token);
}

// Values, then their count.
bool CompileCountedCall(Translator& translator, Token token, int sub_code, std::string_view text) {
  // For X[1..3],Y the four values are pushed first and then the number 4, which tells how many
  // values lie before it. Unlike CompilePlainCall, this never compares the count with the
  // catalogue.
  const std::optional<ArgumentList> arguments = ScanArguments(text);
  if (!arguments) return false;
  // Holds for the arguments of this call alone; the earlier mode comes back on every return.
  const ScopedValue real_only(translator.Mode().RealOnly, true);
  CallWriter writer(translator, sub_code);
  if (!writer.Values(*arguments)) return false;
  writer.Number(arguments->Count);
  return writer.Finish(token);
}

// ERROR and WARNING: the message, if there is one, comes first, and the value to put into it second.
bool CompileMessage(Translator& translator, const BuiltInCall& call) {
  // Pushes the message as one operand and then at most one value, so the order in the text does
  // not matter when the message is quoted: ERROR(X,'Too high') and ERROR('Too high',X) give the
  // same code.
  std::vector<std::string_view> values = SplitArguments(call.Arguments);
  CallWriter writer(translator, call.Function.SubCode);
  if (const auto quoted = std::find_if(values.begin(), values.end(), IsQuoted); quoted != values.end()) {
    // A quoted message goes into the string table and only its number is pushed.
    writer.Number(FindOrAddName(Unquoted(*quoted)));
    values.erase(quoted);
  } else if (!values.empty() && Contains(values[0], '$')) {
    if (!writer.Expression(values[0])) return false;
    values.erase(values.begin());
  } else {
    // The 0 keeps the message's place, so that a value that follows is still the second operand.
    writer.Number(0);
  }
  // The message is already taken out here, so ERROR('a',X,Y) leaves X and Y and fails.
  if (values.size() > 1) {
    // The catalogue counts the value alone; a person counts the message too.
    return FailWithHelp(call.Function.HelpTopic, Msg::WrongArgumentCount, ToLower(call.Function.Name),
                        "1 or 2");
  }
  return (values.empty() || writer.Expression(values[0])) && writer.Finish(Token::Message);
}

// The keyword is looked up while compiling and pushed as a number, so the argument has to be a
// quoted literal. An unquoted name and an unknown keyword fail with the same message.
bool CompileUnitSystem(Translator& translator, const BuiltInCall& call) {
  const BuiltInFunctionRec& function = call.Function;
  if (SplitArguments(call.Arguments).size() != 1) return FailArgumentCount(function);
  // Tested before the keyword lookup, which would otherwise report an unclosed quote as a wrong
  // argument.
  if (call.Arguments.starts_with('\'') && !IsQuoted(call.Arguments)) return Fail(Msg::MissingQuote);
  const auto keyword =
      IsQuoted(call.Arguments) ? FindUnitSystemKeyword(Unquoted(call.Arguments)) : std::nullopt;
  if (!keyword) return FailWithHelp(function.HelpTopic, Msg::UnitSystemArgument);
  CallWriter writer(translator);
  writer.Number(static_cast<int>(*keyword));
  return writer.Finish(function.Token);
}

// The last argument names a variable, which the function wants by number. `value` is pushed before it.
bool CompileVariableQuery(Translator& translator, const BuiltInFunctionRec& function, std::string_view value,
                          std::string_view name) {
  // An empty `value` means that the variable's number is the only operand, as for UnitsOf.
  CallWriter writer(translator, function.SubCode);
  if (!value.empty() && !writer.Expression(value)) return false;
  const std::optional<int> number = NumberOfName(Unquoted(name));
  if (!number) return false;
  writer.VariableCode(*number);
  return writer.Finish(function.Token);
}

bool CompileIntegralValue(Translator& translator, const BuiltInCall& call) {
  const std::vector<std::string_view> arguments = SplitArguments(call.Arguments);
  if (arguments.size() != 2) return FailArgumentCount(call.Function);
  if (arguments[0].empty() || arguments[1].empty())
    return Fail(Msg::IncorrectFunctionFormat, "IntegralValue");
  translator.Equation().Solvable = false;
  // The Integral table shows variables of an equation set, never the locals of a routine.
  CallWriter writer(translator, call.Function.SubCode);
  // Compiled before the scope changes below, so the first argument may still use the locals of a
  // routine; only the second name is looked up outside it.
  if (!writer.Expression(arguments[0])) return false;
  const ScopedValue outside_routine(g_problem.CurrentFunction, 0);
  const std::optional<int> number = NumberOfName(Unquoted(arguments[1]));
  if (!number) return false;
  writer.VariableCode(*number);
  return writer.Finish(call.Function.Token);
}

// Takes one argument although it is in the two-argument group: for UncertaintyOf(X) the value of X
// is pushed and then the number of X.
bool CompileUncertaintyOf(Translator& translator, const BuiltInCall& call) {
  if (SplitArguments(call.Arguments).size() != 1) return FailArgumentCount(call.Function);
  // An operator or a parenthesis at the top level means an expression or a call, which has no
  // variable number. An operator within the subscript of an array element does not count.
  if (FindTopLevel(call.Arguments, "+-*/^(") != kNotFound) return Fail(Msg::SyntaxError);
  return CompileVariableQuery(translator, call.Function, call.Arguments, call.Arguments);
}

bool CompileUnitsOf(Translator& translator, const BuiltInCall& call) {
  if (SplitArguments(call.Arguments).size() != 1) return FailArgumentCount(call.Function);
  return CompileVariableQuery(translator, call.Function, {}, call.Arguments);
}

bool CompileRandom(Translator& translator, const BuiltInCall& call) {
  // Solved once ahead of a table's runs, it would give them all the same number.
  if (g_run.TableRunNumber > 0 || RoutineBeingCompiled()) translator.Equation().Solvable = false;
  // The same inputs may give another result at each call, so results of the routine must not be
  // reused.
  if (RoutineRec* routine = RoutineBeingCompiled()) routine->NoCache = true;
  const std::optional<ArgumentList> arguments = ScanArguments(call.Arguments);
  if (!arguments) return false;
  // Any other count goes on to CompilePlainCall, which checks it against the catalogue. The flags
  // above are set by then, so they hold for that form too.
  if (arguments->Count != 2) return CompilePlainCall(translator, call);
  CallWriter writer(translator, call.Function.SubCode);
  if (!writer.Values(*arguments)) return false;
  // Random(0,1) pushes 0, 1 and kNoSeed, so the evaluator finds three operands in either form.
  writer.Number(kNoSeed);
  return writer.Finish(call.Function.Token);
}

bool CompileOneArgumentCall(Translator& translator, const BuiltInCall& call) {
  const auto member = call.Function.SubCodeAs<OneArgumentCode>();
  if (member == OneArgumentCode::UnitsOf) return CompileUnitsOf(translator, call);
  // The call itself compiles in the common way; only the wish for the Arrays table is noted in the
  // compile state.
  if (member == OneArgumentCode::NArrayRows || member == OneArgumentCode::NArrayColumns) {
    g_compile.ArraysTableWanted = true;
  }
  return CompilePlainCall(translator, call);
}

bool CompileTwoArgumentCall(Translator& translator, const BuiltInCall& call) {
  switch (call.Function.SubCodeAs<TwoArgumentsCode>()) {
    case TwoArgumentsCode::IntegralValue:
      return CompileIntegralValue(translator, call);
    case TwoArgumentsCode::UncertaintyOf:
      return CompileUncertaintyOf(translator, call);
    default:
      return CompilePlainCall(translator, call);
  }
}

bool CompileThreeArgumentCall(Translator& translator, const BuiltInCall& call) {
  switch (call.Function.SubCodeAs<ThreeArgumentsCode>()) {
    case ThreeArgumentsCode::ConvertTemp:
      return CompileConvertTemp(translator, call);
    case ThreeArgumentsCode::Random:
      return CompileRandom(translator, call);
    default:
      return CompilePlainCall(translator, call);
  }
}

}  // namespace

// Always gives false, so a caller can return it directly as its own failure.
bool FailArgumentCount(const BuiltInFunctionRec& function) {
  return FailWithHelp(function.HelpTopic, Msg::WrongArgumentCount, ToLower(function.Name), function.ArgCount);
}

bool CompileListCall(Translator& translator, ListCode member, std::string_view arguments) {
  // The program has a fixed length, so a range cannot wait for a local to get its value.
  for (const std::string_view argument : SplitArguments(arguments)) {
    // In template mode ranges are accepted untested. Otherwise each argument is tested before any
    // code of the call is written.
    if (g_compile.TemplateMode || RangeIsDetermined(argument)) continue;
    // When the test has already reported an error, that message is kept; SubscriptNotSet is
    // reported only if there is none. Both ways give false.
    return !Failed() && Fail(Msg::SubscriptNotSet);
  }
  return CompileCountedCall(translator, Token::ListFunction, static_cast<int>(member), arguments);
}

// The token picks the family and, where several functions share one, the sub-code picks the
// member. Whatever leaves the switch by a break compiles as a plain call.
bool CompileBuiltInCall(Translator& translator, const BuiltInCall& call) {
  const BuiltInFunctionRec& function = call.Function;
  switch (function.Token) {
    case Token::SumStart:
    case Token::ProductStart:
      return CompileSumProduct(translator, call);
    case Token::Message:
      return CompileMessage(translator, call);
    case Token::Convert:
      return CompileConvert(translator, call);
    case Token::ListFunction:
      return CompileListCall(translator, function.SubCodeAs<ListCode>(), call.Arguments);
    case Token::ArrayElement:
      // Shares the counted form with the list functions but skips their test for undetermined
      // ranges.
      return CompileCountedCall(translator, function.Token, function.SubCode, call.Arguments);
    case Token::Interpolate:
      return CompileInterpolate(translator, call);
    case Token::Interpolate2D:
      return CompileInterpolate2D(translator, call);
    case Token::Statistic:
      // Probability shares the token of the table statistics but takes ordinary values, so it
      // leaves the switch for the plain call.
      if (function.SubCodeAs<StatisticCode>() == StatisticCode::Probability) break;
      return CompileTableStatistic(translator, call);
    case Token::Lookup:
    case Token::LookupCol:
    case Token::LookupRow:
      return CompileLookupCall(translator, call);
    case Token::OneArgument:
      return CompileOneArgumentCall(translator, call);
    case Token::UnitSystem:
      return CompileUnitSystem(translator, call);
    case Token::TwoArguments:
      return CompileTwoArgumentCall(translator, call);
    case Token::ThreeArguments:
      return CompileThreeArgumentCall(translator, call);
    case Token::Integral:
      return CompileIntegral(translator, call);
    case Token::TableValue:
      return CompileTableValue(translator, call);
    default:
      break;
  }
  return CompilePlainCall(translator, call);
}

}  // namespace zor
