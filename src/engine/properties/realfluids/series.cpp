#include "engine/properties/realfluids/series.h"

#include <cmath>

#include "engine/core/arithmetic.h"

namespace zor {

Real PowersOf::operator()(Real exponent) {
  // A user's file may hold any exponent.
  constexpr double kLargestMultiplied = 1000;
  // Through double, because the x87 changes its rounding mode to truncate.
  const auto narrowed = static_cast<double>(exponent);
  const bool small = std::abs(narrowed) <= kLargestMultiplied;
  const int whole = small ? static_cast<int>(narrowed) : 0;
  if (whole == exponent) return IntegerPower(whole, base_);
  if (base_ <= 0) return 0;

  // The quarters are exact in binary, so the test is too.
  const int quarters = small ? static_cast<int>(4 * narrowed) : 0;
  if (quarters == 4 * exponent) {
    const int floor_whole = quarters >= 0 ? quarters / 4 : -((-quarters + 3) / 4);
    const int rest = quarters - 4 * floor_whole;  // 1, 2 or 3 quarters
    if (root_ == 0) root_ = std::sqrt(base_);
    Real fraction = root_;
    if (rest != 2) {
      if (fourth_root_ == 0) fourth_root_ = std::sqrt(root_);
      fraction = rest == 1 ? fourth_root_ : root_ * fourth_root_;
    }
    return IntegerPower(floor_whole, base_) * fraction;
  }
  if (log_ == 0) log_ = std::log(base_);
  return std::exp(exponent * log_);
}

Real SumOfPowers(Real x, std::span<const Monomial> terms) {
  PowersOf power(x);
  Real sum = 0;
  for (const Monomial& term : terms) sum += term.n * power(term.k);
  return sum;
}

Real Polynomial(Real x, std::span<const Real> c) {
  Real sum = 0;
  for (size_t i = c.size(); i-- > 0;) sum = sum * x + c[i];
  return sum;
}

}  // namespace zor
