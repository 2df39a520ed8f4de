/*
 * Runs small programs, some of which fail, and checks the listings that explain the outcome:
 * residuals, missing or surplus equations, unit problems and the traceback. The listings draw on
 * what the last run left in the engine's shared state, so each is made after the run it describes
 * and before the next one. Helpers turn a listing into plain strings: whole lines, equations with
 * their highlighting, or the places in the source to which lines lead.
 */
#include "engine/analysis/diagnosis/debug_pages.h"
#include "engine/analysis/diagnosis/equation_display.h"
#include "engine/analysis/diagnosis/residuals.h"
#include "engine/analysis/table_run.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/equations/editing/text_edits.h"
#include "engine/equations/macro_set.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/language/attachments.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"
#include "engine/results/results.h"
#include "engine/tables/table.h"
#include "tests/support/engine_test.h"
#include "tests/support/solve.h"
#include "tests/support/table_runs.h"

namespace zor {
namespace {

using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsSupersetOf;
using testing::Not;

std::vector<std::string> TextsOf(const Listing& listing) {
  std::vector<std::string> texts;
  for (const ListingLine& line : listing.Lines) texts.push_back(line.Text());
  return texts;
}

// "block: equation" for each equation, with bold text in <> and red text in ||.
std::vector<std::string> MarkedEquations() {
  std::vector<std::string> lines;
  for (const ListingLine& line : ListResiduals().Lines) {
    // Headings and rows for given values are left out, so those are checked through TextsOf.
    if (line.Subject.Is != LineSubject::Kind::Equation) continue;
    std::string text;
    for (const ListingRun& run : line.Runs) {
      text += run.Style.Bold                ? '<' + run.Text + '>'
              : run.Style.Color == Ink::Red ? '|' + run.Text + '|'
                                            : run.Text;
    }
    // The block number stands before the first tab and the equation after the last. The marks go
    // in before the split, so a bold number comes out as <1>.
    lines.push_back(std::string(Trim(Split(text, '\t').front())) + ": " + Split(text, '\t').back());
  }
  return lines;
}

using ResidualsTest = EngineTest;

// Bold marks the unknown that an equation determines. In the first case a and then c follow one at
// a time and share block 0, x and y need each other and form block 1, and z can only come after
// them in block 2. A call with two outputs is listed once for each, and a complex equation once
// for its real and once for its imaginary part.
TEST_F(ResidualsTest, ListsEquationsInSolvingOrderAndMarksWhatEachDetermines) {
  const std::pair<const char*, std::vector<std::string>> kCases[] = {
      {"z=x+y; x+y=c; x-y=1; c=2*a; a=1.5",
       {"0: <a>=1.5", "0: <c>=2*a", "1: <x>+<y>=c", "1: <x>-<y>=1", "2: <z>=x+y"}},
      {"m=5 [m]; T=20; h=Enthalpy(R134a,T=T,x=0)",
       {"0: <m>=5[m]", "0: <T>=20", "0: <h>=Enthalpy(R134a,T=T,x=0)"}},
      {"n=2; x[1]=1; duplicate i=1,1; x[i+1]=x[n-1]+1; end", {"0: <n>=2", "0: <x[1]>=1", "0: <x[2]>=x[1]+1"}},
      {"y=integral(f,t,0,1); f=2*t", {"1: <f>=2*|t|", "2: <y>=integral(f,|t|,0,1)"}},
      {"procedure p(a:b,c)\n b=a; c=2*a\nend\ncall p(1:u,v)",
       {"1: <u> <- call p(1:<u>,v)", "2: <v> <- call p(1:u,<v>)"}},
      {"subprogram s(a:b)\n b^3=a\nend\ncall s(8:y)", {"1: <b>^3=a", "1: <y> <- call s(8:<y>)"}},
      {"module m(a:b)\n b=2*a\nend\ncall m(1:y)", {"0: <m\\1.a>=1", "0: m\\1:<b>=2*a", "1: m\\1.b=<y>"}},
      {"$complex on\nz*z=2*j", {"1: (r)  <z>*<z>=2*j", "1: (i)  <z>*<z>=2*j"}},
  };
  for (const auto& [text, expected] : kCases) {
    Restart();
    ASSERT_TRUE(Solve(text)) << text;
    EXPECT_EQ(MarkedEquations(), expected) << text;
  }
}

TEST_F(ResidualsTest, ShowsSummaryColumnsAndGivenValues) {
  ASSERT_TRUE(Solve("x=1"));
  // Nothing but equations solved alone: they count as one block, whose "s" gives way to a blank.
  EXPECT_THAT(TextsOf(ListResiduals()), IsSupersetOf({"There is a total of 1 equation in 1 block .",
                                                      "Block\tRel. Res. \tAbs. Res.\tUnits\tCalls\tEquations",
                                                      " 0\t 0.000E+00\t 0.000E+00\t OK \t1\tx=1"}));

  // One simultaneous block keeps the plural.
  ASSERT_TRUE(Solve("x+y=3; x-y=1"));
  EXPECT_EQ(TextsOf(ListResiduals())[0], "There are a total of 2 equations in 1 blocks.");

  // k is known from outside the equations while this value is in scope, and gets a Macro row ahead
  // of them.
  const ScopedValue macro_set(g_macro_set_variables, {{"k", 2}});
  ASSERT_TRUE(Solve("a=1 [m]; b=2 [s]; a=b*k*c; c+d=e; d=e/2"));
  // A count of a million is shown as >> in the Calls column.
  MainModule().Equations[0]->EvaluationCount = 1'000'000;
  // Equation 1 is b=2 [s]; with its check switched off it shows X in place of OK.
  EnableUnitChecking(*MainModule().Equations[1], false);
  const std::vector<std::string> lines = TextsOf(ListResiduals());
  // a, b and c are solved one at a time and count as block 0; d and e form the second block.
  EXPECT_EQ(lines[0], "There are a total of 5 equations in 2 blocks.");
  EXPECT_EQ(lines[2], "Macro\t 0.000E+00\t 0.000E+00\t OK\t1\tk=2.0000E+00");
  EXPECT_THAT(lines[3], HasSubstr("\t OK \t>>\ta="));
  EXPECT_THAT(lines[4], HasSubstr("\t X \t"));

  // Without automatic checking the Units column disappears from the heading.
  g_settings.Options.CheckUnitsAutomatically = false;
  EXPECT_EQ(TextsOf(ListResiduals())[1], "Block\tRel. Res. \tAbs. Res.\tCalls\tEquations");
}

TEST_F(ResidualsTest, TheInputsOfTheLastTableRunAreListedAsGiven) {
  // In reverse order the first row, a=9, is run last, and that is the value to be listed.
  g_tables.ReverseRunOrder = true;
  MakeRuns("x^2=a; y=x+a", {{"a", {9, 4, 1}}, {"y"}});
  ASSERT_TRUE(DoSolveTable());
  EXPECT_THAT(TextsOf(ListResiduals()), Contains("Table\t 0.000E+00\t 0.000E+00\t OK\t3\ta=9.0000E+00"));
  EXPECT_THAT(MarkedEquations(), ElementsAre("0: <x>^2=a", "0: <y>=x+a"));
}

TEST_F(ResidualsTest, TheVariablesOfASearchAreListedAsGiven) {
  ASSERT_TRUE(Check("y=x^2+y^3"));
  // No search is run. Its result is put in place by hand, with x as the independent variable,
  // which leaves y as the one unknown; y is therefore bold on both sides of the equation.
  const ScopedValue search(
      g_results.MinMax,
      MinMaxResult{.Independents = {FindVariable(MainModule(), "x")}, .Calls = 12, .Iterations = 3});
  VariableOf("x").Value = 0.5;
  EXPECT_THAT(TextsOf(ListResiduals()), Contains("M\t 0.000E+00\t 0.000E+00\t OK\t12\tx=0.5"));
  EXPECT_THAT(MarkedEquations(), ElementsAre("<0>: <y>=x^2+<y>^3"));
}

TEST_F(ResidualsTest, ABlockThatFailsIsBoldAndWhatFollowsItHasNoResiduals) {
  ErrorOf("x^2+y^2=-1; x=y; z=x+y");
  const std::vector<std::string> lines = TextsOf(ListResiduals());
  EXPECT_EQ(MarkedEquations().front(), "<1>: <x>^2+<y>^2=-1");
  EXPECT_THAT(lines[4], HasSubstr("\t    ******    \t    ******    \t"));
  EXPECT_THAT(lines, Contains(MessageText(Msg::BoldBlockHint)));
}

class DebugPagesTest : public EngineTest {
 protected:
  // Returns the page that the engine hands to the diagnosis hook when the text fails. The hook
  // refers to the local page and is taken out again on return. If it is never called the page
  // stays empty, which is why the tests read lines with at().
  Listing Diagnose(std::string_view text) {
    Restart();
    Listing page;
    const ScopedValue hook(g_attachments.ShowDiagnosis,
                           [&](const ModuleRec& module) { page = ListDiagnosis(module); });
    host_.Answers = {Answer::Yes};
    ErrorOf(text);
    return page;
  }

  // The lines that lead somewhere, each with the text that it selects.
  static std::vector<std::string> Jumps(const Listing& page) {
    std::vector<std::string> jumps;
    for (const ListingLine& line : page.Lines) {
      const LineSubject& subject = line.Subject;
      // A subject with a name gives the equation's place, in which the variable is then looked up;
      // one without a name selects the whole place.
      if (subject.Is != LineSubject::Kind::Text) continue;
      const TextRange range =
          subject.Name.empty() ? subject.Place : LocateVariable(subject.Place, subject.Name);
      jumps.push_back(line.Text() + " @" + std::to_string(range.Start) + ' ' + std::string(TextOf(range)));
    }
    return jumps;
  }
};

TEST_F(DebugPagesTest, TooFewEquationsNameTheOpenVariablesAndThoseUsedOnce) {
  // Four unknowns meet three equations. yy is found at 22 and not at 19, because the one in braces
  // is a comment.
  const Listing page = Diagnose("x+y=3; x-y=1; z=x+{yy}yy");
  EXPECT_THAT(page.Lines.at(0).Text(), HasSubstr("missing one equation that likely involves one or more"));
  EXPECT_THAT(page.Lines.at(2).Text(), HasSubstr("after block 1."));
  EXPECT_THAT(Jumps(page), ElementsAre(" yy\t 3 @22 yy", " z\t 3 @14 z", " yy @22 yy", " z @14 z"));

  // The unknown that no equation can take is a block of its own, so the one equation comes second.
  const Listing alone = Diagnose("x+y=3");
  EXPECT_THAT(alone.Lines.at(2).Text(), HasSubstr("after block 0."));
  EXPECT_THAT(Jumps(alone), ElementsAre(" x\t 2 @0 x", " y\t 2 @2 y", " x @0 x", " y @2 y"));

  EXPECT_THAT(Diagnose("a=b*b+c").Lines.at(0).Text(),
              HasSubstr("missing 2 equations that likely involve one"));
  // A line feed is stored as two characters, so typo starts at 20 and not at 19.
  EXPECT_THAT(Jumps(Diagnose("module m(a:b)\n b=a+typo\nend\ncall m(1:y)")), ElementsAre(" typo @20 typo"));
}

TEST_F(DebugPagesTest, TooManyEquationsNameTheSuspects) {
  // The repeated equation is recognised in spite of its blanks. The line shows it without them,
  // while the selection is the source text as written.
  EXPECT_THAT(Jumps(Diagnose("x+y=3; x-y=1; x + y=3")), ElementsAre("x+y=3 @14 x + y=3"));
  // Three equations share x and y, so any of them may be the surplus one. The pair for u and v is
  // balanced and must not be suspected.
  const Listing page = Diagnose("x+y=3; x-y=1; x*y=2; u+v=1; u-v=0");
  EXPECT_THAT(page.Lines.at(0).Text(), HasSubstr("contains 1 too many equations.  The redundant"));
  EXPECT_THAT(Jumps(page),
              testing::UnorderedElementsAre("x+y=3 @0 x+y=3", "x-y=1 @7 x-y=1", "x*y=2 @14 x*y=2"));
}

TEST_F(DebugPagesTest, UnitProblemsAreGroupedByBlockAndCanBeSwitchedOffForGood) {
  const char* text =
      "function f(a)\n b=1 [m]; c=2 [s]\n if a>0 then f=b+c else f=0\nend\nx=1 [m]; y=2 [kg]; z=x+y; w=f(1)";
  ASSERT_TRUE(Solve(text));
  const Listing page = ListUnitCheck();
  EXPECT_THAT(TextsOf(page), IsSupersetOf({"Function f", "f=b+c", "Main Program", "z=x+y"}));
  for (const ListingLine& line : page.Lines) {
    // Find gives null for lines that belong to no equation, such as the block headings.
    if (EquationRec* equation = line.Subject.Equation.Find()) EnableUnitChecking(*equation, false);
  }
  // The same text is solved again, so the switches must have outlasted the first solution.
  ASSERT_TRUE(Solve(text));
  EXPECT_THAT(TextsOf(ListUnitCheck()), ElementsAre("No unit problems were detected."));
}

TEST_F(DebugPagesTest, ADistributableProgramKeepsItsEquationsToItself) {
  // f(0) divides by zero, which gives a traceback, and secret+t adds metres to seconds, which
  // gives a unit problem.
  ErrorOf("function f(a)\n f=secret/a\nend\nsecret=1 [m]; t=2 [s]; x=secret+t; y=f(0)");
  // These two checks show that the word does appear while nothing is hidden; without them its
  // absence below would prove nothing.
  ASSERT_THAT(TextsOf(ListTraceback()), Contains(HasSubstr("secret")));
  ASSERT_THAT(TextsOf(ListUnitCheck()), Contains(HasSubstr("secret")));

  g_mode.DistributableMode = true;
  const ScopedValue hides(g_attachments.HidesEquations, [] { return true; });
  for (const Listing& page : {ListResiduals(), ListUnitCheck(), ListTraceback(), ListConstrained()}) {
    EXPECT_THAT(TextsOf(page), Not(Contains(HasSubstr("secret"))));
  }
  // On paper each line keeps its first column only.
  const std::vector<std::string> printed = TextsOf(ListResiduals(ListingTarget::Printer));
  EXPECT_THAT(printed, Contains(HasSubstr("There are a total of")));
  EXPECT_THAT(printed, Contains("Block"));
  EXPECT_THAT(printed, Each(Not(HasSubstr("\t"))));
  EXPECT_THAT(printed, Not(Contains(HasSubstr("E+00"))));
}

}  // namespace
}  // namespace zor
