/*
 * Compiles and solves small programs, then compares the value of y, or the error raised, with what
 * the language should give. Tables of cases go through ExpectValues and ExpectErrors, which
 * restart the engine before each case so that none inherits variables or routines. InFunction and
 * Condition wrap a fragment into a full program. Later tests look past the result, at compiled
 * constants, printed files and respelt source text.
 */
#include "engine/core/settings.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/tables/table.h"
#include "tests/support/engine_test.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

// The program must define a variable named y, since that is the one compared.
struct ValueCase {
  std::string Text;
  double Y;
};

// The error is matched by number, so a change to a message's wording does not break these cases.
struct ErrorCase {
  std::string Text;
  Msg Error;
};

class ConstructsTest : public EngineTest {
 protected:
  void ExpectValues(std::initializer_list<ValueCase> cases) {
    for (const ValueCase& c : cases) {
      Restart();
      SCOPED_TRACE(c.Text);
      // Kept in a variable so that y is read only after a successful solve. A failed case is
      // reported and the loop goes on to the next.
      const testing::AssertionResult solved = Solve(c.Text);
      EXPECT_TRUE(solved);
      if (solved) {
        EXPECT_NEAR(ValueOf("y"), c.Y, 1e-6);
      }
    }
  }

  void ExpectErrors(std::initializer_list<ErrorCase> cases) {
    for (const ErrorCase& c : cases) {
      Restart();
      EXPECT_EQ(ErrorOf(c.Text).Number, c.Error) << c.Text;
    }
  }
};

// A program whose y is what `body` leaves in f, with x = 3.
std::string InFunction(std::string_view body) {
  // The body has to assign f itself, and its statements must be separated by line breaks.
  return "FUNCTION f(x)\n" + std::string(body) + "\nEND\ny=f(3)";
}

std::string Condition(std::string_view condition) {
  // Setting f to 0 first gives a false condition a defined result, so y is 1 or 0.
  return InFunction("f:=0\nIF " + std::string(condition) + " THEN f:=1");
}

TEST_F(ConstructsTest, SeriesAndLateSubscripts) {
  // The power applies before the minus sign: -(6^2) / (-2 + 0 + 2 + 4) = -9. In the next case k is
  // given last and still serves as subscript and limit: 5 + (4 + 5) + 5 = 19.
  ExpectValues({
      {"y=PRODUCT(i+1,i=1,3)", 24},
      {"y=SUM(i^2,i=-2,2)", 10},
      {"y=-SUM(i,i=1,3)^2/SUM(2*i,i=-1,2)", -9},
      {"y=x[k]+sum(x[i],i=1,k)+max(x[1..k]); x[1..3]=[4,5,6]; k=2", 19},
      {"DUPLICATE i=-1,1\nx[2*i]=3-i\nEND\ny=x[-2]", 4},
  });
  ExpectErrors({{"DUPLICATE i=1,2\nx[i]=sum(i,i=1,3)\nEND", Msg::DuplicateIndexInUse}});
}

TEST_F(ConstructsTest, Conditions) {
  // A bare number is true at 1 and false at 0 and 3. AND binds before OR, so (x=3) OR (x>4) AND
  // (x>9) holds, while brackets round the OR make it fail. A < inside a quoted string is not a
  // comparison.
  ExpectValues({
      {Condition("x>=3"), 1},
      {Condition("(x=<2)"), 0},
      {Condition("x<>max(1,3)"), 0},
      {Condition("x-2"), 1},
      {Condition("x"), 0},
      {Condition("(x>1) AND (x<3)"), 0},
      {Condition("(x>4) and (x<9) or (x=3)"), 1},
      {Condition("(x=3) OR (x>4) AND (x>9)"), 1},
      {Condition("((x=3) OR (x>4)) AND (x>9)"), 0},
      {Condition("(x>1) AND (x-2)"), 1},
      {Condition("(x>1) AND (x-3)"), 0},
      {Condition("sum(i,i=1,2)=x"), 1},
      {Condition("uppercase$('a<b')='A<B'"), 1},
  });
  ExpectErrors({
      {Condition("1<x<4"), Msg::FinishedText},
      {Condition("x=1 AND x=2"), Msg::BadBooleanOperator},
      {InFunction("1: IF x>1 f:=1"), Msg::MissingThen},
  });
}

TEST_F(ConstructsTest, ControlFlow) {
  // Names that merely begin with a keyword, such as repeats or untilX, stay variables: 3 + 4 + 5 +
  // 1 = 13. In the GOTO loop f runs 2, 4, 6, 8, and RETURN keeps the last line from setting -1. A
  // function may also call one defined after it.
  ExpectValues({
      {InFunction("f:=1\nREPEAT f:=f*x\nx:=x-1\nUNTIL(x=0)"), 6},
      {InFunction("repeats:=3\nuntilX:=4\nifnotY:=5\nprint_:=1\nf:=repeats+untilX+ifnotY+print_"), 13},
      {InFunction("f:=0\n10: f:=f+2\nIF f<7 THEN GOTO 10\nRETURN\nf:=-1"), 8},
      {InFunction("10: IFNOT x>5 THEN f:=1 ELSE f:=2"), 1},
      {InFunction("i:=0\nREPEAT\ni:=i+1\na[i,round(x)]:=i^2\nUNTIL i=3\nf:=a[2,3]+a[i,x]"), 13},
      {InFunction("a[1..3]:=[x,2,1]\nn:=2\nf:=sum(a[1..n])"), 5},
      {"FUNCTION f(x)\nf:=g(x)+1\nEND\nFUNCTION g(x)\ng:=2*x\nEND\ny=f(3)", 7},
      {"FUNCTION k_(s$,T)\nk_:=stringLen(s$)*T\nEND\ny=k_(Copper, T=2)", 12},
  });
  ExpectErrors({
      {InFunction("f:=1\nUNTIL x>1"), Msg::UnbalancedRepeat},
      {InFunction("30001: f:=1"), Msg::BadStatementLabel},
      {InFunction("GOTO 0"), Msg::GotoNeedsLabel},
      {InFunction("GOTO x"), Msg::GotoNeedsLabel},
      {InFunction("f+x:=1"), Msg::AssignmentSyntax},
      {InFunction("f:=f(x-1)"), Msg::RecursionNotSupported},
      {InFunction("f:=sum(a[1..x])"), Msg::SubscriptNotSet},
      {InFunction("f:=integral(x,t,0,1)"), Msg::IntegralInRoutine},
      {InFunction("f:=1\nPRINT 'out.txt'"), Msg::SyntaxErrorWithHints},
      {InFunction("f:=1") + "\nz=f(1,2)", Msg::FunctionArgumentMismatch},
  });
  Restart();
  g_settings.Options.AllowEqualInAssignments = false;
  EXPECT_EQ(ErrorOf(InFunction("f=1")).Number, Msg::AssignmentNeedsColon);
}

TEST_F(ConstructsTest, ALocalServesAsALimitOnlyWhereItsValueIsCertain) {
  // A later assignment does not spoil an earlier limit. In the loop, n is 2 again at each sum, so
  // f goes 3, 6, and n = 6 ends it. A change to n inside DUPLICATE leaves its limit at 3, giving 1
  // + 2 + 3 = 6.
  ExpectValues({
      {InFunction("n:=2\nf:=sum(i,i=1,n)\nn:=3\nIF x>0 THEN f:=f+sum(i,i=1,n)\nn:=x"), 9},
      {InFunction("f:=0\nREPEAT\nn:=2\nf:=f+sum(i,i=1,n)\nn:=f\nUNTIL n>4"), 6},
      {InFunction("n:=1\nn:=3\nf:=0\nDUPLICATE i=1,n\nn:=i\nf:=f+n\nEND"), 6},
  });
  // Pairs a body with the statement the error should select. An argument, or a local changed in a
  // branch, has no certain value. In the last body n grows at the bottom of the loop, so its first
  // value of 1 does not hold on later passes.
  const std::pair<std::string, std::string> refused[] = {
      {"f:=sum(i,i=1,x)", "f:=sum(i,i=1,x)"},
      {"IF x>5 THEN x:=5\nf:=sum(i,i=1,x)", "f:=sum(i,i=1,x)"},
      {"n:=2\nIF x<0 THEN n:=3\nDUPLICATE i=1,n\nf:=i\nEND", "DUPLICATE i=1,n"},
      {"n:=1\nREPEAT\na[n]:=n\nf:=max(a[1..n])\nn:=n+1\nUNTIL n>x", "f:=max(a[1..n])"},
  };
  for (const auto& [body, statement] : refused) {
    const SolveError error = ErrorOf(InFunction(body));
    EXPECT_EQ(error.Number, Msg::LoopLimitUndefined) << body;
    EXPECT_EQ(error.Selected, statement);
  }
}

TEST_F(ConstructsTest, PrintTakesItsSwitchOnlyAsAWord) {
  WriteFile("x/a.txt", "old\r\n");
  // The slash is a switch in /A, part of the path in the quoted name, and a division in x/a, which
  // prints 3 / 2 = 1.5. Finding "old" still at the start shows that the file was appended to.
  ASSERT_TRUE(Solve(InFunction("a:=2\nPRINT /A 'x/a.txt', x/a\nf:=1")));
  EXPECT_THAT(ReadFile("x/a.txt"), testing::AllOf(testing::StartsWith("old"), testing::HasSubstr("1.5")));
}

TEST_F(ConstructsTest, Procedures) {
  const std::string p = "PROCEDURE p(a:b,c)\nb:=a+1\nc:=a*10\nEND\n";
  const std::string q =
      "PROCEDURE q(n,a[1..n]:b[1..n],s)\ns:=0\ni:=0\nREPEAT\ni:=i+1\nb[i]:=2*a[i]\ns:=s+b[i]\nUNTIL "
      "i=n\nEND\n";
  // An output may be a known value: with c fixed at 50, the solver finds y = 5. Where x is both
  // input and output, c still uses the old x, so f = 4 + 30 = 34. A range spreads over separate
  // arguments, x[1..2] filling a and b, but '[1..3]' in quotes stays a string of 6 characters.
  ExpectValues({
      {p + "CALL p(2:u,v); y=u+v", 23},
      {p + "CALL p(y:u,50)", 5},
      {p + InFunction("CALL p(x: x, z)\nf:=x+z"), 34},
      {q + "x[1..3]=[1,2,3]\nCALL q(3,x[1..3]:z[1..3],s)\ny=s+z[3]", 18},
      {"PROCEDURE r(a,b:c,d)\nc:=a-b\nd:=a*b\nEND\nx[1..2]=[5,3]\nCALL r(x[1..2]:z[1..2])\ny=z[2]/z[1]", 7.5},
      {"PROCEDURE r(a:b,c)\n$REQUIREDOUTPUTS 1\nb:=a\nc:=2\nEND\nCALL r(4:y)", 4},
      {"PROCEDURE r(a$:b$,c)\nb$:=concat$(a$,a$)\nc:=1\nEND\nCALL r('ab':t$,c)\ny=stringLen(t$)", 4},
      {"PROCEDURE r(a$:b)\nb:=stringLen(a$)\nEND\nCALL r('[1..3]':y)", 6},
  });
  ExpectErrors({
      {p + "CALL p(1,u,v)", Msg::ProcedureColonMissing},
      {p + "CALL p(1:u)", Msg::ProcedureArgumentMismatch},
      {p + "CALL p(1,2:u,v)", Msg::ProcedureArgumentMismatch},
      {p + "CALL p([1..3]:u,v)", Msg::SyntaxError},
      {p + "CALL p([1..1]:u,v)", Msg::SyntaxError},
      {p + "CALL p(1:u,-[1..1])", Msg::SyntaxError},
      {p + "CALL p(1:u$,v)", Msg::IllegalStringAssignment},
      {"PROCEDURE r(a:b$)\nb$:='x'\nEND\nCALL r(1:u)", Msg::IllegalStringUse},
      {"PROCEDURE p(a:b)\np:=1\nEND", Msg::VariableNamedLikeBlock},
  });
  Restart();
  // The XXXF1 inside the string is replaced by the value of x with one decimal.
  EXPECT_THAT(ErrorOf(InFunction("m$:='x is XXXF1'\nCALL ERROR(m$,x)\nf:=1")).Shown,
              testing::HasSubstr("x is 3.0"));
  EXPECT_THAT(ErrorOf(InFunction("CALL WARNING('a','b',x)\nf:=x")).Shown,
              testing::StartsWith("The warning function should have 1 or 2 argument(s)."));
}

TEST_F(ConstructsTest, ModulesAndSubprograms) {
  const std::string m = "MODULE m(a,b:c)\nk=1\nc=a*b+k\nEND\n";
  const std::string s = "SUBPROGRAM s(c:r,d)\nr^2=c\nd=2*r\nEND\n";
  // Module equations can be solved backwards: u is 7, so 2*y + 1 = 9 gives y = 4. The literal
  // 12003 must stay a number, although compiled constants above 12000 can also refer to variables.
  // In the last case the subprogram overwrites x with 4 and returns d = 8, which makes 12.
  ExpectValues({
      {m + "CALL m(2,3:u)\nCALL m(y,u-5:9)", 4},
      {"MODULE m(a,b,c)\nc=a*b+1\nEND\nCALL m(2,y,7)", 3},
      {"MODULE m(a:c)\n$COMMON g\nc=a*g\nEND\nCALL m(2:y)\ng=5", 10},
      {m + "MODULE n(a:c)\nCALL m(a,a:c)\nEND\nCALL n(3:y)", 10},
      {"MODULE m(a:c)\nc=integral(t,t,0,a,0.5)\nEND\nCALL m(2:y)", 2},
      {"MODULE m(a:c)\nc=a+12003\nEND\nu=1; v=2\nCALL m(1:y)", 12004},
      {"MODULE m(F$:h)\nh=molarMass(F$)/molarMass(R134a)\nEND\nCALL m('R134a':y)", 1},
      {"MODULE m(a:S$)\nS$=string$(a)\nEND\nCALL m(12:T$)\ny=stringVal(T$)", 12},
      {s + "CALL s(9:r,y)", 6},
      {s + InFunction("x:=16\nCALL s(x:x,d)\nf:=x+d"), 12},
  });
  // The two names differ only in their 28th character, so cutting them short would merge two
  // variables; an error is expected instead.
  const std::string long_name(27, 'v');
  ExpectErrors({
      {m + "CALL m(1:y)", Msg::CallArgumentMismatch},
      {m + "CALL m(1,2,y)", Msg::CallColonMismatch},
      {s + "CALL s(1:y)", Msg::CallArgumentMismatch},
      {"MODULE m(a:c)\nCALL m(a:c)\nEND", Msg::RecursionNotSupported},
      {m + "$COMPLEX ON\nCALL m(1,2:y)", Msg::RoutineInComplexMode},
      {"MODULE m(a:c)\n" + long_name + "1=a\n" + long_name + "2=2*a\nc=a\nEND\nCALL m(1:y)",
       Msg::VariableNameTooLong},
  });
}

TEST_F(ConstructsTest, ACopiedModuleNamesItsTableByItsOwnVariable) {
  AddTable(MakeTable(TableKind::Lookup, "T", 1, 1));
  std::string text = "MODULE m(T$:c)\nc=lookup(T$,1,1)\nEND\n";
  // Thirty extra variables in the main program keep the copied T$ from having the same number
  // there as in the module.
  for (int i = 1; i <= 30; ++i) text += "x[" + std::to_string(i) + "]=1\n";
  ASSERT_TRUE(Check(text + "CALL m('T':y)"));
  // The CALL comes last, so its copied equation is the last one. The constant holds the variable's
  // number plus 12001.
  const int table_variable = static_cast<int>(MainModule().Equations.back()->Constants[1]) - 12001;
  EXPECT_EQ(MainModule().Variables[table_variable].Name, "@1\\1.T$");
}

TEST_F(ConstructsTest, ComplexMode) {
  // Here z = 3 - 6i + 4i + 8 = 11 - 2i, and w = 1/z = (11 + 2i)/125. The parts of q are set by
  // separate equations, and a string variable can stand beside complex ones.
  ASSERT_TRUE(Solve("$COMPLEX ON i\nz=(3+4*i)*(1-2*i); w*z=1; p=2<90deg; q_r=z_i; q_i=5; s$='a'"));
  const std::pair<const char*, double> expected[] = {{"z_r", 11}, {"z_i", -2}, {"w_r", 0.088}, {"w_i", 0.016},
                                                     {"p_r", 0},  {"p_i", 2},  {"q_r", -2},    {"q_i", 5}};
  for (const auto& [name, value] : expected) EXPECT_NEAR(ValueOf(name), value, 1e-6) << name;

  // A procedure still works in complex mode when given the real and imaginary parts, 2 * 3 = 6,
  // whereas a call to a function is refused.
  ExpectValues({{"PROCEDURE p(a,b:c)\nc:=a*b\nEND\n$COMPLEX ON i\nz=2+3*i\nCALL p(z_r,z_i:y)", 6}});
  ExpectErrors({{"FUNCTION f(x)\nf:=x\nEND\n$COMPLEX ON\ny=f(1)", Msg::RoutineInComplexMode}});
}

TEST_F(ConstructsTest, NamesAreRespeltInTheText) {
  g_settings.Options.UniformCase = true;
  g_settings.Options.FunctionNameCase = 2;
  g_settings.Options.KeywordCase = 2;
  ASSERT_TRUE(
      Solve("PROCEDURE Pump(a:b)\nb:=A\nEND\nTin=1; y={tin} sqrt(tin)+TIN*molarmass(r134A)\ncall pump(y:z)"));
  // Variables take the spelling of their first appearance, so TIN becomes Tin, but the {tin} in
  // the comment is left alone. The call takes Pump from the definition as it was typed, even
  // though the header itself is now in capitals.
  EXPECT_EQ(g_source.Text,
            "PROCEDURE PUMP(a:b)\r\nb:=a\r\nEND\r\nTin=1; y={tin} SQRT(Tin)+Tin*MOLARMASS(R134a)\r\nCALL "
            "Pump(y:z)");
  // Only a CALL of something that exists is respelt.
  EXPECT_EQ(ErrorOf("call nothing(1:z)").Number, Msg::BadCallStatement);
  EXPECT_EQ(g_source.Text, "call nothing(1:z)");
}

}  // namespace
}  // namespace zor
