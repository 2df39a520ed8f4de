/*
 * Solves models with integral() and checks the final values, the rows recorded by $INTEGRALTABLE,
 * and the errors and messages. Where a step is given, the expected values are often those of the
 * trapezoidal rule at that step rather than the exact integral, so they pin down the method as
 * well as the result. The helpers at the top read the recorded table back after a solve. The last
 * test drives integrals over the runs of a parametric table by hand, where the points come from
 * the table and the caller advances the integral between runs.
 */
#include "engine/solver/integrals/integrals.h"

#include <cmath>

#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/core/warnings.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/solver/solve.h"
#include "engine/tables/table.h"
#include "tests/support/engine_test.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

using IntegralsTest = EngineTest;
using testing::DoubleNear;
using testing::HasSubstr;
using testing::Pointwise;

// Copies one column of the current Integral table, whose rows count from 1. Without a table the
// result is empty, which tests below use to tell that nothing was recorded.
std::vector<double> Column(int number) {
  std::vector<double> values;
  const TableRec* table = CurrentTable(TableKind::Integral);
  for (int row = 1; table && row <= table->Rows; ++row)
    values.push_back(table->Column(number).Cell(row).Value);
  return values;
}

// Pointwise also compares the lengths, so a missing or surplus row fails as well as a wrong value.
// The tolerance is absolute.
auto IsNear(std::vector<double> values, double tolerance = 1e-6) {
  return Pointwise(DoubleNear(tolerance), values);
}

// The first row is the trapezoidal sum 0.25*(0+0.0625+0.25+0.5625+0.5) = 0.34375, not 1/3. In the
// second, x appears in its own integrand, and each step multiplies it by (1-0.125)/(1+0.125) =
// 7/9; four steps give 0.365950 where the exact answer is exp(-1).
TEST_F(IntegralsTest, Values) {
  const struct {
    std::string Text;
    double X;
    double Tolerance = 1e-6;
  } kCases[] = {
      {"x=integral(t^2,t,0,1,0.25)", 0.34375},
      {"x=1+integral(-x,t,0,1,0.25)", 0.365950},
      {"x=integral(2*t,t,0,1,0.333)", 1},  // the last step reaches the limit, however short
      {"x=integral(2*t,t,3,1,0.3)", -8},
      {"x=5+integral(t,t,2,2)", 5},
      {"$UNITSYSTEM RAD\nx=integral(sin(t),t,0,pi)", 2, 1e-4},
      {"x=integral(exp(-50*t),t,0,1,0)", 0.02, 1e-5},
      {"$UNITSYSTEM RAD\nx=integral(v,t,0,pi/2,0.001); v=1-integral(x,t,0,pi/2,0.001)", 1},
      {"a+b=4; a-b=2; f=t*b; y=integral(f,t,b,a,0.5); x=2*y", 8},
      {"x=integral(integral(s*t,s,0,t,0.1),t,0,2,0.01)", 2, 1e-3},
      {"g=t^2; inner=integral(g*s,s,0,1,0.5); x=integral(inner,t,0,3,0.01)", 4.5, 1e-3},
      {"x=integral(y*s,s,0,2,0.5); y=integral(2*t,t,0,3,0.5)", 18},
      // Stiff systems whose fast equation is not the one that steers the step.
      {"x=1+integral(998*x+1998*v,t,0,1); v=integral(-999*x-1999*v,t,0,1)", 2 / std::exp(1), 1e-4},
      {"a=integral(8000*(b-a),t,0,1); b=1+integral(-b,t,0,1); x=integral(a,t,0,1)", 1 - std::exp(-1), 2e-4},
      // Robertson's reactions; Hairer and Wanner, Solving Ordinary Differential Equations II.
      {"x=1+integral(-0.04*x+1e4*y*z,t,0,40); y=integral(0.04*x-1e4*y*z-3e7*y^2,t,0,40)\n"
       "z=integral(3e7*y^2,t,0,40)",
       0.715827, 1e-4},
  };
  for (const auto& [text, x, tolerance] : kCases) {
    SCOPED_TRACE(text);
    Restart();
    ASSERT_TRUE(Solve(text));
    EXPECT_NEAR(ValueOf("x"), x, tolerance);
  }
}

TEST_F(IntegralsTest, RichardsonIsExactForACubic) {
  g_settings.Integral.Richardson = true;
  // The kink of min(t,1) falls on a step boundary, so every step sees a smooth integrand: 1/4 up
  // to t=1 and 0.25 beyond it.
  ASSERT_TRUE(Solve("x=integral(min(t,1)^3,t,0,1.25,0.25)"));
  EXPECT_NEAR(ValueOf("x"), 0.5, 1e-9);
  // Up to the last step, which is refined like the others.
  ASSERT_TRUE(Solve("y=integral(t^3,t,0,1,0.25)"));
  EXPECT_NEAR(ValueOf("y"), 0.25, 1e-12);
  // The Integral table ends with the value that the solution shows, at every step and at an interval.
  for (const char* columns : {"t, y", "t:0.5 y"}) {
    SCOPED_TRACE(columns);
    ASSERT_TRUE(Solve(std::string("y=integral(t^3,t,0,1,0.25)\n$INTEGRALTABLE ") + columns));
    // Calling back() on an empty vector is undefined, so a missing table has to end the test here.
    ASSERT_FALSE(Column(2).empty());
    EXPECT_NEAR(Column(2).back(), 0.25, 1e-12);
  }
}

TEST_F(IntegralsTest, BlocksThatDoNotVaryAreSolvedOnce) {
  ASSERT_TRUE(Solve("a+b=4; a-b=2; x=integral(a*t,t,0,1,0.001)"));
  // The first equation, a+b=4, does not depend on t. Solved again at each of the 1000 steps, it
  // would be evaluated at least that many times.
  EXPECT_LT(MainModule().Equations[0]->EvaluationCount, 10);
}

// In the first row the limit b is itself the unknown. In the third the integration variable t
// comes back after s within one equation. The step of 0.5 in 1/(t-1) lands exactly on t=1.
TEST_F(IntegralsTest, Errors) {
  const std::pair<std::string, Msg> kCases[] = {
      {"integral(t,t,0,b,0.1)=2", Msg::IntegralLimitsVary},
      {"x=integral(t,t,0,1,0.1); y=integral(t,t,0,2,0.1)", Msg::IntegralLimitsDiffer},
      {"x=integral(t,t,0,1,0.5)+integral(s,s,0,1,0.5)+integral(2*t,t,0,1,0.5)",
       Msg::IntegrationVariableRepeated},
      {"x=integral(t,t,0,1); y=integralvalue(0.5,x)", Msg::IntegralValueNeedsTable},
      {"x=integral(t,t,0,1); z=2*x; y=integralvalue(t,z)\n$INTEGRALTABLE t, x", Msg::NotInIntegralTable},
      {"x=integral(1/(t-1),t,0,2,0.5)", Msg::DivisionByZero},
      {"$COMPLEX ON i\ny=1+integral(i*y,t,0,1,0.1)", Msg::NotImplementedForComplex},
  };
  for (const auto& [text, message] : kCases) {
    SCOPED_TRACE(text);
    Restart();
    EXPECT_EQ(ErrorOf(text).Number, message);
  }
}

TEST_F(IntegralsTest, TableRows) {
  ASSERT_TRUE(Solve("y=1+integral(-y,t,0,1,0.25); z[2]=2*y\n$INTEGRALTABLE t, y, z[2..2]"));
  // Successive powers of 7/9, the factor of one trapezoidal step of 0.25.
  EXPECT_THAT(Column(2), IsNear({1, 0.777778, 0.604938, 0.470508, 0.365950}));
  EXPECT_NEAR(Column(3).at(1), 2 * 0.777778, 1e-5);

  // The output interval is a variable, and the step of 0.8 does not divide it. Rows still fall on
  // multiples of 3, and the upper limit adds a last, shorter interval from 9 to 10.
  ASSERT_TRUE(Solve("dt=3; y=integral(2,t,0,10,0.8)\n$INTEGRALTABLE t:dt y"));
  EXPECT_THAT(Column(1), IsNear({0, 3, 6, 9, 10}));
  EXPECT_THAT(Column(2), IsNear({0, 6, 12, 18, 20}));

  // Backward integration takes the interval as a positive size: the rows lie at t = 1, 0.6, 0.2
  // and 0.
  ASSERT_TRUE(Solve("y=integral(2,t,1,0,0.1)\n$INTEGRALTABLE t:0.4 y"));
  EXPECT_THAT(Column(2), IsNear({0, -0.8, -1.6, -2}));

  // Equal limits still record the starting row.
  ASSERT_TRUE(Solve("y=1+integral(2,t,1,1,0.1)\n$INTEGRALTABLE t y"));
  EXPECT_THAT(Column(2), IsNear({1}));

  // Steps that are taken again leave no rows behind, and the table grows as needed.
  ASSERT_TRUE(Solve("y=integral(exp(t),t,0,5)\n$INTEGRALTABLE t y"));
  const std::vector<double> points = Column(1);
  // Looks for a neighbouring pair that fails to increase. A row left over from a rejected step
  // would show up as a repeated or backward point.
  EXPECT_TRUE(std::adjacent_find(points.begin(), points.end(), std::greater_equal()) == points.end());
  EXPECT_EQ(points.back(), 5);
  ASSERT_TRUE(Solve("y=integral(1,t,0,2500,1)\n$INTEGRALTABLE t y"));
  // 2500 steps and the starting row.
  EXPECT_EQ(Column(2).size(), 2501);
}

TEST_F(IntegralsTest, IntegralValueReadsUnevenAndBackwardRows) {
  // At the end t is 2, so a reads y at t=1, which is e-1. No step is given, so the rows need not
  // be evenly spaced.
  ASSERT_TRUE(Solve("y=integral(exp(t),t,0,2); a=integralvalue(t/2,y)\n$INTEGRALTABLE t y"));
  EXPECT_NEAR(ValueOf("a"), std::exp(1) - 1, 1e-3);
  // The integration ends at t=0, so a reads y at 1.2, between the rows at 1.5 and 1: 2*(1.2-3) =
  // -3.6.
  ASSERT_TRUE(Solve("y=integral(2,t,3,0,0.5); a=integralvalue(t+1.2,y)\n$INTEGRALTABLE t y"));
  EXPECT_NEAR(ValueOf("a"), -3.6, 1e-6);
  EXPECT_FALSE(g_warnings.WarningsIssued);

  // At the end y is 2, so the argument is 7, beyond the last row at t=1. The result is the last
  // value, 2, together with a warning.
  ASSERT_TRUE(Solve("y=integral(2,t,0,1,0.5); a=integralvalue(y+5,y)\n$INTEGRALTABLE t y"));
  EXPECT_NEAR(ValueOf("a"), 2, 1e-6);
  EXPECT_THAT(g_warnings.Lines.at(0).Text, HasSubstr("y is not determined for t = 7"));
}

TEST_F(IntegralsTest, FaultsInTheDirective) {
  const struct {
    std::string Directive;
    std::string_view Shown;
    bool Solves;
    size_t Rows;
  } kCases[] = {
      {"t:y, y", "Y is not a legal integration table output increment", true, 0},
      {"y, y", "Y must be an integration variable", true, 0},
      {"t:0.5, w, y", "Variable W was not found", true, 3},
      {"t:0.5, y+1", "not algebraic expressions", false, 0},
      {"t:, y", "? is not a legal integration table output increment", true, 0},
      {"t:0.5, ,y", "Syntax error in the $IntegralTable directive", false, 0},
      {"t ,,y", "Syntax error in the $IntegralTable directive", false, 0},
      // Empty items after a column, and separators after the step or the name, are passed over.
      {"t:0.5 , y, ,y", "", true, 3},
      {"t ,y", "", true, 11},
      // With nothing to record there is no table, and nothing to say.
      {"t:0.5", "", true, 0},
      {"t", "", true, 0},
  };
  for (const auto& [directive, shown, solves, rows] : kCases) {
    SCOPED_TRACE(directive);
    Restart();
    EXPECT_EQ(static_cast<bool>(Solve("y=integral(2,t,0,1,0.1)\n$INTEGRALTABLE " + directive)), solves);
    // The empty case needs its own check, because every message contains the empty string.
    if (shown.empty()) {
      EXPECT_THAT(host_.Messages, testing::IsEmpty());
    } else {
      EXPECT_THAT(host_.Messages, testing::ElementsAre(HasSubstr(shown)));
    }
    EXPECT_EQ(Column(1).size(), rows);
  }
}

TEST_F(IntegralsTest, TableBasedIntegralsAdvanceWithTheRuns) {
  ModuleRec& main = MainModule();
  const int t = NewVariable(main, "t");
  // The table has four rows, but the loop below fills three, which leaves run 4 without a point.
  TableRec& table = AddTable(MakeParametricTable("Table 1", 4, {t}));
  const Real kPoints[] = {1, 2, 4};
  for (int run = 1; run <= 3; ++run) table.Column(1).Cell(run) = {.Value = kPoints[run - 1], .Entered = true};
  Check("y=integral(2*t,t)");
  ClearError();
  RemoveFromAppearanceOrder(main, t);
  // t gets its value from the table, so it must not be solved for; the loop below writes it before
  // each run.
  main.Variables[t].State = kStateSetByTable;
  // The first run expects 0, so a y left untouched at 1 would be noticed.
  VariableOf("y").Value = 1;

  EXPECT_FALSE(SolveEquationSet());
  EXPECT_TRUE(FailedWith(Msg::TableIntegralNeedsTable));
  ClearError();
  // The loop counter is a reference to the run number in the global state, so the solver sees each
  // run, and the number is 4 once the loop ends.
  for (int& run = g_run.TableRunNumber = 1; run <= 3; ++run) {
    const Real point = main.Variables[t].Value = kPoints[run - 1];
    ASSERT_TRUE(SolveEquationSet());
    EXPECT_NEAR(ValueOf("y"), point * point - 1, 1e-9);
    // Makes this run's point the start of the next interval. The pieces add up as 0, then
    // (2+4)/2*1 = 3, then (4+8)/2*2 = 12, so y is 15 at t=4, which is 4*4-1. Without this call the
    // sum would not carry over from run to run.
    AdvanceTableIntegrals();
  }
  EXPECT_FALSE(SolveEquationSet());
  EXPECT_THAT(PendingErrorText(), testing::StartsWith("Run 4: "));
}

}  // namespace
}  // namespace zor
