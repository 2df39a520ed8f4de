// Arithmetic on units, the comparison of two terms, and the suggestion of units.

#include <cmath>

#include "engine/core/settings.h"
#include "engine/equations/variables.h"
#include "engine/platform/text.h"
#include "engine/units/check/walk.h"
#include "engine/units/unit_text.h"

namespace zor {
namespace {

// A series of a thousand terms must not build texts to match.
constexpr size_t kMaxTextLength = 200;

// The expression is cut, but the units are simplified instead, since a cut unit text would name
// other units.
void LimitTexts(Quantity& quantity) {
  if (quantity.Expression.size() > kMaxTextLength) {
    quantity.Expression.replace(kMaxTextLength, std::string::npos, "...");
  }
  if (quantity.Units.size() > kMaxTextLength) quantity.Units = SimplifyUnitText(quantity.Units);
}

// These two scales have a shifted zero, so their ratios and differences need care that K and R do
// not.
bool IsRelativeScale(std::string_view units) {
  const char scale = TemperatureScaleOf(units);
  return scale == 'C' || scale == 'F';
}

// An angle in radians is a pure number, and so may be added to one; an angle in degrees is not.
bool DimensionsDiffer(const UnitMeasure& left, const UnitMeasure& right) {
  for (size_t i = 0; i < left.Dimensions.size(); ++i) {
    if (std::abs(left.Dimensions[i] - right.Dimensions[i]) <= kTermTolerance) continue;
    if (i != kAngleDimension) return true;
    // If just one side has an angle, the factors decide: rad agrees with a pure number, while deg,
    // at about 0.0175 rad, does not.
    const bool one_has_none = left.Dimensions[i] == 0 || right.Dimensions[i] == 0;
    if (one_has_none && FactorsDiffer(left, right, kArgumentTolerance)) return true;
  }
  return false;
}

// The test is on the text, so a variable whose value happens to be 0 does not qualify.
bool IsPlainZero(const Quantity& quantity) { return quantity.Expression == "0" && quantity.Units.empty(); }

// The expression keeps its parentheses: without them it would be another formula.
std::string ForMessage(const Quantity& quantity) {
  return SpaceStars(quantity.Expression + RemoveRedundantParens(" [" + EmptyToDim(quantity.Units) + ']'));
}

// Units that the user typed are never replaced.
template <typename Variable>
bool SetAutoUnits(Variable* variable, const std::string& units) {
  // False tells the caller that nothing was given, and the mismatch is then reported. Units set
  // here earlier may be replaced, as UnitsAuto marks them.
  if (!variable || variable->IsString || (!variable->Units.empty() && !variable->UnitsAuto)) return false;
  variable->Units = units.substr(0, kMaxUnitsLength);
  variable->UnitsAuto = true;
  return true;
}

}  // namespace

// The right operand is popped and folded into the left, which stays on the stack as the result.
// Its text, units, measure and value have to change together.
bool UnitWalk::RunOperator(Token token) {
  if (token == Token::Negate) {
    if (!Needs(1)) return false;
    // Units do not depend on the sign, so the text stays without it. An exponent of -2 gets its
    // sign back in Raise, which prints the value.
    stack_.back().Value = -stack_.back().Value;
    return true;
  }
  if (!Needs(2)) return false;
  const Quantity right = std::move(stack_.back());
  stack_.pop_back();
  // This reference into the stack holds only while nothing is pushed.
  Quantity& left = stack_.back();

  switch (token) {
    case Token::Add:
    case Token::Subtract:
    case Token::Equals:
      // Remembered for Divide: a difference of two temperatures in C still has the units C, but a
      // ratio of such differences is meaningful.
      if (token == Token::Subtract && IsRelativeScale(left.Units)) relative_difference_formed_ = true;
      if (!CompareOperands(token, left, right)) return false;
      // An equal sign leaves left minus right, as a subtraction does.
      left.Value += token == Token::Add ? right.Value : -right.Value;
      // Only a subtracted sum needs its parentheses: A-(B+C) is not A-B+C, whereas A+(B+C) may
      // lose them.
      left.Expression += token == Token::Subtract ? '-' + ParenthesizeSum(right.Expression)
                                                  : (token == Token::Add ? '+' : '=') + right.Expression;
      break;
    case Token::Multiply:
      left.Expression = ParenthesizeSum(left.Expression) + '*' + ParenthesizeSum(right.Expression);
      left.Units = UnitProductText(left.Units, right.Units);
      left.Measure.MultiplyBy(right.Measure);
      left.Value *= right.Value;
      break;
    case Token::Divide:
      if (!Divide(left, right)) return false;
      break;
    case Token::Power:
      if (!Raise(left, right)) return false;
      break;
    default:
      return Fail(Msg::SyntaxErrorWithHints);
  }
  left.Literal = left.Literal && right.Literal;
  LimitTexts(left);
  return !Failed();
}

bool UnitWalk::Divide(Quantity& left, const Quantity& right) {
  // 20 C over 10 C would give 2, but the same temperatures in K give about 1.04. Once a difference
  // has been formed the operands may be differences, so the ratio is let through.
  if (IsRelativeScale(left.Units) && IsRelativeScale(right.Units) && !relative_difference_formed_) {
    return Fail(Msg::TemperatureRatio, left.Units);
  }
  left.Expression = ParenthesizeSum(left.Expression) + '/' + ParenthesizeDivisor(right.Expression);
  left.Units = UnitQuotientText(left.Units, right.Units);
  left.Measure.DivideBy(right.Measure);
  // Division by zero leaves the value as it was; the units of the quotient are known all the same.
  if (right.Value != 0) left.Value /= right.Value;
  return true;
}

bool UnitWalk::Raise(Quantity& base, const Quantity& exponent) {
  if (HasDimensions(exponent.Measure.Dimensions)) return Problem(0, Msg::ExponentHasUnits, exponent.Units);

  const Real power = exponent.Value;
  // Without a finite exponent the units of the result cannot be worked out, so a base with units
  // ends the check here without a message.
  if (!std::isfinite(power)) {
    // Only a pure number has the same units whatever the exponent is.
    if (HasDimensions(base.Measure.Dimensions) || FactorsDiffer(base.Measure, {}, kArgumentTolerance))
      return false;
    base = {Parenthesize(base.Expression) + '^' + ParenthesizeCompound(exponent.Expression), "dim"};
    return true;
  }
  base.Expression = Parenthesize(base.Expression) + '^' + ParenthesizeCompound(FormatNumber(power));
  // Anything to the power 0 is a pure number, so its unit text is dropped rather than raised.
  base.Units = power == 0 ? "" : UnitPowerText(base.Units, power);
  base.Measure.RaiseTo(power);
  base.Value = std::pow(base.Value, power);
  // A large power can drive the factor to zero or infinity, as 0.001 to the power 2000 does, and
  // CompareOperands could not divide by it.
  return std::isnormal(base.Measure.Factor);
}

// When the two agree, `left` has the units of the result.
bool UnitWalk::CompareOperands(Token operation, Quantity& left, const Quantity& right) {
  const bool dimensions_differ = DimensionsDiffer(left.Measure, right.Measure);
  const bool differ = dimensions_differ || FactorsDiffer(left.Measure, right.Measure, kTermTolerance);

  // The exemptions come before any report. A plain zero fits every unit, and on the left it takes
  // the units of the right, so that in 0+A+B the sum has units when B is compared.
  if (differ) {
    if (NamesAnyUnit(left.Units) || NamesAnyUnit(right.Units)) return true;
    if (IsPlainZero(right)) return true;
    if (IsPlainZero(left)) {
      left.TakeUnitsOf(right);
      return true;
    }
  }
  // Suggesting comes before reporting, because a variable that can be given units settles the
  // mismatch. Terms that agree are tried too if they are dimensionless, since one may carry a unit
  // text such as rad and the other none.
  if ((differ || IsDimensionless(left.Measure.Dimensions)) && SuggestUnits(left, right)) return true;
  if (dimensions_differ) {
    return Problem(help_topic_, Msg::DimensionsInconsistent, ForMessage(left), ForMessage(right));
  }
  if (differ) {
    // Kept for InsertConvertCall. In a routine the left side of an equal sign may not take the
    // factor.
    mismatch_ = {left, right, operation != Token::Equals || scope_.RoutineNumber == 0};
    // With m as the base, a left term in ft against a right one in m reports 0.3048.
    return Problem(help_topic_, Msg::UnitsDifferByFactor, ForMessage(left), ForMessage(right),
                   FormatNumber(left.Measure.Factor / right.Measure.Factor));
  }
  return CompareScales(operation, left, right);
}

bool UnitWalk::CompareScales(Token operation, const Quantity& left, const Quantity& right) {
  // Both fields hold a scale letter, or 0 if no such scale has been met.
  if (operation == Token::Equals && scales_.Relative && scales_.Absolute) {
    return Problem(0, Msg::MixedTemperatureScales, scales_.Relative, scales_.Absolute);
  }
  const char left_scale = TemperatureScaleOf(left.Units);
  if (operation != Token::Subtract || !scales_.Relative || !left_scale) return true;

  scales_.Relative = 0;  // the difference is the same on the absolute scale
  const char right_scale = TemperatureScaleOf(right.Units);
  // Subtracting K from C would be off by 273.15, so two temperature terms must share one scale.
  if (!right_scale || right_scale == left_scale) return true;
  return Problem(0, Msg::MixedTemperatureScales, left.Units, right.Units);
}

bool UnitWalk::SuggestUnits(Quantity& left, const Quantity& right) {
  // Exactly one side must lack units: with none there is nothing to give, and with both nothing to
  // fill.
  if (!g_settings.Options.SetUnitsAutomatically || left.Units.empty() == right.Units.empty()) return false;
  const bool for_left = left.Units.empty();
  const std::string units = SimplifyUnitText(for_left ? right.Units : left.Units);
  // The expression serves as a variable name. A compound term such as A*B matches no variable and
  // so is refused.
  if (units == "-" || !SuggestUnitsFor(for_left ? left.Expression : right.Expression, units)) return false;
  // Only the left needs this, as it lives on as the result while the right is discarded.
  if (for_left) left.TakeUnitsOf(right);
  gave_units_ = true;
  return true;
}

bool UnitWalk::SuggestUnitsFor(std::string_view name, const std::string& units) {
  if (name.size() > kMaxNameLength) return false;
  RoutineRec* routine = g_problem.Routines.Find(scope_.RoutineNumber);
  if (!routine) return SetAutoUnits(scope_.Module->Variables.Find(FindVariable(*scope_.Module, name)), units);
  LocalVariableRec* local = FindLocalVariable(*routine, name);
  // A negative slot stands for a variable of the main module: -12 is its variable 12.
  if (local && local->SlotNumber < 0)
    return SetAutoUnits(MainModule().Variables.Find(-local->SlotNumber), units);
  return SetAutoUnits(local, units);
}

}  // namespace zor
