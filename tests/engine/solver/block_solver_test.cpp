#include "engine/solver/block_solver.h"

#include <cmath>

#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/equations/problem.h"
#include "engine/equations/trace.h"
#include "engine/equations/variables.h"
#include "engine/solver/blocking.h"
#include "engine/solver/limits.h"
#include "tests/support/engine_test.h"
#include "tests/support/more_garbow_hillstrom.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

class BlockSolverTest : public EngineTest {
 protected:
  static VariableRec& Declare(std::string_view name) {
    return MainModule().Variables[NewVariable(MainModule(), name)];
  }

  // The last block of a text, once the equations of one unknown are solved: its outcome, and no message.
  static BlockOutcome AttemptLastBlock(std::string_view text, const BlockSolverOptions& options) {
    EXPECT_TRUE(Check(text));
    ModuleRec& module = MainModule();
    if (!module.Structure) {
      EXPECT_TRUE(BlockEquations(module));
    }
    EXPECT_TRUE(CheckAllGuessLimits());
    BlockSolver solver(module, options);
    const BlockOutcome outcome = solver.AttemptBlock(module.BlockCount);
    EXPECT_FALSE(FailedWith(Msg::InconsistencyInBlock) || FailedWith(Msg::IterationLimitExceeded) ||
                 FailedWith(Msg::IllConditionedBlock));
    return outcome;
  }
};

TEST_F(BlockSolverTest, OutcomesOfHandBuiltBlocks) {
  const BlockSolverOptions plain{.Fallbacks = false};
  const BlockSolverOptions few_iterations{.StopCriteria = {.MaxIterations = 5}, .Fallbacks = false};
  const BlockSolverOptions out_of_time{.StopCriteria = {.TimeLimitSeconds = -1}};
  const struct {
    std::string_view Text;
    BlockSolverOptions Options;
    BlockOutcome Outcome;
  } kCases[] = {
      {"x+y=3; x-y=1", plain, BlockOutcome::Done},
      {"x+y=3; 2*x+2*y=6", plain, BlockOutcome::Singular},
      // The trust region finds a root on the line, which its Jacobian refuses.
      {"x+y=3; 2*x+2*y=6", {}, BlockOutcome::Singular},
      {"x+y=2; x+(1+1E-13)*y=2+2E-13", {}, BlockOutcome::IllConditioned},
      // A block of one equation whose derivative is 0.
      {"x+y=3; x-y=1; 0*z=x", plain, BlockOutcome::Singular},
      {"x^2+y^2=-1; x=2*y", few_iterations, BlockOutcome::IterationLimit},
      {"x^2+y^2=25; x-y=1", out_of_time, BlockOutcome::TimeLimit},
  };
  for (const auto& [text, options, outcome] : kCases) {
    SCOPED_TRACE(text);
    Restart();
    EXPECT_EQ(AttemptLastBlock(text, options), outcome);
  }
}

// From guesses of 1, a residual of 1E20 or more rounds away the change that a difference quotient's step
// makes, however often the Part's enlargements repeat it.
TEST_F(BlockSolverTest, RootsFarFromTheGuesses) {
  const struct {
    std::string_view Text;
    Real X;
  } kCases[] = {
      {"x+y=2E25; x-y=0", 1E25L},
      // The minimum of an empty range of a table.
      {"x+y=1E999; x-y=0", 5E998L},
      {"x*y=1E40; x-y=0", 1E20L},
      {"x+y=-4E300; x-3*y=0", -3E300L},
  };
  for (const auto& [text, x] : kCases) {
    SCOPED_TRACE(text);
    Restart();
    ASSERT_EQ(AttemptLastBlock(text, {.Fallbacks = false}), BlockOutcome::Done);
    EXPECT_NEAR(VariableOf("x").Value / x, 1, 1e-6);
  }
}

// MINPACK's hybrid method, with Broyden's updates between its Jacobians, on its own: from guesses of 1, and
// on Powell's badly scaled system from its standard start.
TEST_F(BlockSolverTest, MinpackMethodAlone) {
  const struct {
    std::string_view Text;
    Real X;
  } kCases[] = {
      {"x^2+y^2=25; x-y=1", 4},
      {"exp(x)+y=20; x*y=4", 0},
      {"1E4*y*x-1=0; exp(-y)+exp(-x)-1.0001=0", 9.10614674L},
      {"x^3-2*x*y=4; x+y^2=3+x*y", 0},
  };
  for (const auto& [text, x] : kCases) {
    SCOPED_TRACE(text);
    Restart();
    ASSERT_TRUE(Check(text));
    if (text.starts_with("1E4")) VariableOf("y").Guess = 0;
    ASSERT_EQ(AttemptLastBlock(text, {.MinpackMethodAlone = true}), BlockOutcome::Done);
    for (const auto& equation : MainModule().Equations) {
      EXPECT_TRUE(ResidualIsBelowTolerance(equation->Residual, equation->ResidualRelative,
                                           g_settings.StopCriteria.RelResidualTol))
          << equation->Text;
    }
    // Powell's system is badly scaled: its residuals within the tolerance leave x within 2E-4.
    if (x != 0) {
      EXPECT_NEAR(VariableOf("x").Value / x, 1, 1e-3);
    }
  }
}

TEST_F(BlockSolverTest, TheConditionNumberAndTheSingularRowAreKept) {
  EXPECT_EQ(AttemptLastBlock("x+y=2; x+(1+1E-13)*y=2+2E-13", {}), BlockOutcome::IllConditioned);
  const Real condition = MainModule().Structure->Block(1).ConditionNumber;
  EXPECT_GT(condition, 1e13);
  EXPECT_LT(condition, 1e15);

  Restart();
  ASSERT_TRUE(Check("x+y=3; x-y=1; 0*z=x"));
  if (!MainModule().Structure) {
    ASSERT_TRUE(BlockEquations(MainModule()));
  }
  ASSERT_TRUE(CheckAllGuessLimits());
  BlockSolver solver(MainModule(), {.Fallbacks = false});
  ASSERT_EQ(solver.AttemptBlock(MainModule().BlockCount), BlockOutcome::Singular);
  EXPECT_EQ(solver.SingularRow(), 0);
  EXPECT_FALSE(solver.Report(BlockOutcome::Singular));
  EXPECT_TRUE(FailedWith(Msg::SingularEquation));
}

// The solver is told its options: the user's are never changed on the way, even by the retry without the
// enhanced convergence.
TEST_F(BlockSolverTest, TheOptionsOfTheSettingsStayAsTheyWere) {
  const Settings before = g_settings;
  EXPECT_EQ(AttemptLastBlock("x^2+y^2=-1; x=2*y", {.Fallbacks = false}), BlockOutcome::IterationLimit);
  EXPECT_EQ(g_settings.Options.NoEnhancedConvergence, before.Options.NoEnhancedConvergence);
  EXPECT_FALSE(g_run.PlainResiduals);
}

// Each halving takes back half of the change before it: the points lie at 1, 1/2, 3/4, 5/8 ... of the
// Newton step, at most seven times.
TEST_F(BlockSolverTest, TheHalvingSequence) {
  ASSERT_TRUE(Solve("$TRACE x\nexp(x)+y=20; x*y=4"));
  const std::vector<Real>& x = g_trace.TracedVariables.at(0).Values;
  ASSERT_GE(x.size(), 9u);
  const Real step = x[1] - x[0];
  const Real kFractions[] = {1,          1 / 2.0L,   3 / 4.0L,   5 / 8.0L,
                             11 / 16.0L, 21 / 32.0L, 43 / 64.0L, 85 / 128.0L};
  for (size_t k = 0; k < std::size(kFractions); ++k)
    EXPECT_NEAR((x[k + 1] - x[0]) / step, kFractions[k], 1e-12);
  // The next point is the next iteration's full step, not an eighth halving.
  EXPECT_GT(std::abs((x[9] - x[0]) / step - 171 / 256.0L), 1e-3);
}

}  // namespace
}  // namespace zor
