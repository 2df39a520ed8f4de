/*
 * Checks that the arithmetic routines return a usable number while reporting failures through the
 * global error, that edge values raise no error, and that the secant search stays inside its
 * bracket.
 */
#include "engine/core/arithmetic.h"

#include "engine/core/secant.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using Arithmetic = EngineTest;

TEST_F(Arithmetic, CheckedRoutinesFailAndGiveOne) {
  const std::tuple<Real (*)(Real), Real, Msg> cases[] = {
      {CheckedLn, 0, Msg::LogOfNonPositive},
      {CheckedSqrt, -1e-30L, Msg::SqrtOfNegative},
      {CheckedExp, 10001, Msg::ExpTooLarge},
  };
  // The error is not cleared between cases, so a later failure must replace an earlier one. The
  // argument checked afterwards belongs to the last case.
  for (const auto& [function, argument, message] : cases) {
    EXPECT_EQ(function(argument), 1);
    EXPECT_EQ(g_error.ErrorNumber, message);
  }
  EXPECT_EQ(g_error.ErrorArgs[0], "10001");
}

TEST_F(Arithmetic, HarmlessEdgesSetNoError) {
  EXPECT_EQ(CheckedExp(-20000), 0);
  EXPECT_EQ(RaiseToPower(-8, 1 / 3.0L), 0);
  // The exponent comes first: this is 2 to the power -3, and the next is -3 to the power 13.
  EXPECT_EQ(IntegerPower(-3, 2), 0.125L);
  EXPECT_EQ(IntegerPower(13, -3), -1594323);
  EXPECT_EQ(IntegerPower(0, 0), 1);
  EXPECT_GT(RectToPolar(-1, -1e-20L).Angle, 3.14L);
  EXPECT_LT(RectToPolar(-1, -1e-6L).Angle, -3.14L);
  EXPECT_FALSE(Failed());
}

TEST_F(Arithmetic, HalvesRoundUpward) {
  // Halves go toward plus infinity, so -2.5 gives -2. The value just below 0.5 must give 0, which
  // adding 0.5 and taking the floor could miss.
  const std::pair<Real, Real> cases[] = {{2.5L, 3},   {3.5L, 4},      {-2.5L, -2},
                                         {-2.6L, -3}, {1e30L, 1e30L}, {std::nextafter(0.5L, 0.0L), 0}};
  for (const auto& [value, rounded] : cases) EXPECT_EQ(RoundValue(value), rounded);
}

TEST_F(Arithmetic, SecantSearchHalvesABracketThatItWouldLeave) {
  // So flat away from its root that a plain secant search from here diverges.
  const auto residual = [](Real x) { return std::atan(x - 2); };
  SecantSearchState state{.PrevX = 7, .PrevF = residual(7)};
  Real x = 8;
  bool bisected = false;
  for (int iteration = 1; iteration < 40 && std::abs(residual(x)) > 1e-15L; ++iteration) {
    Real f = residual(x);
    SecantStep(iteration, x, f, state);
    // While bisecting, the next x is the midpoint of the bracket. Near the root the search must
    // return to secant steps.
    if (state.Bisecting) {
      bisected = true;
      EXPECT_EQ(x, (state.PosX + state.NegX) / 2);
    }
  }
  EXPECT_NEAR(x, 2, 1e-14);
  EXPECT_TRUE(bisected);
  EXPECT_FALSE(state.Bisecting);
}

}  // namespace
}  // namespace zor
