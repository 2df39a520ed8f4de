/*
 * Runs whole optimizations as a user would start them: equations are compiled, an objective and
 * independent variables are chosen in g_min_max, and SolveEquations searches while
 * g_run.MinMaxMode is set. The tests then read the best point from the variables, the number of
 * calls from g_results.MinMax, and messages and warnings from the host and g_warnings. They cover
 * the methods, refused choices, failing trials, the call limit, a stop by the user, the log file
 * and the optimization of table runs.
 */
#include "engine/analysis/min_max/min_max.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/analysis/diagnosis/residuals.h"
#include "engine/analysis/listing.h"
#include "engine/analysis/min_max_settings.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/warnings.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/language/driver.h"
#include "engine/platform/scoped_value.h"
#include "engine/results/listing.h"
#include "engine/results/results.h"
#include "engine/results/solution_page.h"
#include "tests/support/engine_test.h"
#include "tests/support/scripted_host.h"
#include "tests/support/solve.h"
#include "tests/support/table_runs.h"

namespace zor {
namespace {

using testing::HasSubstr;

// Fixture that sets up and starts a search. Prepare has to come before Search: it compiles the
// equations, which creates the variables, and only then can bounds, objective and independents be
// looked up by name.
class MinMaxTest : public EngineTest {
 protected:
  struct Choice {
    const char* Objective;
    std::vector<const char*> Independents;
    // With one independent variable 1 is the Golden Section method and 2 Quadratic Approximations;
    // 3 is the genetic search, which needs finite bounds.
    int Method = 1;
    bool Maximize = false;
  };

  // Compiles, sets the bounds and guesses, and chooses what the dialog would.
  void Prepare(std::string_view equations, const Choice& choice,
               std::initializer_list<std::tuple<const char*, Real, Real, Real>> limits = {}) {
    ASSERT_TRUE(Check(equations));
    // Each entry holds the name, the guess, the lower and the upper limit, in this order.
    for (const auto& [name, guess, lower, upper] : limits) {
      VariableRec& variable = VariableOf(name);
      variable.Guess = guess;
      variable.LowerLimit = lower;
      variable.UpperLimit = upper;
    }
    g_min_max.ObjectiveVariable = FindVariable(MainModule(), choice.Objective);
    // The names are appended below, so those of an earlier Prepare must go first.
    g_min_max.IndependentVariables.clear();
    for (const char* name : choice.Independents)
      g_min_max.IndependentVariables.push_back(FindVariable(MainModule(), name));
    g_min_max.Method = choice.Method;
    g_min_max.Maximize = choice.Maximize;
  }

  bool Search() {
    // The flag turns the ordinary solve into a search and is held for this call only, so that
    // later solves are not searches.
    const ScopedValue search(g_run.MinMaxMode, true);
    return SolveEquations();
  }
};

// Names are not case-sensitive, so the load is R_L beside the source's resistance r.
constexpr const char* kPowerTransfer = "P = V^2*R_L/(R_L+r)^2; V=10; r=5";

TEST_F(MinMaxTest, MatchedLoadTakesMostPowerByEitherOneVariableMethod) {
  for (const int method : {1, 2}) {
    SCOPED_TRACE(method);
    Restart();
    Prepare(kPowerTransfer, {"P", {"R_L"}, method, true}, {{"R_L", 1, 0.1L, 100}});
    ASSERT_TRUE(Search()) << testing::PrintToString(host_.Messages);
    // The load takes most power when it equals the source's resistance: R_L = r = 5 gives P =
    // 10^2*5/10^2 = 5. P is flat there, and an error of 5E-4 in R_L changes it by only about 1E-8,
    // hence the much tighter tolerance on P.
    EXPECT_NEAR(ValueOf("R_L"), 5, 5e-4);
    EXPECT_NEAR(ValueOf("P"), 5, 1e-7);
    ASSERT_TRUE(g_results.MinMax);
    EXPECT_GT(g_results.MinMax->Calls, 5);
    PrepareSolution();
    std::string summary;
    for (const SolutionNote& note : BuildSolutionPage({}).Header) {
      if (note.Is == SolutionNote::Kind::Success) summary = note.Text;
    }
    EXPECT_THAT(summary, HasSubstr("Maximization of P(R_L)  "));
    EXPECT_THAT(summary,
                HasSubstr(method == 1 ? "  Golden Section method" : " Quadratic Approximations method"));
    // The Residuals window lists the varied variable with the number of solves.
    std::string residuals;
    for (const ListingLine& line : ListResiduals().Lines) residuals += line.Text() + '\n';
    EXPECT_THAT(residuals, HasSubstr(fmt::format("\t{}\tR_L=", g_results.MinMax->Calls)));
  }
}

TEST_F(MinMaxTest, RosenbrockInsideAModelReachesItsValley) {
  // The objective is calculated through a chain of equations, as in a model.
  std::string equations = "f = 100*(y-x^2)^2 + (1-x)^2 + z[100]; z[1]=0\n";
  // Each z is a multiple of the one before and z[1] is 0, so z[100] adds nothing to f. The chain
  // only makes every trial solve run through a hundred more equations.
  for (int i = 2; i <= 100; ++i) equations += fmt::format("z[{}]=z[{}]*{}\n", i, i - 1, i % 7);
  struct Case {
    int Method;
    int MostCalls;  // what a search of this valley may cost
  };
  for (const Case c : {Case{1, 400}, Case{2, 150}}) {
    SCOPED_TRACE(c.Method);
    Restart();
    // Limits of -1E3999 and 1E3999 stand for no bound, so both methods must find the valley from
    // the guess alone.
    Prepare(equations, {"f", {"x", "y"}, c.Method},
            {{"x", -1.2L, -1E3999L, 1E3999L}, {"y", 1, -1E3999L, 1E3999L}});
    ASSERT_TRUE(Search());
    EXPECT_NEAR(ValueOf("x"), 1, 1e-3);
    EXPECT_NEAR(ValueOf("y"), 1, 1e-3);
    EXPECT_LT(ValueOf("f"), 1e-6);
    EXPECT_LE(g_results.MinMax->Calls, c.MostCalls);
  }
}

// The genetic search alone ends near the valley's floor, at 0.048; its best individual then starts the
// Variable Metric search, which goes down to the minimum.
TEST_F(MinMaxTest, GeneticSearchNeedsBoundsAndEndsAtTheMinimum) {
  Prepare("f = 100*(y-x^2)^2 + (1-x)^2", {"f", {"x", "y"}, 3}, {{"x", 0, -2, 2}, {"y", 0, -2, 2}});
  g_min_max.Individuals = 64;
  g_min_max.Generations = 256;
  g_min_max.MaxFunctionCalls = 30000;
  ASSERT_TRUE(Search());
  EXPECT_LT(ValueOf("f"), 1e-8);
  EXPECT_NEAR(ValueOf("x"), 1, 1e-4);
  EXPECT_NEAR(ValueOf("y"), 1, 1e-4);
  // The first generation takes 64 calls and each of the 255 others 63, together 16129. Further
  // calls can only come from the search that follows.
  EXPECT_GT(g_results.MinMax->Calls, 64 + 255 * 63);
  // Iterations counts the generations, without the steps of the search that follows.
  EXPECT_EQ(g_results.MinMax->Iterations, 256);

  // With no calls left there is nothing to hand over.
  g_min_max.MaxFunctionCalls = 64 + 255 * 63;
  // The limit now equals what the generations use, so the search still succeeds but ends with
  // them.
  ASSERT_TRUE(Search());
  EXPECT_EQ(g_results.MinMax->Calls, 64 + 255 * 63);

  // One open bound is enough for a refusal, and the message names the variable.
  VariableOf("y").UpperLimit = 1E3999L;
  EXPECT_FALSE(Search());
  EXPECT_THAT(host_.Messages.back(), HasSubstr("finite lower and upper bounds for y"));
}

TEST_F(MinMaxTest, ChoicesThatDoNotFitAreRefused) {
  struct Case {
    const char* Equations;
    Choice Chosen;
    const char* Message;
  };
  // The number of independents must equal the variables less the equations. In the first case y=2
  // leaves only x free, so two are too many. The fourth has 12 variables and one equation, which
  // makes 11 degrees of freedom, one above the limit. The last has the right number, but x keeps
  // its bounds as compiled.
  const Case cases[] = {
      {"f = (x-1)^2 + y; y=2", {"f", {"x", "y"}}, "Select 1 independent variable"},
      {"f = (x-1)^2", {"f", {}}, "Select 1 independent variable"},
      {"f = (x-1)^2; x=2", {"f", {}}, "needs at least one variable without an equation"},
      {"f = a+b+c+d+e+g+h+i+j+k+l", {"f", {"a"}}, "ten or fewer degrees of freedom"},
      {"f = (x-1)^2 + (y-1)^2", {"x", {"x", "y"}}, "must be one that the equations calculate"},
      {"f = (x-1)^2", {"f", {"x"}, 1}, "Golden Section method needs finite lower and upper bounds for x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Equations);
    Restart();
    Prepare(c.Equations, c.Chosen);
    EXPECT_FALSE(Search());
    // Calling back() on an empty list is undefined, so the test stops here if there was no
    // message.
    ASSERT_FALSE(host_.Messages.empty());
    EXPECT_THAT(host_.Messages.back(), HasSubstr(c.Message));
    EXPECT_FALSE(g_problem.SolutionValid);
  }
}

TEST_F(MinMaxTest, AFailingTrialSolveIsWorseUnlessItIsToStopTheSearch) {
  // Beyond x = 2 the square root cannot be taken, and the minimum lies on that edge.
  for (const bool stop : {false, true}) {
    SCOPED_TRACE(stop);
    Restart();
    // The factor 0 keeps the root out of the value of f but not out of the calculation. f falls
    // with x up to 2, and the golden-section points of 0 to 4 are near 1.53 and 2.47, so trials
    // soon land beyond the edge.
    Prepare("f = -x + 0*sqrt(2-x)", {"f", {"x"}, 1}, {{"x", 0, 0, 4}});
    g_min_max.StopIfErrorOccurs = stop;
    // By default a failed trial only counts as a bad point and the search goes on; with
    // StopIfErrorOccurs set it makes the whole search fail.
    EXPECT_EQ(Search(), !stop);
    if (stop) {
      EXPECT_THAT(host_.Messages.back(), HasSubstr("square root of a negative number"));
    } else {
      EXPECT_NEAR(ValueOf("x"), 2, 1e-3);
    }
  }
}

TEST_F(MinMaxTest, TheCallLimitEndsTheSearchWithAWarning) {
  Prepare("f = 100*(y-x^2)^2 + (1-x)^2", {"f", {"x", "y"}, 1}, {{"x", -1.2L, -9, 9}, {"y", 1, -9, 9}});
  g_min_max.MaxFunctionCalls = 20;
  // Reaching the limit is no failure: the search returns true and leaves a warning. The limit is
  // kept exactly, with no call beyond it.
  ASSERT_TRUE(Search());
  EXPECT_EQ(g_results.MinMax->Calls, 20);
  EXPECT_THAT(g_warnings.Lines.back().Text, HasSubstr("limit of 20 function calls"));
}

// The user, who presses Esc while the search solves a point.
class EscapingHost : public ScriptedHost {
 public:
  explicit EscapingHost(int solve) : escape_at_(solve) {}

  void ShowSolveProgress(const SolveProgress& progress) override {
    ScriptedHost::ShowSolveProgress(progress);
    // Compared with == so that the request is raised once. With >= each later report would raise
    // it again, even after the search had dealt with it.
    if (++solves_ == escape_at_) g_run.StopRequested = true;
  }

 private:
  int escape_at_;
  int solves_ = 0;
};

// Esc ends the search, and the best point so far is solved once more: the solution is not that of the trial
// that Esc cut short.
TEST_F(MinMaxTest, AfterEscTheBestPointIsSolvedOnceMore) {
  Prepare("f = (x-3)^2 + 1", {"f", {"x"}, 1}, {{"x", 0, 0, 10}});
  g_min_max.LogCalls = true;
  g_min_max.LogFile = (folder_ / "stopped.log").string();
  EscapingHost user(12);
  SetHost(&user);
  const bool found = Search();
  // The fixture's host goes back before any check can leave the test, because user is a local
  // object and its pointer must not outlive it.
  SetHost(&host_);
  ASSERT_TRUE(found);

  // Call number, x and f on each line; the last is the trial that Esc ended.
  std::vector<std::pair<Real, Real>> calls;
  std::istringstream log(ReadFile("stopped.log"));
  for (Real number, x, f; log >> number >> x >> f;) calls.emplace_back(x, f);
  ASSERT_GE(calls.size(), 3U);
  const Real stopped_x = calls.back().first;
  // The interrupted trial is taken out, so the best point is sought among the completed calls
  // only.
  calls.pop_back();
  const auto best = std::ranges::min_element(calls, {}, [](const auto& call) { return call.second; });
  // If the best point were the interrupted one, the comparisons below could not tell a repeated
  // solve from values left behind by the last trial.
  ASSERT_NE(best->first, stopped_x);
  EXPECT_NEAR(ValueOf("x"), best->first, 1e-9) << ReadFile("stopped.log");
  EXPECT_NEAR(ValueOf("f"), best->second, 1e-9);
  EXPECT_TRUE(g_problem.SolutionValid);
  // The request must not stay set, or it would stop the next solve as well.
  EXPECT_FALSE(g_run.StopRequested);
  ASSERT_FALSE(g_warnings.Lines.empty());
  // One is added for the trial taken out of the list above, which the warning counts.
  EXPECT_THAT(g_warnings.Lines.back().Text,
              HasSubstr(fmt::format("stopped after {} calls", calls.size() + 1)));
}

TEST_F(MinMaxTest, TheLogHasALineForEveryCall) {
  Prepare("f = 100*(y-x^2)^2 + (1-x)^2", {"f", {"x", "y"}, 1}, {{"x", -1.2L, -9, 9}, {"y", 1, -9, 9}});
  g_min_max.LogCalls = true;
  g_min_max.LogFile = (folder_ / "search.log").string();
  // The search has to replace this text; if it were appended to, the file would have one line more
  // than there are calls.
  WriteFile("search.log", "an earlier search\r\n");
  ASSERT_TRUE(Search());
  const std::string log = ReadFile("search.log");
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), g_results.MinMax->Calls);
  // Call 1 is at the guesses: 100*(1-1.44)^2 + 2.2^2 = 19.36 + 4.84 = 24.2.
  EXPECT_TRUE(log.starts_with("1\t-1.2\t1\t24.2")) << log.substr(0, 40);
}

TEST_F(MinMaxTest, EachRunOfATableIsOptimized) {
  ASSERT_TRUE(Check("P = V^2*R_L/(R_L+r)^2; r=5"));
  VariableOf("R_L").LowerLimit = 0.1L;
  VariableOf("R_L").UpperLimit = 100;
  // V has no equation and gets its value from the table; R_L and P are empty columns for the
  // search to fill.
  TableRec& table = MakeRuns("P = V^2*R_L/(R_L+r)^2; r=5", {{"V", {10, 20, 30}}, {"R_L"}, {"P"}});
  g_min_max.ObjectiveVariable = FindVariable(MainModule(), "P");
  g_min_max.IndependentVariables = {FindVariable(MainModule(), "R_L")};
  g_min_max.Maximize = true;
  g_min_max.Method = 2;
  TableOptimizer optimizer;
  ASSERT_TRUE(DoSolveTable({.Optimizer = &optimizer}));
  // The best load does not depend on V, while the power at it is V^2/20: 5, 20 and 45.
  EXPECT_THAT(ColumnOf(table, "R_L"), AreCells({5, 5, 5}, 1e-3));
  EXPECT_THAT(ColumnOf(table, "P"), AreCells({5, 20, 45}, 1e-6));
}

}  // namespace
}  // namespace zor
