#include "engine/properties/realfluids/series.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zor {
namespace {

TEST(PowersOf, TakesAnyExponentThatAFileMayHold) {
  EXPECT_EQ(PowersOf(-2)(3), -8);
  EXPECT_EQ(PowersOf(0.5)(2.1E10L), 0);
  EXPECT_NEAR(PowersOf(1 + 1E-10L)(1E10L), std::exp(1.0), 1E-6);
}

// Halves, quarters and eighths are taken with square roots, the rest through the logarithm.
TEST(PowersOf, AgreesWithTheLogarithmInEveryFraction) {
  for (const Real base : {0.37L, 1.0L, 2.5L, 41.0L}) {
    PowersOf power(base);
    for (const Real exponent :
         {0.5L, -0.5L, 0.25L, 0.75L, -0.75L, 0.375L, 0.875L, 1.125L, -2.625L, 7.5L, 1 / 3.0L}) {
      const Real expected = std::exp(exponent * std::log(base));
      EXPECT_NEAR(power(exponent) / expected, 1, 1e-17L) << base << "^" << exponent;
    }
  }
  EXPECT_EQ(PowersOf(-4)(0.5L), 0);
}

// Its start comes from a double, so it must still carry a long double's digits, and take what a double
// cannot.
TEST(CubeRoot, HasTheDigitsOfALongDouble) {
  for (Real x = 1e-40L; x < 1e40L; x *= 1.37L) {
    EXPECT_NEAR(CubeRoot(x) / std::cbrt(x), 1, 3e-19L) << x;
  }
  // Below a double's normal range it holds few digits, though its cube root is a normal double again.
  for (const Real x : {0.0L, 1e-4000L, 8e600L, 1e-310L, 1e-320L, 3e-323L}) {
    EXPECT_NEAR(CubeRoot(x), std::cbrt(x), 3e-19L * std::cbrt(x)) << x;
  }
  EXPECT_EQ(CubeRoot(27), 3);
}

}  // namespace
}  // namespace zor
