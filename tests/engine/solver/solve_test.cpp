#include "tests/support/solve.h"

#include <cmath>
#include <cstring>

#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/core/warnings.h"
#include "engine/equations/problem.h"
#include "engine/equations/trace.h"
#include "engine/equations/variables.h"
#include "engine/solver/equation_error.h"
#include "engine/solver/evaluator.h"
#include "engine/solver/single_equations.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class SolveTest : public EngineTest {
 protected:
  static VariableRec& Declare(std::string_view name) {
    return MainModule().Variables[NewVariable(MainModule(), name)];
  }

  static std::vector<int> Blocks() {
    std::vector<int> blocks;
    for (const auto& equation : MainModule().Equations) blocks.push_back(equation->Block);
    return blocks;
  }
};

TEST_F(SolveTest, Roots) {
  const std::pair<std::string, double> kCases[] = {
      {"x^2+y^2=25; x-y=1", 4},
      {"x^3=2*4", 2},
      {"exp(x)=1000", std::log(1000)},
      {"x=1E30*2", 2e30},         // the first small step is lost in the constant
      {"1E-12*x=1E-30", 1e-18},   // judged relative to the right side
      {"x*y=2; x+y=3", 2},        // singular at the guesses, so it takes a restart
      {"x+y=1E20; x-y=0", 5e19},  // the differences need a larger step
      {"y=x+1; z=y*y; z+x=11; w=z/x", 2},
      {"max(x*(0.001-x),0)*1E7=0.2", 9.795832e-4},  // flat everywhere above the start point
  };
  for (const auto& [text, x] : kCases) {
    SCOPED_TRACE(text);
    Restart();
    ASSERT_TRUE(Solve(text));
    EXPECT_NEAR(text.starts_with("x*y") ? std::max(ValueOf("x"), ValueOf("y")) : ValueOf("x"), x, 1e-5 * x);
  }
}

TEST_F(SolveTest, ModelsThatSolveFromTheDefaultGuesses) {
  const std::pair<std::string_view, double> kCases[] = {
      // The pH of 0.1 M acetic acid.
      {"H*A=1.8e-5*HA; H*OH=1e-14; HA+A=0.1; H=A+OH; x=-log10(H)", 2.8753},
      // Two pipes in parallel share the flow as the inverse roots of their resistances.
      {"x+q=0.3; 1000*x*abs(x)=4000*q*abs(q)", 0.2},
      // A diode and a resistor in series.
      {"I=1e-12*(exp(x/0.026)-1); 5=1000*I+x", 0.5775},
  };
  for (const auto& [text, x] : kCases) {
    SCOPED_TRACE(text);
    Restart();
    ASSERT_TRUE(Solve(text));
    EXPECT_NEAR(ValueOf("x"), x, 1e-4);
  }
}

TEST_F(SolveTest, UnderUncertaintyOnlyMeasuredVariablesAreSolvedAheadOfTheBlocks) {
  for (const bool in_table : {false, true}) {
    Restart();
    g_run.UncertaintyMode = true;
    g_run.UncertaintyTableMode = in_table;
    Declare("measured").UncertaintyIndex = 1;
    ASSERT_TRUE(Check("a^3=8; measured=2*a; result=3*a"));
    SolveSingleEquations(/*run_blocking=*/true);
    EXPECT_NEAR(ValueOf("a"), 2, 1e-6);
    EXPECT_EQ(VariableOf("measured").IsKnown(), !in_table);
    EXPECT_TRUE(VariableOf("result").IsUnknown());
  }
}

TEST_F(SolveTest, SingleEquationsAreNumberedPassByPassAndBlocksInSolvingOrder) {
  ASSERT_TRUE(Solve("d=c+1; c=b*2; e=b+1; b=a+1; a=2*1; f=c+1; u+v=p; u-v=1; p*q=d; p-q=0*d+6; w=u+1"));
  EXPECT_THAT(Blocks(), ElementsAre(-6, -3, -4, -2, -1, -5, 2, 2, 1, 1, 3));
  EXPECT_EQ(VariableOf("p").BlockIndex, 1);
  EXPECT_EQ(VariableOf("d").BlockIndex, -6);
  EXPECT_NEAR(ValueOf("w"), 5, 1e-5);
}

TEST_F(SolveTest, ResidualsAreScaledByTheRightSideOrTheFirstTerm) {
  const struct {
    std::string Text;
    double Residual, Scale, Relative;
  } kCases[] = {
      {"a=2*b", -4, 6, -4.0 / 6}, {"a-a=b", -3, 3, -3},   {"a+b=0", 5, 2, 2.5},         {"0=a+b", -5, 5, -5},
      {"a=b/4", 5, 3, 5.0 / 3},   {"a-1=0*b", 1, 2, 0.5}, {"2*b-a=0*b", 4, 6, 4.0 / 6},
  };
  for (const auto& [text, residual, scale, relative] : kCases) {
    SCOPED_TRACE(text);
    Restart();
    Check(text);
    VariableOf("a").Value = 2;
    VariableOf("b").Value = 3;
    ClearError();
    EquationRec& equation = *MainModule().Equations.at(0);
    EXPECT_NEAR(EvaluateResidual(equation), residual, 1e-12);
    EXPECT_NEAR(equation.ResidualScale, scale, 1e-12);
    EXPECT_NEAR(equation.ResidualRelative, relative, 1e-12);
  }
}

TEST_F(SolveTest, SidesThatDifferBeyondRangeOverflow) {
  Check("a=b*c");
  VariableOf("a").Value = 5E4931L;
  VariableOf("b").Value = -9E4931L;
  VariableOf("c").Value = 1;
  ClearError();
  EXPECT_EQ(EvaluateResidual(*MainModule().Equations.at(0)), 1);
  EXPECT_TRUE(FailedWith(Msg::OverflowException));
}

TEST_F(SolveTest, Failures) {
  const struct {
    std::string Text;
    std::string_view Shown;
    std::string_view Selected = "";
  } kCases[] = {
      {"x=2*1; x+1=3; y+z=1", "resets the value", "x+1=3"},
      {"1=2*3; x+y=1", "does not contain a variable", "1=2*3"},
      {"0*x+1=5", "limits for variable x", "0*x+1=5"},
      {"x+y=1; 2*x+2*y=5", "inconsistency has been encountered in Block 1."},
      // Singular everywhere: every point of the line is a root, and none is reported as the solution.
      {"x+y=3; 2*x+2*y=6", "inconsistency has been encountered in Block 1."},
      {"x^2+y^2=-1; x=2*y", "failed to converge after 250 iterations while solving equations in Block 1."},
      {"x+y=3; x-y=1; 0*z=x", "singular", "0*z=x"},
      {"SUBPROGRAM s(a:x)\nx+y=a; 2*x+2*y=5\nEND\nCALL s(1:u)", "Block 1 in s."},
  };
  for (const auto& [text, shown, selected] : kCases) {
    SCOPED_TRACE(text);
    Restart();
    const SolveError error = ErrorOf(text);
    EXPECT_THAT(error.Shown, HasSubstr(shown));
    if (!selected.empty()) {
      EXPECT_EQ(error.Selected, selected);
    }
    EXPECT_FALSE(g_problem.SolutionValid);
    EXPECT_FALSE(g_settings.Options.NoEnhancedConvergence);
  }
}

// Rows that differ by 1E-13 give a condition number of about 4E13, above the factory limit of 1E12.
TEST_F(SolveTest, AnIllConditionedBlockIsReportedWithItsConditionNumber) {
  const std::string_view kText = "x+y=2; x+(1+1E-13)*y=2+1E-13";
  const SolveError error = ErrorOf(kText);
  EXPECT_EQ(error.Number, Msg::IllConditionedBlock);
  EXPECT_THAT(error.Shown, HasSubstr("block 1 appear to be ill-conditioned"));
  const size_t at = error.Shown.find("condition number=");
  ASSERT_NE(at, std::string::npos);
  const double condition = std::stod(error.Shown.substr(at + std::strlen("condition number=")));
  EXPECT_GT(condition, 1e13);
  EXPECT_LT(condition, 1e15);
  EXPECT_FALSE(g_problem.SolutionValid);

  // The limit is the power of ten that the condition number may reach.
  Restart();
  g_settings.Options.ConditionNumberLimit = 14;
  EXPECT_TRUE(Solve(kText));
  EXPECT_NEAR(ValueOf("x"), 1, 1e-3);
}

// An equation's units or a variable's do not make a block ill-conditioned: a kilojoule balance beside a
// millimetre one is as regular as the two in the same units.
TEST_F(SolveTest, TheConditionNumberDoesNotDependOnUnits) {
  EXPECT_TRUE(Solve("1E9*x+1E9*y=3E9; 1E-6*x-1E-6*y=1E-6"));
  EXPECT_NEAR(ValueOf("x"), 2, 1e-6);
  Restart();
  EXPECT_TRUE(Solve("x+1E12*z=3; x-1E12*z=1"));
  EXPECT_NEAR(ValueOf("x"), 2, 1e-6);
}

// A root where the block's Jacobian is regular is found from a start where its derivative is 0.
TEST_F(SolveTest, ARegularRootFromASingularStart) {
  const std::pair<std::string_view, double> kCases[] = {
      {"g=0; y^6=1+g", 1},
      {"y^6=1", 1},
  };
  for (const auto& [text, y] : kCases) {
    SCOPED_TRACE(text);
    Restart();
    Declare("y").Guess = 0;
    Declare("g").Guess = 0;
    ASSERT_TRUE(Solve(text));
    EXPECT_NEAR(std::abs(ValueOf("y")), y, 1e-6);
  }
}

TEST_F(SolveTest, LimitsAndGuessesChooseTheRoot) {
  VariableRec& x = Declare("x");
  x.UpperLimit = 0;
  x.Guess = 5;
  Declare("y").Guess = -2;
  ASSERT_TRUE(Solve("x^2+y^2=25; x-y=1"));
  EXPECT_NEAR(ValueOf("x"), -3, 1e-5);
  ASSERT_EQ(g_warnings.Lines.size(), 1);
  EXPECT_THAT(g_warnings.Lines[0].Text, HasSubstr("The guess value for x (5) is not within"));

  Declare("start");
  Declare("r").GuessLink = FindVariable(MainModule(), "start");
  ASSERT_TRUE(Solve("r^2=9; start+k=0; start-k=-4"));
  EXPECT_NEAR(ValueOf("r"), -3, 1e-5);

  VariableOf("r").GuessLink = 0;
  VariableOf("r").LowerLimit = 7;
  VariableOf("r").UpperLimit = 6;
  EXPECT_EQ(ErrorOf("r^2=9").Number, Msg::LowerBoundNotBelowUpper);
  VariableOf("r").UpperLimit = 7;
  EXPECT_EQ(ErrorOf("r^2=9").Number, Msg::EqualBounds);
}

// Derivatives of a linear block are exact from any start, so Newton's method takes as many iterations from a
// start where the step to one side cannot be taken as from anywhere else.
TEST_F(SolveTest, DifferenceQuotientsStepToTheOtherSideOfALimitOrAnEdge) {
  const auto iterations_from_five = [&](std::string_view text, Real upper_limit) {
    Restart();
    VariableRec& x = Declare("x");
    x.Guess = 5;
    x.UpperLimit = upper_limit;
    EXPECT_TRUE(Solve(text));
    EXPECT_NEAR(ValueOf("x"), 3, 1e-9);
    EXPECT_NEAR(ValueOf("y"), 2, 1e-9);
    return MainModule().Iterations;
  };
  const int plain = iterations_from_five("3*x+2*y=13; x-y=1", 100);
  EXPECT_EQ(iterations_from_five("3*x+2*y=13; x-y=1", 5), plain) << "starting at the upper limit";
  EXPECT_EQ(iterations_from_five("3*x+2*y=13; x-y+0*sqrt(5-x)=1", 100), plain) << "beyond x = 5 unevaluable";
}

// The largest change that the set reports is that of the last move, the full step or its last halving,
// which the trace of every variable's values shows.
TEST_F(SolveTest, TheLargestChangeIsThatOfTheLastMove) {
  const std::string_view kCases[] = {
      "x^2+y^2=25; x-y=1",
      "exp(x)+y=20; x*y=4",  // the full steps overshoot and are halved
  };
  for (const std::string_view text : kCases) {
    SCOPED_TRACE(text);
    Restart();
    ASSERT_TRUE(Solve("$TRACE x, y\n" + std::string(text)));
    Real largest = 0;
    int largest_variable = 0;
    size_t moves = 0;
    for (const TracedVariable& traced : g_trace.TracedVariables) {
      const std::vector<Real>& values = traced.Values;
      ASSERT_GE(values.size(), 2u);
      moves = std::max(moves, values.size() - 1);
      if (const Real change = std::abs(values.back() - values[values.size() - 2]); change > largest) {
        largest = change;
        largest_variable = traced.Number;
      }
    }
    EXPECT_EQ(MainModule().LargestChange, largest);
    EXPECT_EQ(MainModule().LargestChangeVariable, largest_variable);
  }
}

TEST_F(SolveTest, ALimitInTheWayIsReportedAsAConstraint) {
  Declare("x").UpperLimit = 2;
  EXPECT_FALSE(Solve("x+y=10; x-y=0"));
  EXPECT_THAT(host_.Messages, ElementsAre(HasSubstr("constrained")));
  EXPECT_NEAR(ValueOf("x"), 2, 1e-6);

  // A batch run cannot be asked whether it would like more information.
  Restart();
  g_mode.BatchMode = true;
  Declare("x").UpperLimit = 2;
  EXPECT_FALSE(Solve("x+y=10; x-y=0"));
  EXPECT_THAT(host_.Log, ElementsAre("Error: " + MessageText(Msg::EquationsConstrained)));
}

TEST_F(SolveTest, TheTimeLimitEndsAnIteration) {
  g_settings.StopCriteria.TimeLimitSeconds = -1;
  EXPECT_EQ(ErrorOf("x^2+y^2=25; x-y=1").Number, Msg::TimeLimitExceeded);
}

TEST_F(SolveTest, ProgressNamesTheBlockAndTheIntegrationAndEndsOnce) {
  ASSERT_TRUE(Solve("a+b=4; a-b=2; y=integral(a*t,t,0,1,0.5)"));
  EXPECT_THAT(host_.Progress,
              testing::Contains(testing::AllOf(testing::Field(&SolveProgress::Block, 2),
                                               testing::Field(&SolveProgress::IntegrationVariable, "t"),
                                               testing::Field(&SolveProgress::IntegrationValue, 0.5L))));
  EXPECT_EQ(host_.Progress.back().EquationCount, 3);
  EXPECT_EQ(host_.Progress.back().IntegrationVariable, "");
  EXPECT_FALSE(Solve("a+b=1; 2*a+2*b=3"));
  EXPECT_THAT(host_.SolveOutcomes, ElementsAre(true, false));
}

TEST_F(SolveTest, ALargeBlock) {
  // The Bratu problem; the value is that of an independent solver on the same grid.
  ASSERT_TRUE(Solve(R"(
    DUPLICATE k=1,100
      u[0,k]=0; u[101,k]=0; u[k,0]=0; u[k,101]=0
    END
    DUPLICATE i=1,100
      DUPLICATE j=1,100
        4*u[i,j]-u[i-1,j]-u[i+1,j]-u[i,j-1]-u[i,j+1]=6/101^2*exp(u[i,j])
      END
    END)"));
  EXPECT_EQ(MainModule().BlockCount, 1);
  EXPECT_NEAR(ValueOf("u[50,50]"), 0.79693, 1e-5);
}

TEST_F(SolveTest, TheEquationsWindowComesUpAgainAfterTheBox) {
  host_.WhileMessageShown = [this] { host_.ShownWindows.erase(ChildWindowTag::Equations); };
  for (const char* text : {"a=2; b=0\nc=a/b", "a=2\nc=a=b"}) {
    SCOPED_TRACE(text);
    EXPECT_NE(ErrorOf(text).Selected, "");
    EXPECT_TRUE(host_.ShownWindows.contains(ChildWindowTag::Equations));
  }
}

TEST_F(SolveTest, AMacroPlayedInTheWindowsShowsAnErrorAndLogsItOnce) {
  g_mode.MacroLogOn = true;
  Fail(Msg::DivisionByZero);
  ShowEquationError(nullptr);
  EXPECT_THAT(host_.Messages, ElementsAre(testing::StartsWith("Evaluation")));
  EXPECT_THAT(host_.Log, ElementsAre(testing::StartsWith("Error: Evaluation")));
}

TEST_F(SolveTest, AnErrorOfATableRunNamesTheRun) {
  g_run.TableRunNumber = 3;
  g_run.TableRunName = "Table 1";
  Fail(Msg::DivisionByZero);
  ShowEquationError(nullptr);
  g_mode.BatchMode = true;
  ShowDiagramInputError("x=1/0");
  EXPECT_THAT(host_.Messages, ElementsAre(testing::StartsWith("Table 1, Run 3: Evaluation")));
  EXPECT_THAT(host_.Log, ElementsAre(testing::MatchesRegex("Error: Diagram input error: .*zero. x=1/0")));
}

}  // namespace
}  // namespace zor
