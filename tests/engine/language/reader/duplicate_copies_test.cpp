#include "engine/language/reader/duplicate_copies.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/core/settings.h"
#include "engine/core/warnings.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/language/driver.h"
#include "engine/platform/scoped_value.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

struct CopyCase;

class DuplicateCopiesTest : public EngineTest {
 protected:
  // Each text is solved twice, with every copy compiled from its text and with the copies made from patterns
  // where the lines allow it: nothing that the person or the solver sees may differ.
  void ExpectCopiesOfTheText(const CopyCase& copy, bool uniform_case = false);
  void RestartWith(bool uniform_case) {
    Restart();
    g_settings.Options.UniformCase = uniform_case;
  }
};

// All that a Solve leaves of the copies, down to their programs and the numbers of their variables.
struct Outcome {
  bool Solved = false;
  std::vector<std::string> Lines;

  bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& outcome, std::ostream* stream) {
  *stream << (outcome.Solved ? "solved" : "not solved") << "\n";
  for (const std::string& line : outcome.Lines) *stream << "  " << line << "\n";
}

std::string ProgramText(const EquationRec& equation) {
  std::string text;
  for (const int32_t cell : equation.Code) text += fmt::format("{} ", cell);
  for (const Real constant : equation.Constants) text += fmt::format("c{} ", static_cast<double>(constant));
  for (size_t constant = 0; constant < equation.Constants.size(); ++constant)
    text += fmt::format("u{} ", equation.UnitsOfConstant(constant));
  return text;
}

void TakeSet(const ModuleRec& module, std::vector<std::string>& lines) {
  for (int number = 1; number <= module.VariableCount(); ++number) {
    const VariableRec& variable = module.Variables[number];
    lines.push_back(fmt::format("{} {}: {} state {} guess {} units '{}'", module.Name, number, variable.Name,
                                static_cast<double>(variable.Value), variable.State,
                                static_cast<double>(variable.Guess), variable.Units));
  }
  for (const int number : module.AppearanceOrder) lines.push_back(fmt::format("appears {}", number));
  for (const auto& equation : module.Equations) {
    lines.push_back(fmt::format("{} [{}] block {} direct {} solvable {} units {} copy {} line {} at {}-{}",
                                equation->Text, ProgramText(*equation), equation->Block,
                                equation->SolvedDirectly, equation->Solvable, equation->CheckUnits,
                                equation->FromDuplicate, equation->LineNumber, equation->TextStart,
                                equation->TextEnd));
  }
  lines.push_back(fmt::format("{} equations, {} unknowns, {} blocks, {} iterations", module.EquationCount,
                              module.UnknownCount, module.BlockCount, module.Iterations));
}

Outcome SolveOnce(const std::string& text, const std::vector<std::string>& messages) {
  SetEquationText(text);
  Outcome outcome{.Solved = SolveEquations()};
  for (const auto& module : g_problem.ModuleList) TakeSet(*module, outcome.Lines);
  for (const std::string& message : messages) outcome.Lines.push_back("message: " + message);
  for (const WarningLine& warning : g_warnings.Lines) outcome.Lines.push_back("warning: " + warning.Text);
  outcome.Lines.push_back("text: " + g_source.Text);
  return outcome;
}

struct CopyCase {
  std::string Text;
  bool Patterned;  // whether some copies are made from a pattern
};

void DuplicateCopiesTest::ExpectCopiesOfTheText(const CopyCase& copy, bool uniform_case) {
  Outcome as_text;
  {
    RestartWith(uniform_case);
    const ScopedValue by_text(g_copy_duplicates_as_text, true);
    as_text = SolveOnce(copy.Text, host_.Messages);
  }
  RestartWith(uniform_case);
  const int before = g_copies_from_patterns;
  EXPECT_EQ(SolveOnce(copy.Text, host_.Messages), as_text) << copy.Text;
  EXPECT_EQ(g_copies_from_patterns > before, copy.Patterned) << copy.Text;
}

TEST_F(DuplicateCopiesTest, CopiesFromAPatternAreTheCopiesOfTheText) {
  const CopyCase kCases[] = {
      {"DUPLICATE k=1,5\n u[0,k]=0; u[6,k]=0; u[k,0]=0; u[k,6]=0\nEND\nDUPLICATE i=1,5\n DUPLICATE j=1,5\n"
       "  4*u[i,j]-u[i-1,j]-u[i+1,j]-u[i,j-1]-u[i,j+1]=6/6^2*exp(u[i,j])\n END\nEND",
       true},
      {"x[0]=1\nDUPLICATE i=1,6\n x[i]=x[i-1]+y[2*i-1]\n y[2*i-1]=SIN(x[i-1]) + Y[i*i]/100\nEND\n"
       "DUPLICATE i=1,36\n y[i]=2 {many already set}\nEND",
       true},  // sets y[1] twice: the error, at the same copy
      {"DUPLICATE i=1,6\n x[i+1]=x[i]*1.5+z[7-i]\n z[i]=x[i+1]^2\nEND\nx[1]=0.5", true},
      {"DUPLICATE i=-2,2\n a[i]+a[-i]=b[i*i]\n b[i*i+1]=a[i]-1\n c[i]=a[(i)]\nEND\nb[0]=3; b[4]=1; b[1]=2",
       false},
      {"DUPLICATE i=1,3\n DUPLICATE j=1,2\n  DUPLICATE k=1,2\n   v[i,j,k]^2=w[k,j,i]+1\n   w[k,j,i]=i+j+k\n"
       "  END\n END\nEND",
       true},  // the second line uses its indices as numbers: it is compiled as text
      {"DUPLICATE i=1,4\n L[i]=i*2 [m]\n m[i]=L[i]*3 [kg/m]\nEND", false},     // units: as text
      {"DUPLICATE i=1,3\n s$[i]='copy'\n n[i]=StringLen(s$[i])\nEND", false},  // strings: as text
      {"DUPLICATE i=1,3\n Q[i]=q[i]+1\nEND\nq[1..3]=[1,2,3]", true},           // q respelt as Q
      {"DUPLICATE i=9,10\n AVeryVeryLongArrayNameOfTwentySix[i]=1\nEND", false},
      {"MODULE m(a:b)\nDUPLICATE i=1,2\n t[i]=a*i\nEND\nb=t[1]+t[2]\nEND\nCALL m(2:r)", false},
      {"PROCEDURE p(a:b)\nb:=0\nDUPLICATE i=1,2\n b:=b+a*i\nEND\nEND\nCALL p(2:r)", false},
      {"DUPLICATE i=1,3\n a[i]+a[4-i]=b[i*i]\nEND", true},
      {"DUPLICATE i=1,3\n  a[i]  =  2 * b[i+1] +c[2*i-1]\n b[i+1]=c[2*i-1]; c[2*i-1]=i\nEND",
       true},  // blanks
      // Negative indices, in the first copy and only in later ones.
      {"DUPLICATE n=1,2\n DUPLICATE m=-1,0\n  p[m,n]-q[n*m,m]=1; q[n*m,m]=m\n END\nEND", true},
      {"DUPLICATE i=1,2\n DUPLICATE j=3-2*i,1\n  p[i,j]-q[i*j,j]=1; q[i*j,j]=2\n END\nEND", true},
      {"DUPLICATE i=-2,2\n a[i]+a[-i]=b[i*i]\nEND", true},
      {"DUPLICATE i=-2,-1\n a[i]=b[i]+1\nEND", true},
      {"DUPLICATE i=1,2\n a[i]=b[(i)]+1\nEND", false},  // its first compile does not vouch for it
      {"DUPLICATE i=1,2\n a[i]=b[-i]+1\nEND", true},
      {"$COMPLEX ON i\nDUPLICATE k=1,2\n z[k]=(1+2*i)*w[k]\n w[k]=k\nEND", false},
  };
  for (const CopyCase& copy : kCases) ExpectCopiesOfTheText(copy);
}

// A variable that a copy names twice is looked up once, unless a second look-up would respell the text.
TEST_F(DuplicateCopiesTest, NamesWrittenTwiceInACopy) {
  const CopyCase kCases[] = {
      {"k=2\nDUPLICATE i=1,3\n x[i]=k*y[i]+k/y[i]\n y[i]=i\nEND", true},
      {"DUPLICATE i=1,3\n Q[i]+q[i]=Q[i]^2-1\nEND", true},
      {"q[0]=1\nDUPLICATE i=1,3\n Q[i]=Q[i-1]*2+Q[i-1]\nEND", true},
      // The name grows too long at the third copy, where it is written twice.
      {"DUPLICATE i=8,10\n a[i]=ArrayNameOfTwentySevenChars[i]*b[i]+ArrayNameOfTwentySevenChars[i]\nEND",
       true},
  };
  for (const bool uniform_case : {false, true}) {
    for (const CopyCase& copy : kCases) ExpectCopiesOfTheText(copy, uniform_case);
  }
}

// A copy takes the variables of the elements that earlier copies found, by their subscripts' values,
// wherever the grid of them grows, and finds the others as its text would.
TEST_F(DuplicateCopiesTest, ElementsThatEarlierCopiesFound) {
  const CopyCase kCases[] = {
      // The grid grows down from the element that the first copy finds first.
      {"DUPLICATE i=1,30\n a[i+20]=2*a[i]+a[i+19]\nEND\nDUPLICATE i=1,20\n a[i]=i\nEND", true},
      // Each row reads the row before, and the grid grows down and up.
      {"DUPLICATE i=1,12\n DUPLICATE j=-i,i\n  p[j,i]=p[j+1,i-1]+p[j-1,i-1]\n END\nEND", true},
      // Three indices with digits between them; four, which are not remembered; none.
      {"DUPLICATE i=1,3\n DUPLICATE j=-i,i\n  DUPLICATE k=1,2\n"
       "   p[j,0,k,i]-p[j-1,0,k,i-1]=q[k,i-j]+p[j+1,0,k,i]\n  END\n END\nEND",
       true},
      {"DUPLICATE i=1,3\n DUPLICATE j=1,2\n  r[i,j,i,j]=s[j,i]+r[i-1,j,i-1,j]\n END\nEND", true},
      {"c[2]=3\nDUPLICATE i=1,4\n a[i]=c[2]*b[i]+c[2]\n b[i]=i\nEND", true},
      // A diagonal grows too sparse to keep.
      {"DUPLICATE i=1,400\n x[i,i]=y[i]+x[i-1,i-1]\nEND", true},
      {"DUPLICATE i=1,3\n U[i,1]+u[i,2]=u[i-1,1]*u[i-1,2]\nEND", true},  // spelt two ways
      {"DUPLICATE i=1,3\n a[i+2000000000]=b[i-2000000000]+a[i+1999999999]\nEND", true},
      {"a[0]=1\nDUPLICATE i=1,5\n a[i]=b[i]+1\n b[i]=a[i-1]*2\nEND", true},
  };
  for (const bool uniform_case : {false, true}) {
    for (const CopyCase& copy : kCases) ExpectCopiesOfTheText(copy, uniform_case);
  }
}

}  // namespace
}  // namespace zor
