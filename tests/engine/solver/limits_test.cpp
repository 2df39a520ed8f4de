#include "engine/solver/limits.h"

#include <gtest/gtest.h>

#include <limits>

namespace zor {
namespace {

// Open limits are recognised by their bits; every other case, and a number beyond the range of double,
// takes the comparisons themselves.
TEST(LimitsTest, TellsWhetherANumberIsStrictlyWithinLimits) {
  constexpr Real kNaN = std::numeric_limits<Real>::quiet_NaN();
  const struct {
    Real Lower;
    Real Upper;
    Real X;
    bool Within;
  } kCases[] = {
      {-kInfinity, kInfinity, 1, true},
      {-kInfinity, kInfinity, -1E300L, true},
      {-kInfinity, kInfinity, 1E400L, true},  // beyond double, still within
      {-kInfinity, kInfinity, -1E400L, true},
      {-kInfinity, kInfinity, kInfinity, false},
      {-kInfinity, kInfinity, kNaN, false},
      {-kInfinity, 2, 1, true},
      {-kInfinity, 2, 2, false},
      {-kInfinity, 2, 3, false},
      {0, kInfinity, 0, false},
      {0, kInfinity, 1E-300L, true},
      {0, kInfinity, -1, false},
      {kInfinity, -kInfinity, 0, false},  // the open limits the other way round
      {-1E3998L, kInfinity, -1E3999L, false},
  };
  for (const auto& [lower, upper, x, within] : kCases) {
    VariableRec variable;
    variable.LowerLimit = lower;
    variable.UpperLimit = upper;
    EXPECT_EQ(IsStrictlyWithinLimits(variable, x), within)
        << static_cast<double>(lower) << " " << static_cast<double>(upper) << " " << static_cast<double>(x);
  }
}

}  // namespace
}  // namespace zor
