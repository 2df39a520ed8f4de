// Comparisons, IF, and the functions of a list of values.

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/arithmetic.h"
#include "engine/core/errors.h"
#include "engine/solver/functions/functions.h"
#include "engine/solver/help_topics.h"

namespace zor {
namespace {

// The difference is measured against the size of the sum, so 1000 and 1000.00000001 are equal:
// 1E-8 / 2000 is 5E-12. When the sum is near zero the divisor is 1, which avoids dividing by zero
// for pairs such as 1 and -1 and leaves them unequal.
bool NearlyEqual(Real left, Real right) {
  constexpr Real kTolerance = 1E-10L;
  const Real size = std::abs(left + right);
  return std::abs(right - left) / (size > kTolerance ? size : 1) < kTolerance;
}

bool TruthOf(Real operand) {
  const int truth = RoundToInt(operand);
  if (truth != 0 && truth != 1) FailWithHelp(kHelpLogicalOperators, Msg::AndOrOutsideComparison);
  return truth == 1;
}

bool Compare(LogicalCode code, Real left, Real right) {
  switch (code) {
    case LogicalCode::Less:
      return left < right;
    case LogicalCode::Greater:
      return left > right;
    case LogicalCode::LessOrEqual:
      return left <= right;
    case LogicalCode::GreaterOrEqual:
      return left >= right;
    case LogicalCode::Equal:
      return NearlyEqual(left, right);
    case LogicalCode::NotEqual:
      return !NearlyEqual(left, right);
    case LogicalCode::And:
    case LogicalCode::Or: {
      // Both operands are checked before they are combined, so an operand that is no truth value
      // is reported even if the other one already decides the result.
      const bool first = TruthOf(left);
      const bool second = TruthOf(right);
      return code == LogicalCode::And ? first && second : first || second;
    }
  }
  return FailWithHelp(kHelpIfThenElse, Msg::BadBooleanOperator);
}

Real Reduce(ListCode code, std::span<const Real> values) {
  // Adds from the last value to the first; the order affects rounding. The long double start value
  // keeps the whole sum in that precision.
  const auto sum = [&] { return std::accumulate(values.rbegin(), values.rend(), 0.0L); };
  switch (code) {
    case ListCode::Min:
      return values.empty() ? kNotSet : *std::min_element(values.begin(), values.end());
    case ListCode::Max:
      return values.empty() ? -kNotSet : *std::max_element(values.begin(), values.end());
    case ListCode::Average:
      return sum() / static_cast<Real>(values.size());
    case ListCode::Product:
      return std::accumulate(values.rbegin(), values.rend(), 1.0L, std::multiplies());
    // The sum also serves a code that has no case of its own.
    default:
      return sum();
  }
}

}  // namespace

// The operator's code lies beneath the two operands, so three entries are needed and the right
// operand comes off first.
void RunComparison(Evaluation& evaluation) {
  if (evaluation.Depth() < 3) return void(FailWithHelp(kHelpIfThenElse, Msg::BadBooleanOperator));
  const Real right = evaluation.Pop();
  const Real left = evaluation.Pop();
  evaluation.Push(Compare(evaluation.PopCode<LogicalCode>(), left, right) ? 1.0L : 0.0L);
}

void RunIf(Evaluation& evaluation) {
  const Complex if_greater = evaluation.PopComplex();
  const Complex if_equal = evaluation.PopComplex();
  const Complex if_less = evaluation.PopComplex();
  const Real b = evaluation.Pop();
  const Real a = evaluation.Pop();
  // The equality here is exact, unlike that of Compare: 1 and 1 + 1E-12 take the "less" value,
  // though a comparison calls them equal. All three values were computed beforehand; this only
  // picks one.
  evaluation.Push(a < b ? if_less : a == b ? if_equal : if_greater);
}

void RunListFunction(Evaluation& evaluation) {
  if (RefusesComplex(evaluation, "PRINT, MIN and MAX are")) return;
  const std::span<const Real> values = evaluation.PopValues(evaluation.PopInteger());
  const auto code = evaluation.PopCode<ListCode>();
  if (Failed()) return;
  // Print pushes its own result, so nothing may be pushed after it.
  if (code == ListCode::Print) return Print(evaluation, values);
  evaluation.Push(Reduce(code, values));
}

}  // namespace zor
