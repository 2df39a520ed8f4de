/*
 * Sends whole equation texts through compiling, checking and solving, then compares the variables,
 * the flags in g_problem and what the host was asked to show. Solve reports success or failure,
 * while ErrorOf runs a text that should fail and hands back the error's number, message and
 * selected source. The host plays the user: answers are queued before a solve that will ask a
 * question, and a stop request is a callback. Restart separates cases that must not inherit
 * values, and tests of recovery or of kept solutions leave it out on purpose.
 */
#include "engine/language/driver.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/separators.h"
#include "engine/core/settings.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/language/attachments.h"
#include "engine/language/compile_statistics.h"
#include "engine/platform/clock.h"
#include "engine/platform/scoped_value.h"
#include "tests/support/engine_test.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;
using DriverTest = EngineTest;

// A text and the values it must give; an empty list means that it just has to solve without a
// message.
struct SolvedCase {
  std::string Text;
  std::vector<std::pair<std::string, double>> Values;
};

// Some rows fix the rules of arithmetic: -2^2 is -(2^2)=-4, 2^3^2 is (2^3)^2=64, and 1:30 is 1.5.
// TRUNC(10^3) would show a power that came out slightly under 1000. In the complex row z=11-2i, so
// w=(11+2i)/125, which is 0.088 and 0.016i. The array table spans rows 2 to 5 for x and y, hence 4
// rows and 2 columns.
TEST_F(DriverTest, SolvesEquations) {
  const SolvedCase kCases[] = {
      {"x^2+y^2=25; x-y=1", {{"x", 4}, {"y", 3}}},
      {"a=-2^2; b=2^3^2; e=1:30; g=TRUNC(10^3); h=SIN(30)",
       {{"a", -4}, {"b", 64}, {"e", 1.5}, {"g", 1000}, {"h", 0.5}}},
      {"p=PRODUCT(i+1,i=1,3); s=SUM(i^2,i=-2,2)", {{"p", 24}, {"s", 10}}},
      {"$COMPLEX ON i\nz=(3+4*i)*(1-2*i); w*z=1", {{"z_r", 11}, {"z_i", -2}, {"w_r", 0.088}, {"w_i", 0.016}}},
      {"c=b*2; b=a+1; a=1", {{"c", 4}}},
      {"x[n]=7; n=3; y=x[3]", {{"y", 7}}},
      {"n=1+2; x[n]=7", {{"x[3]", 7}}},
      {"x[2..5]=[1,2,3,4]; y[3]=1; r=NArrayRows(0); c=NArrayColumns(0)", {{"r", 4}, {"c", 2}}},
      {"{nothing but a comment}", {}},
  };
  for (const SolvedCase& row : kCases) {
    Restart();
    ASSERT_TRUE(Solve(row.Text)) << row.Text;
    EXPECT_TRUE(g_problem.SolutionValid && g_problem.EquationsCompiled);
    EXPECT_THAT(host_.Messages, testing::IsEmpty());
    for (const auto& [name, value] : row.Values)
      EXPECT_NEAR(ValueOf(name), value, 1e-6) << name << ": " << row.Text;
  }
}

// There is no Restart between rows, since recovery from the previous error is part of what is
// tested. Messages are cleared by hand so that the count of one belongs to this statement.
TEST_F(DriverTest, ShowsEachErrorOnceAtItsStatementAndRecovers) {
  const std::pair<std::string, Msg> kCases[] = {
      {"a=4", Msg::VariableAlreadySet},
      {"x=(1+2", Msg::UnmatchedParentheses},
      {"x=SIN(1,2)", Msg{312}},
      {"x=foo(1)", Msg{378}},
      {"x=1/0", Msg{4}},
      {"x=SQRT(-1)", Msg{8}},
      {"x=10^5000", Msg{319}},
      {"x[1..3]=[1,2]", Msg{751}},
      {"CALL missing(1:x)", Msg::BadCallStatement},
      {"END", Msg::UnmatchedEnd},
  };
  for (const auto& [statement, number] : kCases) {
    host_.Messages.clear();
    const SolveError error = ErrorOf("a=3 {first}\nb=2;  " + statement + " {last}\nc=1");
    EXPECT_EQ(error.Number, number) << statement << ": " << error.Shown;
    // The neighbouring statement on the line, the blanks and the comment must all stay outside the
    // selection.
    EXPECT_EQ(error.Selected, statement);
    EXPECT_EQ(host_.Messages.size(), 1u) << statement;
    EXPECT_FALSE(g_problem.SolutionValid || g_problem.EquationsCompiled);

    ASSERT_TRUE(Solve("x^2+y^2=25; x-y=1")) << "after " << statement;
    EXPECT_NEAR(ValueOf("x"), 4, 1e-6);
  }
}

// Even 3=3, which is true, is refused, because it determines nothing. The third text has a proper
// equation beside the constant one, and the error must still pick out the constant one.
TEST_F(DriverTest, AnEquationWithoutAVariableFailsEvenWhereNoEquationHasOne) {
  for (const char* statement : {"3=4", "3=3", "x=1\n3=4"}) {
    Restart();
    const SolveError error = ErrorOf(statement);
    EXPECT_EQ(error.Number, Msg::EquationWithoutVariable) << statement;
    // The last character of each text is the right-hand side of its faulty equation, so "3=" plus
    // that character rebuilds the statement expected in the selection.
    EXPECT_EQ(error.Selected, "3=" + std::string(1, statement[std::strlen(statement) - 1])) << statement;
    EXPECT_FALSE(g_problem.SolutionValid) << statement;
  }
  // A call whose only output is a constant leaves an equation and no unknown.
  Restart();
  EXPECT_THAT(ErrorOf("PROCEDURE p(x:y)\ny:=x+1\nEND\nCALL p(1:3)").Shown, HasSubstr("is overspecified"));
  EXPECT_FALSE(g_problem.SolutionValid);
}

// A message box shows its text as it stands: no "&" is a mnemonic there, so none may be doubled.
TEST_F(DriverTest, AnIllegalCharacterIsNamedAmongTheCharactersANameMayHold) {
  EXPECT_THAT(ErrorOf("x = _y").Shown,
              testing::EndsWith("the following characters ! $ % & ~ _ # . @.  The illegal character is _."));
}

// Comments nest: {b} closes itself and leaves the outer brace open, so the selection runs from
// that outer brace to the end of the text. The line break comes back as CR LF although the text
// was given with LF.
TEST_F(DriverTest, PointsAtAnOpenComment) {
  const SolveError error = ErrorOf("x=1\ny=2 {a {b} c\nz=3");
  EXPECT_EQ(error.Number, Msg::UnmatchedComment);
  EXPECT_EQ(error.Selected, "{a {b} c\r\nz=3");
}

// The unmatched parenthesis stops the compile before any value is touched, so x keeps the 3 of the
// first solve.
TEST_F(DriverTest, AFailedCompileKeepsTheLastSolution) {
  ASSERT_TRUE(Solve("x+y=5; x-y=1"));
  EXPECT_FALSE(Solve("x+y=5; x-y=(1"));
  EXPECT_NEAR(ValueOf("x"), 3, 1e-9);
}

// With no answer queued the offer is declined: the solve ends as cancelled and the hook is not
// called. After a Yes the hook receives the main module, but the solve still fails.
TEST_F(DriverTest, OffersTheDiagnosisOfASetThatIsNotSquare) {
  const ModuleRec* diagnosed = nullptr;
  const ScopedValue hook(g_attachments.ShowDiagnosis, [&](const ModuleRec& module) { diagnosed = &module; });
  EXPECT_EQ(ErrorOf("x+y=3").Shown,
            "There is one equation and 2 variables.  The problem is underspecified and cannot be solved. "
            "Show Debug information?");
  EXPECT_TRUE(FailedWith(Msg::Cancelled));
  EXPECT_EQ(diagnosed, nullptr);

  host_.Answers = {Answer::Yes};
  // x=2 and y=1 satisfy all three equations, yet the set is refused, since it is the count of
  // equations and variables that decides.
  EXPECT_THAT(ErrorOf("x+y=3; x-y=1; x*y=2").Shown,
              HasSubstr("3 equations and 2 variables.  The problem is over"));
  EXPECT_EQ(diagnosed, &MainModule());
  EXPECT_FALSE(g_problem.SolutionValid);

  // In batch mode nobody can answer, so the text goes to the log instead of a question.
  g_mode.BatchMode = true;
  EXPECT_FALSE(Solve("x+y=3"));
  EXPECT_THAT(host_.Log, ElementsAre(HasSubstr("underspecified")));
}

// Its unknowns were never solved: what they hold is a guess, which must not pass for a result.
TEST_F(DriverTest, ASetThatIsNotSquareGivesItsUnknownsBackTheValuesTheyHad) {
  // Both answers must leave the same values behind, so looking at the diagnosis may not change the
  // outcome. In the first set x keeps the 3 of the earlier solve while z=2 can be solved alone; in
  // the second u is new and has no earlier value to return to.
  for (const Answer answer : {Answer::No, Answer::Yes}) {
    Restart();
    ASSERT_TRUE(Solve("x+y=5; x-y=1"));
    host_.Answers = {answer};
    EXPECT_FALSE(Solve("x+y=5; z=2"));
    EXPECT_NEAR(ValueOf("x"), 3, 1e-9) << "the last solution's";
    EXPECT_EQ(ValueOf("z"), 2) << "solved by itself";
    host_.Answers = {answer};
    EXPECT_FALSE(Solve("u=x+v"));
    EXPECT_FALSE(HasMainValue(FindVariable(MainModule(), "u"))) << "never solved";
  }
}

// A check solves what it can by itself; the rest keep the last solution, as the diagram shows it.
TEST_F(DriverTest, ACheckLeavesWhatItCannotSolveWithTheLastSolution) {
  ASSERT_TRUE(Solve("x=5; y=x^2+1000; z=2"));
  // Removing x=5 leaves y without a way to be worked out, so it keeps 5^2+1000=1025, while z is
  // solved afresh. The flag below has to be cleared, or CheckEquations would take the old compile
  // as current and skip the new text.
  SetEquationText("y=x^2+1000; z=3");
  g_problem.EquationsCompiled = false;  // as an edit makes it
  EXPECT_TRUE(CheckEquations(/*solve_direct=*/true));
  EXPECT_EQ(ValueOf("y"), 1025) << "not its guess";
  EXPECT_EQ(ValueOf("z"), 3);
}

// One iteration is too few for this pair of equations, so the block is sure to stop early. The
// queued Yes accepts the offer, which opens the residuals window, and no second message may
// follow.
TEST_F(DriverTest, OffersTheResidualsWhenABlockDoesNotConverge) {
  host_.Answers = {Answer::Yes};
  const SolveError error = ErrorOf("$STOPCRITERIA ITER=1\nx^2+y^2=2500; x-y^3=1");
  EXPECT_THAT(error.Shown, StartsWith("The problem failed to converge"));
  EXPECT_EQ(host_.Messages.size(), 1u);
  EXPECT_TRUE(host_.ShownWindows.contains(ChildWindowTag::Residuals));
}

// The inner DUPLICATE runs from 1 to 0 and makes no equations, so the outer one would count to two
// billion in silence unless it polls for a stop. The change to radians calls for a second pass,
// which must not begin once the user has stopped the first.
TEST_F(DriverTest, StopsQuietlyWhenAskedEvenWithASecondPassPending) {
  host_.WantsToStop = [] { return true; };
  RestartInterruptPolling();
  EXPECT_EQ(ErrorOf("$UNITSYSTEM RAD\nDUPLICATE i=1,2000000000\nDUPLICATE j=1,0\nEND\nEND").Number,
            Msg::Cancelled);
  EXPECT_THAT(host_.Messages, testing::IsEmpty());
  // The callback would go on answering yes, so it is removed before showing that a normal solve
  // works again.
  host_.WantsToStop = {};
  EXPECT_TRUE(Solve("x=1"));
}

// Loops that never end by themselves: each must give way to the time limit and to the user's stop.
TEST_F(DriverTest, EndlessRoutinesAndIntegrationsStopAtTheTimeLimit) {
  // The first two loop inside a function, one by REPEAT with a condition that a growing f never
  // meets and one by GOTO. The third takes steps of 1e-4000 over a range of 1e3999, so no loop in
  // the text itself is to blame.
  const char* kEndless[] = {
      "FUNCTION f(a)\nf:=a\nREPEAT\nf:=f+1\nUNTIL (f<0)\nEND\nx=f(1)",
      "FUNCTION f(a)\nf:=a\n10: f:=f+1\nGOTO 10\nEND\ny=2\nx=f(y)",
      "x=integral(t,t,0,1e3999,1e-4000)",
  };
  for (const char* text : kEndless) {
    const int64_t start = TickCount();
    EXPECT_EQ(ErrorOf(std::string("$STOPCRITERIA TIME=1\n") + text).Number, Msg::TimeLimitExceeded) << text;
    EXPECT_LT(TickCount() - start, 10'000) << text;

    // The request stands before the solve begins, so the result must be a cancellation and not a
    // time limit.
    host_.WantsToStop = [] { return true; };
    RestartInterruptPolling();
    EXPECT_EQ(ErrorOf(text).Number, Msg::Cancelled) << text;
    host_.WantsToStop = {};
  }
}

// Joins count copies with nothing between them, so the line must bring its own line break. A count
// of 0 gives an empty text.
std::string Repeated(std::string_view line, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line;
  return text;
}

// What lies beyond a limit is named, with the limit, rather than being taken for some other mistake.
TEST_F(DriverTest, TextsBeyondTheLimitsSayWhichLimit) {
  // Two files make the smallest chain that is too deep: the text includes outer.txt, which in turn
  // includes inner.txt.
  WriteFile("inner.txt", "b=2");
  WriteFile("outer.txt", "$INCLUDE inner.txt\na=1");
  // Puts all the opening lines before the one step and all the closing lines after it, so the
  // statements are nested count deep and not merely set one after another.
  const auto routine = [](std::string_view open, std::string_view close, int count) {
    return "FUNCTION f(x)\ni:=0\n" + Repeated(open, count) + "i:=i+1\n" + Repeated(close, count) +
           "f:=i\nEND\ny=f(1)";
  };
  const std::pair<std::string, std::string> kCases[] = {
      {"$INCLUDE outer.txt\nc=a+b", "$INCLUDE inner.txt is in outer.txt, which is itself included"},
      {routine("IF (x>0) THEN\n", "ENDIF\n", 10'000), "f has more than 1381 IF statements"},
      {routine("REPEAT\n", "UNTIL (i>0)\n", 1'000), "f has more than 765 REPEAT statements"},
      {"x = 1e4000\ny = x+1", "The number 1e4000 is beyond 1E3999"},
  };
  for (const auto& [text, message] : kCases) {
    EXPECT_THAT(ErrorOf(text).Shown, HasSubstr(message)) << message;
  }
  // Calls nested beyond the limit once made every level try every fallback of the others, for hours.
  const auto chain = [](int depth) {
    std::string text;
    for (int level = 1; level < depth; ++level)
      text += fmt::format("SUBPROGRAM S{}(x:y)\nCALL S{}(x:y)\nEND\n", level, level + 1);
    return text + fmt::format("SUBPROGRAM S{}(x:y)\ny=x+1\nEND\nCALL S1(1:z)", depth);
  };
  // The time matters as much as the message here: a retry at each level would multiply with the
  // depth, so the error has to end the whole chain at once.
  const int64_t start = TickCount();
  const SolveError too_deep = ErrorOf(chain(1000));
  EXPECT_EQ(too_deep.Number, Msg::CallsNestedTooDeep);
  EXPECT_THAT(too_deep.Shown, HasSubstr("at most 999 levels deep"));
  EXPECT_LT(TickCount() - start, 20'000);
  // One level fewer is exactly the limit, which proves that the bound is not off by one.
  EXPECT_TRUE(Solve(chain(999)));
  // Just within them, all is well.
  EXPECT_TRUE(Solve(routine("IF (x>0) THEN\n", "ENDIF\n", 1381)));
  EXPECT_TRUE(Solve(routine("REPEAT\n", "UNTIL (i>0)\n", 765)));
  EXPECT_TRUE(Solve("z = 1e3999"));
}

// The labels of IF and REPEAT are numbered apart, and past a thousand IFs the two schemes met.
TEST_F(DriverTest, ManyIfsAndRepeatsKeepTheirOwnLabels) {
  // With x=1 the IFs add 1200 to j and the loop brings i to 3, giving 1203; with x=-1 they give
  // -1200+3=-1197. A jump to a label of the other kind would spoil these sums, and both orders are
  // tried because either kind may come first.
  const std::string ifs = Repeated("IF (x>0) THEN\nj:=j+1\nELSE\nj:=j-1\nENDIF\n", 1200);
  const std::string loop = "REPEAT\ni:=i+1\nUNTIL (i>=3)\n";
  for (const std::string& body : {ifs + loop, loop + ifs}) {
    ASSERT_TRUE(Solve("FUNCTION f(x)\ni:=0\nj:=0\n" + body + "f:=i+j\nEND\ny=f(1)\nz=f(-1)"))
        << body.substr(0, 20);
    EXPECT_EQ(ValueOf("y"), 1203);
    EXPECT_EQ(ValueOf("z"), -1197);
  }
  // IFs and REPEATs share one supply of labels: 1000 IFs take 2000 of them and leave 763 for REPEAT.
  const std::string too_many =
      Repeated("IF (x>0) THEN\nENDIF\n", 1000) + Repeated("REPEAT\nUNTIL (x>0)\n", 800);
  // The 800 loops exceed the usual 765 as well, so it is the number in the message that shows the
  // IFs' share has been taken off.
  EXPECT_THAT(ErrorOf("FUNCTION f(x)\n" + too_many + "f:=x\nEND\ny=f(1)").Shown,
              HasSubstr("f has more than 763 REPEAT statements"));
}

// The first part compiles in check mode, so the counts are reported but x stays unknown.
TEST_F(DriverTest, ChecksWithoutSolvingAndSumsUp) {
  SetEquationText("a=1; x+y=3; x-y=a");
  ASSERT_TRUE(CompileEquations({.CheckMode = true, .ShowStatistics = true}));
  EXPECT_THAT(host_.Messages, ElementsAre(testing::MatchesRegex(
                                  "There are 3 equations and 3 variables.  No syntax errors were detected.  "
                                  "Compilation time: [0-9]*\\.[0-9] sec")));
  EXPECT_TRUE(VariableOf("x").IsUnknown());

  // The five variables are A, t, k, b and m. Two equations, the integration variable t and the one
  // table variable passed as an argument leave 5-2-1-1=1 degree of freedom.
  ASSERT_TRUE(Check("A=INTEGRAL(t*k,t,0,1); b=k+m"));
  const CompileStatistics statistics = MakeCompileStatistics(MainModule(), 1);
  EXPECT_EQ(statistics.Text,
            "There are 2 equations and 5 variables with 1 variable used for integration and 1 set in the "
            "Parametric table.  The problem is underspecified and cannot be solved.");
  EXPECT_EQ(statistics.DegreesOfFreedom, 1);
}

// The locale by itself is not enough: the text stays English until the marker file is in the
// program folder. The expected \351 is the accented e as a single Latin-1 byte, not as UTF-8.
TEST_F(DriverTest, SumsUpInFrenchWhereTheMarkerFileIs) {
  ASSERT_TRUE(Check("x+y+z=3; x=y"));
  g_folders.ProgramFolder = folder_;
  setenv("LC_ALL", "fr_FR.UTF-8", 1);
  EXPECT_THAT(MakeCompileStatistics(MainModule()).Text, StartsWith("There are"));
  WriteFile("ZOR.FRA", "");
  EXPECT_THAT(MakeCompileStatistics(MainModule()).Text,
              StartsWith("Il y a 2 \351quations et 3 variables.  Le pro"));
  // The environment belongs to the whole process, so it is put back for the tests that run later.
  unsetenv("LC_ALL");
}

// Writing to g_source.Text directly leaves the compiled flag set, so the broken text goes
// unnoticed and the check still succeeds. Once the flag is cleared the same call compiles the text
// and fails.
TEST_F(DriverTest, CheckEquationsCompilesOnlyWhatIsStale) {
  SetEquationText("b=a+1; a=2; x+y=b");
  ASSERT_TRUE(CheckEquations(/*solve_direct=*/true));
  EXPECT_NEAR(ValueOf("b"), 3, 1e-9);
  g_source.Text = "(";
  EXPECT_TRUE(CheckEquations(true));
  g_problem.EquationsCompiled = false;
  EXPECT_FALSE(CheckEquations(true));
}

// Letter case is ignored and subscripts compare as numbers, so m[1,9] comes before m[1,10] and
// x[-1] before x[2].
TEST_F(DriverTest, SortsTheDisplayOrderByNameAndSubscript) {
  ASSERT_TRUE(Solve("x[10]=1; b=1; x[2]=1; m[2,1]=1; A=1; m[1,10]=1; x[-1]=1; m[1,9]=1"));
  std::vector<std::string> names;
  for (const int number : MainModule().DisplayOrder) names.push_back(MainModule().Variables[number].Name);
  EXPECT_THAT(names, ElementsAre("A", "b", "m[1,9]", "m[1,10]", "m[2,1]", "x[-1]", "x[2]", "x[10]"));

  // Names alike in their first eight characters, and a name that is an array's stem and more.
  ASSERT_TRUE(
      Solve("LongNameB[2]=1; LongNameA1=1; LongNameA[1]=1; LongName=1; LongNameA=1; x[3]=1; x1=1; x=1"));
  names.clear();
  for (const int number : MainModule().DisplayOrder) names.push_back(MainModule().Variables[number].Name);
  // A bracket sorts after letters and digits, which puts LongNameA1 ahead of LongNameA[1] and x1
  // ahead of x[3].
  EXPECT_THAT(names, ElementsAre("LongName", "LongNameA", "LongNameA1", "LongNameA[1]", "LongNameB[2]", "x",
                                 "x1", "x[3]"));

  // One array named with one, two and three subscripts, negative ones among them.
  ASSERT_TRUE(Solve("m[1,2,3]=1; m[1]=1; m[1,0]=1; m[-1,5]=1; m[1,2]=1; m[1,-2]=1; m[0]=1; m[1,2,-3]=1"));
  names.clear();
  for (const int number : MainModule().DisplayOrder) names.push_back(MainModule().Variables[number].Name);
  // Where one list of subscripts begins another, the shorter comes first: m[1], then m[1,-2], and
  // m[1,2] ahead of m[1,2,-3].
  EXPECT_THAT(names,
              ElementsAre("m[-1,5]", "m[0]", "m[1]", "m[1,-2]", "m[1,0]", "m[1,2]", "m[1,2,-3]", "m[1,2,3]"));
}

// Enough names that the stems' ranks, the subscripts and the variables' numbers each span several bytes,
// given in a scrambled order.
TEST_F(DriverTest, SortsALargeDisplayOrder) {
  // The stem of an array keeps its opening bracket, so that comparing stems here sorts as the
  // engine does; the closing bracket is added when the name is written out.
  struct Name {
    std::string Stem;
    std::vector<int> Subscripts;
  };
  std::vector<Name> names;
  for (int i = 1; i <= 700; ++i) names.push_back({fmt::format("V{}", i), {}});
  for (int i = -600; i <= 600; ++i) names.push_back({"X[", {i}});
  for (int i = -9; i <= 9; ++i) {
    for (int j = -20; j <= 20; j += 3) names.push_back({"M[", {i, j * 37}});
  }
  std::string text;
  for (size_t at = 0; at < names.size(); ++at) {
    // Steps through the names by a stride of 7919. There are 700+1201+266=2167=11*197 of them,
    // which shares no factor with the stride, so each name is used exactly once. A change to the
    // counts above must keep it so, or names would repeat and others be missing.
    const Name& name = names[at * 7919 % names.size()];
    text += name.Stem;
    for (size_t place = 0; place < name.Subscripts.size(); ++place)
      text += fmt::format("{}{}", place == 0 ? "" : ",", name.Subscripts[place]);
    text += name.Subscripts.empty() ? "=1\n" : "]=1\n";
  }
  ASSERT_TRUE(Solve(text));

  // Stems compare as text, so V10 comes before V2, while subscripts compare as numbers, so X[-600]
  // comes first among the X.
  std::ranges::sort(names, [](const Name& a, const Name& b) {
    return a.Stem != b.Stem ? a.Stem < b.Stem
                            : std::ranges::lexicographical_compare(a.Subscripts, b.Subscripts);
  });
  std::vector<std::string> expected;
  for (const Name& name : names) {
    expected.push_back(name.Stem);
    for (size_t place = 0; place < name.Subscripts.size(); ++place)
      expected.back() += fmt::format("{}{}", place == 0 ? "" : ",", name.Subscripts[place]);
    if (!name.Subscripts.empty()) expected.back() += ']';
  }
  std::vector<std::string> shown;
  for (const int number : MainModule().DisplayOrder)
    shown.push_back(MainModule().Variables[number].UpperName);
  EXPECT_EQ(shown, expected);
}

// With the comma as decimal sign, a semicolon parts arguments and a colon parts statements. So x
// is 1.5, the call gives y=1.5+2=3.5, and z[2]=2*3.5=7.
TEST_F(DriverTest, ReadsTheDecimalComma) {
  g_separators = kDecimalComma;
  ASSERT_TRUE(
      Solve("PROCEDURE p(a;b: c)\nc:=a+b\nEND\nx=1,5: CALL p(x;2: y)\nDUPLICATE i=1;2: z[i]=i*y: END"));
  EXPECT_NEAR(ValueOf("z[2]"), 7, 1e-9);
}

// One equation in y, x and z leaves two variables free, and min/max mode passes that number to the
// hook instead of refusing the set as underspecified. With y=1 nothing is free to vary, so the
// solve fails.
TEST_F(DriverTest, HandsAFreeVariableToTheSearch) {
  int offered = 0;
  const ScopedValue hook(g_attachments.FindMinMax, [&](int free) { return (offered = free) > 0; });
  g_run.MinMaxMode = true;
  EXPECT_TRUE(Solve("y=(x-2)^2+z^2"));
  EXPECT_EQ(offered, 2);
  EXPECT_FALSE(Solve("y=1"));
}

// Having no active window counts like the equations window: the arrays table is shown. It is held
// back when the diagram is active, since it would cover it.
TEST_F(DriverTest, TheArraysTableDoesNotCoverTheDiagramItWasSolvedFrom) {
  const std::pair<std::optional<ChildWindowTag>, bool> kCases[] = {
      {std::nullopt, true}, {ChildWindowTag::Equations, true}, {ChildWindowTag::Diagram, false}};
  for (const auto& [active, shown] : kCases) {
    Restart();
    host_.ShownWindows.clear();
    host_.ActiveWindow = active;
    ASSERT_TRUE(Solve("A[1]=4; A[2]=5"));
    EXPECT_EQ(host_.ShownWindows.contains(ChildWindowTag::Arrays), shown);
  }
}

TEST_F(DriverTest, SolvesOnceForEachTurnOfAnAnimation) {
  // The loop is declared ahead of the hook, so it outlives the pointer placed in g_attachments.
  // IsLooping turns false once the counter reaches 3, which ends the animation.
  struct ThreeTurns : AnimationLoop {
    void ShowLoopCounter(int counter) override { Counter = counter; }
    bool IsLooping() override { return Counter < 3; }
    void StopLooping() override {}
    int Counter = 0;
  } loop;
  const ScopedValue hook(g_attachments.Animation, &loop);
  g_run.Animating = true;
  ASSERT_TRUE(Solve("x+y=LOOP#; x-y=1"));
  // The values are those of the last turn: with LOOP# at 3, x+y=3 and x-y=1 give x=2.
  EXPECT_NEAR(ValueOf("x"), 2, 1e-9);
  EXPECT_FALSE(g_run.Animating);
}

}  // namespace
}  // namespace zor
