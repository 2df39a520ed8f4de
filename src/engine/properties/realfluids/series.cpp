#include "engine/properties/realfluids/series.h"

#include <cmath>

#include "engine/core/arithmetic.h"

namespace zor {

Real PowersOf::operator()(Real exponent) {
  // A user's file may hold any exponent.
  constexpr double kLargestMultiplied = 1000;
  // Through double, because the x87 changes its rounding mode to truncate.
  const auto narrowed = static_cast<double>(exponent);
  const int whole = std::abs(narrowed) <= kLargestMultiplied ? static_cast<int>(narrowed) : 0;
  if (whole == exponent) return IntegerPower(whole, base_);
  if (base_ <= 0) return 0;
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
