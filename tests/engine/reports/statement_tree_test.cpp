/*
 * Checks the parser that turns one statement into a tree and the two writers that turn the tree
 * into LaTeX and MathML. ParseStatement is the common entry: DescribeTree prints its result for
 * comparison, while LatexOf and MathMLOf render it. A statement that cannot be structured becomes
 * a text node holding its source, so the writers still have something to show.
 */
#include "engine/reports/statement_tree.h"
#include "engine/reports/latex.h"
#include "engine/reports/mathml.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using testing::HasSubstr;
using testing::Not;

class StatementTreeTest : public EngineTest {};

// Tree is in the notation of DescribeTree: an operator comes before its operands, a second pair of
// parentheses marks brackets kept from the source, and units follow their operand. Braces enclose
// sums and integrals with a running variable, keyword lines and plain text.
struct TreeCase {
  std::string_view Statement;
  std::string_view Tree;
};

TEST_F(StatementTreeTest, FollowsTheCompilersPrecedence) {
  // The minus sign binds looser than ^ but tighter than *, so -x^2 is -(x^2) while -a*b is (-a)*b.
  // Powers group to the left: 2^3^2 would be 8^2 = 64, not 2^9 = 512. In a CALL, ":2" counts the
  // inputs before the colon. The step of an integral is left out of the tree, and END followed by
  // = is an ordinary variable.
  const TreeCase kCases[] = {
      {"q = k*A*(T_1 - T_2)/L", "(= q (/ (* (* k A) ((- T_1 T_2))) L))"},
      {"y = -x^2", "(= y (- (^ x 2)))"},
      {"y = a^b^c", "(= y (^ (^ a b) c))"},
      {"y = x^-2", "(= y (^ x (- 2)))"},
      {"y = -a*b + c", "(= y (+ (* (- a) b) c))"},
      {"y = 2.5E-3 [kW] * t", "(= y (* 2.5E-3[kW] t))"},
      {"y = (a+b) [m]", "(= y ((+ a b))[m])"},
      {"h = enthalpy(Water, T=T_1, P=100)", "(= h enthalpy(Water (T T_1) (P 100)))"},
      {"s = SUM(x[i], i=1,5)", "(= s SUM{x[i] i 1 5})"},
      {"s = sum(x[1..5])", "(= s sum(x[1..5]))"},
      {"w = integral(f, t, 0, 10, 0.1)", "(= w integral{f t 0 10})"},
      {"CALL pump(a, b : c)", "line{CALL pump(a b c :2)}"},
      {"IF (x > 1) AND NOT (y <= 2) THEN z := 1 ELSE z := 2",
       "line{IF (AND ((> x 1)) (NOT ((<= y 2)))) THEN (:= z 1) ELSE (:= z 2)}"},
      {"10: x := x + 1", "line{10: (:= x (+ x 1))}"},
      {"UNTIL (x > 3)", "line{UNTIL ((> x 3))}"},
      {"END = 2", "(= END 2)"},
      {"F$ = 'air'", "(= F$ 'air')"},
      {"y = 3 +* 4", "text{y = 3 +* 4}"},
      {"y = (a", "text{y = (a}"},
      {"y = 'open", "text{y = 'open}"},
  };
  for (const TreeCase& c : kCases)
    EXPECT_EQ(DescribeTree(ParseStatement(c.Statement)), c.Tree) << c.Statement;
}

struct LatexCase {
  std::string_view Statement;
  std::string_view Latex;
};

TEST_F(StatementTreeTest, WritesLatexAsATextbookSetsIt) {
  // Brackets go where the layout already groups, as in a fraction or an exponent, and stay around
  // the base of a power. A number before a name is set without a dot, giving "2 x". A longer name
  // such as rate goes into \mathit, so that it does not look like a product of letters. With no
  // argument, abs has nothing to put between bars and is written as a plain call.
  const LatexCase kCases[] = {
      {"q = k*A*(T_1 - T_2)/L", "q=\\frac{k\\cdot A\\cdot \\left(T_{1}-T_{2}\\right)}{L}"},
      {"r = sqrt(x^2 + y^2)", "r=\\sqrt{{x}^{2}+{y}^{2}}"},
      {"DELTAT = T_in - T_out", "\\Delta T=T_{\\mathrm{in}}-T_{\\mathrm{out}}"},
      {"m_dot*c_p*DELTAT = q", "\\dot{m}\\cdot c_{p}\\cdot \\Delta T=q"},
      {"a = abs(theta)", "a=\\left|\\theta\\right|"},
      {"J = BesselJ(0, x)", "J=J_{0}\\left(x\\right)"},
      {"J = Bessel_J1(x)", "J=J_{1}\\left(x\\right)"},
      {"s = SUM(x[i], i=1,5)", "s=\\sum_{i=1}^{5}x_{i}"},
      {"y = (a+b)/(c-d)", "y=\\frac{a+b}{c-d}"},
      {"y = e^(2*x)", "y={e}^{2 x}"},
      {"y = (a+b)^2", "y={\\left(a+b\\right)}^{2}"},
      {"y = arcsinh(x) + gamma_(3) + sqrt(2)",
       "y=\\operatorname{arcsinh}\\left(x\\right)+\\Gamma\\left(3\\right)+\\sqrt{2}"},
      // The catalogue boxes COS, unlike SIN and TAN.
      {"y = cos(x)*sin(x)", "y=\\mbox{Cos}\\left(x\\right)\\cdot \\sin\\left(x\\right)"},
      {"h = enthalpy(Water, T=T_1, P=100)",
       "h=\\mathrm{enthalpy}\\left(\\mathrm{Water},T=T_{1},P=100\\right)"},
      {"x <= 2", "x\\le 2"},
      {"x = 1.2e-3 + 4E+5", "x=1.2\\mathrm{e}{-}3+4\\mathrm{E}{+}5"},
      {"V|star = 2", "V^{*}=2"},
      {"Q_dot_in = 3 [W/m^2]", "\\dot{Q}_{\\mathrm{in}}=3\\ \\mbox{[W/m\\textsuperscript{2}]}"},
      {"y = pi*r", "y=\\pi \\cdot r"},
      {"rate = 2", "\\mathit{rate}=2"},
      {"A$ = '50% & #1_x'", "A\\$=\\mbox{'50\\% \\& \\#1\\_x'}"},
      {"y = 3 +* 4", "\\mbox{y = 3 +* 4}"},
      {"y = abs()", "y=\\mathrm{abs}\\left(\\right)"},
  };
  for (const LatexCase& c : kCases) EXPECT_EQ(LatexOf(ParseStatement(c.Statement)), c.Latex) << c.Statement;
}

TEST_F(StatementTreeTest, AStatementTooLongToStructureStaysText) {
  std::string sum = "y = x";
  // Grouped to the left like the products above, 3001 terms would nest 3000 levels deep. The
  // parser returns a text node instead.
  for (int term = 0; term < 3000; ++term) sum += "+x";
  EXPECT_EQ(ParseStatement(sum).Kind, NodeKind::Text);
}

TEST_F(StatementTreeTest, EscapesEverySpecialCharacterOfLatex) {
  // Each character must be replaced once: escaping the output again would also change the
  // backslashes and braces that the replacements bring in. The empty braces end a command, so that
  // a letter after it does not join its name.
  EXPECT_EQ(
      LatexEscape("#$%&_{}~^\\<>|"),
      "\\#\\$\\%\\&\\_\\{\\}\\textasciitilde{}\\textasciicircum{}\\textbackslash{}\\textless{}\\textgreater{}"
      "\\textbar{}");
}

TEST_F(StatementTreeTest, WritesMathMLWithStackedFractionsAndRadicals) {
  const std::string fraction = MathMLOf(ParseStatement("q = k*A/L"));
  EXPECT_THAT(fraction, HasSubstr("<mfrac><mrow><mrow><mrow><mi>k</mi></mrow><mo>&#x22C5;</mo>"));
  EXPECT_THAT(fraction, testing::StartsWith("<math xmlns=\"http://www.w3.org/1998/Math/MathML\""));
  EXPECT_THAT(MathMLOf(ParseStatement("r = sqrt(x^2 + y^2)")), HasSubstr("<msqrt>"));
  EXPECT_THAT(MathMLOf(ParseStatement("DELTAT = 3")), HasSubstr("<mi>&#x394;</mi>"));
  EXPECT_THAT(MathMLOf(ParseStatement("m_dot = 3")), HasSubstr("<mover accent=\"true\"><mi>m</mi>"));
  EXPECT_THAT(MathMLOf(ParseStatement("s = SUM(x[i], i=1,5)")), HasSubstr("<munderover><mo>&#x2211;</mo>"));
  EXPECT_THAT(MathMLOf(ParseStatement("b = a < 2")), HasSubstr("<mo>&lt;</mo>"));
  // The literal is split after \xB0 because C is a hexadecimal digit and would be read as part of
  // the escape.
  for (const std::string_view text : {"x = 'a<b&c'",
                                      "T = 20 [\xB0"
                                      "C]"}) {
    const std::string xml = MathMLOf(ParseStatement(text));
    EXPECT_THAT(xml, Not(HasSubstr("<b"))) << text;
    // Other characters have to be written as numeric references. Without the cast, a byte such as
    // 0xB0 would be negative where char is signed and would pass the comparison.
    EXPECT_TRUE(std::ranges::all_of(xml, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        << text;
  }
}

}  // namespace
}  // namespace zor
