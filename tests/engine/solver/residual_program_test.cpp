#include "engine/solver/residual_program.h"

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/language/driver.h"
#include "engine/platform/scoped_value.h"
#include "engine/solver/evaluator.h"
#include "engine/solver/residual_scale.h"
#include "engine/solver/traceback.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using ResidualProgramTest = EngineTest;

bool SameBits(Real a, Real b) {
  // The 80 bits of the number, without the padding.
  constexpr size_t kBytes = 10;
  return std::memcmp(&a, &b, kBytes) == 0;
}

// All that one evaluation leaves behind.
struct Outcome {
  Real Residual = 0;
  Real Scale = 0;
  Real Relative = 0;
  int Evaluations = 0;
  ErrorState Error;
  size_t Traceback = 0;
  const EquationRec* Blamed = nullptr;
};

template <typename Evaluate>
Outcome EvaluateOnce(EquationRec& equation, Evaluate evaluate) {
  ClearError();
  g_error = ErrorState();
  ClearTraceback();
  MainModule().LastEquation = nullptr;
  const int before = equation.EvaluationCount;
  Outcome outcome;
  outcome.Residual = evaluate();
  outcome.Scale = equation.ResidualScale;
  outcome.Relative = equation.ResidualRelative;
  outcome.Evaluations = equation.EvaluationCount - before;
  outcome.Error = g_error;
  outcome.Traceback = g_traceback.size();
  outcome.Blamed = MainModule().LastEquation;
  return outcome;
}

void ExpectSame(const Outcome& tokens, const Outcome& program) {
  EXPECT_TRUE(SameBits(tokens.Residual, program.Residual))
      << static_cast<double>(tokens.Residual) << " " << static_cast<double>(program.Residual);
  EXPECT_TRUE(SameBits(tokens.Scale, program.Scale));
  EXPECT_TRUE(SameBits(tokens.Relative, program.Relative));
  EXPECT_EQ(tokens.Evaluations, program.Evaluations);
  EXPECT_EQ(tokens.Error.ErrorNumber, program.Error.ErrorNumber);
  EXPECT_EQ(tokens.Error.ErrorArgs, program.Error.ErrorArgs);
  EXPECT_EQ(tokens.Error.ErrorText, program.Error.ErrorText);
  EXPECT_EQ(tokens.Error.ErrorHelpContext, program.Error.ErrorHelpContext);
  EXPECT_EQ(tokens.Traceback, program.Traceback);
  EXPECT_EQ(tokens.Blamed, program.Blamed);
}

// Each point but the first is followed by the one before it, which an exp remembers too.
std::vector<size_t> VisitsOfPoints(size_t count) {
  std::vector<size_t> visits;
  for (size_t point = 0; point <= count; ++point) {
    visits.push_back(point);
    if (point > 0) visits.push_back(point - 1);
  }
  return visits;
}

// Every equation evaluated both ways at points that reach each way of failing: a NaN, first, while each exp
// still remembers none, which is a NaN too, division by zero (0), a negative base or square root (-2.5), exp
// out of range (20000) and overflow (1E2500), with and without the scaling by a divisor. -0 after 0 is an
// argument that an exp remembers in other bits. A program must give the tokens' residual, scale, relative
// residual and error, to the bit.
// Each row is evaluated by its program twice, and as a Jacobian asks.
void ExpectRowsAsTheTokens(ModuleRec& main, const std::vector<EquationRec*>& equations,
                           const ResidualPrograms& programs, bool made_program) {
  const Real kPoints[] = {std::numeric_limits<Real>::quiet_NaN(), 1, 0, -0.0L, -2.5L, 0.5L, 20000, 1E2500L};
  for (const bool plain : {false, true}) {
    const ScopedValue plain_residuals(g_settings.Options.NoEnhancedConvergence, plain);
    for (const size_t point : VisitsOfPoints(std::size(kPoints))) {
      // The last point gives each variable a value of its own.
      for (VariableRec& variable : main.Variables) {
        variable.Value = point < std::size(kPoints) ? kPoints[point] : 0.37L * variable.AppearanceIndex - 1;
      }
      SCOPED_TRACE(point);
      for (size_t row = 0; row < equations.size(); ++row) {
        EquationRec& equation = *equations[row];
        const Outcome tokens = EvaluateOnce(equation, [&] { return EvaluateResidual(equation); });
        // The second time, an exp has its argument already.
        for (int time = 0; time < 2; ++time) {
          const Outcome program =
              EvaluateOnce(equation, [&] { return EvaluateResidual(equation, programs.Of(row)); });
          ExpectSame(tokens, program);
        }
        // As a Jacobian evaluates a row, with the question asked apart.
        if (made_program) {
          ExpectSame(tokens, EvaluateOnce(equation, [&] {
                       EXPECT_TRUE(RunsProgram(programs.Of(row)));
                       return RunProgram(equation, programs.Of(row));
                     }));
        }
      }
    }
  }
}

// Sets of equations, with whether the first of them makes a program.
TEST_F(ResidualProgramTest, GivesWhatTheTokensGive) {
  const struct {
    std::string Text;
    bool MadeProgram;
  } kCases[] = {
      {"4*u-a-b-c-d=6/101^2*exp(u)", true},
      {"a/b = 3", true},
      {"a = b/c", true},
      {"x = 6/101", true},  // a division of constants that ends the side scales the residual
      {"2+3 = x", true},    // the first term of a sum is the scale of a residual whose right side is 0
      {"(2-3)*x + y = 0", true},
      {"x*0 - y + 1 = 0", true},
      {"x - 2 + 3 = y", true},
      {"p^2.5 + q = 10", true},
      {"(-2)^x = y", true},
      {"x^y = 2", true},
      {"0^(-1) + x = 1", true},
      {"y/x = 1", true},
      {"exp(x) = 1 + exp(-20000) + 0*exp(20000)", true},
      {"exp(x) = 2", true},
      {"x*y*z = 1E2000", true},
      {"x = y", true},
      {"x = 2^0.5*3 - y^(1/3)", true},
      {"x = 1/(1 + 0.001*sqrt(1 + y^2)/z)", true},
      {"sqrt(x) + sqrt(2) = sqrt(y - 1)", true},  // a negative argument fails as the tokens do
      // An operand pushed before a subexpression, taken as the left operand once that is computed.
      {"2 - x*y = 3/(x + y) + 0.5^(y*x)", true},
      {"x - exp(y) + 0*exp(-x*y) = y^(x + y)", true},
      // A result out of range, which only a division, a power or an exp would bring back in range.
      {"exp(-x*y*1E4) = 2", true},
      {"1/(x*y*y) = 2", true},
      {"(x*y)^(-1) = 2", true},
      {"x*y*x*y - x*y*x*y = 0", true},
      // Values deeper than the two that are kept in registers.
      {"(x+y)*(x-y) = (x+1)*(y+2) - (x - (y - (x - y)))", true},
      // Equations with the tokens and constants of the one before them, which share its translation, and
      // ones that differ from it in a constant, in an operation, or in which variables are the same; a
      // variable after an exp of one.
      {"x + 2*y = 6/101^2*exp(z)\ny + 2*z = 6/101^2*exp(x)\nz + 2*x = 6/101^3*exp(y)\n"
       "w*w = v - x\nw*v = w - u\nv*w = v - v\nv/w = v + s\nt = u^2 + t\n"
       "s = t*u + exp(t) + u\nt = u*s + exp(u) + s",
       true},
      {"x = sin(y)", false},
      {"x = (y+(y+(y+(y+(y+(y+(y+(y+(y+(y+(y+(y+(y+(y+(y+(y+(y+(y+(y+(y+(y+(y+(y+(y+(y+(y+(y+(y+(y+(y+(y+(y+"
       "(y+1)))))))))))))))))))))))))))))))))",
       false},
  };
  for (const auto& [text, made_program] : kCases) {
    SCOPED_TRACE(text);
    Restart();
    SetEquationText(text);
    ASSERT_TRUE(CheckEquations(/*solve_direct=*/false));
    ClearError();
    ModuleRec& main = MainModule();
    std::vector<EquationRec*> equations;
    for (const auto& equation : main.Equations) equations.push_back(equation.get());
    ResidualPrograms programs;
    programs.Build(equations, main);
    EXPECT_EQ(programs.Of(0).IsEmpty(), !made_program);
    ExpectRowsAsTheTokens(main, equations, programs, made_program);
  }
}

// A Stop seen as the evaluation begins fails it with the tokens' message and traceback, however it is asked.
TEST_F(ResidualProgramTest, SeesAStopAsTheTokensDo) {
  SetEquationText("4*u-a-b-c-d=6/101^2*exp(u)");
  ASSERT_TRUE(CheckEquations(/*solve_direct=*/false));
  ModuleRec& main = MainModule();
  EquationRec& equation = *main.Equations.front();
  ResidualPrograms programs;
  programs.Build({&equation}, main);
  const ResidualProgram& program = programs.Of(0);
  ASSERT_FALSE(program.IsEmpty());
  ASSERT_TRUE(RunsProgram(program));
  host_.WantsToStop = [] { return true; };
  const auto stopped = [&](auto evaluate) {
    RestartInterruptPolling();
    const Outcome outcome = EvaluateOnce(equation, evaluate);
    g_run.StopRequested = false;
    return outcome;
  };
  const Outcome tokens = stopped([&] { return EvaluateResidual(equation); });
  EXPECT_EQ(tokens.Error.ErrorNumber, Msg::Cancelled);
  ExpectSame(tokens, stopped([&] { return RunProgram(equation, program); }));
  ExpectSame(tokens, stopped([&] { return EvaluateResidual(equation, program); }));
}

// A residual is made relative to its scale, unless the scale is at most 1E-20 and the quotient within the
// tolerance, or not positive, or the quotient is exactly 1 in size.
TEST_F(ResidualProgramTest, MakesAResidualRelativeToItsScale) {
  const Real tolerance = g_settings.StopCriteria.RelResidualTol;
  const struct {
    Real Residual;
    Real Scale;
    Real Relative;
  } kCases[] = {
      {3, 2, 1.5L},
      {2, -2, 2},  // a quotient of -1
      {3E-40L, 1.5E-20L, 3E-40L / 1.5E-20L},
      {1E-40L, 2E-20F, 1E-40L / static_cast<Real>(2E-20F)},
      {1E-40L, 1E-20L, 1E-40L},
      {tolerance * 0.5E-20L, 1E-20L, tolerance * 0.5E-20L},
      {tolerance * 2E-20L, 1E-20L, tolerance * 2E-20L / 1E-20L},
      {1E-40L, -1E-30L, 1E-40L},
      {1E-40L, 0, 1E-40L},
  };
  for (const auto& [residual, scale, relative] : kCases) {
    EXPECT_TRUE(SameBits(RelativeResidual(residual, scale), relative))
        << static_cast<double>(residual) << " " << static_cast<double>(scale);
  }
}

}  // namespace
}  // namespace zor
