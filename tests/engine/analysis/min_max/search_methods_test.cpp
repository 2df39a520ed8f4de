/*
 * Tests the search methods on plain functions, without equations or a solver. An Objective wraps
 * the function, counts its calls against a limit and remembers the best point, while the method
 * that is given it returns a SearchOutcome telling whether it converged. The tests therefore read
 * the result from the Objective and not from the method. Every method minimizes, so a maximum is
 * sought through a negated function.
 */
#include "engine/analysis/min_max/search_methods.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace zor {
namespace {

// Rosenbrock, Computer J. 3 (1960) 175: a curved valley with its minimum of 0 at (1, 1).
Real Rosenbrock(std::span<const Real> x) {
  return 100 * std::pow(x[1] - x[0] * x[0], 2) + std::pow(1 - x[0], 2);
}

// The open box from a 12 by 12 sheet with squares of side x cut from its corners holds most, 128, at x = 2.
Real NegativeBoxVolume(std::span<const Real> x) { return -x[0] * std::pow(12 - 2 * x[0], 2); }

// Wraps a function that can neither fail nor ask for a stop, so the optional always holds a value.
// It takes a plain function pointer, to which a lambda converts only if it captures nothing.
Objective Counted(Real (*function)(std::span<const Real>), int max_calls) {
  return Objective([function](std::span<const Real> x) { return std::optional<Real>(function(x)); },
                   max_calls);
}

TEST(SearchMethodsTest, OneVariableMethodsFindTheTextbookOptimum) {
  for (const bool parabolic : {false, true}) {
    SCOPED_TRACE(parabolic ? "Quadratic Approximations" : "Golden Section");
    Objective objective = Counted(NegativeBoxVolume, 400);
    // Between 0 and 6 the volume is zero at both ends and has a single peak: its slope
    // (12-2x)*(12-6x) vanishes at x = 2, where the volume is 2*8^2 = 128. Only the quadratic
    // method takes a start, here 1.
    const SearchOutcome outcome = parabolic ? QuadraticApproximations(objective, 0, 6, 1, 1E-6L)
                                            : GoldenSection(objective, 0, 6, 1E-6L);
    EXPECT_TRUE(outcome.Converged);
    EXPECT_NEAR(static_cast<double>(objective.BestPoint()[0]), 2, 1e-5);
    EXPECT_NEAR(static_cast<double>(objective.BestValue()), -128, 1e-8);
    if (parabolic) {
      EXPECT_LT(objective.Calls(), 30);  // far fewer than the golden section's
    }
  }
}

TEST(SearchMethodsTest, QuadraticApproximationsNarrowsOpenBoundsFromTheStart) {
  Objective objective = Counted([](std::span<const Real> x) { return std::pow(x[0] - 250, 2) + 3; }, 400);
  // With no bounds to divide, the method has to work its way from the start at 1 to the minimum at
  // 250.
  EXPECT_TRUE(QuadraticApproximations(objective, -1E3999L, 1E3999L, 1, 1E-8L).Converged);
  EXPECT_NEAR(static_cast<double>(objective.BestPoint()[0]), 250, 1e-4);
}

TEST(SearchMethodsTest, SeveralVariableMethodsFollowTheRosenbrockValley) {
  const SearchBounds open{{-1E3999L, -1E3999L}, {1E3999L, 1E3999L}};
  const Real start[] = {-1.2L, 1};
  struct Case {
    const char* Method;
    int CallLimit;
  };
  for (const Case c : {Case{"Variable Metric", 150}, Case{"Direct Search", 400}}) {
    SCOPED_TRACE(c.Method);
    Objective objective = Counted(Rosenbrock, c.CallLimit);
    // The call limit also selects the method: changing the 150 in the list alone would run Direct
    // Search under the name of Variable Metric.
    const SearchOutcome outcome = c.CallLimit == 150 ? VariableMetric(objective, open, start, 1E-4L)
                                                     : DirectSearch(objective, open, start, 1E-4L);
    EXPECT_TRUE(outcome.Converged) << objective.Calls() << " calls";
    EXPECT_NEAR(static_cast<double>(objective.BestPoint()[0]), 1, 1e-3);
    EXPECT_NEAR(static_cast<double>(objective.BestPoint()[1]), 1, 1e-3);
    EXPECT_LT(objective.BestValue(), 1E-6L);
  }
}

TEST(SearchMethodsTest, BoundsHoldAMinimumOnTheirEdge) {
  // Unbounded, the minimum would be at (-1, 3).
  const auto bowl = [](std::span<const Real> x) { return std::pow(x[0] + 1, 2) + std::pow(x[1] - 3, 2); };
  // The bowl has no term with both coordinates, so each one moves to the bound nearest its own
  // minimum, which gives the corner (0, 2).
  const SearchBounds box{{0, 0}, {2, 2}};
  const Real start[] = {1, 1};
  for (const bool simplex : {false, true}) {
    Objective objective(bowl, 400);
    simplex ? DirectSearch(objective, box, start, 1E-6L) : VariableMetric(objective, box, start, 1E-6L);
    EXPECT_NEAR(static_cast<double>(objective.BestPoint()[0]), 0, 1e-4) << simplex;
    EXPECT_NEAR(static_cast<double>(objective.BestPoint()[1]), 2, 1e-4) << simplex;
  }
}

TEST(SearchMethodsTest, GeneticSearchComesCloseAndRepeatsItself) {
  const SearchBounds box{{-2, -2}, {2, 2}};
  const GeneticSettings settings{.Individuals = 64, .Generations = 256, .MutationRate = 2};
  // Two runs with equal settings, each with an Objective of its own so that no calls or best point
  // carry over.
  std::vector<Real> points[2];
  for (std::vector<Real>& point : points) {
    Objective objective = Counted(Rosenbrock, 100000);
    EXPECT_EQ(Genetic(objective, box, settings).Iterations, 256);
    // 64 calls for the first generation and 63 for each of the 255 others make 16129, far below
    // the limit of 100000.
    EXPECT_EQ(objective.Calls(), 64 + 255 * 63);
    EXPECT_LT(objective.BestValue(), 0.05L);
    EXPECT_NEAR(static_cast<double>(objective.BestPoint()[0]), 1, 0.25);
    point = objective.BestPoint();
  }
  // Compared exactly, not within a tolerance: the random choices must be the same in each run.
  EXPECT_EQ(points[0], points[1]);
}

TEST(SearchMethodsTest, FailedPointsAreWorseAndAStopEndsAtOnce) {
  // Beyond x = 8 the "model" cannot be solved; the optimum lies on that edge.
  Objective failing(
      [](std::span<const Real> x) -> std::optional<Real> {
        // An infinite value marks a point that failed. It is worse than any finite one, so the
        // search turns back towards 8 without special treatment.
        return x[0] > 8 ? std::numeric_limits<Real>::infinity() : -x[0];
      },
      400);
  GoldenSection(failing, 0, 10, 1E-6L);
  EXPECT_NEAR(static_cast<double>(failing.BestPoint()[0]), 8, 1e-4);

  int calls = 0;
  Objective stopping(
      [&](std::span<const Real>) -> std::optional<Real> {
        // An empty optional, unlike infinity, asks for the end of the search. It comes at the
        // fifth call, and the count of 5 below shows that no other follows.
        if (++calls == 5) return std::nullopt;
        return 1;
      },
      400);
  const Real start[] = {1, 1};
  EXPECT_FALSE(DirectSearch(stopping, {{0, 0}, {2, 2}}, start, 1E-6L).Converged);
  EXPECT_TRUE(stopping.Stopped());
  EXPECT_EQ(calls, 5);

  Objective limited = Counted(Rosenbrock, 20);
  // The tolerance of 1E-12 is out of reach within 20 calls, so it is the limit that ends this
  // search, without convergence.
  EXPECT_FALSE(VariableMetric(limited, {{-9, -9}, {9, 9}}, start, 1E-12L).Converged);
  EXPECT_TRUE(limited.CallLimitReached());
  EXPECT_EQ(limited.Calls(), 20);
}

}  // namespace
}  // namespace zor
