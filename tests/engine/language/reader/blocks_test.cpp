/*
 * Solves small programs that define functions, procedures, modules, subprograms and DUPLICATE
 * loops, and checks the values or the error they end with. A Solve leaves its results in shared
 * state such as MainModule, g_problem, g_source and the host's messages, which the tests then look
 * into. Some tests run several texts in a row without a Restart, because what an earlier text
 * leaves behind is the very thing they test.
 */
#include "engine/core/settings.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "tests/support/engine_test.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

using testing::HasSubstr;
using BlocksTest = EngineTest;

TEST_F(BlocksTest, RunsLoopsAndBranchesOfNestedFunctions) {
  ASSERT_TRUE(Solve(R"(
    FUNCTION fact(n)
      fact:=1; k:=0
      REPEAT
        k:=k+1; fact:=fact*k
      UNTIL (k>=n)
    END
    FUNCTION band(T)
      IF (T<10) THEN
        band:=1
      ELSE
        IF T<15 THEN band:=2 ELSE band:=3
        IFNOT T<100 THEN
          band:=4; GOTO 10
        ENDIF
      ENDIF
      IF T=12 THEN band:=-band
    10: END
    y=fact(band(20)+1); a=band(5); b=band(12); c=band(200))"));
  // band(20) passes both inner tests and stays 3, so y is fact(4) = 24. band(12) is 2 and then
  // negated at the end; band(200) is set to 4, and its GOTO leaves from inside two nested IFs.
  EXPECT_EQ(ValueOf("y"), 24);
  EXPECT_EQ(ValueOf("a"), 1);
  EXPECT_EQ(ValueOf("b"), -2);
  EXPECT_EQ(ValueOf("c"), 4);
}

TEST_F(BlocksTest, CallsAProcedureWithAnArrayAndCommonVariables) {
  const std::string procedure = R"(
    PROCEDURE total(n, x[1..n]: s, m)
      $COMMON scale, w[1..2]
      IF n<1 THEN CALL ERROR('Only XXXF0 values', n)
      s:=SUM(x[i], i=1,3)*scale
      m:=s/n+w[2]
    END
    scale=2; x[1..3]=[1,2,3]; w[1]=0; w[2]+w[1]=10
  )";
  ASSERT_TRUE(Solve(procedure + "CALL total(3, x[1..3]: s, m)"));
  // The sum 1+2+3 times the common scale of 2 gives s = 12. The main equations give w[2] = 10, so
  // m = 12/3+10 = 14.
  EXPECT_NEAR(ValueOf("s"), 12, 1e-9);
  EXPECT_NEAR(ValueOf("m"), 14, 1e-9);
  // With n = 0 the procedure calls ERROR, and the XXXF0 in its text is replaced by the value of n.
  EXPECT_EQ(ErrorOf(procedure + "CALL total(0, x[1..3]: s, m)").Shown, "Only 0 values");
}

TEST_F(BlocksTest, SolvesAModuleInEitherDirectionAndASubprogram) {
  ASSERT_TRUE(Solve(R"(
    MODULE m(a, b: y)
      y=a*b+1
    END
    MODULE scaled(u, v)
      $COMMON k
      v=k*u
    END
    SUBPROGRAM root(c: r)
      r^2=c
    END
    k=10
    CALL m(2, 3: p)
    CALL m(q, 4: 21)
    CALL scaled(p, s)
    CALL root(16: r))"));
  // The second call of m gives the output and asks for an input: q*4+1 = 21, so q = 5. The module
  // scaled has no colon between inputs and outputs and takes k from the main equations: 10*7 = 70.
  EXPECT_NEAR(ValueOf("p"), 7, 1e-6);
  EXPECT_NEAR(ValueOf("q"), 5, 1e-6);
  EXPECT_NEAR(ValueOf("s"), 70, 1e-6);
  EXPECT_NEAR(ValueOf("r"), 4, 1e-5);
}

TEST_F(BlocksTest, FindsAProcedureThatIsDefinedFurtherDown) {
  // f calls p before the text has defined it, so the call can only be resolved once the later
  // block is known.
  ASSERT_TRUE(Solve("FUNCTION f(x)\nCALL p(x: y); f:=y\nEND\nPROCEDURE p(a: b)\nb:=2*a\nEND\nz=f(4)"));
  EXPECT_EQ(ValueOf("z"), 8);
}

TEST_F(BlocksTest, AnEditedTextLeavesNoOldBlockButKeepsWhatTheUserSet) {
  const std::string text =
      "FUNCTION f(x)\nv:=x \"[m]\"\nf:=v\nEND\nSUBPROGRAM s(c: r)\nr^2=c\nEND\nCALL s(f(9): y)";
  ASSERT_TRUE(Solve(text));
  EXPECT_EQ(FindLocalVariable(g_problem.Routines[1], "v")->Units, "m");
  LocalVariableRec& input = *FindLocalVariable(g_problem.Routines[1], "x");
  input.Units = "kg";
  input.InfoSet = true;
  ModuleRec& subprogram = *FindModule("s");
  // r^2 = 9 has two roots. The negative guess steers the next Solve to -3, which shows that the
  // guess outlived the edit.
  subprogram.Variables[FindVariable(subprogram, "r")].Guess = -1;

  // The new function in front moves f from place 1 to place 2 in Routines, so what the user set
  // must follow the block by its name and not by its position. The newcomer also has an x, hence
  // the look-up in place 2.
  ASSERT_TRUE(Solve("FUNCTION newcomer(x); newcomer:=x; END\n" + text));
  EXPECT_NEAR(ValueOf("y"), -3, 1e-5);
  EXPECT_EQ(FindLocalVariable(g_problem.Routines[2], "x")->Units, "kg");

  // Neither block is in these texts any more, so calls of f and s must fail instead of finding the
  // blocks of the Solve before.
  EXPECT_FALSE(Solve("y=f(1)"));
  EXPECT_EQ(ErrorOf("CALL s(4: y)").Number, Msg::BadCallStatement);
}

TEST_F(BlocksTest, ExpandsDuplicateLoops) {
  ASSERT_TRUE(Solve(R"(
    FUNCTION clipped(x)
      clipped:=0
      DUPLICATE k=1,4
        IF k<=x THEN clipped:=clipped+k
      END
    END
    DUPLICATE i=1,N
      DUPLICATE j=i,N
        a[i,j]=10*i+j
      END
      d[i]=a[i,i]
    END
    DUPLICATE i=-2,-1; s[i]=i^2*2*i; END
    DUPLICATE i=2,1; never=1; END
    N=3; duplicates=clipped(3))"));
  // N is set below the loops that use it as a limit. The inner loop starts at j=i, so a[2,1] is
  // never made, and FindVariable gives 0 for it. s[-2] is 4*2*(-2) = -16, and clipped(3) adds
  // 1+2+3 but not 4.
  EXPECT_EQ(ValueOf("a[2,3]"), 23);
  EXPECT_EQ(FindVariable(MainModule(), "a[2,1]"), 0);
  EXPECT_EQ(ValueOf("d[3]"), 33);
  EXPECT_EQ(ValueOf("s[-2]"), -16);
  EXPECT_EQ(ValueOf("duplicates"), 6);
  EXPECT_THAT(host_.Messages, testing::ElementsAre(HasSubstr("not recommended")));
}

TEST_F(BlocksTest, RespellsKeywordsAsTheOptionsAsk) {
  g_settings.Options.KeywordCase = 2;
  ASSERT_TRUE(Solve("function f(x)\nif x>0 then f:=1 else f:=2\nend\nduplicate i=1,2\ny[i]=f(i)\nend"));
  // Only the keywords change case; f, x and y stay as typed. The line ends come back as carriage
  // return and line feed.
  EXPECT_EQ(g_source.Text,
            "FUNCTION f(x)\r\nIF x>0 THEN f:=1 ELSE f:=2\r\nEND\r\nDUPLICATE i=1,2\r\ny[i]=f(i)\r\nEND");
}

TEST_F(BlocksTest, ReportsFaultyBlocksAtTheirStatement) {
  struct Case {
    std::string Text;
    Msg Number;
    std::string Selected;
  };
  const Case kCases[] = {
      {"FUNCTION f(x)\nFUNCTION g(x)", Msg::NestedRoutines, "FUNCTION g(x)"},
      {"x=1\nFUNCTION f(x)", Msg::RoutinesMustComeFirst, "FUNCTION f(x)"},
      {"x=1\nMODULE m(a:b)", Msg::ModulesMustComeFirst, "MODULE m(a:b)"},
      {"FUNCTION f", Msg::RoutineHeaderSyntax, "FUNCTION f"},
      {"FUNCTION f(2x)", Msg::ArgumentListSyntax, "FUNCTION f(2x)"},
      {"FUNCTION f(a,A)", Msg::ParameterRepeated, "FUNCTION f(a,A)"},
      {"FUNCTION f(n,a[1..n,1..2])", Msg::VariableRangeOneDimensional, "FUNCTION f(n,a[1..n,1..2])"},
      {"FUNCTION abs(x)", Msg::NameAlreadyUsed, "FUNCTION abs(x)"},
      {"PROCEDURE p(a,b)", Msg::ProcedureColonMissing, "PROCEDURE p(a,b)"},
      {"PROCEDURE p(a:b", Msg::MissingDelimiter, "PROCEDURE p(a:b"},
      {"PROCEDURE p(a,:b)", Msg::SyntaxError, "PROCEDURE p(a,:b)"},
      {"FUNCTION f(x);f:=1;END\nFUNCTION g(f);g:=1;END", Msg::ParameterNamedLikeFunction, "FUNCTION g(f)"},
      {"FUNCTION f(x)\ny:=x\nEND", Msg::FunctionValueNotAssigned, "END"},
      {"FUNCTION f(x)\nf:=x\ny=2", Msg::FinishedText, "FUNCTION f(x)"},
      {"FUNCTION f(x)\nIF x>0 THEN\nf:=1\nEND", Msg::MissingEndIf, "END"},
      {"FUNCTION f(x)\nIF x>0 THENf:=1", Msg::MissingThen, "IF x>0 THENf:=1"},
      {"FUNCTION f(x)\nIF x>0 THEN\nf:=1\nELSE\nELSE\nENDIF\nEND", Msg::BadIfNesting, "END"},
      {"FUNCTION f(x)\nf:=1;GOTO 5\nEND", Msg::LabelNotFound, "END"},
      {"FUNCTION f(x)\n5:f:=1;GOTO 5\n5:END", Msg::DuplicateLabel, "5:END"},
      {"FUNCTION f(x)\n$COMMON a[1..2,1,1,1]", Msg::CommonArrayDimensions, "$COMMON a[1..2,1,1,1]"},
      {"MODULE m(a:b)\nb=a\n$COMMON c\nEND", Msg::CommonMustComeFirst, "$COMMON c"},
      {"MODULE m(a:b);b=a;END\nMODULE M(c:d)", Msg::ModuleAlreadyExists, "MODULE M(c:d)"},
      {"MODULE m(a[1..300]:b)", Msg::TooManyModuleArguments, "MODULE m(a[1..300]:b)"},
      {"MODULE enthalpy(a:b)", Msg::NameAlreadyUsed, "MODULE enthalpy(a:b)"},
      {"MODULE\nm(a:b)", Msg::NoEqualSign, "MODULE"},
      {"DUPLICATE i=1\nEND", Msg::DuplicateSyntax, "DUPLICATE i=1"},
      {"DUPLICATE i=1,2\nx[i]=i", Msg::DuplicateNotEnded, "DUPLICATE i=1,2"},
      {"DUPLICATE i=1,2\nDUPLICATE I=1,3", Msg::DuplicateIndexInUse, "DUPLICATE I=1,3"},
      {"DUPLICATE i=1,2;DUPLICATE j=1,2;END;DUPLICATE k=1,2", Msg::SeveralNestedDuplicates,
       "DUPLICATE k=1,2"},
      {"DUPLICATE i=1,n\nx[i]=i\nEND", Msg::LoopLimitUndefined, "DUPLICATE i=1,n"},
      {"DUPLICATE i=1,2\ny[i]=i\nx=i\nEND", Msg::VariableAlreadySet, "x=i"},
      {"DUPLICATE i=1,2000000000\nx=y\nEND", Msg::TooManyEquations, "x=y"},
  };
  for (const Case& row : kCases) {
    Restart();
    const SolveError error = ErrorOf(row.Text);
    EXPECT_EQ(error.Number, row.Number) << row.Text << ": " << error.Shown;
    EXPECT_EQ(error.Selected, row.Selected) << row.Text;
    // A correct text must solve straight after the failure, without a Restart. It defines f again,
    // which would clash with any f left over from the faulty text.
    EXPECT_TRUE(Solve("FUNCTION f(x);f:=x;END;q=f(1)")) << "after " << row.Text;
  }
}

TEST_F(BlocksTest, ExplainsAModuleThatIsNotSquare) {
  // The call supplies a, which leaves b and c to be found from a single equation.
  EXPECT_THAT(ErrorOf("MODULE m(a: b)\nb=a+c\nEND\nCALL m(1: y)").Shown,
              HasSubstr("one equation and 2 variables.  Module m is underspecified"));
  // This subprogram is never called, yet its faulty shape is still reported.
  EXPECT_THAT(ErrorOf("SUBPROGRAM s(a)\nb=a\nEND\nx=1").Shown,
              HasSubstr("Subprogram s is missing one or more"));
}

TEST_F(BlocksTest, HoldsFiveHundredRoutines) {
  std::string text;
  for (int n = 1; n <= kMaxRoutines; ++n) text += fmt::format("FUNCTION f{0}(x); f{0}:={0}*x; END\n", n);
  // f500 multiplies by 500, so the last of the functions is checked by its own factor. This needs
  // kMaxRoutines to be at least 500.
  ASSERT_TRUE(Solve(text + "y=f500(2)"));
  EXPECT_EQ(ValueOf("y"), 1000);
  EXPECT_EQ(ErrorOf(text + "FUNCTION more(x)").Number, Msg::TooManyRoutines);
}

}  // namespace
}  // namespace zor
