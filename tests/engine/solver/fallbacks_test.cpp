#include <fmt/format.h>

#include <cmath>
#include <functional>

#include "engine/analysis/diagnosis/residuals.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/platform/clock.h"
#include "engine/solver/fallbacks.h"
#include "tests/support/engine_test.h"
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

TEST_F(FallbackTest, ACheckLeavesTheFallbacksOut) {
  ASSERT_TRUE(Check("Re=1e5; eps=0.0002; 1/sqrt(f)=-2*log10(eps/3.7+2.51/(Re*sqrt(f)))"));
  EXPECT_TRUE(VariableOf("f").IsUnknown());
}

TEST_F(FallbackTest, TheResidualsWindowNamesTheFallbackThatSolved) {
  ASSERT_TRUE(Solve("$UNITSYSTEM SI K KPA KJ MASS DEG\nP_sat(Water,T=y)=200"));
  std::string text;
  for (const ListingLine& line : ListResiduals().Lines) text += line.Text() + '\n';
  EXPECT_THAT(text, HasSubstr("bracketed"));
}

// The systems of nonlinear equations of Moré, Garbow and Hillstrom, ACM TOMS 7 (1981) 17, with their
// standard starts. Those of variable size have ten unknowns.
struct TestSystem {
  std::string_view Name;
  std::string Text;
  std::function<double(int)> Start;  // of unknown i, from 1
  int Size;
};

std::vector<TestSystem> MoreGarbowHillstrom() {
  constexpr int n = 10;
  const double h = 1.0 / (n + 1);
  const auto t = [h](int i) { return i * h; };
  const std::string arrays = fmt::format("n={}; h=1/(n+1)\nDUPLICATE i=1,n\nt[i]=i*h\nEND\n", n);
  return {
      {"Rosenbrock", "1-x[1]=0; 10*(x[2]-x[1]^2)=0", [](int i) { return i == 1 ? -1.2 : 1; }, 2},
      {"Powell singular",
       "x[1]+10*x[2]=0; sqrt(5)*(x[3]-x[4])=0; (x[2]-2*x[3])^2=0; sqrt(10)*(x[1]-x[4])^2=0",
       [](int i) {
         return std::array{3, -1, 0, 1}[i - 1];
       },
       4},
      {"Powell badly scaled", "1E4*x[1]*x[2]-1=0; exp(-x[1])+exp(-x[2])-1.0001=0",
       [](int i) { return i == 1 ? 0 : 1; }, 2},
      {"Wood",
       "-200*x[1]*(x[2]-x[1]^2)-(1-x[1])=0; 200*(x[2]-x[1]^2)+20.2*(x[2]-1)+19.8*(x[4]-1)=0\n"
       "-180*x[3]*(x[4]-x[3]^2)-(1-x[3])=0; 180*(x[4]-x[3]^2)+20.2*(x[4]-1)+19.8*(x[2]-1)=0",
       [](int i) { return i % 2 == 1 ? -3 : -1; }, 4},
      {"helical valley",
       "$UNITSYSTEM RAD\ntheta=arctan(x[2]/x[1])/(2*pi)+IF(x[1],0,0.5,0.25,0)\n"
       "10*(x[3]-10*theta)=0; 10*(sqrt(x[1]^2+x[2]^2)-1)=0; x[3]=0",
       [](int i) { return i == 1 ? -1 : 0; }, 3},
      {"Brown almost-linear",
       arrays + "DUPLICATE i=1,n-1\nx[i]+SUM(x[j],j=1,n)-(n+1)=0\nEND\nPRODUCT(x[j],j=1,n)-1=0",
       [](int) { return 0.5; }, n},
      {"discrete boundary value",
       arrays + "x[0]=0; x[n+1]=0\nDUPLICATE i=1,n\n2*x[i]-x[i-1]-x[i+1]+h^2*(x[i]+t[i]+1)^3/2=0\nEND",
       [t](int i) { return t(i) * (t(i) - 1); }, n},
      {"discrete integral equation",
       arrays + "DUPLICATE i=1,n\nx[i]+h*((1-t[i])*SUM(t[j]*(x[j]+t[j]+1)^3,j=1,i)"
                "+t[i]*SUM((1-t[j])*(x[j]+t[j]+1)^3,j=i+1,n+1))/2=0\nEND\nx[n+1]=0; t[n+1]=1",
       [t](int i) { return t(i) * (t(i) - 1); }, n},
      {"trigonometric",
       arrays + "$UNITSYSTEM RAD\nDUPLICATE i=1,n\nn-SUM(cos(x[j]),j=1,n)+i*(1-cos(x[i]))-sin(x[i])=0\nEND",
       [](int) { return 1.0 / n; }, n},
      {"variably dimensioned",
       arrays + "s=SUM(j*(x[j]-1),j=1,n)\nDUPLICATE i=1,n\nx[i]-1+i*s*(1+2*s^2)=0\nEND",
       [](int i) { return 1 - double(i) / n; }, n},
      {"Broyden tridiagonal",
       arrays + "x[0]=0; x[n+1]=0\nDUPLICATE i=1,n\n(3-2*x[i])*x[i]-x[i-1]-2*x[i+1]+1=0\nEND",
       [](int) { return -1; }, n},
      {"Broyden banded",
       arrays + "DUPLICATE j=-4,0\nx[j]=0\nEND\nx[n+1]=0\nDUPLICATE i=1,n\n"
                "x[i]*(2+5*x[i]^2)+1-SUM(x[j]*(1+x[j]),j=i-5,i-1)-x[i+1]*(1+x[i+1])=0\nEND",
       [](int) { return -1; }, n},
  };
}

// MINPACK's hybrid method solves 31 of these 36 runs (scipy's fsolve on the same systems and starts).
TEST_F(FallbackTest, TheMoreGarbowHillstromSystemsFromOneTenAndHundredTimesTheirStarts) {
  constexpr int kSolvedByTheHybridMethod = 31;
  int solved = 0;
  std::string outcomes;
  for (const TestSystem& system : MoreGarbowHillstrom()) {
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
        EXPECT_TRUE(std::abs(equation->ResidualRelative) < g_settings.StopCriteria.RelResidualTol ||
                    std::abs(equation->Residual) <= g_settings.StopCriteria.RelResidualTol / 1000)
            << system.Name << " x" << factor << ": " << equation->Text;
      }
    }
  }
  EXPECT_GE(solved, kSolvedByTheHybridMethod) << outcomes;
}

}  // namespace
}  // namespace zor
