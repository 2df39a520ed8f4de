/*
 * Compiles single statements and compares the resulting postfix program, or the error number and
 * its argument, with what a table of cases expects. Begin rebuilds the same small problem before
 * each case, so that variables and constants made by one case don't reach the next. Compile then
 * adds a statement to the main module, and the result is read from its last equation through
 * ProgramText or, after a failure, from g_error. Tests that look at values, units, warnings or
 * fluid nodes call Begin and Compile themselves.
 */
#include "engine/core/separators.h"
#include "engine/core/settings.h"
#include "engine/core/warnings.h"
#include "engine/equations/variables.h"
#include "engine/language/compiler/expression.h"
#include "engine/language/compiler/statement.h"
#include "engine/language/compiler/subscripts.h"
#include "engine/language/compiler/syntax.h"
#include "engine/properties/framework/fluid.h"
#include "engine/solver/outside_routines.h"
#include "engine/tables/table.h"
#include "tests/engine/language/compiler/program_text.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

struct ProgramCase {
  std::string_view Text;
  std::string_view Program;
};

// Owns its text, unlike ProgramCase, because some cases build theirs at run time: 20000 nested
// brackets, or a text with a null character inside.
struct ErrorCase {
  std::string Text;
  Msg Error;
  std::string_view Argument = {};  // the first, where it matters
};

class TranslationTest : public EngineTest {
 protected:
  // A second pass, in which n is 2, the Lookup table "T" has the columns X, Y and Z, and there is a
  // Parametric table.
  void Begin(bool complex = false) {
    // ExpectPrograms and ExpectErrors call this once per case. Without a fresh start n would still
    // be set from the case before, and setting a variable again is an error, as the case "n = 3"
    // shows.
    Restart();
    g_compile = {};
    g_compile.CompilePass = 2;
    // A plain number is assigned while compiling, so n is known from here on and can serve in
    // subscripts and loop limits: x[n+1] becomes x[3].
    Compile("n=2");
    TableRec table = MakeTable(TableKind::Lookup, "T", 3, 3);
    for (int column = 1; column <= 3; ++column)
      table.Column(column).Header = std::string(1, "XYZ"[column - 1]);
    AddTable(std::move(table));
    AddTable(MakeParametricTable("Table 1", 3, {}));
    // Set after n=2 has been compiled, so that n stays one plain variable and isn't split into n_r
    // and n_i.
    MainModule().ComplexMode = complex;
  }

  static bool Compile(std::string_view text) { return CompileStatement(text, {}); }
  // After Begin there is already one equation, n=2, so a test must check that its own Compile
  // succeeded before it takes the last one for its result.
  static const EquationRec& Last() { return *MainModule().Equations.back(); }
  // The name must exist, since the index found is used without a check.
  static VariableRec& Variable(std::string_view name) {
    return MainModule().Variables[FindVariable(MainModule(), name)];
  }

  void ExpectPrograms(std::initializer_list<ProgramCase> cases, bool complex = false) {
    for (const ProgramCase& c : cases) {
      Begin(complex);
      // Stops the cases here, because after a failed compile the last equation would be that of
      // n=2. A wrong program, in contrast, is noted and the next case runs.
      ASSERT_TRUE(Compile(c.Text)) << c.Text << ": " << PendingErrorText();
      EXPECT_EQ(ProgramText(Last()), c.Program) << c.Text;
    }
  }

  void ExpectErrors(std::initializer_list<ErrorCase> cases) {
    for (const ErrorCase& c : cases) {
      Begin();
      EXPECT_FALSE(Compile(c.Text)) << c.Text;
      EXPECT_EQ(g_error.ErrorNumber, c.Error) << c.Text.substr(0, 80);
      if (!c.Argument.empty()) {
        EXPECT_EQ(g_error.ErrorArgs[0], c.Argument) << c.Text;
      }
    }
  }
};

// The left side comes first and = last. Minus ranks above plus, so a+b-c is a+(b-c), while a-b-c
// is (a-b)-c. A power binds before a sign: -a^2*b is (-(a^2))*b. ** means the same as ^, a leading
// plus leaves no token, and +- shrinks to a single minus.
TEST_F(TranslationTest, OperatorsBindByRankAndToTheLeft) {
  ExpectPrograms({
      {"x = a-b-c", "x a b - c - ="},
      {"x = a+b-c", "x a b c - + ="},
      {"x = a/b*c", "x a b / c * ="},
      {"x = a^b**c", "x a b ^ c ^ ="},
      {"-x = -a^2*b", "x ~ a 2 ^ ~ b * ="},
      {"x = +a/+b+-(+c)", "x a b / c - ="},
      {"x = 2*(-y)", "x 2 y ~ * ="},
  });
}

// A sign after E belongs to the number, so 2.5E-3-3e+2 is 0.0025 minus 300. 1:30 is 1 + 30/60 =
// 1.5. Units after a bracketed expression become a factor of 1 that carries them. In units, blanks
// around the slash vanish, while the one in [N m] becomes a middle dot. Quoted text is kept as it
// is, even where it looks like code.
TEST_F(TranslationTest, Literals) {
  ExpectPrograms({
      {"x = 2.5E-3-3e+2", "x 0.0025 300 - ="},
      {"x = y*1:30", "x y 1.5 * ="},
      {"x = y*100 [kJ / kg-K]", "x y 100[kJ/kg-K] * ="},
      {"x = y*3 [N m]", "x y 3[N\xB7m] * ="},
      {"x = (a+b) [$/hr]", "x a b + 1[$/hr] * ="},
      {"x = 1.5rad*pi", "x 1.5 @-14 3.14159 * ="},
      {"a$ = concat$('x = (1 --', b$)", "a$ 1 'x = (1 --' , b$ , @249 ="},
      {"a$[1] = b$[2]", "a$[1] b$[2] ="},
      {"x\xC0\xC2 = y\xD0+1", "x\xC0\xC2 y\xD0 1 + ="},
      {"Lamp.SHOW", "LAMP.Hide 0 ="},
      {"x = TableRun#+Loop#", "x @-6 @-9 + ="},
  });
}

// With n = 2, both x[n+1] and x[2*n-1] are x[3], and x[n-1-1] is x[0], so equal minuses are taken
// from the left. A literal subscript keeps its digits: 01 stays 01.
TEST_F(TranslationTest, SubscriptsAreEvaluated) {
  ExpectPrograms({
      {"x[n+1] = x[2*n-1]+x[n-1-1]+x[ -n , 01 ]", "x[3] x[3] x[0] + x[-2,01] + ="},
      {"y = x[7/n*2]", "y x[7] ="},
  });
  Begin();
  Compile("k[2]=5");
  // k[2] already has the value 5, so the inner k[n] is replaced before the name of the outer
  // element is made.
  ASSERT_TRUE(Compile("y=x[k[n],1]"));
  EXPECT_EQ(ProgramText(Last()), "y x[5,1] =");
  // A loop limit divides in whole numbers: 7/2 is 3, and 3*2 is 6. The same text as a subscript
  // gave x[7] above, since there 3.5*2 is 7.
  EXPECT_EQ(EvalLoopLimit("7/n*2", "Sum"), 6);
  EXPECT_EQ(EvalLoopLimit("(k[n]-1-1)", "Sum"), 3);
}

// Functions can share a token and differ by the number put first: max is 2 and sum is 4, both
// @233. The number before @233 counts the arguments after ranges are spread out, so a, y[1], y[2]
// and -b make 4, and the empty range y[4..1] makes 0. Sums and products over an index are
// unrolled: with n = 2, sum(y[i]+i,i=1,n) becomes (y[1]+1)+(y[2]+2). Left-out arguments are filled
// in, as the third one of random is.
TEST_F(TranslationTest, BuiltInCallsGetTheirSubCodesCountsAndDefaults) {
  ExpectPrograms({
      {"x = sin(y)^2", "x y @228 2 ^ ="},
      {"x = round(y)", "x 1 y , @247 ="},
      {"x = max(a,y[1..n],-b)", "x 2 a , y[1] y[2] , b ~ , 4 , @233 ="},
      {"x = sum(y[1..2,1..2])", "x 4 y[1,1] y[1,2] y[2,1] y[2,2] , 4 , @233 ="},
      {"x = sum(y[4..1])", "x 4 , 0 , @233 ="},
      {"x = 2*sum(y[i]+i,i=1,n)", "x 2 @195 y[1] 1 + y[2] 2 + + @197 * ="},
      {"x = product(i^2,I=-1,0)", "x @196 1 ~ 2 ^ 0 2 ^ * @197 ="},
      {"x = random(0,1)", "x 3 0 , 1 , 99999 , @250 ="},
      {"x = UnitSystem('Eng')", "x 2 @248 ="},
      {"x = uncertaintyOf(n)", "x 5 n , 1 , @249 ="},
      {"u$ = unitsOf$(n)", "u$ 23 1 , @247 ="},
      {"x = integral(t^2,t,0,n)", "x 1 t 2 ^ , 3 , 88881 , 0 , n , 999 , @251 ="},
      {"x = integral(y,t)", "x 1 y , 3 , 88881 , @251 ="},
      {"x = convert(a$,b$)", "x 9999 a$ , b$ , @201 ="},
  });
}

// Where both units are known the call vanishes, and its factor is the first constant of the
// equation. An empty unit counts as none, so % to nothing is 0.01.
TEST_F(TranslationTest, ConvertComputesItsFactorNow) {
  const std::pair<std::string_view, double> cases[] = {{"x=convert(ft,m)", 0.3048},
                                                       {"x=convert(kN m,'J')", 1000},
                                                       {"x=convert(%,)", 0.01},
                                                       {"x=convert(u$,m)", 0.0254}};
  for (const auto& [text, factor] : cases) {
    Begin();
    // Gives u$ its value during compilation, so convert(u$,m) can be worked out as inches to
    // metres. With a$ and b$ unset, as in the test before, the call stays in the program.
    Compile("u$='in'");
    ASSERT_TRUE(Compile(text)) << text << PendingErrorText();
    EXPECT_NEAR(static_cast<double>(Last().Constants[0]), factor, 1e-9) << text;
  }
}

// A column known by name or number becomes '#' and its number, whatever the case of the name: 'y'
// is '#2'. The flag behind it is 1, or 0 where the column must be computed, as for c+1. A call
// without a table gives the same program as one that names T. With T$ the table isn't known yet,
// so 'Any' stays a name. Interpolate2D keeps its two conditions in the order written: Z=a,X=b
// gives 3 , 1 , a , b.
TEST_F(TranslationTest, TableCalls) {
  ExpectPrograms({
      {"x = Lookup(3,2)", "x 1 1 ~ , 3 , '#2' , 1 , @244 ="},
      {"x = Lookup('T',r,'y')", "x 1 1 ~ , r , '#2' , 1 , @244 ="},
      {"x = Lookup('T',1,c+1)", "x 1 1 ~ , 1 , c 1 + , 0 , @244 ="},
      {"x = LookupRow(T$,'Any',5)", "x 1 12004 , 'Any' , 1 , 5 , @246 ="},
      {"x = LookupCol(T,2,5)", "x 1 1 ~ , 2 , 5 , @245 ="},
      {"x = LookupRow('Y',20)", "x 1 1 ~ , '#2' , 1 , 20 , @246 ="},
      {"x = Interpolate('T','Y','X',X=2)", "x 3 3 , 1 ~ , '#2' , '#1' , 1 , 2 , @241 ="},
      {"x = Differentiate(Y,X,'y'=5)", "x 6 6 , 1 ~ , '#1' , '#2' , 1 ~ , 5 , @241 ="},
      {"x = Interpolate2D('T',X,Y,Z,Z=a,X=b)",
       "x 1 1 ~ , '#1' , '#2' , '#3' , 3 , 1 , a , b , 16 ~ , @242 ="},
      {"x = SumLookup('T',2)", "x 3 'T' , 2 , 1 , 999999 , @243 ="},
      {"x = TableValue(3,1)", "x 'Table 1' 3 , 1 , @252 ="},
  });
  // Which message comes depends on the place of the fault: an empty column has the table
  // functions' own message, an empty row or inner argument the general one. Column 20 fails in
  // LookupCol, where it is a column, whereas LookupRow('Y',20) above compiles because 20 is a
  // value to look for. For Z=5 the argument reported is X, the column that was expected.
  ExpectErrors({
      {"x = Lookup(1)", Msg::LookupFormat},
      {"x = LookupRow(T,C$,5)", Msg::LookupRowFormat},
      {"x = Lookup('T',3)", Msg::LookupFormat},
      {"x = LookupCellEmpty('T',3)", Msg::LookupFormat},
      {"x = LookupCol('T',20)", Msg::LookupColFormat},
      {"x = Lookup('T',2,'Nothing')", Msg::ColumnNotFound, "Nothing"},
      {"x = Interpolate('T',1,2,X=2)", Msg::ColumnNameExpected},
      {"x = Lookup('T',2,)", Msg::BadLookupColumn},
      {"x = LookupRow('T',,5)", Msg::BadLookupColumn},
      {"x = Interpolate('T','Y',,X=2)", Msg::ColumnNameExpected},
      {"x = Interpolate2D('T',X,Y,,X=1,Y=2)", Msg::ColumnNameExpected},
      {"x = Lookup('T',,2)", Msg::SyntaxErrorWithHints},
      {"x = Lookup('T',max(1,),2)", Msg::SyntaxError},
      {"x = Interpolate('T','Y','X',2)", Msg::IncorrectFunctionFormat, "Interpolate"},
      {"x = Interpolate('T','Y','X',Z=5)", Msg::WrongIndependentColumn, "X"},
      {"x = Interpolate2D('T',X,Y,X,X=1,Y=2)", Msg::ThreeColumnsRequired},
      {"x = Interpolate2D('T',X,Y,Z,X=1,X=2)", Msg::SameColumnTwice, "X"},
      {"x = SumParametric('Table 1','x',2)", Msg::FinishedText},
      {"x = TableValue('Table 1',1,c$)", Msg::BadColumnIndicator, "TableValue"},
  });
}

TEST_F(TranslationTest, PropertyCallsOwnTheirNodesInTheOrderInWhichTheyRun) {
  ExpectPrograms({
      {"M = MolarMass(F$)", "M 1 F$ , @217 ="},
      {"h = Enthalpy(r134a,P=p,s=Entropy(F$,T=1,x=0))", "h p 1 0 , F$ , @213 , 'R134a' , @211 ="},
  });
  // The inner call runs first, so Entropy has node 0 and Enthalpy node 1, although Enthalpy is
  // written first.
  const auto& nodes = Last().FluidNodes;
  ASSERT_EQ(nodes.size(), 2U);
  EXPECT_EQ(nodes[0]->PropToken, Token::Entropy);
  EXPECT_EQ(nodes[0]->NameArg, 0);
  // The kinds are kept in the order in which the call names its inputs, and a free place holds
  // None.
  EXPECT_THAT(nodes[1]->InputKind,
              testing::ElementsAre(PropertyKind::Pressure, PropertyKind::Entropy, PropertyKind::None));
  // The unknown name of 33 characters is reported cut to 30.
  ExpectErrors({
      {"h = Enthalpy(R134a)", Msg::PropertyCallSyntax},
      {"h = Enthalpy(R134a,Q=1,P=100)", Msg::BadPropertyIndicator},
      {"h = Enthalpy(R134a,T=300,R=0.5)", Msg::BadPropertyIndicator},
      {"h = Enthalpy(F$,T=300,P=100,U=4,S=5)", Msg::BadPropertyIndicator},
      {"h = Enthalpy(Unobtainium,T=300,P=100)", Msg::UnknownSubstance, "Unobtainium"},
      {"h = Enthalpy(Abcdefghijabcdefghijabcdefghijklm,T=300,P=100)", Msg::UnknownSubstance,
       "Abcdefghijabcdefghijabcdefghij"},
  });
}

// The first place is for a text. Without one, a function gets 0 and a CALL a blank, and the count
// includes that place: ext(a,b) counts 3, ext(t$,b) counts 2. The last equation of a CALL is that
// of its last output, here z.
TEST_F(TranslationTest, OutsideRoutinesGetTheirTextAndCounts) {
  const ProgramCase cases[] = {
      {"y = ext(a,b)", "y 1 0 , a , b , 3 , @255 ="},
      {"y = ext(t$,b)", "y 1 t$ , b , 2 , @255 ="},
      {"CALL ext(a[1..2]:y,z)", "z ' ' a[1] a[2] , 3 , 2 , 1 , 2 , @254 ="},
      {"CALL ext('CO2',T:y)", "y 'CO2' T , 2 , 1 , 1 , 1 , @254 ="},
  };
  for (const ProgramCase& c : cases) {
    Begin();
    // The list outlives a case, so it is emptied before EXT is added. ExpectPrograms can't be used
    // here, as it leaves no room between Begin and Compile. One name serves as both function and
    // procedure, and the form of the statement decides which is meant.
    g_outside_routines = {};
    g_outside_routines.Functions.Add().Name = "EXT";
    g_outside_routines.Procedures.Add().Name = "EXT";
    ASSERT_TRUE(Compile(c.Text)) << c.Text;
    EXPECT_EQ(ProgramText(Last()), c.Program);
  }
  g_outside_routines = {};
}

// A complex name is pushed as its real and imaginary parts, both sides in one program. On the
// right, x_I becomes a call that takes the pair. When the left side itself names a part, as z_i
// does, the names in that equation stay plain variables.
TEST_F(TranslationTest, ComplexNamesArePairs) {
  ExpectPrograms(
      {
          {"z = x*j", "z_r im:z_i x_r im:x_i @-10 * ="},
          {"z[1] = 2*5<-30deg", "z[1]_r im:z[1]_i 2 1 5 , 30 @-13 ~ , @203 * ="},
          {"z = x_I+1", "z_r im:z_i 2 x_r im:x_i , @202 1 + ="},
          {"z_i = x_r+y_i", "z_i x_r y_i + ="},
      },
      true);
  // One is n=2 from Begin and one is the last case: an equation for z_i alone gets no second half.
  EXPECT_EQ(MainModule().Equations.size(), 2U);

  Begin(true);
  ASSERT_TRUE(Compile("z=3 [ohm]"));
  // A complex equation counts twice, once for each part, and the imaginary one is added last. The
  // units go to z_i too, although the statement names only z.
  EXPECT_EQ(MainModule().EquationCount, 2);
  EXPECT_EQ(Last().PartSelector, kImaginaryPart);
  EXPECT_EQ(Variable("z_i").Units, "ohm");
  EXPECT_EQ(Variable("z_i").PartnerVariable, FindVariable(MainModule(), "z_r"));
}

// The semicolon now separates arguments as well as subscripts, so 1,5 is one number and max counts
// 2 arguments. ProgramText still shows 1.5, because fmt ignores the locale by default.
TEST_F(TranslationTest, DecimalComma) {
  Begin();
  g_separators = kDecimalComma;
  ASSERT_TRUE(Compile("x[1;n] = max(1,5; y)"));
  EXPECT_EQ(ProgramText(Last()), "x[1;2] 2 1.5 , y , 2 , @233 =");
}

// Several cases differ little from a valid form in the tests above. 2*-y fails where 2*(-y)
// compiles. x[1.5] fails, but x[7/n*2] is accepted because it ends on a whole number. x[(n)]
// fails, though a loop limit may have parentheses. Reversed limits are an error in a sum over an
// index, while the reversed range y[4..1] is just empty.
TEST_F(TranslationTest, TypingMistakesGetTheirMessages) {
  // The texts with a null character give their length of 10, as a string made from the bare
  // literal would end at the null. Such a character is reported by its code, #0. The cases n = 3
  // and integral(f,n,0,1) rely on the n that Begin has set.
  ExpectErrors({
      {"x = (y", Msg::UnmatchedParentheses},
      {"x = y)", Msg::SyntaxError},
      {"x = 2*-y", Msg::SyntaxError},
      {"x = 2^-y", Msg::SyntaxError},
      {"x = 2/-y", Msg::SyntaxError},
      {"x + = y", Msg::SyntaxError},
      {"x = y +", Msg::SyntaxError},
      {"x = (a)(b)", Msg::SyntaxError},
      {"x = 2(b)", Msg::SyntaxErrorWithHints},
      {"x = a b", Msg::SyntaxErrorWithHints},
      {"= 3", Msg::SyntaxErrorWithHints},
      {"x + y", Msg::NoEqualSign},
      {"x = y = z", Msg::SeveralEqualSigns},
      {"x = sin(T=3)", Msg::SeveralEqualSigns},
      {"x[1 = 2", Msg::UnmatchedBrackets},
      {"IF a<b THEN c=1", Msg::IfOutsideRoutine},
      {"x = a:b", Msg::ColonReserved},
      {"x = _y", Msg::IllegalVariableName, "_"},
      {"x = \xC3(1)", Msg::IllegalVariableName, "\xC3"},
      {"x = 2y", Msg::IllegalCharacter, "y"},
      {"x = 45deg", Msg::IllegalCharacter, "d"},
      {std::string("x = 1\0 + 2", 10), Msg::IllegalCharacter, "#0"},
      {std::string("x = a\0 + 2", 10), Msg::IllegalCharacter, "#0"},
      {"x = 1.2.3", Msg::CannotInterpret, "1.2.3"},
      {std::string(31, 'x') + "=1", Msg::VariableNameTooLong},
      {"x = 'text'", Msg::IllegalStringUse},
      {"x = b$", Msg::IllegalStringUse},
      {"a$ = b$+c$", Msg::IllegalStringUse},
      {"a$ = 'b'c", Msg::IllegalStringUse},
      {"a$ = b", Msg::IllegalStringAssignment},
      {"a$ = 'b", Msg::UnmatchedQuotes},
      {"TableName$ = 'b'", Msg::NameAlreadyUsed},
      {"n = 3", Msg::VariableAlreadySet, "n"},
      {"y = x[1.5]", Msg::BadSubscript},
      {"y = x[(n)]", Msg::BadSubscript},
      {"y = x[y]", Msg::BadSubscript},
      {"y = x[1]a", Msg::BadSubscript},
      {"y = x[1+]", Msg::SyntaxError},
      {"y = x[a$]", Msg::IllegalStringUse},
      {"y = x[1/0]", Msg::DivisionByZero},
      {"y = x[1..2]", Msg::ArrayValuesSyntax},
      {"x[1..3] = [1,2]", Msg::TooFewArrayValues, "3"},
      {"x = sin(1,2)", Msg::WrongArgumentCount, "sin"},
      {"x = foo(1)", Msg::NotDefinedOrMissingTimes, "Function foo"},
      {"x = sum(a,1E-3)", Msg::OperationInListForm, "SUM"},
      {"x = sum(i,i=3,1)", Msg::SumLimitsReversed},
      {"x = sum(i,i=1,m)", Msg::LoopLimitUndefined, "SUM"},
      {"x = sum(sum(y[i,j],j=1,2),i=1,2)", Msg::NestedSum},
      {"x = convert(ft)", Msg::ConvertArguments},
      {"x = convertTemp(C,K)", Msg::ConvertTempArguments},
      {"x = UnitSystem(SI)", Msg::UnitSystemArgument},
      {"x = integral(f,t,0)", Msg::IntegralArgumentCount},
      {"x = integral(f,2*t,0,1)", Msg::IntegralNeedsVariableName},
      {"x = integral(f,n,0,1)", Msg::IntegrationVariableInUse, "n"},
      {"CALL nothing(a:b)", Msg::BadCallStatement},
      {"CALL ERROR('no')", Msg::CallErrorOutsideRoutine},
  });
}

TEST_F(TranslationTest, HugeTextsEndInAMessage) {
  // For "(" and "sin(" the text is well formed, so its depth of 20000 alone must cause the error,
  // and compiling must end with a message instead of running out of stack.
  const auto nested = [](std::string_view open, char close) {
    std::string text = "y=";
    for (int i = 0; i < 20000; ++i) text += open;
    return text + '1' + std::string(20000, close);
  };
  // The range from -2000000000 to 2000000000 has 4,000,000,001 elements, more than a 32-bit int
  // can count. The last case is of ordinary size per subscript, but 200 times 200 makes 40,000
  // elements.
  ExpectErrors({
      {nested("(", ')'), Msg::SyntaxError},
      {nested("sin(", ')'), Msg::SyntaxError},
      {nested("x[", ']'), Msg::BadSubscript},
      {"y = max(x[-2000000000..2000000000])", Msg::NotEnoughMemoryForProcess},
      {"y = max(x[1..200,1..200])", Msg::NotEnoughMemoryForProcess},
  });
}

// A sole number, with or without a sign and units, a text or a built-in constant is stored in the
// variable and needs no solving. 2*3 is already an expression, so y stays the one unknown and the
// one counted equation.
TEST_F(TranslationTest, ConstantsAreAssignedAtOnce) {
  Begin();
  ASSERT_TRUE(Compile("x = -3 [m]") && Compile("s$ = 'a b'") && Compile("g = g#") && Compile("y = 2*3"));
  EXPECT_EQ(Variable("x").Value, -3);
  EXPECT_EQ(Variable("x").Units, "m");
  // A string variable holds a number that stands for its text, so the text has to be looked up.
  EXPECT_EQ(NameByValue(Variable("s$").Value), "a b");
  EXPECT_NEAR(static_cast<double>(Variable("g").Value), 9.807, 1e-3);
  EXPECT_EQ(Variable("g").Units, "m/s^2");
  EXPECT_THAT(Unknowns(MainModule()), testing::ElementsAre(FindVariable(MainModule(), "y")));
  EXPECT_EQ(MainModule().EquationCount, 1);
}

TEST_F(TranslationTest, WarningsLetTheStatementCompile) {
  Begin();
  ASSERT_TRUE(Compile("x = y--z"));
  // The two minus signs have become one plus.
  EXPECT_EQ(ProgramText(Last()), "x y z + =");
  ASSERT_EQ(g_warnings.Lines.size(), 1U);
  EXPECT_THAT(g_warnings.Lines[0].Text, testing::HasSubstr("x=y--z"));

  Begin();
  // With n = 2 the range covers a[2,1] and a[2,2], which get 4 and -5. The surplus 6 brings a
  // warning, whereas too few values are an error.
  ASSERT_TRUE(Compile("a[n,1..n] = [4, -5 [m], 6]"));
  EXPECT_EQ(Variable("a[2,2]").Value, -5);
  ASSERT_EQ(g_warnings.Lines.size(), 1U);
  EXPECT_THAT(g_warnings.Lines[0].Text, testing::HasSubstr("2 values were assigned to a[n,1..n]"));
}

TEST_F(TranslationTest, AStandaloneExpressionLeavesTheSetAlone) {
  Begin();
  // The equation belongs to the caller and isn't added to the main module, yet its variables are
  // found there: n = 2 makes the sum run over x[2] and x[3].
  const std::unique_ptr<EquationRec> expression = CompileExpression("result = sum(x[i]*N, i=n, 3)");
  ASSERT_TRUE(expression);
  EXPECT_EQ(ProgramText(*expression), "result @195 x[2] n * x[3] n * + @197 =");
  // As a statement this would fail because n is set. As an expression it compiles, and n keeps its
  // value.
  ASSERT_TRUE(CompileExpression("n = 7"));
  EXPECT_EQ(Variable("n").Value, 2);
  EXPECT_EQ(MainModule().Equations.size(), 1U);
  EXPECT_EQ(MainModule().UnknownCount, 0);
  EXPECT_FALSE(CompileExpression("y = foo(1)"));
  EXPECT_EQ(g_error.ErrorNumber, Msg::NotDefinedOrMissingTimes);
}

TEST(SubstituteIndex, ReplacesOnlyValues) {
  EXPECT_EQ(SubstituteIndex("x[i]=I*ti+i[1]+y[i..n,2*i]", "i", 3), "x[3]=3*ti+i[1]+y[3..n,2*3]");
  EXPECT_EQ(SubstituteIndex("x[i,i]=i^2", "i", -2), "x[-2,(-2)]=(-2)^2");
  EXPECT_EQ(SubstituteIndex("y=m*2[m]+f('m',m)*3 [m]", "m", 1), "y=1*2[m]+f('m',1)*3 [m]");
  EXPECT_EQ(SubstituteIndex("h[t]=enthalpy(Air, T = t)", "t", 1), "h[1]=enthalpy(Air, T = 1)");
}

}  // namespace
}  // namespace zor
