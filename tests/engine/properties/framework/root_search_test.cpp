#include "engine/properties/framework/root_search.h"

#include <gtest/gtest.h>

#include "tests/support/engine_test.h"

namespace zor {
namespace {

using RootSearchTest = EngineTest;

// A residual with three roots, 1.5, 4.2 and 7.7; the scan wants the first above its start.
Real ThreeRoots(Real x) { return (x - 1.5L) * (x - 4.2L) * (x - 7.7L); }

// A scan that is told the sign where it is sure finds the root that a scan without it finds, and works the
// residual out only next to a change of sign; a sign that it cannot tell leaves the residual to decide.
TEST_F(RootSearchTest, AScanSkipsTheStretchesWhoseSignItIsSureOf) {
  struct Case {
    Real Low;
    Real SureBeyond;  // the sign is told where the residual is at least this far from zero
  };
  for (const Case c : {Case{0, 5}, Case{2, 5}, Case{2, 0}, Case{5, 1e9L}}) {
    int plain_calls = 0;
    const Root plain = ScanForRoot(
        [&](Real x) {
          ++plain_calls;
          return ThreeRoots(x);
        },
        c.Low, 10, 1e-12L);
    int calls = 0;
    const Root told = ScanForRoot(
        [&](Real x) {
          ++calls;
          return ThreeRoots(x);
        },
        c.Low, 10, 1e-12L,
        [&](Real x) {
          const Real f = ThreeRoots(x);
          return std::abs(f) > c.SureBeyond ? (f > 0 ? 1 : -1) : 0;
        });
    ASSERT_TRUE(plain.Found);
    EXPECT_EQ(told.Found, plain.Found);
    EXPECT_EQ(told.X, plain.X);
    EXPECT_EQ(told.F, plain.F);
    if (c.SureBeyond < 1e9L)
      EXPECT_LT(calls, plain_calls) << static_cast<double>(c.Low);
    else
      EXPECT_EQ(calls, plain_calls);
  }
}

}  // namespace
}  // namespace zor
