/*
 * Checks how uncertainties of measured variables are carried through the equations to calculated
 * ones. Propagate solves the equations in uncertainty mode, fills g_uncertainty with the numbers
 * of the named variables and calls SolveWithUncertainty; the tests then read the uncertainty on
 * each variable, the derivatives in g_results and the listing. The settings hold variable numbers,
 * so they have to be filled after the solve that makes the variables.
 */
#include "engine/analysis/uncertainty.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/analysis/uncertainty_settings.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/language/driver.h"
#include "engine/platform/scoped_value.h"
#include "engine/results/listing.h"
#include "engine/results/results.h"
#include "engine/results/solution_page.h"
#include "tests/support/engine_test.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

class UncertaintyTest : public EngineTest {
 protected:
  // A relative uncertainty is a fraction of the variable's value, not a percentage: 0.005 of P=100
  // is 0.5.
  struct Measured {
    const char* Name;
    Real Uncertainty;
    bool Relative = false;
  };

  // Compiles as the command does, chooses as its dialog would, and propagates.
  bool Propagate(std::string_view equations, std::vector<const char*> calculated,
                 std::vector<Measured> measured) {
    // Must be on before the solve, since the equations are compiled in this mode; the earlier
    // value comes back when the function returns.
    const ScopedValue mode(g_run.UncertaintyMode, true);
    if (!Solve(equations)) return false;
    // Starts from empty lists, so that no choice of an earlier call is carried over.
    g_uncertainty = {};
    for (const char* name : calculated) g_uncertainty.Calculated.push_back(FindVariable(MainModule(), name));
    for (const Measured& m : measured) {
      const int number = FindVariable(MainModule(), m.Name);
      EXPECT_TRUE(MayBeMeasured(number)) << m.Name;
      g_uncertainty.Measured.push_back(
          {.Variable = number, .Uncertainty = m.Uncertainty, .Relative = m.Relative});
    }
    return SolveWithUncertainty();
  }
};

TEST_F(UncertaintyTest, IdealGasDensityFromPressureAndTemperature) {
  // rho = P/(R T): the derivatives are 1/(R T) and -P/(R T^2).
  for (const bool relative : {false, true}) {
    SCOPED_TRACE(relative);
    Restart();
    // P contributes 0.0116144*0.5=0.0058072 and T contributes 0.00387147*1. The root of the sum of
    // their squares is 0.0069794, in both passes, as both describe the same 0.5 on P.
    ASSERT_TRUE(Propagate("rho = P/(R*T); P=100; R=0.287; T=300", {"rho"},
                          {{"P", relative ? 0.005L : 0.5L, relative}, {"T", 1}}));
    EXPECT_NEAR(ValueOf("rho"), 1.161440, 1e-6);
    EXPECT_NEAR(static_cast<double>(VariableOf("rho").Uncertainty), 0.0069794, 1e-7);
    ASSERT_TRUE(g_results.Uncertainty);
    // The first index follows the calculated variables, the second the measured ones in the order
    // given: P, then T.
    EXPECT_NEAR(static_cast<double>(g_results.Uncertainty->Derivatives[0][0]), 0.0116144, 1e-7);
    EXPECT_NEAR(static_cast<double>(g_results.Uncertainty->Derivatives[0][1]), -0.00387147, 1e-8);
    EXPECT_TRUE(g_problem.SolutionValid);
    EXPECT_EQ(ValueOf("P"), 100);  // the unperturbed solution stays

    PrepareSolution();
    const auto blocks = BuildSolutionPage({.Shows = SolutionTab::Kind::Uncertainty}).Uncertainties;
    ASSERT_EQ(blocks.size(), 1u);
    // A share is the squared contribution over the squared total: (0.0058072/0.0069794)^2 is
    // 0.6923.
    EXPECT_EQ(blocks[0].Contributions[0].Share, "69.23 %");
    EXPECT_EQ(blocks[0].Contributions[1].Share, "30.77 %");
  }
}

TEST_F(UncertaintyTest, AnImplicitEquationGoesThroughTheBlocks) {
  ASSERT_TRUE(Propagate("y^3 + y = x; x = 10", {"y"}, {{"x", 0.5L}}));
  EXPECT_NEAR(ValueOf("y"), 2, 1e-9);
  // dy/dx = 1/(3y^2+1); the perturbed solves are as exact as the stop criteria make them.
  EXPECT_NEAR(static_cast<double>(VariableOf("y").Uncertainty), 0.5 / 13, 1e-6);
}

TEST_F(UncertaintyTest, SettingsNamingNoVariableAreDropped) {
  // As a document or a macro may leave them: numbers that are no variable of the program.
  const ScopedValue mode(g_run.UncertaintyMode, true);
  ASSERT_TRUE(Solve("rho = P/(R*T); P=100; R=0.287; T=300"));
  const int rho = FindVariable(MainModule(), "rho");
  const int p = FindVariable(MainModule(), "P");
  // Number 0 and a number past the end stand on either side of the real entries. Both lists are
  // cut down in place, so the settings afterwards name rho and P alone.
  g_uncertainty = {.Calculated = {0, rho, 9999},
                   .Measured = {{.Variable = 0, .Uncertainty = 1},
                                {.Variable = p, .Uncertainty = 0.5L},
                                {.Variable = 9999, .Uncertainty = 1}}};
  ASSERT_TRUE(SolveWithUncertainty());
  EXPECT_NEAR(static_cast<double>(VariableOf("rho").Uncertainty), 0.5 / (0.287 * 300), 1e-9);
  EXPECT_EQ(g_uncertainty.Calculated, std::vector<int>{rho});
  ASSERT_EQ(g_uncertainty.Measured.size(), 1u);
  EXPECT_EQ(g_uncertainty.Measured[0].Variable, p);
}

TEST_F(UncertaintyTest, APerturbationAcrossABoundIsRefused) {
  // This check makes x, so that a limit can be set on it. Propagate then compiles the same text,
  // and the limit has to survive that; x=0 with 0.1 reaches -0.1, below the bound.
  ASSERT_TRUE(Check("y = sqrt(x); x = 0"));
  VariableOf("x").LowerLimit = 0;
  EXPECT_FALSE(Propagate("y = sqrt(x); x = 0", {"y"}, {{"x", 0.1L}}));
  EXPECT_THAT(host_.Messages.back(),
              testing::HasSubstr("uncertainty band crosses the bounds for variable x"));
}

TEST_F(UncertaintyTest, AVariableThatFixesAnIndexOrALimitCannotBeMeasured) {
  const std::string indexed = "i=2; X[1..3]=[10,20,30]; y=X[i]*k; k=2";
  const std::string limited = "N=3; y=k*SUM(j,j=1,N); k=2";
  // The same equations are fine when k is measured: y=X[2]*k, so its uncertainty is 20*0.1=2. It
  // shows that the refusals below come from the choice of variable.
  ASSERT_TRUE(Propagate(indexed, {"y"}, {{"k", 0.1L}}));
  EXPECT_NEAR(static_cast<double>(VariableOf("y").Uncertainty), 2, 1e-6);
  // A change of i or N by 0.5 would give no whole index or limit. In the last case N is used
  // inside a function that gets it through $COMMON, and it has to be found there as well.
  const std::pair<std::string, const char*> refused[] = {
      {indexed, "i"},
      {limited, "N"},
      {"FUNCTION f(a)\n$COMMON N\nf:=SUM(a,j=1,N)\nEND\nN=3; y=k*f(1); k=2", "N"}};
  for (const auto& [equations, index] : refused) {
    SCOPED_TRACE(equations);
    Restart();
    EXPECT_FALSE(Propagate(equations, {"y"}, {{index, 0.5L}, {"k", 0.1L}}));
    EXPECT_THAT(host_.Messages.back(),
                testing::HasSubstr(fmt::format("Please set variable {} to a numerical constant.", index)));
  }
}

TEST_F(UncertaintyTest, TheRecordedUncertaintyReadsBackAsItself) {
  for (const Real x : {0.02L, 0.5L, 1E-5L, 123456.789L, 1.0L / 3}) {
    // The comparison is exact, as the text must give back every bit, even for 1/3. Text that
    // cannot be read yields 0, which none of the values equals.
    EXPECT_EQ(TextToNumber(ShortestNumberText(x)).value_or(0), x) << ShortestNumberText(x);
  }
  // Reading back is not enough: the text must also be short, without the trailing digits of the
  // binary value.
  EXPECT_EQ(ShortestNumberText(0.02L), "0.02");
}

}  // namespace
}  // namespace zor
