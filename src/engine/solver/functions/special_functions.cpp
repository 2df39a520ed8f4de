/*
 * Computes the gamma, factorial, error and normal probability functions, and trigonometric
 * functions guarded at their limits. The error functions switch from a power series to an
 * asymptotic expansion once the argument passes 4, and the normal probability is built on them.
 * Bad arguments raise an error and return the failed value.
 */
#include "engine/solver/functions/special_functions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/arithmetic.h"
#include "engine/core/errors.h"
#include "engine/core/sentinels.h"
#include "engine/core/settings.h"

namespace zor {
namespace {

constexpr Real kHalfPi = kPi / 2;

// The series serves up to here, and the asymptotic expansion beyond.
constexpr Real kErfSeriesLimit = 4;

// Abramowitz and Stegun, formula 7.1.5.
Real ErfSeries(Real x) {
  // From 15 terms up to 60 at x = 4, because larger arguments make the terms grow before they
  // shrink.
  const int terms = RoundToInt(15 * std::max(std::abs(x), 1.0L));
  Real power = x;
  Real sum = x;
  for (int n = 1; n <= terms; ++n) {
    power *= -x * x / n;
    sum += power / (2 * n + 1);
  }
  return 2 / std::sqrt(kPi) * sum;
}

// Abramowitz and Stegun, formula 7.1.23.
Real ErfcExpansion(Real x) {
  // At x = 4 the last factor is 29/32, still below 1, so the terms are shrinking when the sum
  // stops.
  constexpr int kTerms = 15;
  Real term = 1;
  Real sum = 1;
  for (int n = 1; n <= kTerms; ++n) {
    term *= -(2 * n - 1) / (2 * x * x);
    sum += term;
  }
  return std::exp(-x * x) * sum / (std::sqrt(kPi) * x);
}

}  // namespace

Real Gamma(Real x) {
  if (x <= 0 && x == std::trunc(x)) {
    Fail(Msg::DivisionByZeroException);
    return kFailedValue;
  }
  return x == std::trunc(x) ? Factorial(x - 1) : std::tgamma(x);
}

Real Factorial(Real x) {
  Real product = 1;
  for (int factor = RoundToInt(x); factor > 1 && std::isfinite(product); --factor) product *= factor;
  return product;
}

Real Erf(Real x) {
  return std::abs(x) <= kErfSeriesLimit ? ErfSeries(x) : std::copysign(1 - ErfcExpansion(std::abs(x)), x);
}

// For large x, 1 - Erf(x) would lose its digits to cancellation, so the expansion is used
// directly.
Real Erfc(Real x) { return x > kErfSeriesLimit ? ErfcExpansion(x) : 1 - Erf(x); }

Real NormalProbability(Real x1, Real x2, Real mean, Real sigma) {
  if (sigma == 0) {
    Fail(Msg::DivisionByZeroException);
    return kFailedValue;
  }
  const Real width = sigma * std::numbers::sqrt2_v<Real>;
  return (Erf((x2 - mean) / width) - Erf((x1 - mean) / width)) / 2;
}

Real GuardedTan(Real x) { return x == kHalfPi || x == 90 * kRadiansPerDegree ? kInfinity : std::tan(x); }

// Arguments pushed slightly past 1 by rounding give a right angle instead of NaN.
Real GuardedArcSin(Real x) { return std::abs(x) >= 1 ? std::copysign(kHalfPi, x) : std::asin(x); }

Real GuardedArcCos(Real x) { return kHalfPi - GuardedArcSin(x); }

}  // namespace zor
