#include <fmt/format.h>

#include <cmath>

#include "engine/analysis/diagnosis/residuals.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/platform/clock.h"
#include "engine/solver/fallbacks.h"
#include "tests/support/engine_test.h"
#include "tests/support/more_garbow_hillstrom.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

using testing::HasSubstr;

class FallbackTest : public EngineTest {};

// Models as a new user types them, solved from the default guesses without limits. Each fails the plain
// iteration at a point where one of its functions cannot be evaluated. The expected values are those of
// an independent bracketing root finder on the same equations; water's saturation pressure there is that
// of the IAPWS-IF97 saturation line.
TEST_F(FallbackTest, OrdinaryModelsSolveFromTheDefaultGuesses) {
  const struct {
    std::string_view Text;
    std::string_view Name;
    double Value;
  } kCases[] = {
      {"Re=1e5; eps=0.0002; 1/sqrt(f)=-2*log10(eps/3.7+2.51/(Re*sqrt(f)))", "f", 0.0190054},
      {"T_h_in=150; T_h_out=90; T_c_in=20; T_c_out=T_c_in+dT; dT1=T_h_in-T_c_out; dT2=T_h_out-T_c_in\n"
       "LMTD=(dT1-dT2)/ln(dT1/dT2); Q=U*A*LMTD; U=0.5; A=20; Q=m_c*4.18*dT; m_c=2",
       "dT", 74.6363},
      {"$UNITSYSTEM SI K KPA KJ MASS DEG\nP_sat(Steam_IAPWS,T=y)=200", "y", 393.3615},
      // Of the two roots, the one beyond the guess.
      {"K=x^2/((1-x)*(0.5-x)); K=10", "x", 1.2060113},
      {"Re=rho*V*D/mu; f=0.316/Re^0.25; dP=f*L/D*rho*V^2/2; dP=1000; rho=1000; mu=0.001; D=0.05; L=10", "V",
       0.6521048},
      {"Nu=0.59*Ra^0.25; Ra=9.81*beta*dT*L^3/(visc*alpha); beta=1/300; L=0.5; visc=1.6e-5; alpha=2.2e-5\n"
       "h=Nu*k/L; k=0.026; q=h*A*dT; A=1; q=100",
       "dT", 24.976564},
      // The state from the flash of the fluid itself, which does not pass through the equation solver.
      {"h=3000; s=7; h=enthalpy(Water,T=T,P=P); s=entropy(Water,T=T,P=P); T_flash=temperature(Water,h=h,s=s)",
       "T", 0},
      // From 1 K, below the triple point, the search starts inside the fluid's range.
      {"$UNITSYSTEM SI K KPA KJ MASS DEG\nh=400; s=1.8; h=enthalpy(R134a,T=T,P=P); s=entropy(R134a,T=T,P=P)\n"
       "T_flash=temperature(R134a,h=h,s=s)",
       "T", 0},
      {"$UNITSYSTEM SI K KPA KJ MASS DEG\nh=200; s=0.6; h=enthalpy(Water,T=T,P=P); s=entropy(Water,T=T,P=P)\n"
       "T_flash=temperature(Water,h=h,s=s)",
       "T", 0},
      // The saturation line of the 1984 steam tables lies 0.03 K above here.
      {"$UNITSYSTEM SI K KPA KJ MASS DEG\nP_sat(Water,T=y)=200", "y", 393.3615},
      // Near the triple point, which a search from 1 K reaches only past the edge of what can be evaluated;
      // the search starts inside the fluid's range, for the unknown itself or a multiple of it.
      {"$UNITSYSTEM SI K KPA KJ MASS DEG\nP_sat(Steam_IAPWS,T=y)=0.7", "y", 275.03090},
      {"$UNITSYSTEM SI K KPA KJ MASS DEG\nP_sat(Steam_IAPWS,T=2*y)=0.7", "y", 137.51545},
  };
  for (auto [text, name, value] : kCases) {
    SCOPED_TRACE(text);
    Restart();
    EXPECT_TRUE(Solve(text));
    if (value == 0) value = ValueOf("T_flash");
    EXPECT_NEAR(ValueOf(name), value, (text.find("(Water") != text.npos ? 1e-4 : 1e-5) * value);
  }
}

TEST_F(FallbackTest, AnImpossibleModelStillFailsWithItsMessage) {
  const struct {
    std::string_view Text;
    Msg Number;
  } kCases[] = {
      {"x^2=-1", Msg::EquationNotConverged},
      {"x=sqrt(-1-y^2); y=3", Msg::SqrtOfNegative},
      {"sqrt(x-5)=-1", Msg::SqrtOfNegative},  // no root inside the domain either
      {"x^2+y^2=-1; x=2*y", Msg::Cancelled},  // the question whether to show the Residuals window
      // From a guess below the fluid's range, whichever end of the range the equation holds beyond.
      {"$UNITSYSTEM SI K KPA KJ MASS DEG\nP_sat(R134a,T=y)=1e-12", Msg::TemperatureOutOfRange},
      {"$UNITSYSTEM SI K KPA KJ MASS DEG\nP_sat(Water,T=y)=1e5", Msg::AboveCriticalPoint},
  };
  for (const auto& [text, number] : kCases) {
    SCOPED_TRACE(text);
    Restart();
    EXPECT_EQ(ErrorOf(text).Number, number);
    EXPECT_FALSE(g_problem.SolutionValid);
  }
}

// Every loop of every fallback spends from one budget.
TEST_F(FallbackTest, EscTheTimeLimitAndTheIterationLimitEndAFallback) {
  g_settings.StopCriteria.MaxIterations = 3;
  FallbackBudget iterations(TickCount());
  EXPECT_TRUE(iterations.Spend() && iterations.Spend() && iterations.Spend());
  EXPECT_FALSE(iterations.Spend());

  g_settings.StopCriteria.TimeLimitSeconds = 1;
  EXPECT_FALSE(FallbackBudget(TickCount() - 2000).Spend());
  EXPECT_FALSE(Failed());

  FallbackBudget budget(TickCount());
  host_.WantsToStop = [] { return true; };
  RestartInterruptPolling();
  EXPECT_FALSE(budget.Spend());
  EXPECT_TRUE(FailedWith(Msg::Cancelled));
}

// Blocks whose guesses of 1 lie far below where one of their equations can be evaluated, and no point near
// them can: the unknowns of the failing equation move outward by factors of 10 to a start inside its domain.
// The expected values are those of a bisection on the same equations.
TEST_F(FallbackTest, ABlockStartsInsideTheDomainOfAnEquationFarFromItsGuesses) {
  const struct {
    std::string_view Text;
    std::string_view Name;
    double Value;
  } kCases[] = {
      // A logarithm of a temperature difference in kelvin.
      {"h=1000*ln(T-273.15); h+5*T=4000", "T", 286.20259574},
      // A fractional power of a pressure difference.
      {"(P-1000)^0.25=Q; Q*P=5000", "P", 1253.30795617},
  };
  for (const auto& [text, name, value] : kCases) {
    SCOPED_TRACE(text);
    Restart();
    ASSERT_TRUE(Solve(text));
    EXPECT_NEAR(ValueOf(name), value, 1e-6 * value);
  }
  // An upper limit below the domain leaves the block with its first message.
  Restart();
  ASSERT_TRUE(Check(kCases[0].Text));
  VariableOf("T").UpperLimit = 200;
  EXPECT_EQ(ErrorOf(kCases[0].Text).Number, Msg::LogOfNonPositive);
}

// Single unknowns whose guess of 1 lies outside the domain of their equation, with the root between the
// edge of that domain and the first points that the bracketed search from the guess can evaluate: the
// unknown moves outward by factors of 10 to a start inside the domain, and the searches go from there. The
// expected values are those of a bisection on the same equations.
TEST_F(FallbackTest, ASingleUnknownStartsInsideTheDomainOfItsEquation) {
  const struct {
    std::string_view Text;
    std::string_view Name;
    double Value;
  } kCases[] = {
      // A logarithm of a ratio of temperature differences: parallel flow, 150 C in on the hot side.
      {"T_h_in=150; T_c_in=40; T_c_out=90; LMTD=40\n"
       "LMTD=((T_h_in-T_c_in)-(T_h_out-T_c_out))/ln((T_h_in-T_c_in)/(T_h_out-T_c_out))",
       "T_h_out", 98.75197893913528},
      // Counterflow, with the hot side leaving close to the cold inlet.
      {"T_h_in=150; T_c_in=40; T_c_out=90; LMTD=10\n"
       "LMTD=((T_h_in-T_c_out)-(T_h_out-T_c_in))/ln((T_h_in-T_c_out)/(T_h_out-T_c_in))",
       "T_h_out", 40.150987735974056},
      // A square root of a height difference.
      {"v=sqrt(2*9.81*(h-100)); v=3", "h", 100.45871559633028},
      // A fractional power of a negative base.
      {"(P-1000)^0.25=0.5", "P", 1000.0625},
      // A division by zero at the guess itself, and a square root beyond it.
      {"1/(x-1)+sqrt(x-5)=0.5", "x", 5.064499358388694},
  };
  for (const auto& [text, name, value] : kCases) {
    SCOPED_TRACE(text);
    Restart();
    EXPECT_TRUE(Solve(text));
    EXPECT_NEAR(ValueOf(name), value, 1e-6 * value);
  }
  // An upper limit below the domain leaves the equation with its first message.
  Restart();
  ASSERT_TRUE(Check(kCases[1].Text));
  VariableOf("T_h_out").UpperLimit = 39;
  EXPECT_EQ(ErrorOf(kCases[1].Text).Number, Msg::LogOfNonPositive);
}

TEST_F(FallbackTest, ACheckLeavesTheFallbacksOut) {
  ASSERT_TRUE(Check("Re=1e5; eps=0.0002; 1/sqrt(f)=-2*log10(eps/3.7+2.51/(Re*sqrt(f)))"));
  EXPECT_TRUE(VariableOf("f").IsUnknown());
}

TEST_F(FallbackTest, TheResidualsBlockColumnHoldsTheNumberAloneAfterAFallback) {
  ASSERT_TRUE(Solve("$UNITSYSTEM SI K KPA KJ MASS DEG\nP_sat(Water,T=y)=200"));
  ASSERT_NE(MainModule().Equations[0]->SolvedBy, SolveMethod::Iteration);
  std::string text;
  for (const ListingLine& line : ListResiduals().Lines) text += line.Text() + '\n';
  EXPECT_THAT(text, testing::Not(HasSubstr("bracketed")));
  EXPECT_THAT(text, HasSubstr("\n 0\t"));
}

// ZOR solves 34 of these 36 runs: the eleven systems of the bench from three starts, and the helical valley.
// MINPACK's hybrid method, as recorded with scipy on the same systems and starts, solves 31 of the 36 with
// difference quotients for its Jacobian (fsolve, hybrd), and 32 of the 33 runs of the eleven systems with
// their exact Jacobians (root, hybrj); bench/yardstick/more_garbow_hillstrom prints them run by run. Wood's
// function from 10 and 100 times its start stalls Newton's method away from the root, where the trust
// region goes on to it.
TEST_F(FallbackTest, TheMoreGarbowHillstromSystemsFromOneTenAndHundredTimesTheirStarts) {
  constexpr int kSolved = 34;
  int solved = 0;
  std::string outcomes;
  std::vector<TestSystem> systems = MoreGarbowHillstrom();
  systems.push_back(HelicalValley());
  for (const TestSystem& system : systems) {
    for (const double factor : {1, 10, 100}) {
      Restart();
      ASSERT_TRUE(Check(system.Text)) << system.Name;
      for (int i = 1; i <= system.Size; ++i)
        VariableOf(fmt::format("x[{}]", i)).Guess = factor * system.Start(i);
      const bool ok = Solve(system.Text);
      outcomes += fmt::format("{} x{}: {}\n", system.Name, factor, ok ? "solved" : "failed");
      if (!ok) continue;
      ++solved;
      for (const auto& equation : MainModule().Equations) {
        EXPECT_TRUE(ResidualIsBelowTolerance(equation->Residual, equation->ResidualRelative,
                                             g_settings.StopCriteria.RelResidualTol))
            << system.Name << " x" << factor << ": " << equation->Text;
      }
    }
  }
  EXPECT_GE(solved, kSolved) << outcomes;
  EXPECT_THAT(outcomes, HasSubstr("Wood x100: solved"));
}

}  // namespace
}  // namespace zor
