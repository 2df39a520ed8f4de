/*
 * Runs small equation programs through the whole solver and checks how their functions, procedures
 * and subprograms behave. Two tests are tables of program text with the expected value of x or the
 * expected error, and the others look at what a run leaves behind: the traceback, call counts,
 * warnings, stored subprogram values and printed files. Those results live in globals such as
 * g_problem, g_warnings and g_traceback, so they are read right after the solve that filled them.
 * Table cases reuse names like f and x, which is why each begins with Restart.
 */
#include "engine/core/warnings.h"
#include "engine/equations/problem.h"
#include "engine/solver/traceback.h"
#include "tests/support/engine_test.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

using RoutinesTest = EngineTest;
using testing::HasSubstr;

// Some expected values tell right from wrong by their digits. In the cache case f(1)=2 and f(2)=3
// give 10*2+3=23; a key taken after a:=a+1 would let f(2) find the result of f(1) and give 22. In
// the $COMMON case outer(2) is 2*g, so g+2*g=12 gives g=4 and x=8.
TEST_F(RoutinesTest, Results) {
  const struct {
    std::string_view Name;
    std::string Text;
    double X;
  } kCases[] = {
      {"loops and branches", R"(
        FUNCTION fact(n)
          f:=1; k:=0
          REPEAT
            k:=k+1; f:=f*k
          UNTIL (k>=n)
          fact:=f
        END
        FUNCTION band(t)
          IF (t<10) OR (t>99) THEN band:=1 ELSE band:=3
        END
        x=fact(band(20)+1))",
       24},
      {"an assignment stores the right side itself", "FUNCTION f(a)\nb:=1E30\nb:=2\nf:=b\nEND\nx=f(0)", 2},
      {"equality has a tolerance", "FUNCTION f(a)\nf:=0\nIF a=1 THEN f:=5\nEND\nx=f(1+1E-11)+f(1+1E-9)", 5},
      {"the cache is keyed by the inputs on entry", "FUNCTION f(a)\na:=a+1\nf:=a\nEND\nx=10*f(1)+f(2)", 23},
      {"$COMMON of a routine called indirectly", R"(
        FUNCTION inner(a)
          $COMMON g
          inner:=a*g
        END
        FUNCTION outer(a)
          outer:=inner(a)
        END
        x=outer(2); g+x=12)",
       8},
      {"arrays shorter than declared", R"(
        PROCEDURE scale(n,a[1..10],k:b[1..10],total)
          total:=0; i:=0
          REPEAT
            i:=i+1; b[i]:=k*a[i]; total:=total+b[i]
          UNTIL i>=n
        END
        a[1]=1; a[2]=2; a[3]=4
        CALL scale(3,a[1..3],10:b[1..3],t)
        x=t+b[3]/10)",
       74},
      {"elements made at run time", "FUNCTION f(i)\nv[i,2]:=5\nv[i+1,2]:=v[i,2]+1\nf:=v[i+1,2]\nEND\nx=f(3)",
       6},
      {"a subprogram solved backwards", "SUBPROGRAM root(c:r)\nr^2=c\nEND\nCALL root(x:r); r=3", 9},
      {"a subprogram called by a function", R"(
        SUBPROGRAM root(c:r)
          $COMMON p
          r^p=c
        END
        FUNCTION f(a)
          CALL root(a:r)
          f:=r
        END
        x=f(8)+f(27); p=1+2)",
       5},
      {"a subprogram that integrates",
       "SUBPROGRAM area(b:a)\na=integral(2*t,t,0,b,0.5)\nEND\nCALL area(x:a); a=9", 3},
  };
  for (const auto& [name, text, x] : kCases) {
    SCOPED_TRACE(name);
    Restart();
    // A failed solve leaves no x worth comparing, so this ends the test, later cases included.
    ASSERT_TRUE(Solve(text));
    // The tolerance is loose because some cases reach x by iteration.
    EXPECT_NEAR(ValueOf("x"), x, 1e-5);
  }
}

TEST_F(RoutinesTest, Errors) {
  const struct {
    std::string Text;
    Msg Number;
    // Compared exactly. It is the statement inside the routine when that statement fails, but the
    // calling equation when the fault belongs to the call as a whole, such as an output that was
    // never set.
    std::string_view Selected;
    std::string_view Shown = "";
  } kCases[] = {
      {"FUNCTION f(a)\nf:=a+b\nEND\nx=f(1)", Msg::UndefinedOnRightSide, "f:=a+b", "b is not defined"},
      {"FUNCTION f(a)\nf:=v[a]\nEND\nx=f(3)", Msg::UndefinedOnRightSide, "f:=v[a]", "v[3] is not defined"},
      {"FUNCTION f(a)\nIF a>1 THEN f:=1\nEND\nx=f(1)", Msg::ValueNotSet, "x=f(1)"},
      {"PROCEDURE p(a:b,c)\nb:=a\nEND\nCALL p(1:x,y)", Msg::OutputNotSet, "CALL p(1:x,y)",
       "c was not set in Procedure p"},
      {"FUNCTION f(a)\n$COMMON g\ng:=2\nf:=a\nEND\ng=1; x=f(1)", Msg::CommonVariableAssigned, "g:=2"},
      {"FUNCTION f(a)\n$COMMON g\nf:=a*g\nEND\nx=f(1)", Msg::CommonVariableUndefined, "x=f(1)"},
      {"FUNCTION f(v[1..2])\nf:=v[1]\nEND\na[1..3]=[1,2,3]; x=f(a[1..3])", Msg::TooManyArrayElements,
       "x=f(a[1..3])", "Array v in FUNCTION f can have a maximum of 2 elements, but 3"},
      {"FUNCTION f(a)\nCALL ERROR('P is XXXF2 kPa',a)\nf:=a\nEND\nx=f(pi)", Msg::FinishedText,
       "CALL ERROR('P is XXXF2 kPa',a)", "P is 3.14 kPa"},
      {"FUNCTION f(a$)\nCALL ERROR('No XXX$ here',a$)\nf:=1\nEND\nx=f('oil')", Msg::FinishedText,
       "CALL ERROR('No XXX$ here',a$)", "No oil here"},
      {"FUNCTION f(a)\nCALL ERROR(a)\nf:=a\nEND\nx=f(2)", Msg::HaltedByParameter, "CALL ERROR(a)",
       "2.0000E+00 in FUNCTION f"},
      {"SUBPROGRAM s(c:r)\nr=sqrt(c)\nEND\nCALL s(-1:x)", Msg::SqrtOfNegative, "r=sqrt(c)"},
      {"MODULE m(c:r)\nr=2*c\nEND\nFUNCTION f(a)\nCALL m(a:r)\nf:=r\nEND\nx=f(1)", Msg::RoutineCallsModule,
       "CALL m(a:r)"},
  };
  for (const auto& [text, number, selected, shown] : kCases) {
    SCOPED_TRACE(text);
    Restart();
    const SolveError error = ErrorOf(text);
    EXPECT_EQ(error.Number, number);
    EXPECT_EQ(error.Selected, selected);
    EXPECT_THAT(error.Shown, HasSubstr(shown));
  }
}

TEST_F(RoutinesTest, MutualRecursionEndsWithAMessage) {
  // The argument grows with each call, f(1), g(2), f(3), so no call repeats earlier inputs and a
  // cached result cannot end the recursion.
  EXPECT_EQ(ErrorOf("FUNCTION f(a)\nf:=g(a+1)\nEND\nFUNCTION g(a)\ng:=f(a+1)\nEND\nx=f(1)").Number,
            Msg::RecursionNotSupported);
}

TEST_F(RoutinesTest, TheTracebackListsTheCallsFromTheInnermost) {
  // The zero passes through s into f, where 1/a fails two calls deep. The returned error is
  // ignored because only the traceback matters here.
  ErrorOf("FUNCTION f(a)\nf:=1/a\nEND\nSUBPROGRAM s(c:r)\nr=f(c)\nEND\nCALL s(0:x)");
  std::vector<std::string> names;
  for (const TracebackRec& call : g_traceback) names.push_back(call.Name);
  EXPECT_THAT(names, testing::ElementsAre("f", "s", "Main"));
}

TEST_F(RoutinesTest, OneCallServesAllOutputsAndIterations) {
  ASSERT_TRUE(Solve(R"(
    PROCEDURE p(a:b,c)
      CALL WARNING('a is XXXF1',a)
      b:=a+1; c:=a+2
    END
    SUBPROGRAM s(a:b,c)
      b+c=a; b-c=1
    END
    CALL p(2:x,y)
    CALL s(y:u,v))"));
  // p(2) gives y=4, so b+c=4 and b-c=1 leave v=1.5.
  EXPECT_NEAR(ValueOf("v"), 1.5, 1e-9);
  EXPECT_EQ(g_problem.Routines[1].CallCount, 1);
  EXPECT_EQ(FindModule("s")->SolveCount, 1);
  // The warning sits in the body of p, so a single line confirms independently of CallCount that
  // the body ran once. The assertion also guards the index below.
  ASSERT_EQ(g_warnings.Lines.size(), 1);
  EXPECT_THAT(g_warnings.Lines[0].Text, HasSubstr("a is 2.0"));
}

TEST_F(RoutinesTest, ASubprogramSolvedAheadOfTheBlocksKeepsItsResults) {
  // k=f(9) can be solved alone, before the block of x and y. The subprogram writes its output
  // straight into f, the function's own result.
  ASSERT_TRUE(Solve("SUBPROGRAM s(c:r)\nr^2=c\nEND\nFUNCTION f(a)\nCALL s(a:f)\nEND\nk=f(9); x+y=k; x-y=1"));
  const ModuleRec& subprogram = *FindModule("s");
  // OutputVariables holds indices into Variables, so the value takes two lookups.
  EXPECT_NEAR(subprogram.Variables[subprogram.OutputVariables.at(0)].Value, 3, 1e-5);
}

TEST_F(RoutinesTest, PrintReplacesItsFileAndThenAppends) {
  WriteFile("out.txt", "old");
  ASSERT_TRUE(
      Solve("FUNCTION f(a)\nb$:='z'\nPRINT 'out.txt', max(a,0), b$, 'lit'\nf:=a\nEND\nx=f(1.5)+f(2.5)"));
  // The number in the first column counts calls and is not the argument: f(1.5) prints as f(1) and
  // f(2.5) as f(2). The old content is gone, yet the second call keeps the first call's line.
  EXPECT_EQ(ReadFile("out.txt"), "\"f(1)\"\t1.5\tz\tlit\r\n\"f(2)\"\t2.5\tz\tlit\r\n");
}

TEST_F(RoutinesTest, AnEndlessLoopCanBeStopped) {
  // Asks to stop only once f has been entered, so the cancellation has to come from within the
  // loop. The emptiness test comes first because the callback may run before any routine exists.
  host_.WantsToStop = [] { return !g_problem.Routines.IsEmpty() && g_problem.Routines[1].CallCount > 0; };
  EXPECT_EQ(ErrorOf("FUNCTION f(a)\nf:=a\n10: GOTO 10\nEND\nx=f(1)").Number, Msg::Cancelled);
  // Cancelling is reported through the error number alone, without a message to the user.
  EXPECT_THAT(host_.Messages, testing::IsEmpty());
}

}  // namespace
}  // namespace zor
