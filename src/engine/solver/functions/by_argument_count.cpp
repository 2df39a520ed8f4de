// The miscellaneous functions, which share a token by their number of arguments.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/core/errors.h"
#include "engine/core/function_catalogue.h"
#include "engine/core/number_format.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/core/string_table.h"
#include "engine/equations/problem.h"
#include "engine/platform/text.h"
#include "engine/solver/functions/bessel.h"
#include "engine/solver/functions/functions.h"
#include "engine/solver/functions/special_functions.h"
#include "engine/solver/integrals/integral_table.h"
#include "engine/solver/random.h"
#include "engine/solver/solver_hooks.h"

namespace zor {
namespace {

template <typename Code>
bool MemberRefusesComplex(const Evaluation& evaluation, Token token, Code code) {
  // Outside complex mode nothing is refused. Otherwise the catalogue supplies the name for the
  // refusal, found by token and code together, since the token alone is shared by many functions.
  if (!evaluation.IsComplex()) return false;
  const BuiltInFunctionRec* function = FindFunctionByToken(token, static_cast<int32_t>(code));
  std::string_view name = function ? function->Name : "";
  if (name.ends_with('#')) name.remove_suffix(1);
  return RefusesComplex(evaluation, name == "SHORTFILENAME$" ? "EXTRACTFILENAME$" : name);
}

// Strings travel through the evaluation as numbers, which are their indexes in the string table.
Real StringValue(std::string_view text) { return FindOrAddName(text); }

// Tells whether the number is a usable index from 1 to the size of the table, not whether it came
// from a string: 3 passes as soon as the table has three entries.
bool IsString(Real value) { return RoundToInt(value) >= 1 && RoundToInt(value) <= StringTableSize(); }

Real Failure(Msg message) {
  Fail(message);
  return kFailedValue;
}

Real StringVal(Real string) {
  if (!IsString(string)) return Failure(Msg::StringValSyntax);
  const std::string_view text = Trim(NameByValue(string));
  const ParsedNumber number = ParseNumber(text);
  if (!number) Fail(Msg::StringValFailed, text);
  return number.Value;
}

// What the number refers to depends on where the call stands. In routine 0 it is a variable of the
// evaluation's own module. In another routine a negative number means a variable of the main
// module, so -5 is its variable 5, and any other number is an index into the routine's locals. A
// number that matches nothing gives empty units.
std::string UnitsOf(const Evaluation& evaluation, int number) {
  const VariableRec* variable = nullptr;
  if (evaluation.Routine() == 0) {
    variable = evaluation.Module().Variables.Find(number);
  } else if (number < 0) {
    variable = MainModule().Variables.Find(-number);
  } else if (const auto& locals = g_problem.Routines[evaluation.Routine()].Locals;
             number < std::ssize(locals)) {
    return locals[number].Units;
  }
  return variable ? variable->Units : "";
}

SolverHooks::Size DiagramSize(Real name) {
  // Without a hook the size is a default one.
  return g_solver_hooks.DiagramSize ? g_solver_hooks.DiagramSize(NameByValue(name)) : SolverHooks::Size();
}

// Arguments and results that are text pass through as string table indexes. Only a code outside
// the enumeration gets past the switch, to the syntax error.
Real OneArgument(const Evaluation& evaluation, OneArgumentCode code, Real x) {
  using enum OneArgumentCode;
  switch (code) {
    case Round:
      return RoundValue(x);
    case Trunc:
      return std::trunc(x);
    case Floor:
      return std::floor(x);
    case Ceil:
      return std::ceil(x);
    case Step:
      return x >= 0 ? 1 : 0;
    case Sign:
      return SignValue(x);
    case ArcCosh:
      return std::abs(x) < 1 ? Failure(Msg::ArccoshOutOfRange) : std::acosh(x);
    case ArcSinh:
      return std::asinh(x);
    case ArcTanh:
      return std::abs(x) >= 1 ? Failure(Msg::ArccoshOutOfRange) : std::atanh(x);
    case Erf:
      // The enumerators brought in above hide functions of the same name, so those calls need the
      // namespace in front.
      return zor::Erf(x);
    case Erfc:
      return zor::Erfc(x);
    case Gamma:
      return zor::Gamma(x);
    case Factorial:
      return zor::Factorial(x);
    case StringVal:
      return zor::StringVal(x);
    case String:
      return StringValue(FormatNumber(x));
    case Lowercase:
      return StringValue(ToLower(NameByValue(x)));
    case Uppercase:
      return StringValue(ToUpper(NameByValue(x)));
    case Trim:
      return StringValue(zor::Trim(NameByValue(x)));
    case StringLen:
      return IsString(x) ? static_cast<Real>(NameByValue(x).size()) : 0;
    case Chr:
      if (x < 0 || x > 255) return Failure(Msg::ChrOutOfRange);
      return StringValue(std::string(1, static_cast<char>(RoundToInt(x))));
    case ShortFileName:
      // Without a separator find_last_of gives npos, and adding 1 wraps it to 0, which keeps the
      // whole text. "a/b.txt" gives "b.txt".
      return StringValue(NameByValue(x).substr(NameByValue(x).find_last_of("/\\:") + 1));
    case UnitsOf:
      return StringValue(zor::UnitsOf(evaluation, RoundToInt(x)));
    case UnitSystemString:
      return StringValue(UnitSystemUnits(NameByValue(x)));
    case DiagramWidth:
      return DiagramSize(x).Width;
    case DiagramHeight:
      return DiagramSize(x).Height;
    case NLookupRows:
    case NLookupColumns:
      return IsString(x) ? TableSize(code, NameByValue(x)) : Failure(Msg::NTableRowsParameters);
    case NArrayColumns:
    case NArrayRows:
    case NFileRows:
      return TableSize(code, NameByValue(x));
  }
  return Failure(Msg::SyntaxErrorWithHints);
}

Real UncertaintyOf(int number) {
  const VariableRec* variable = MainModule().Variables.Find(number);
  if (!g_run.UncertaintyMode || !variable) return 0;
  // Set before the test below, so that a reference counts even where the variable has no
  // uncertainty yet.
  g_run.UncertaintyReferenced = true;
  if (variable->Uncertainty == kNotSet) return 0;
  // A relative uncertainty of 0.05 on a value of 200 gives 10; an absolute one is returned as it
  // is.
  return variable->Uncertainty * (variable->UncertaintyRelative ? variable->Value : 1);
}

Real StringPos(std::string_view part, std::string_view text) {
  const size_t at = text.find(part);
  // Positions count from 1, and 0 means not found: "cd" in "abcd" is at 3. An empty part needs its
  // own test, as find would report it at the very start.
  return part.empty() || at == text.npos ? 0 : static_cast<Real>(at + 1);
}

Real TwoArguments(Evaluation& evaluation, TwoArgumentsCode code, Real a, Real b) {
  switch (code) {
    case TwoArgumentsCode::Concat:
      return StringValue(NameByValue(a) + NameByValue(b));
    case TwoArgumentsCode::StringPos:
      return StringPos(NameByValue(a), NameByValue(b));
    case TwoArgumentsCode::IntegralValue:
      return IntegralTableValue(a, RoundToInt(b));
    case TwoArgumentsCode::Mod:
      // The remainder takes the sign of a, because the quotient is cut towards zero: for -7 and 3
      // it is -7 + 6 = -1.
      return b == 0 ? Failure(Msg::DivisionByZero) : a - b * std::trunc(a / b);
    case TwoArgumentsCode::UncertaintyOf:
      // Only the second argument counts here; it is the number of the variable.
      return UncertaintyOf(RoundToInt(b));
    case TwoArgumentsCode::LookupColName:
      if (!IsString(a)) return Failure(Msg::NTableRowsParameters);
      return LookupColumnName(evaluation, NameByValue(a), RoundToInt(b));
    case TwoArgumentsCode::BesselJ:
      return BesselJ(a, b);
    case TwoArgumentsCode::BesselY:
      return BesselY(a, b);
    case TwoArgumentsCode::BesselI:
      return BesselI(a, b);
    case TwoArgumentsCode::BesselK:
      return BesselK(a, b);
  }
  return Failure(Msg::SyntaxErrorWithHints);
}

// The start counts from 1, and anything lower is taken as 1: start 3 and length 2 of "abcdef" give
// "cd". A start past the end or a negative length gives empty text. The result is a view into the
// text passed in, so it must be used while that text lives.
std::string_view Copy(std::string_view text, int start, int length) {
  const size_t first = std::max(start, 1) - 1;
  return first < text.size() ? text.substr(first, std::max(length, 0)) : "";
}

// An equation must give the solver the same number at every evaluation; a routine may draw afresh.
Real Random(const Evaluation& evaluation, Real low, Real high, Real seed) {
  constexpr Real kNoSeed = 99999;
  // Neither 99999 nor 0 reseeds the generator. A seed of 0 also keeps a routine from drawing
  // afresh, so it gets the fixed value for the place of the call.
  if (seed != kNoSeed && seed != 0) SeedRandom(RoundToInt(seed));
  if (evaluation.Routine() > 0 && seed != 0) return low + NextRandom() * (high - low);
  const EquationRec& equation = evaluation.Equation();
  // The position keeps two calls in one equation apart, while repeated evaluations of the same
  // call find the same key.
  const std::string site = fmt::format("{}:{}:{}", equation.TextStart, evaluation.Position(), equation.Text);
  return low + RandomValueForKey(site) * (high - low);
}

Real Rgb(Real red, Real green, Real blue) {
  const auto level = [](Real x) { return std::clamp(RoundToInt(x), 0, 255); };
  // Red takes the lowest byte: levels 255, 128 and 0 give 255 + 256 * 128 = 33023.
  return level(red) + 256 * level(green) + 65536 * level(blue);
}

}  // namespace

void RunOneArgument(Evaluation& evaluation) {
  const Real x = evaluation.Pop();
  // The code lies beneath the arguments on the stack, so it can be popped only after them.
  const auto code = evaluation.PopCode<OneArgumentCode>();
  if (Failed() || MemberRefusesComplex(evaluation, Token::OneArgument, code)) return;
  evaluation.Push(OneArgument(evaluation, code, x));
}

void RunTwoArguments(Evaluation& evaluation) {
  // The last argument is on top, so the arguments come off in reverse order.
  const Real b = evaluation.Pop();
  const Real a = evaluation.Pop();
  const auto code = evaluation.PopCode<TwoArgumentsCode>();
  if (Failed() || MemberRefusesComplex(evaluation, Token::TwoArguments, code)) return;
  evaluation.Push(TwoArguments(evaluation, code, a, b));
}

void RunThreeArguments(Evaluation& evaluation) {
  // Popped as a complex number because ConvertTemp accepts complex mode as long as this argument
  // has no imaginary part.
  const Complex last = evaluation.PopComplex();
  const Real c = last.real();
  const Real b = evaluation.Pop();
  const Real a = evaluation.Pop();
  const auto code = evaluation.PopCode<ThreeArgumentsCode>();
  if (Failed()) return;
  switch (code) {
    case ThreeArgumentsCode::Copy:
      return evaluation.PushText(Copy(NameByValue(a), RoundToInt(b), RoundToInt(c)));
    case ThreeArgumentsCode::ConvertTemp:
      if (last.imag() != 0 && RefusesComplex(evaluation, "ConvertTemp")) return;
      return evaluation.Push(ConvertTemperature(RoundToInt(a), RoundToInt(b), c));
    case ThreeArgumentsCode::Random:
      if (RefusesComplex(evaluation, "RANDOM")) return;
      return evaluation.Push(Random(evaluation, a, b, c));
    case ThreeArgumentsCode::Rgb:
      if (RefusesComplex(evaluation, "RGB")) return;
      return evaluation.Push(Rgb(a, b, c));
  }
  Fail(Msg::SyntaxErrorWithHints);
}

}  // namespace zor
