#include "engine/language/kept_reading.h"

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/settings.h"
#include "engine/core/warnings.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/language/driver.h"
#include "engine/tables/table.h"
#include "tests/support/engine_test.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

using KeptReadingTest = EngineTest;

// All that a Solve leaves for the person to see, variable by variable and equation by equation.
struct Outcome {
  bool Solved = false;
  std::vector<std::string> Messages;
  std::vector<std::string> Variables;
  std::vector<std::string> Equations;
  std::string Totals;

  bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& outcome, std::ostream* stream) {
  *stream << outcome.Solved << " " << outcome.Totals << "\n";
  for (const auto* list : {&outcome.Messages, &outcome.Variables, &outcome.Equations}) {
    for (const std::string& line : *list) *stream << "  " << line << "\n";
  }
}

Outcome Take(bool solved, const std::vector<std::string>& messages) {
  Outcome outcome{.Solved = solved, .Messages = messages};
  const ModuleRec& main = MainModule();
  for (int number = 1; number <= main.VariableCount(); ++number) {
    const VariableRec& variable = main.Variables[number];
    outcome.Variables.push_back(fmt::format(
        "{} {} {} {} saved {}", variable.Name, static_cast<double>(variable.Value), variable.State,
        static_cast<double>(variable.Guess), static_cast<double>(variable.SavedValue)));
  }
  for (const WarningLine& warning : g_warnings.Lines) outcome.Messages.push_back("warning: " + warning.Text);
  for (const auto& equation : main.Equations) {
    outcome.Equations.push_back(
        fmt::format("{} block {} {}", equation->Text, equation->Block, equation->SolvedDirectly));
  }
  outcome.Totals = fmt::format("{} blocks, {} iterations, residual {}", main.BlockCount, main.Iterations,
                               static_cast<double>(main.LargestResidual));
  return outcome;
}

// Whether the Solve that `then` runs takes over a reading rather than reading for itself.
bool TakesOver(const std::function<void()>& then) {
  const int before = ReadingsTakenOver();
  then();
  return ReadingsTakenOver() > before;
}

struct KeptCase {
  std::string Text;
  bool Kept;
};

// Each text is checked and then solved twice: once as it always was, reading again, and once taking over the
// check's reading. What the person sees must not tell the two apart.
TEST_F(KeptReadingTest, ASolveAfterACheckTakesOverItsReadingAndEndsAsIfItHadReadAgain) {
  const KeptCase kCases[] = {
      {"x^2+y^2=25; x-y=1", true},
      {"c=b*2; b=a+1; a=1; z^3+z=c", true},
      {"DUPLICATE i=1,4\n  x[i]^2+x[i]=i\nEND\ns=SUM(x[1..4])", true},
      {"x[1..3]=[1,2,3]; y=x[1]+x[3]^2; x[4]=y/2\n$ARRAYS ON", true},  // two passes
      {"a=1; b=2; c=a+b; d=c/0", true},
      {"x[1..2]=[1,2,3]; y=x[1]+x[2]", true},  // a warning from the reading                             //
                                               // solved in the reading, then an error
      {"y=x+1\nx=2 {ends without a solution: too few equations}\nz=w", true},
      {"h=Enthalpy(Water,T=100,x=1); s=Entropy(Water,h=h,P=100)", true},
      {"$UNITSYSTEM SI C kPa kJ mass deg\nh=Enthalpy(Water,T=100,x=1)", false},  // the settings moved
      {"h=enthalpy(Water,T=100,x=1)", false},  // the check respelt the text that a Solve would read
  };
  for (const auto& [text, kept] : kCases) {
    Restart();
    SetEquationText(text);
    ASSERT_TRUE(CompileEquations({.CheckMode = true})) << text;
    ForgetKeptReading();
    const bool read_again = SolveEquations();
    const Outcome reading_again = Take(read_again, host_.Messages);

    Restart();
    SetEquationText(text);
    ASSERT_TRUE(CompileEquations({.CheckMode = true})) << text;
    bool solved = false;
    EXPECT_EQ(TakesOver([&] { solved = SolveEquations(); }), kept) << text;
    EXPECT_EQ(Take(solved, host_.Messages), reading_again) << text;
  }
}

TEST_F(KeptReadingTest, AnythingThatCouldChangeTheReadingMakesTheSolveReadAgain) {
  const std::function<void()> kChanges[] = {
      [] {},  // the control: nothing changes, so the reading is taken over
      [] { g_source.Text += " "; },
      [] { g_settings.StopCriteria.MaxIterations += 1; },
      [] { g_settings.Units.MolarBasis = !g_settings.Units.MolarBasis; },
      [] { g_problem.EquationsCompiled = false; },
      [] { NotifyTablesChanged(TableKind::Lookup, TableChange::Cells); },
      [] { ASSERT_TRUE(CompileLibrary("FUNCTION f(a)\n f:=a\nEND", "F.LIB")); },
      [] { MainModule().Variables[FindVariable(MainModule(), "x")].Guess = 3; },
      [] { ASSERT_TRUE(SolveEquations()); },
  };
  for (const auto& change : kChanges) {
    Restart();
    SetEquationText("a=2; x^2+x=a");
    ASSERT_TRUE(CompileEquations({.CheckMode = true}));
    change();
    EXPECT_EQ(TakesOver([] { ASSERT_TRUE(SolveEquations()); }), &change == &kChanges[0])
        << "change " << &change - kChanges;
    EXPECT_NEAR(ValueOf("x"), 1, 1e-6);
  }
}

// What a check takes otherwise than a Solve, or what it asks of the person, the Solve must read for itself.
TEST_F(KeptReadingTest, ReadingsThatACheckMakesOtherwiseAreNotTakenOver) {
  const std::string kCases[] = {
      "x=INTEGRAL(t,t,0,1)",  // a check does not integrate at once
      "$IMPORT 'missing.csv' a", "$DOLAST\nz=1",
      "$INCLUDE part.txt\ny=x+1",  // the file may change before the Solve
  };
  WriteFile("part.txt", "x=2");
  for (const std::string& text : kCases) {
    Restart();
    SetEquationText(text);
    CompileEquations({.CheckMode = true});
    EXPECT_FALSE(TakesOver([] { SolveEquations(); })) << text;
  }
}

}  // namespace
}  // namespace zor
