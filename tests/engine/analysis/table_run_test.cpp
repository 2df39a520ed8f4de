/*
 * Exercises the solve of a whole table: in each run the entered cells set variables, the equations
 * are solved with them, and the results fill the blank cells. A test sets options in g_tables,
 * builds equations and columns with MakeRuns, calls DoSolveTable, and then looks at the columns,
 * the host's messages, the warnings or the exported files. Options, problem and tables are global
 * state, so several loops call Restart before they build the next case, and options are set after
 * it.
 */
#include "engine/analysis/table_run.h"

#include <cmath>
#include <set>

#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/core/string_table.h"
#include "engine/core/warnings.h"
#include "engine/documents/document.h"
#include "engine/equations/problem.h"
#include "engine/platform/clock.h"
#include "engine/platform/text.h"
#include "engine/tables/cells.h"
#include "engine/tables/edits.h"
#include "tests/support/engine_test.h"
#include "tests/support/solve.h"
#include "tests/support/table_runs.h"

namespace zor {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

using TableRunTest = EngineTest;

// X holds the entered inputs, one for each run, and Y the results expected in the same row,
// whichever order the runs are solved in.
struct RunCase {
  const char* Equations;
  std::vector<double> X;
  std::vector<double> Y;
};

TEST_F(TableRunTest, SolvesEveryRunInEitherOrder) {
  // In the second case b=6, so y+z=6*x and y-z=2 give y=3*x+1, which is 4, 7 and 10. The cases
  // with TableRun# show that the number belongs to the row and not to the order of solving: in
  // reverse, the first run solved is still number 3 in a table of three.
  const RunCase cases[] = {
      {"y=x^2", {0, 2, 4}, {0, 4, 16}},
      {"a=2; b=3*a; y+z=x*b; y-z=a", {1, 2, 3}, {4, 7, 10}},
      {"y=x+TableRun#", {10, 20, 30}, {11, 22, 33}},
      {"function f(a)\nf=a*TableRun#\nend\nk=f(10); y=k+x", {1, 1, 1}, {11, 21, 31}},
      {"subprogram s(a:b)\nb+c=a; b=2*c\nend\ncall s(x:y)", {3, 6, 9}, {2, 4, 6}},
      {"module m(a:b)\nb+c=a; b=2*c\nend\ncall m(x:y)", {3, 6, 9}, {2, 4, 6}},
      {"y=integral(x*t,t,0,2)", {1, 2, 3}, {2, 4, 6}},
      {"$IF TableRun#=2\ny=-x\n$ELSE\ny=x\n$ENDIF", {1, 2, 3, 4}, {1, -2, 3, 4}},
      {"$IF ParametricTable\ny=x\n$ELSE\ny=0\n$ENDIF", {1, 2}, {1, 2}},
      {"A[1]=5; A[2]=7; A[3]=9; y=A[x]", {3, 1, 2}, {9, 5, 7}},
      {"A[1]=5; A[2]=7; y=x*A[TableRun#]", {1, 10}, {5, 70}},
      {"duplicate i=1,x\nA[i]=i\nend\ny=sum(A[i],i=1,x)", {2, 4, 3}, {3, 10, 6}},
  };
  for (const RunCase& c : cases) {
    for (const bool reverse : {false, true}) {
      SCOPED_TRACE(std::string(c.Equations) + (reverse ? " in reverse" : ""));
      Restart();
      g_tables.ReverseRunOrder = reverse;
      const TableRec& table = MakeRuns(c.Equations, {{"x", c.X}, {"y"}});
      EXPECT_TRUE(DoSolveTable());
      EXPECT_THAT(host_.Messages, IsEmpty());
      EXPECT_THAT(ColumnOf(table, "y"), AreCells(c.Y, 1e-5));
      EXPECT_TRUE(g_problem.SolutionValid);
      // Outside a table run the number is back at 0, so a later solve does not take itself for a
      // run.
      EXPECT_EQ(g_run.TableRunNumber, 0);
    }
  }
}

// Runs with other inputs have other unknowns, so the passes over the equations begin differently: in the
// second run q is an unknown, and p=q+1 is solved on its own once q=2*r has given it.
TEST_F(TableRunTest, EachRunSolvesOnTheirOwnTheEquationsThatItsInputsAllow) {
  // Run 1 enters q=5, which gives p=6 and leaves r to be found; run 2 enters r=3, which gives q=6
  // and then p=7.
  const TableRec& table = MakeRuns("p=q+1; q=2*r", {{"q", {5, kNone}}, {"r", {kNone, 3}}, {"p"}});
  ASSERT_TRUE(DoSolveTable()) << PendingErrorText();
  EXPECT_THAT(ColumnOf(table, "p"), AreCells({6, 7}));
  for (const auto& equation : MainModule().Equations) EXPECT_TRUE(equation->SolvedDirectly) << equation->Text;
}

// The inputs of a run are the cells that hold a value, so the unknowns differ by row. Run 1 has
// x=1, hence z=3 and y=2; run 2 has y=10, hence x+z=20 and x=9; run 3 has x=3, hence z=5 and y=4.
TEST_F(TableRunTest, EachRunHasItsOwnInputs) {
  g_settings.Options.TableSumRow = true;
  TableRec& table = MakeRuns("x+z=2*y; z-x=2", {{"x", {1, kNone, 3, 4}}, {"y", {kNone, 10}}, {"unused"}});
  table.Column(2).Cell(3).Entered = true;  // a blank is no input, whatever its flag
  // Run 4 is outside the range that ends at run 3, so this value must survive the solve.
  table.Column(2).Cell(4).Value = 99;
  table.LastRun = 3;
  ASSERT_TRUE(DoSolveTable());
  EXPECT_THAT(ColumnOf(table, "x"), AreCells({1, 9, 3, 4}));
  EXPECT_THAT(ColumnOf(table, "y"), AreCells({2, 10, 4, 99}));
  EXPECT_THAT(ColumnOf(table, "unused"), AreCells({kNone, kNone, kNone, kNone}));
  EXPECT_TRUE(table.Column(2).Cell(3).Entered) << "the result that fills a blank keeps the cell's flag";
  // The sum covers all four rows, also the one that was not solved: 1+9+3+4=17.
  EXPECT_EQ(CellText(table, table.SumRow(), 1), "17");
}

TEST_F(TableRunTest, StringsAreInputsConditionsAndResults) {
  TableRec& table = MakeRuns("$IF A$='big'\ny=10*x\n$ELSE\ny=x\n$ENDIF\nB$=concat$(A$,'!')",
                             {{"x", {1, 2}}, {"A$"}, {"y"}, {"B$"}});
  // Rows and columns count from 1, and column 2 is A$. The string decides which branch is
  // compiled, so run 1 gives 10*1 and run 2 gives plain x=2.
  RegisterEdit(table, 1, 2, "big");
  RegisterEdit(table, 2, 2, "small");
  ASSERT_TRUE(DoSolveTable()) << PendingErrorText();
  EXPECT_THAT(ColumnOf(table, "y"), AreCells({10, 2}));
  EXPECT_EQ(CellText(table, 2, 4), "small!");
}

TEST_F(TableRunTest, AVariableDeclaredRealNeedsOnlyOneColumn) {
  // x is real, so x_r alone fixes it and no x_i is needed to make the run square. The imaginary
  // part of y is 2*x, that is 2 and 6.
  const TableRec& table = MakeRuns("$COMPLEX ON i\n$REAL x\ny=x*(1+2*i)", {{"x_r", {1, 3}}, {"y_i"}});
  ASSERT_TRUE(DoSolveTable()) << host_.Messages.back();
  EXPECT_THAT(ColumnOf(table, "y_i"), AreCells({2, 6}));
}

TEST_F(TableRunTest, EveryRunDrawsNewRandomNumbers) {
  // y does not depend on x, so the equal inputs give no reason for the results to differ. A value
  // kept from an earlier run, in the equations or inside the function, would make the set smaller
  // than three.
  for (const char* text : {"y=random(0,1); z=x", "function f(a)\nf=random(0,a)\nend\ny=f(1); z=x"}) {
    const TableRec& table = MakeRuns(text, {{"x", {1, 1, 1}}, {"y"}});
    ASSERT_TRUE(DoSolveTable());
    const std::vector<double> drawn = ColumnOf(table, "y");
    EXPECT_EQ(std::set(drawn.begin(), drawn.end()).size(), 3u) << text;
  }
}

TEST_F(TableRunTest, GuessesFollowTheRunsOnRequestAndComeBackAfterwards) {
  for (const bool update : {true, false}) {
    Restart();
    g_tables.UpdateGuesses = update;
    // The roots are x-1 and x+1: a run finds the one that is nearer to its guess.
    const TableRec& table = MakeRuns("(y-x)^2=1", {{"x", {3, 1.5, 0.5}}, {"y"}});
    ASSERT_TRUE(DoSolveTable());
    // From the guess 1, run 1 has the roots 2 and 4 and finds 2. Run 2 has 0.5 and 2.5: the
    // updated guess 2 leads to 2.5, the original guess 1 to 0.5. Run 3 has -0.5 and 1.5 and ends
    // at 1.5 either way.
    EXPECT_THAT(ColumnOf(table, "y"), AreCells({2, update ? 2.5 : 0.5, 1.5}, 1e-5));
    // The guess that the runs moved is put back, so a solve does not change where the next one
    // starts.
    EXPECT_EQ(VariableOf("y").Guess, 1);
  }
}

TEST_F(TableRunTest, FailedRunsAreBlankAndNamed) {
  g_tables.StopIfErrorOccurs = false;
  // Together the equations give y=ln(x) and z=0, so the runs with a negative x fail and the others
  // give ln(1)=0 and ln(2)=0.693147.
  const TableRec& table = MakeRuns("y+z=ln(x); z=y-ln(x)", {{"x", {-2, 1, -1, 2}}, {"y"}});
  // Each run number carries its own trailing space, hence the two spaces before "of".
  const std::string summary = "One or more errors occurred in runs 1 3  of Table 1.";
  ASSERT_TRUE(DoSolveTable({.TablesChosen = 1}));
  EXPECT_THAT(ColumnOf(table, "y"), AreCells({kNone, 0, kNone, 0.693147}));
  EXPECT_THAT(host_.Messages, ElementsAre(summary));

  // Without TablesChosen the same summary goes to the warnings instead, and the number of messages
  // stays at one.
  ASSERT_TRUE(DoSolveTable());
  EXPECT_EQ(host_.Messages.size(), 1u);
  EXPECT_EQ(g_warnings.Lines.back().Text, summary);

  // A long list of runs is cut, wherever that falls: the message shows the first 120 characters of it.
  Restart();
  g_tables.StopIfErrorOccurs = false;
  MakeRuns("y=ln(x)", {{"x", std::vector<double>(120, -1)}, {"y"}});
  std::string runs;
  // Runs 1 to 9 take 18 characters and runs 10 to 43 take 34*3=102, so the cut at 120 falls just
  // behind the space after 43.
  for (int run = 1; run <= 120; ++run) runs += std::to_string(run) + ' ';
  ASSERT_TRUE(DoSolveTable({.TablesChosen = 1}));
  EXPECT_EQ(host_.Messages.back(),
            "One or more errors occurred in runs " + runs.substr(0, 120) + " of Table 1.");
}

// Whatever the answer to the question, the user has heard of the failure, and nothing is left pending.
TEST_F(TableRunTest, TheDebugQuestionOfARunThatIsNotSquareLeavesNoErrorBehind) {
  for (const Answer answer : {Answer::No, Answer::Yes}) {
    Restart();
    // In run 2 the one equation y=x has two unknowns, which brings up the question.
    MakeRuns("y=x", {{"x", {1, kNone}}, {"y"}});
    host_.Answers = {answer};
    EXPECT_FALSE(DoSolveTable());
    EXPECT_THAT(host_.Messages.back(), testing::EndsWith("Show Debug information?"));
    EXPECT_FALSE(Failed());
  }
}

TEST_F(TableRunTest, TheFirstErrorEndsTheSolveAndIsShownOnce) {
  // Y holds what the table must show afterwards: runs before the failure keep their results, the
  // failed run and those after it are blank. Shown is the start of the single message.
  const struct {
    const char* Equations;
    std::vector<double> X, Y;
    const char* Shown;
  } cases[] = {
      {"y=ln(x)", {1, -1, 2}, {0, kNone, kNone}, "Table 1, Run 2: "},
      {"y=x", {1, kNone, 2}, {1, kNone, kNone}, "Error in Run 2: There "},
      {"x=2; y=x", {kNone, 5}, {2, kNone}, "Table 1, Run 2: x is previously set"},
      {"y=integral(x,x,0,2)", {kNone, 5}, {2, kNone}, "Table 1, Run 2: x is used as an integration"},
      {"y^2+z^2=x; y=z", {2, -2}, {1, kNone}, "Run 2: "},
      {"y=integral(x,t)", {1}, {kNone}, "Table 1, Run 1: t: The second argument"},
      {"A[1]=1; y=integral(A[TableRun#],x)", {1}, {kNone}, "Table 1, Run 1: It is not possible"},
      {"y=x+", {1}, {kNone}, "Table 1, Run 1: "},
      {"$IF TableRun#=2\ny=x+\n$ELSE\ny=x\n$ENDIF", {1, 2, 3}, {1, kNone, kNone}, "Table 1, Run 2: "},
  };
  // Some cases fail because of what a run enters: in "x=2; y=x" a blank x is solved as 2, while an
  // entered 5 sets x a second time. In the last case the faulty text is compiled when TableRun# is
  // 2, so run 1 still succeeds.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Equations);
    Restart();
    const TableRec& table = MakeRuns(c.Equations, {{"x", c.X}, {"y"}});
    EXPECT_FALSE(DoSolveTable());
    EXPECT_THAT(ColumnOf(table, "y"), AreCells(c.Y));
    EXPECT_THAT(host_.Messages, ElementsAre(StartsWith(c.Shown)));
    EXPECT_FALSE(g_problem.SolutionValid);
    // A solve that fails part way has to restore the guesses as a finished one does.
    EXPECT_EQ(VariableOf("y").Guess, 1);
  }
}

// The compile of a run counts against its limit too, so an endless routine costs the limit once, not once for
// each attempt to solve it.
TEST_F(TableRunTest, ARunEndsAtTheTimeLimit) {
  // f starts at x, which is 1 or 2, and grows, so UNTIL (f<0) is never met and the time limit is
  // what ends the loop.
  MakeRuns("$STOPCRITERIA TIME=1\nFUNCTION f(a)\nf:=a\nREPEAT\nf:=f+1\nUNTIL (f<0)\nEND\ny=f(x)",
           {{"x", {1, 2}}, {"y"}});
  const int64_t start = TickCount();
  EXPECT_FALSE(DoSolveTable());
  EXPECT_LT(TickCount() - start, 4'000);
  EXPECT_THAT(host_.Messages, ElementsAre(HasSubstr("The maximum time specified in the Stop Criteria")));
}

TEST_F(TableRunTest, ARunThatCallsErrorShowsHowFarItCame) {
  g_tables.StopIfErrorOccurs = false;
  const TableRec& table = MakeRuns(
      "function f(a)\nif (a>3) then call error('Too big')\nf=a\nend\ny=2*x; z=f(y)", {{"x", {1, 2}}, {"y"}});
  ASSERT_TRUE(DoSolveTable());
  // Unlike other failed runs, run 2 is not blanked: y=4 was found before f(4) called the error,
  // and it stays in the table while the run is still named in the warning.
  EXPECT_THAT(ColumnOf(table, "y"), AreCells({2, 4}));
  EXPECT_THAT(g_warnings.Lines.back().Text, HasSubstr("runs 2 "));
}

TEST_F(TableRunTest, ConstrainedRunsAreStoredAndNamed) {
  const TableRec& table = MakeRuns("y+z=2*x; y-z=0", {{"x", {1, 8, 2}}, {"y"}});
  // The equations give y=z=x, so run 2 wants y=8 and is held at the limit 5. That counts as a
  // solved run with a message, not as a failure.
  VariableOf("y").UpperLimit = 5;
  ASSERT_TRUE(DoSolveTable());
  EXPECT_THAT(ColumnOf(table, "y"), AreCells({1, 5, 2}));
  EXPECT_THAT(host_.Messages, ElementsAre(HasSubstr("run(s) 2  of Table 1 were constrained")));
}

TEST_F(TableRunTest, StoppingKeepsTheFinishedRuns) {
  // Answers the poll with a stop while run 3 is current, so two runs are finished by then. Each
  // progress report restarts the interrupt polling.
  class Impatient : public ScriptedHost {
    void ShowSolveProgress(const SolveProgress&) override { RestartInterruptPolling(); }
    bool PollStop() override { return g_run.TableRunNumber == 3; }
  } host;
  // The host is a local object, so host_ must be set again before the test returns. The checks in
  // between are EXPECTs, since a failed ASSERT would return first and leave the engine pointing at
  // a destroyed host.
  SetHost(&host);
  g_tables.StopIfErrorOccurs = false;
  TableRec& table = MakeRuns("y=2*x\n$DOLAST\nz=1\n$ENDDOLAST", {{"x", {1, 2, 3, 4}}, {"y"}});
  // Run 4 is inside the range, so this old value must be gone although the solve never gets that
  // far.
  table.Column(2).Cell(4).Value = 99;
  EXPECT_FALSE(DoSolveTable());
  EXPECT_THAT(ColumnOf(table, "y"), AreCells({2, 4, kNone, kNone}));
  // A stop by the user is not an error: nothing is shown, though the solve reports false.
  EXPECT_THAT(host.Messages, IsEmpty());
  EXPECT_FALSE(g_run.Calculating);
  SetHost(&host_);
}

TEST_F(TableRunTest, IntegratesOverTheRuns) {
  // The trapezoid rule gives y' = -y the factor (1 - h/2) / (1 + h/2) for each step.
  const TableRec& table =
      MakeRuns("a=integral(2*t,t); y=1+integral(-y,t)", {{"t", {0, 1, 2, 2.5}}, {"a"}, {"y"}});
  // The second solve must start the integrals anew and not add to the first. The integral of 2*t
  // is exact under the trapezoid rule, t^2; for y the two steps of 1 give the factor 1/3 each, and
  // the last step of 0.5 gives 0.75/1.25=0.6.
  for (int solve = 1; solve <= 2; ++solve) {
    ASSERT_TRUE(DoSolveTable()) << PendingErrorText();
    EXPECT_THAT(ColumnOf(table, "a"), AreCells({0, 1, 4, 6.25}));
    EXPECT_THAT(ColumnOf(table, "y"), AreCells({1, 1 / 3.0, 1 / 9.0, 0.6 / 9}));
  }
}

TEST_F(TableRunTest, TheIntegralTableHasATabForEachRunThatIntegrated) {
  g_tables.StopIfErrorOccurs = false;
  // In reverse the runs go 3, 2, 1, and the tabs follow that order. Run 2 fails at sqrt(-1) and
  // gets no tab.
  g_tables.ReverseRunOrder = true;
  MakeRuns("k=sqrt(x); y=integral(k,t,0,k,0.5)\n$INTEGRALTABLE t:1, y", {{"x", {1, -1, 4}}, {"y"}});
  ASSERT_TRUE(DoSolveTable());
  const TableRec& integral = *CurrentTable(TableKind::Integral);
  EXPECT_THAT(integral.RunCaptions, ElementsAre("Run 3", "Run 1"));
  // Column 2 is y. The first tab is run 3, where k=2, so y=2*t is 0, 2 and 4 at t=0, 1 and 2.
  const std::vector<Real>& first_tab = integral.Column(2).RunSnapshots.at(0);
  EXPECT_THAT(std::vector<double>(first_tab.begin(), first_tab.end()), AreCells({0, 2, 4}));
  // The column itself shows run 1, the last one solved. There k=1 and t ends at 1, so the third
  // row is blank.
  EXPECT_THAT(ColumnOf(integral, "y"), AreCells({0, 1, kNone}));

  // A copy and not the reference, because reading the document replaces the current tables, and
  // the comparison needs the values from before.
  const TableRec made = integral;
  ASSERT_TRUE(SaveDocument(folder_ / "runs.zor", {}));
  ASSERT_TRUE(ReadDocument(folder_ / "runs.zor"));
  EXPECT_EQ(RunTabCaptions(*CurrentTable(TableKind::Integral)), made.RunCaptions);
  EXPECT_EQ(CurrentTable(TableKind::Integral)->Column(2).RunSnapshots, made.Column(2).RunSnapshots);
}

// A failed run that the solve goes on from is exported too, with the values that it left.
TEST_F(TableRunTest, ExportsALineForEachRunAndSavesTheFinishedTable) {
  g_tables.StopIfErrorOccurs = false;
  MakeRuns(
      "y=sqrt(x); A[1]=y\n$EXPORT 'runs.csv' y:F0\n$EXPORT /F 'last.csv' y:F0\n"
      "$SAVETABLE Parametric 'table.csv'\n$SAVETABLE Arrays 'arrays.csv' /A\n"
      "$DOLAST\ns=sumparametric('Table 1','y')\n$EXPORT 'sum.csv' s:F0\n$ENDDOLAST",
      {{"x", {-1, 4, -9, 16}}, {"y"}});
  const auto values = [this](const char* file) {
    return ReplaceAll(RemoveAll(ReadFile(file), ' '), "\r\n", "|");
  };
  for (const bool reverse : {false, true}) {
    g_tables.ReverseRunOrder = reverse;
    // The plain export must drop this old line at the first run and then add one line for each
    // run.
    WriteFile("runs.csv", "stale\r\n");
    // The /A export adds to its file, so it is emptied here; otherwise the second pass would find
    // the lines of the first.
    WriteFile("arrays.csv", "");
    ASSERT_TRUE(DoSolveTable()) << PendingErrorText();
    // A failed run exports the y left over from before: forward that is 1, then 2, after run 2
    // gave 2. In reverse, run 4 gives 4, run 3 repeats it, run 2 gives 2 and run 1 repeats that.
    EXPECT_EQ(values("runs.csv"), reverse ? "4|4|2|2|" : "1|2|2|4|");
    EXPECT_EQ(values("last.csv"), "4|");
    // The sum reads the table, where the failed runs are blank, so it is 2+4=6 and not the total
    // of the exported lines.
    EXPECT_EQ(values("sum.csv"), "6|");
    EXPECT_THAT(values("table.csv"), HasSubstr("16,4"));
    EXPECT_THAT(values("arrays.csv"), StartsWith(reverse ? "4|4|2|2|" : "1|2|2|4|"));
  }
}

// The file that a run adds to stays open from one run to the next; one that each run replaces must not.
TEST_F(TableRunTest, ExportsThatReplaceOrAddToTheirFileAtEveryRun) {
  MakeRuns("y=x^2\n$EXPORT /C 'each.csv' y:F0\n$EXPORT /A 'grow.csv' y:F0", {{"x", {1, 2, 3}}, {"y"}});
  const auto values = [this](const char* file) {
    return ReplaceAll(RemoveAll(ReadFile(file), ' '), "\r\n", "|");
  };
  // The line already in the file shows that /A keeps old content, also at the first run of a
  // solve.
  WriteFile("grow.csv", "0\r\n");
  ASSERT_TRUE(DoSolveTable()) << PendingErrorText();
  EXPECT_EQ(values("each.csv"), "9|");
  EXPECT_EQ(values("grow.csv"), "0|1|4|9|");
  ASSERT_TRUE(DoSolveTable()) << PendingErrorText();
  EXPECT_EQ(values("each.csv"), "9|");
  EXPECT_EQ(values("grow.csv"), "0|1|4|9|1|4|9|");
}

// A run that compiles other equations may number the variables otherwise; each item still finds its own.
TEST_F(TableRunTest, ExportsFindTheirVariablesWhenARunNumbersThemAnew) {
  MakeRuns("$IF TableRun#=2\nq=5; y=q+x\n$ELSE\ny=x^2\n$ENDIF\nz=y+1\n$EXPORT /A 'items.csv' z:F0 q:F0 y:F0",
           {{"x", {1, 2, 3}}});
  ASSERT_TRUE(DoSolveTable()) << PendingErrorText();
  // In runs 1 and 3 the equations have no q, and the item prints its name instead of a value. Run
  // 2 has q=5, y=7 and z=8.
  EXPECT_EQ(ReplaceAll(RemoveAll(ReadFile("items.csv"), ' '), "\r\n", "|"), "2,Q,1|8,5,7|10,Q,9|");
}

// A table calculation reads the directive once, but the file that a string variable names is read at each
// run, and so are the elements of a range.
TEST_F(TableRunTest, ExportsFollowTheStringThatNamesTheirFile) {
  // n=2 limits the range to the first two of three elements, x and 2*x, so run 3 exports 3 and 6.
  MakeRuns(
      "F$=concat$(concat$('run', string$(TableRun#)), '.csv')\nn=2\nduplicate i=1,3\nA[i]=i*x\nend\n"
      "$EXPORT /A F$ x:F0\n$EXPORT /A 'range.csv' A[1..n]",
      {{"x", {1, 2, 3}}});
  const auto values = [this](const std::string& file) {
    return ReplaceAll(RemoveAll(ReadFile(file), ' '), "\r\n", "|");
  };
  ASSERT_TRUE(DoSolveTable()) << PendingErrorText();
  EXPECT_EQ(values("run1.csv"), "1|");
  EXPECT_EQ(values("run2.csv"), "2|");
  EXPECT_EQ(values("run3.csv"), "3|");
  EXPECT_EQ(values("range.csv"),
            "1.00000000E+00,2.00000000E+00|2.00000000E+00,4.00000000E+00|3.00000000E+00,6.00000000E+00|");
}

TEST_F(TableRunTest, ARunReadsTheResultsOfEarlierOnes) {
  // This works when each run's results are in the table before the next run starts: y is 1, then
  // 2+1=3, then 3+3=6.
  const TableRec& table = MakeRuns(
      "function before(r)\nif (r=1) then before=0 else before=TableValue('Table 1',r-1,'y')\nend\n"
      "y=x+before(TableRun#)",
      {{"x", {1, 2, 3}}, {"y"}});
  ASSERT_TRUE(DoSolveTable()) << PendingErrorText();
  EXPECT_THAT(ColumnOf(table, "y"), AreCells({1, 3, 6}));
}

TEST_F(TableRunTest, TheLastRunIsLeftForTheArraysTableAndDoLast) {
  const TableRec& table = MakeRuns("y=2*x; A[1]=y\n$DOLAST\nlast=y+1\n$ENDDOLAST", {{"x", {1, 2, 3}}, {"y"}});
  ASSERT_TRUE(DoSolveTable()) << PendingErrorText();
  EXPECT_THAT(ColumnOf(table, "y"), AreCells({2, 4, 6}));
  // The arrays table has no row for each run; it shows the last one, where y=6, and $DOLAST makes
  // 7 of the same solution.
  EXPECT_THAT(ColumnOf(*CurrentTable(TableKind::Arrays), "A[i]"), AreCells({6}));
  EXPECT_NEAR(ValueOf("last"), 7, 1e-9);
}

}  // namespace
}  // namespace zor
