/*
 * Supplies the checked functions, roundings and polar conversions whose results at the edges of
 * their range matter to callers. Failures are reported through Fail, and a harmless 1 is returned
 * so that the calculation can go on.
 */
#include "engine/core/arithmetic.h"

#include <algorithm>
#include <limits>

#include "engine/core/errors.h"
#include "engine/core/number_format.h"
#include "engine/core/powers_of_ten.h"
#include "engine/core/sentinels.h"

namespace zor {

Real CheckedLn(Real x) {
  if (x > 0) return std::log(x);
  Fail(Msg::LogOfNonPositive);
  return 1;
}

Real CheckedExp(Real x) {
  if (const std::optional<Real> power = DefinedExp(x)) return *power;
  Fail(Msg::ExpTooLarge, FormatNumber(x));
  return 1;
}

Real CheckedSqrt(Real x) {
  if (x >= 0) return std::sqrt(x);
  Fail(Msg::SqrtOfNegative);
  return 1;
}

Real Log10Of(Real x) {
  const Real log = std::log10(x);
  const Real whole = std::nearbyint(log);
  // The bound also turns away the infinite or NaN logarithm of zero or a negative number before
  // the cast to int.
  if (std::abs(whole) <= kLargestExactPowerOfTen && x == ScaleByPowerOfTen(1, static_cast<int>(whole))) {
    return whole;
  }
  return log;
}

Real RoundValue(Real x) {
  // Adding a half first would itself round, and carry 0.4999... up to 1.
  const Real below = std::floor(x);
  // For -2.5 the floor is -3 and the difference 0.5, which gives -2.
  return x - below >= 0.5L ? below + 1 : below;
}

int RoundToInt(Real x) {
  using Limits = std::numeric_limits<int>;
  // NaN is tested first, since clamp would let it through.
  return std::isnan(x) ? 0 : static_cast<int>(std::lrint(std::clamp<Real>(x, Limits::min(), Limits::max())));
}

Polar RectToPolar(Real re, Real im) {
  const Real angle = std::atan2(im, re);
  return {std::hypot(re, im), angle + kPi < 1e-7L ? -angle : angle};
}

Rectangular PolarToRect(Real magnitude, Real angle) {
  return {magnitude * std::cos(angle), magnitude * std::sin(angle)};
}

}  // namespace zor
