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

  // Eighths are exact in binary, so the test is too.
  const int eighths = small ? static_cast<int>(8 * narrowed) : 0;
  if (eighths == 8 * exponent) {
    const int below = eighths >= 0 ? eighths / 8 : -((7 - eighths) / 8);
    const int rest = eighths - 8 * below;  // from 1 to 7 eighths
    Real fraction = 1;
    for (int level = 0; level < 3; ++level) {
      if (rest & (4 >> level)) fraction *= Root(level);
    }
    return IntegerPower(below, base_) * fraction;
  }
  if (log_ == 0) log_ = std::log(base_);
  if (exponent != last_exponent_) {
    last_exponent_ = exponent;
    last_power_ = std::exp(exponent * log_);
  }
  return last_power_;
}

Real PowersOf::Root(int level) {
  if (roots_[level] == 0) roots_[level] = std::sqrt(level == 0 ? base_ : Root(level - 1));
  return roots_[level];
}

Real CubeRoot(Real x) {
  // Beyond a double's normal range x keeps too few digits as a double for one step to mend, even where its
  // cube root is a normal double again.
  const auto near = static_cast<double>(x);
  if (!std::isnormal(near)) return std::cbrt(x);
  const Real start = std::cbrt(near);
  return start - (start * start * start - x) / (3 * start * start);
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
