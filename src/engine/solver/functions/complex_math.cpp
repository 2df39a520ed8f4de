/*
 * Raises the language's error for a zero divisor or the logarithm of zero, and takes roots and
 * powers by way of magnitude and angle.
 */
#include "engine/solver/functions/complex_math.h"

#include "engine/core/arithmetic.h"
#include "engine/core/errors.h"

namespace zor {

std::complex<Real> ComplexQuotient(std::complex<Real> dividend, std::complex<Real> divisor) {
  if (divisor != Real{0}) return dividend / divisor;
  Fail(Msg::DivisionByZero);
  return 0;
}

std::complex<Real> ComplexLn(std::complex<Real> z) {
  const Polar polar = RectToPolar(z.real(), z.imag());
  if (polar.Magnitude != 0) return {std::log(polar.Magnitude), polar.Angle};
  Fail(Msg::LogOfNonPositive);
  return 0;
}

std::complex<Real> ComplexSqrt(std::complex<Real> z) {
  const Polar polar = RectToPolar(z.real(), z.imag());
  // 4i has magnitude 4 and angle pi/2, so its root has 2 and pi/4.
  const Rectangular root = PolarToRect(std::sqrt(polar.Magnitude), polar.Angle / 2);
  return {root.Re, root.Im};
}

std::complex<Real> ComplexPower(std::complex<Real> base, std::complex<Real> exponent) {
  // A zero base must not reach ComplexLn, which would raise an error.
  return base == Real{0} ? 0 : std::exp(exponent * ComplexLn(base));
}

}  // namespace zor
