// What the built-in functions ask of their arguments, and the units of their results. Where a token has
// several members, the sub-code lies below the arguments.

#include <algorithm>
#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/core/function_catalogue.h"
#include "engine/core/separators.h"
#include "engine/core/settings.h"
#include "engine/core/string_table.h"
#include "engine/equations/variables.h"
#include "engine/platform/text.h"
#include "engine/units/check/walk.h"
#include "engine/units/conversion.h"
#include "engine/units/unit_text.h"

namespace zor {
namespace {

constexpr int kIfStatementHelpTopic = 150;

template <typename Code>
Code SubCode(const Quantity& level) {
  // This also reads counts and variable numbers off the stack. The cast checks no range, so
  // callers must allow for numbers that match nothing.
  return static_cast<Code>(RoundToInt(level.Value));
}

// Per unit of From: a single name needs no parentheses, so that Convert(C, F) reads F/C.
std::string ConversionUnits(std::string_view to, std::string_view from) {
  if (to.empty() || from.empty()) return UnitQuotientText(to, from);
  return ParenthesizeCompound(to) + '/' + ParenthesizeCompound(from);
}

// For the levels of a call, sub-code first.
std::string MemberCallText(Token token, std::span<const Quantity> levels) {
  // The sub-code is levels[0], so the span must not be empty. A member that the catalogue does not
  // know gives a call text without a name.
  const BuiltInFunctionRec* function = FindFunctionByToken(token, SubCode<int>(levels[0]));
  return CallText(function ? function->Name : "", levels.subspan(1));
}

std::string AngleUnitText() { return g_settings.Units.UsesDegrees() ? "deg" : "rad"; }

// An argument of CONVERT or CONVERTTEMP. Nothing for a string variable that has no value yet.
std::optional<std::string> UnitArgument(const Quantity& argument) {
  int index = RoundToInt(argument.Value);
  // A unit text may come as its string number raised by kUnitTextOffset; both forms lead to the
  // same index.
  if (index > kUnitTextOffset) index -= kUnitTextOffset;
  if (index <= kUnknownString || index > StringTableSize()) return std::nullopt;
  return std::string(Trim(NameByIndex(index)));
}

// CONVERT only scales, so it suits a C or an F only in a unit per degree.
bool ConvertsTemperature(std::string_view from, std::string_view to, const Quantity* multiplicand) {
  // True means that the conversion must be refused. C to F is refused when it stands alone, but
  // passes beside a multiplicand in W/m^2-C. K to R passes in any case, as neither is C or F.
  if (from.size() != 1 || to.size() != 1) return false;
  const std::string scales = {TemperatureScaleOf(from), TemperatureScaleOf(to)};
  if (!scales[0] || !scales[1] || scales[0] == scales[1] || scales.find_first_of("CF") == scales.npos)
    return false;
  return !multiplicand ||
         !(ContainsNoCase(multiplicand->Units, "-F") || ContainsNoCase(multiplicand->Units, "-C"));
}

std::string_view ListFunctionName(ListCode code) {
  switch (code) {
    case ListCode::Min:
      return "Min( )";
    case ListCode::Max:
      return "Max( )";
    case ListCode::Average:
      return "Average( )";
    case ListCode::Product:
      return "Product( )";
    default:
      return "Sum( )";
  }
}

Real ListValue(ListCode code, std::span<const Quantity> items) {
  Real value = items[0].Value;
  for (const Quantity& item : items.subspan(1)) {
    // std::min and std::max return their first argument when the comparison is false, so a NaN
    // among the later items would be lost without this test. A NaN in the first item needs none:
    // it stays in value through each step.
    if (std::isnan(item.Value)) return kUnknownValue;
    switch (code) {
      case ListCode::Min:
        value = std::min(value, item.Value);
        break;
      case ListCode::Max:
        value = std::max(value, item.Value);
        break;
      case ListCode::Product:
        value *= item.Value;
        break;
      default:
        value += item.Value;
    }
  }
  // For Average the loop has summed through its default case: 2, 4 and 9 give 15 / 3 = 5.
  return code == ListCode::Average ? value / static_cast<Real>(items.size()) : value;
}

}  // namespace

// A handler first makes sure that the stack holds its levels, then checks the arguments and
// replaces sub-code and arguments by one result. The result is built in full before Replace drops
// the levels, so it may copy from them. False comes with an error where a check has failed, and
// without one where too little is known to go on.
bool UnitWalk::RunFunction(Token token) {
  switch (token) {
    case Token::SumStart:
    case Token::ProductStart:
    case Token::SeriesEnd:
    case Token::UnitSystem:
      return true;
    case Token::BesselFixedOrder: {
      constexpr std::string_view kNames[] = {"I0", "I1", "J0", "J1", "K0", "K1", "Y0", "Y1"};
      if (!Needs(2)) return false;
      // The sub-codes count from 1, so 3 gives kNames[2], "J0"; the clamp keeps other numbers
      // inside the array.
      return RunOfPureNumber(2, kNames[std::clamp(SubCode<int>(Top(2)[0]), 1, 8) - 1], kUnitsHelpTopic,
                             false);
    }
    case Token::Exp:
      return RunOfPureNumber(1, "Exp", help_topic_, true);
    case Token::Log10:
      return RunOfPureNumber(1, "Log10", help_topic_, true);
    case Token::Ln:
      return RunOfPureNumber(1, "Ln", help_topic_, true);
    case Token::ArcSin:
      return RunOfPureNumber(1, "arcsin", kUnitsHelpTopic, false);
    case Token::ArcCos:
      return RunOfPureNumber(1, "arccos", kUnitsHelpTopic, false);
    case Token::ArcTan:
      return RunOfPureNumber(1, "arctan", kUnitsHelpTopic, false);
    case Token::Sinh:
      return RunOfPureNumber(1, "sinh", kCheckUnitsHelpTopic, false);
    case Token::Cosh:
      return RunOfPureNumber(1, "cosh", kCheckUnitsHelpTopic, false);
    case Token::Tanh:
      return RunOfPureNumber(1, "tanh", kCheckUnitsHelpTopic, false);
    case Token::Sin:
      return RunTrigonometric("sin");
    case Token::Cos:
      return RunTrigonometric("cos");
    case Token::Tan:
      return RunTrigonometric("tan");
    case Token::Sqrt:
      return RunSqrt();
    case Token::Abs:
      return RunAbs();
    case Token::Complex:
      return RunComplex();
    case Token::PolarToRect:
      // Three levels go: the sub-code and two arguments. The result takes the units of the first
      // argument.
      return Needs(3) && Replace(3, {MemberCallText(token, Top(3)), Top(2)[0].Units, Top(2)[0].Measure});
    case Token::OneArgument:
      return RunOneArgument();
    case Token::TwoArguments:
      return RunTwoArguments();
    case Token::ThreeArguments:
      return RunThreeArguments();
    case Token::Convert:
      return RunConvert();
    case Token::If:
      return RunIf();
    case Token::Logical:
      return RunLogical();
    case Token::ListFunction:
      return RunListFunction();
    case Token::ArrayElement:
      return RunArrayElement();
    case Token::Integral:
      return RunIntegral();
    case Token::CallRoutine:
      return RunRoutineCall();
    case Token::CallModule:
      return RunSubprogramCall();
    case Token::Interpolate:
    case Token::Statistic:
    case Token::Lookup:
    case Token::LookupCol:
    case Token::LookupRow:
    case Token::TableValue:
      return RunTableFunction(token);
    default:
      return IsPropertyFunction(token) && RunPropertyFunction(token);
  }
}

bool UnitWalk::ArgumentProblem(int help_topic, std::string_view function, std::string_view expected,
                               const Quantity& argument, std::string_view ordinal) {
  return Problem(help_topic, Msg::ArgumentUnits, function, expected, EmptyToDim(argument.Units), ordinal);
}

// The argument is on top, and levels tells how many levels the result replaces: 2 where a sub-code
// lies below. An angle passes only if it is allowed and its factor is 1, so Exp takes radians but
// refuses degrees as not "dim". A ratio such as kJ/J is dimensionless but has a factor of 1000,
// and gets the second message, which shows that factor.
bool UnitWalk::RunOfPureNumber(size_t levels, std::string_view name, int help_topic, bool angle_allowed) {
  if (!Needs(levels)) return false;
  const Quantity& argument = stack_.back();
  const bool scaled = FactorsDiffer(argument.Measure, {}, kArgumentTolerance);
  const DimensionVector& dimensions = argument.Measure.Dimensions;
  if (!(angle_allowed && !scaled ? SameDimensionsExceptAngle(dimensions, {}) : IsDimensionless(dimensions))) {
    return ArgumentProblem(help_topic, name, "dim", argument);
  }
  if (scaled) {
    return Problem(help_topic, Msg::ArgumentUnitsDifferByFactor, name, argument.Expression,
                   FormatNumber(argument.Measure.Factor));
  }
  return Replace(levels, {CallText(name, Top(1))});
}

bool UnitWalk::RunTrigonometric(std::string_view name) {
  if (!Needs(1)) return false;
  const Quantity& angle = stack_.back();
  // A bare number is accepted as being in the angle unit of the settings.
  if (!angle.Literal) {
    const std::string units = AngleUnitText();
    const std::optional<UnitMeasure> expected = ParseUnitString(units);
    if (!expected) return false;
    if (!SameDimensionsExceptAngle(angle.Measure.Dimensions, expected->Dimensions)) {
      return ArgumentProblem(kCheckUnitsHelpTopic, name, units, angle);
    }
    // Degrees and radians have the same dimensions, so an angle in the wrong one of the two is
    // caught only here, by its factor.
    if (FactorsDiffer(angle.Measure, *expected, kArgumentTolerance)) {
      return ArgumentProblem(kUnitsHelpTopic, name, units, angle);
    }
  }
  return Replace(1, {CallText(name, Top(1))});
}

bool UnitWalk::RunSqrt() {
  if (!Needs(1)) return false;
  Quantity& x = stack_.back();
  x.Expression = CallText("sqrt", Top(1));
  // Units that are empty or plain "dim" have no root to take, and their text stays as it is.
  if (!x.Units.empty() && x.Units != "dim" && x.Units != "1/dim") x.Units = UnitPowerText(x.Units, 0.5L);
  x.Measure.RaiseTo(0.5L);
  // A present value may be negative before the equations are solved; the absolute value keeps a
  // NaN from spreading to later steps, so -4 gives 2.
  x.Value = std::sqrt(std::abs(x.Value));
  return true;
}

bool UnitWalk::RunAbs() {
  if (!Needs(1)) return false;
  stack_.back().Expression = CallText("abs", Top(1));
  stack_.back().Value = std::abs(stack_.back().Value);
  return true;
}

bool UnitWalk::RunComplex() {
  if (!Needs(2)) return false;
  std::string call = MemberCallText(Token::Complex, Top(2));
  switch (SubCode<ComplexCode>(Top(2)[0])) {
    case ComplexCode::Angle:
      return ReplaceWithUnits(2, std::move(call), AngleUnitText());
    case ComplexCode::AngleDeg:
      return ReplaceWithUnits(2, std::move(call), "deg");
    case ComplexCode::AngleRad:
      return ReplaceWithUnits(2, std::move(call), "rad");
    case ComplexCode::Cis:
      return Replace(2, {std::move(call)});
    default:
      return Replace(2, {std::move(call), stack_.back().Units, stack_.back().Measure});
  }
}

bool UnitWalk::RunOneArgument() {
  using enum OneArgumentCode;
  if (!Needs(2)) return false;
  const Quantity& x = stack_.back();
  const auto of_pure_number = [&](std::string_view name) {
    // Unlike RunOfPureNumber, this does not look at the factor, and it lets a literal pass.
    if (x.Literal || SameDimensionsExceptAngle(x.Measure.Dimensions, {}))
      return Replace(2, {CallText(name, Top(1))});
    return ArgumentProblem(kCheckUnitsHelpTopic, name, "dim", x);
  };
  const auto keeping_units = [&](Real value) {
    // Literal is handed on, so a rounded constant still adapts to the units of others, as in
    // RunListFunction.
    return Replace(2, {MemberCallText(Token::OneArgument, Top(2)), x.Units, x.Measure, value, x.Literal});
  };
  switch (SubCode<OneArgumentCode>(Top(2)[0])) {
    case ArcCosh:
      return of_pure_number("ArcCosh");
    case ArcSinh:
      return of_pure_number("ArcSinh");
    case ArcTanh:
      return of_pure_number("ArcTanh");
    case Erf:
    case Erfc:
      return of_pure_number("Erfc");
    case Gamma:
      return of_pure_number("GAMMA_");
    case Round:
      return keeping_units(RoundValue(x.Value));
    case Trunc:
      return keeping_units(std::trunc(x.Value));
    case Floor:
      return keeping_units(std::floor(x.Value));
    case Ceil:
      return keeping_units(std::ceil(x.Value));
    case Sign:
    case DiagramWidth:
    case DiagramHeight:
      return keeping_units(kUnknownValue);
    default:
      // The remaining members give a result without units, and their argument goes unchecked.
      return Replace(2, {MemberCallText(Token::OneArgument, Top(2))});
  }
}

bool UnitWalk::RunTwoArguments() {
  using enum TwoArgumentsCode;
  if (!Needs(3)) return false;
  const Quantity& first = Top(2)[0];
  const Quantity& second = Top(2)[1];
  const auto bessel = [&](std::string_view name) {
    if (HasDimensions(first.Measure.Dimensions))
      return ArgumentProblem(kUnitsHelpTopic, name, "dim", first, "first");
    if (HasDimensions(second.Measure.Dimensions)) {
      return ArgumentProblem(kUnitsHelpTopic, name, "dim", second, "second");
    }
    return Replace(3, {CallText(name, Top(2))});
  };
  switch (SubCode<TwoArgumentsCode>(Top(3)[0])) {
    case BesselJ:
      return bessel("BesselJ");
    case BesselY:
      return bessel("BesselY");
    case BesselI:
      return bessel("BesselI");
    case BesselK:
      return bessel("BesselK");
    case Mod:
      return Replace(3, {CallText("Mod", Top(2)), first.Units, first.Measure});
    case UncertaintyOf:
      return Replace(3, {CallText("UncertaintyOf", {&first, 1}), first.Units, first.Measure});
    case IntegralValue:
      // The second argument is the number of a variable, whose units the result takes.
      return ReplaceWithUnits(3, "IntegralValue( )", UnitsOfVariable(second));
    default:
      return Replace(3, {MemberCallText(Token::TwoArguments, Top(3))});
  }
}

bool UnitWalk::RunThreeArguments() {
  if (!Needs(4)) return false;
  if (SubCode<ThreeArgumentsCode>(Top(4)[0]) == ThreeArgumentsCode::ConvertTemp) return RunConvertTemp();
  return Replace(4, {MemberCallText(Token::ThreeArguments, Top(4))});
}

// RunThreeArguments has made sure of four levels: the sub-code, the two unit texts and, on top,
// the temperature. The units of the temperature must be on the scale of the first text; the result
// gets the second.
bool UnitWalk::RunConvertTemp() {
  const std::optional<std::string> from = UnitArgument(Top(3)[0]);
  const std::optional<std::string> to = UnitArgument(Top(3)[1]);
  if (!from || !to) return false;
  const std::string units = stack_.back().Units;
  const char scale = TemperatureScaleOf(*from);
  // The simplified text is tried too, because units composed by earlier steps may show their scale
  // only once reduced.
  if (TemperatureScaleOf(units) != scale && TemperatureScaleOf(SimplifyUnitText(units)) != scale) {
    return Problem(help_topic_, Msg::InputUnits, "ConvertTemp", "temperature", *from, DimToEmpty(units));
  }
  scales_ = {};  // two scales in one equation are what this function is for
  return ReplaceWithUnits(4, CallText("ConvertTemp", Top(1)), *to);
}

// The compiler's factor lies below the two unit texts.
bool UnitWalk::RunConvert() {
  if (!Needs(3)) return false;
  const std::optional<std::string> from = UnitArgument(Top(2)[0]);
  const std::optional<std::string> to = UnitArgument(Top(2)[1]);
  if (!from || !to) return false;

  const UnitConversion conversion = UnitConversionFactor(*from, *to);
  // The level below the call's three is what the factor may be multiplied with. With exactly four
  // levels it is the bottom of the stack and does not count as a multiplicand.
  const Quantity* multiplicand = stack_.size() > 4 ? &Top(4)[0] : nullptr;
  if (!Failed() && ConvertsTemperature(*from, *to, multiplicand)) Fail(Msg::ConvertOfTemperature);
  if (Failed()) {
    // The text of the first error is saved before Fail reports the general message in its place.
    g_error.ErrorText = PendingErrorText();
    return Fail(Msg::UnexpectedEvaluationError, conversion.Text);
  }
  // Measure holds the inverse of Value, so that the product keeps its true size. Convert(ft, in)
  // has the value 12, the units in/ft and the factor 1/12; a length in ft, with factor 0.3048,
  // then gets 0.3048 / 12 = 0.0254, the factor of an inch. A "-" stands for no units.
  return Replace(3, {.Expression = conversion.Text,
                     .Units = ConversionUnits(*to == "-" ? "" : *to, *from == "-" ? "" : *from),
                     .Measure = {1 / conversion.Factor},
                     .Value = conversion.Factor});
}

// Only the branch that the present values choose counts.
bool UnitWalk::RunIf() {
  if (!Needs(5)) return false;
  const Arguments arguments = Top(5);
  const Real a = arguments[0].Value;
  const Real b = arguments[1].Value;
  if (std::isnan(a) || std::isnan(b)) return false;
  // The levels are a, b and the results for less, equal and greater: a = 3 and b = 5 choose
  // arguments[2]. The choice is copied with its units, measure and value, and the units of the
  // other two are not looked at.
  Quantity chosen = arguments[a < b ? 2 : a == b ? 3 : 4];
  chosen.Expression = CallText("If", arguments);
  return Replace(5, std::move(chosen));
}

bool UnitWalk::RunLogical() {
  if (stack_.size() < 3) return FailWithHelp(kIfStatementHelpTopic, Msg::BadBooleanOperator);
  // The two sides of a comparison must agree as the terms of a sum do, hence the Add. The result
  // itself has no units.
  if (!CompareOperands(Token::Add, stack_[stack_.size() - 2], stack_.back())) return false;
  return Replace(3, {CallText("", Top(2))});
}

// The count lies above the items.
bool UnitWalk::RunListFunction() {
  if (!Needs(1)) return false;
  // A negative count becomes 0 before it turns into a size_t, where it would be huge. The levels
  // removed are the sub-code, the items and the count, hence count + 2.
  const size_t count = std::max(SubCode<int>(stack_.back()), 0);
  if (count == 0 || !Needs(count + 2)) return false;
  const auto code = SubCode<ListCode>(Top(count + 2)[0]);
  if (code == ListCode::Print) return false;

  const Arguments items = Top(count + 1).first(count);
  Quantity result{.Expression = std::string(ListFunctionName(code)), .Value = ListValue(code, items)};
  if (code == ListCode::Product) {
    for (const Quantity& item : items) {
      result.Units = UnitProductText(result.Units, item.Units);
      result.Measure.MultiplyBy(item.Measure);
    }
    return Replace(count + 2, std::move(result));
  }

  // A bare number, as in Max(x, 0), takes the units of the others.
  const auto last_named =
      std::find_if(items.rbegin(), items.rend(), [](const Quantity& q) { return !q.Literal; });
  const Quantity& reference = last_named == items.rend() ? items.back() : *last_named;
  for (const Quantity& item : items) {
    // Dimensions alone are compared here, not factors. If all items are literals, the last one is
    // the reference and each of them passes.
    if (item.Literal || SameDimensionsExceptAngle(item.Measure.Dimensions, reference.Measure.Dimensions))
      continue;
    return Fail(Msg::DimensionsInconsistent, item.Description(), reference.Description());
  }
  result.TakeUnitsOf(reference);
  return Replace(count + 2, std::move(result));
}

// The array's name and the subscripts, with their count on top.
bool UnitWalk::RunArrayElement() {
  if (!Needs(1)) return false;
  // The count includes the name, so less than 2 means that there is no subscript. X[2,3] has a
  // count of 3 and takes five levels off the stack: one below the name, the name, two subscripts
  // and the count.
  const size_t count = std::max(SubCode<int>(stack_.back()), 0);
  if (count < 2 || !Needs(count + 2)) return false;
  const Arguments arguments = Top(count + 1).first(count);
  std::string name = ToUpper(NameByValue(arguments[0].Value));
  for (const Quantity& subscript : arguments.subspan(1)) {
    if (std::isnan(subscript.Value)) return false;
    // Comparing addresses tells the first subscript from the rest. The separator is that of the
    // settings in g_separators, so the name is spelled as the look-up below expects it.
    name += &subscript == &arguments[1] ? '[' : g_separators.ListSeparator;
    name += std::to_string(RoundToInt(subscript.Value));
  }
  name += ']';
  // The arguments refer to these levels and must not be used after this, so the name has to be
  // complete. The element is pushed in their place.
  stack_.resize(stack_.size() - count - 2);

  // Inside a routine the element is sought among its locals, otherwise among the variables of the
  // module, where a missing one is an error.
  if (RoutineRec* routine = g_problem.Routines.Find(scope_.RoutineNumber)) {
    // A loop leaves its counter beyond the last element, about which nothing is known.
    const LocalVariableRec* local = FindLocalVariable(*routine, name);
    return local && PushLocal(*local);
  }
  const VariableRec* variable = scope_.Module->Variables.Find(FindVariable(*scope_.Module, name));
  return variable ? PushVariable(*variable) : Fail(Msg::NotDefined, name);
}

// Sub-code, integrand, variable number and call marker; with limits, three more above them.
bool UnitWalk::RunIntegral() {
  // Depth counts from the top, and three levels must lie below the marker. It is at depth 1
  // without limits and at depth 4 with them, which gives 4 or 7 levels in all. A level counts as a
  // marker if it is a literal whose number, less kFirstCallMarker, is an index into IntegralTerms.
  const auto has_marker_at = [&](size_t depth) {
    if (stack_.size() < depth + 3) return false;
    const int term = SubCode<int>(Top(depth)[0]) - kFirstCallMarker;
    return Top(depth)[0].Literal && term >= 0 && term < std::ssize(equation_.IntegralTerms);
  };
  if (!has_marker_at(1) && !has_marker_at(4)) return Fail(Msg::BadIntegralNesting);
  const size_t levels = has_marker_at(1) ? 4 : 7;

  // A copy, because ReplaceWithUnits drops the level that it comes from and the units are needed
  // afterwards.
  const Quantity integrand = Top(levels)[1];
  if (!ReplaceWithUnits(levels, CallText("Integral", {&integrand, 1}), UnitsOfVariable(Top(levels)[2])))
    return false;
  Quantity& integral = stack_.back();
  // So far the result has the units of the integration variable. Multiplying by the integrand
  // completes text and measure alike: W integrated over s gives the product of W and s.
  integral.Units = UnitProductText(integrand.Units, integral.Units);
  integral.Measure.MultiplyBy(integrand.Measure);
  return true;
}

std::string UnitWalk::UnitsOfVariable(const Quantity& number) const {
  // The level's value is the variable's number in the module being checked; a number without a
  // variable gives empty units.
  const VariableRec* variable = scope_.Module->Variables.Find(SubCode<int>(number));
  return variable ? DeclaredUnits(variable->Units, variable->Format.Style) : "";
}

}  // namespace zor
