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

}  // namespace
}  // namespace zor
