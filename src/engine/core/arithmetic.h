#pragma once

// Arithmetic for the evaluator and the correlations. A checked routine sets the error and returns 1, so the
// calculation can run on to the place where its caller tests for failure.

#include <cmath>
#include <optional>

#include "engine/platform/real.h"

namespace zor {

// std::isfinite without the largest number loaded to compare with, for the evaluations of a Newton
// iteration: an 80-bit load costs several times what a subtraction costs, and x - x is 0 for a finite x
// alone.
[[gnu::always_inline]] inline bool IsFinite(Real x) { return x - x == 0; }

// 0 for a base that is not positive: correlations rely on that beyond the critical point.
inline Real RaiseToPower(Real base, Real exponent) {
  return base > 0 ? std::exp(exponent * std::log(base)) : 0;
}

// x to the power n. Note the order of the arguments.
constexpr Real IntegerPower(int n, Real x) {
  Real power = 1;
  for (unsigned bits = n < 0 ? 0U - static_cast<unsigned>(n) : static_cast<unsigned>(n); bits != 0;) {
    if (bits & 1U) power *= x;
    bits >>= 1U;
    if (bits != 0) x *= x;
  }
  return n < 0 ? 1 / power : power;
}

Real CheckedLn(Real x);
Real CheckedExp(Real x);
// What CheckedExp gives where it does not fail (a NaN or too large an argument).
inline std::optional<Real> DefinedExp(Real x) {
  constexpr Real kLargestArgument = 10000;
  if (x < -kLargestArgument) return 0;
  if (x <= kLargestArgument) return std::exp(x);
  return std::nullopt;
}
Real CheckedSqrt(Real x);

// The decimal logarithm, whole at every power of ten that a number's text can give (1E-3 too, which is held
// a little below a thousandth), so that TRUNC or FLOOR of it, or an axis's decade, is not one short there.
Real Log10Of(Real x);

// Zero counts as positive.
constexpr int SignInt(Real x) { return x >= 0 ? 1 : -1; }
constexpr Real SignValue(Real x) { return x >= 0 ? 1 : -1; }

// The nearest integer, halves upward: 2.5 gives 3 and -2.5 gives -2.
Real RoundValue(Real x);
// The nearest int, halves to even. Values beyond its range give its ends, and NaN gives 0.
int RoundToInt(Real x);

struct Polar {
  Real Magnitude = 0;
  Real Angle = 0;  // radians
};

struct Rectangular {
  Real Re = 0;
  Real Im = 0;
};

// An angle just above -pi is given as +pi, so that rounding noise cannot flip a negative real number.
Polar RectToPolar(Real re, Real im);
Rectangular PolarToRect(Real magnitude, Real angle);

}  // namespace zor
