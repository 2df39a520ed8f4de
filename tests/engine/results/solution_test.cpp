/*
 * Checks how solved values are listed, formatted, copied and saved. Solve fills the global
 * problem, and tests then change variable records, settings or mode flags directly before asking
 * for output. Lines flattens a page into strings, while SolutionText and SaveSolution read the
 * same state but differ in the variables they include and in how they write them. A change must
 * therefore come before the call that is to show it.
 */
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/equations/variables.h"
#include "engine/results/solution_page.h"
#include "engine/results/solution_text.h"
#include "engine/results/variable_format.h"
#include "tests/support/engine_test.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

class SolutionTest : public EngineTest {
 protected:
  static VariableRef Ref(std::string_view name) { return {.Number = FindVariable(MainModule(), name)}; }

  // An unknown caption is recorded as a failure without stopping the test. The default tab
  // returned then stands for the main program, as in SolutionText({}).
  static SolutionTab Tab(std::string_view caption) {
    for (const SolutionTab& tab : ListSolutionTabs()) {
      if (tab.Caption == caption) return tab;
    }
    ADD_FAILURE() << "No tab " << caption;
    return {};
  }

  // Headings, entries and the notes below them.
  static std::vector<std::string> Lines(std::string_view caption = "Main", PageUse use = PageUse::Picture) {
    PrepareSolution();
    const SolutionPage page = BuildSolutionPage(Tab(caption), use);
    std::vector<std::string> lines;
    for (const EntryGroup& group : page.Groups) {
      if (!group.Heading.empty()) lines.push_back(group.Heading);
      for (const SolutionEntry& entry : group.Entries)
        lines.push_back(entry.Name + "=" + entry.Value + entry.Units);
    }
    for (const SolutionNote& note : page.Footer) lines.push_back(note.Text);
    return lines;
  }
};

TEST_F(SolutionTest, HiddenVariablesAreCopiedButNeitherListedNorSaved) {
  Solve("T=300 [K]; F$='air'; secret=2");
  ApplyFormat(Ref("secret"), {.Display = {HiliteStyle::Hidden}});
  EXPECT_THAT(Lines(), ElementsAre("F$='air'", "T=300[K]"));
  EXPECT_EQ(SolutionText({}), "Variables in Main\r\nF$='air'\r\nsecret=2 \r\nT=300 [K]\r\n");

  g_mode.MacroLogOn = true;  // an interactive macro keeps a log too, and still saves only what is listed
  ASSERT_EQ(SaveSolution(folder_ / "out.txt", false), IOError::None);
  g_mode.BatchMode = true;
  ASSERT_EQ(SaveSolution(folder_ / "out.txt", true), IOError::None);
  // The second save appends, so the file holds both results. The first leaves out the hidden
  // variable; the second, in batch mode with the macro log on, includes it. Strings are saved
  // without the quotes that the copied text has.
  EXPECT_EQ(ReadFileBytes(folder_ / "out.txt").Bytes,
            "F$=air \r\nT=300 [K]\r\n\r\nF$=air \r\nsecret=2 \r\nT=300 [K]\r\n\r\n");
}

TEST_F(SolutionTest, ArrayElementsAreLeftToTheirWindow) {
  Solve("x[1]=1");
  // The row is set by hand to place x[1] in the Arrays window. No other variable is left, so the
  // solution has nothing of its own to list until that window is turned off.
  VariableAt(Ref("x[1]")).ArrayRow = 1;
  EXPECT_FALSE(VarinSolution());
  EXPECT_THAT(Lines("Main", PageUse::Screen), testing::Contains("Array variables are in the Arrays window"));
  g_settings.Options.UseArrayWindow = false;
  EXPECT_THAT(Lines(), ElementsAre("x[1]=1"));
}

TEST_F(SolutionTest, RoutinesAndModulesHaveTabs) {
  // The function is never called and gets no tab, which leaves Main, p, m and s. The variable
  // never is not listed, because its assignment is not reached with a=1. x[10] is assigned first
  // but listed after x[2], as indices sort by number and not as text.
  Solve(
      "procedure p(a:b)\n x[10]=1; x[2]=2; b=a\n if a<0 then never=1\nend\n"
      "function unused(a)\n unused=a\nend\n"
      "module m(u:v)\n v=2*u\nend\n"
      "subprogram s(u:v)\n v=3*u\nend\n"
      "call p(1:r); call m(1:c); call m(2:d); call s(1:e)");
  EXPECT_EQ(ListSolutionTabs().size(), 4U);
  EXPECT_THAT(Lines(), ElementsAre("c=2", "d=4", "e=3", "r=1"));
  EXPECT_THAT(Lines("p"), ElementsAre(StartsWith("Local variables in Procedure p (1 call, 0."), "a=1", "b=1",
                                      "x[2]=2", "x[10]=1"));
  // Each call of a module keeps its own values and its own heading: m\1 doubles 1 and m\2 doubles
  // 2. The headings are matched only at their start, since times follow.
  EXPECT_THAT(Lines("m"), ElementsAre(StartsWith("Local variables in Module m\\1  (CALL "), "u=1", "v=2",
                                      StartsWith("Local variables in Module m\\2"), "u=2", "v=4"));
  EXPECT_THAT(Lines("s"), ElementsAre(StartsWith("Local variables in Subprogram s ("), "u=1", "v=3"));
  EXPECT_THAT(SolutionText(Tab("m")), HasSubstr("m\\1: v=2 \r\n\r\nLocal variables in m\\2"));
}

TEST_F(SolutionTest, TheNotesReportUnitsAndTime) {
  // Adding metres to seconds leaves c without units, while d takes the metres of a as a
  // suggestion.
  Solve("function f(u)\n v=u\n f=v\nend\na=1 [m]; b=2 [s]; c=a+b; d=a; e=f(a)");
  // A fixed time replaces the measured one, so that the note is predictable: 1234 milliseconds are
  // shown as 1.2 sec.
  MainModule().SolveTime = 1234;
  EXPECT_THAT(Lines("Main", PageUse::Screen),
              testing::ElementsAre(
                  "a=1[m]", "b=2[s]", "c=3", "d=1[m]", "e=1", "2 potential unit problems were detected.",
                  "ZOR suggested units (shown in purple) for d  .", "Calculation time = 1.2 sec."));
  // Only the main program's tab names them; a routine's tab says "some variables".
  EXPECT_THAT(Lines("f", PageUse::Screen), testing::Each(testing::Not(HasSubstr("suggested"))));
  // The flag is set by hand to bring up the note for a routine, whose wording names no variable.
  for (LocalVariableRec& local : g_problem.Routines[Tab("f").Index].Locals) local.UnitsAuto = true;
  EXPECT_EQ(Lines("f", PageUse::Screen).back(), "ZOR suggested units (shown in purple) for some variables.");
}

TEST_F(SolutionTest, ValuesFromTheFailedBlockOnAreGray) {
  // The first block gives a=2 and b=1. The second needs the logarithm of -2*x^2, which is negative
  // for any real x but 0, so it fails and y, the last entry, turns gray.
  ErrorOf("a+b=3; a-b=1; x+y=ln(-a*x^2); x=y^2");
  const SolutionPage page = BuildSolutionPage({});
  EXPECT_EQ(page.Groups[0].Entries.front().Format.ForeColor, 0);
  EXPECT_EQ(page.Groups[0].Entries.back().Format.ForeColor, kGrayForeColor);
}

TEST_F(SolutionTest, AComplexNumberTakesOneLine) {
  Solve("$complex on i\na=3-4*i; b=2*i; c=5; z[1]=1+i");
  g_settings.Options.UseArrayWindow = false;
  // A real part of 0 is left blank and an imaginary part of 0 is dropped, while an imaginary part
  // of 1 is written out.
  EXPECT_THAT(Lines(), ElementsAre("a=3 - 4 i", "b= 2 i", "c=5", "z[1]=1 + 1 i"));
  // For 3-4i the magnitude is sqrt(9+16) = 5 and the angle -53.13 degrees. The format is given to
  // the real part alone, yet the units must reach the imaginary part too.
  ApplyFormat(Ref("a_r"), {.Display = {.ComplexStyle = ComplexForm::PolarDegrees}, .Units = "V"});
  EXPECT_EQ(Lines().front(), "a=5<-53.13\xB0[V]");
  EXPECT_EQ(VariableAt(Ref("a_i")).Units, "V");
}

TEST_F(SolutionTest, ARelativeUncertaintyIsAMagnitude) {
  Solve("x=-5; y=x");
  VariableAt(Ref("x")).Uncertainty = 0.1L;
  VariableAt(Ref("x")).UncertaintyRelative = true;
  g_results.Uncertainty = {{Ref("y").Number}, {{Ref("x").Number}}, {{1}}};
  const auto contribution = BuildSolutionPage(Tab("Uncertainty Results")).Uncertainties[0].Contributions[0];
  // The uncertainty is 0.1 times the magnitude 5, so 0.5 and not -0.5. The literal is split
  // because the 0 would otherwise be read as part of the escape.
  EXPECT_EQ(contribution.Measured.Value,
            "-5\xB1"
            "0.5");
  EXPECT_EQ(contribution.Share, "0.00 %");
  EXPECT_THAT(Lines("Solution"), ElementsAre("x=-5", "y=-5"));

  // The results file holds the bare number, which the programs that read it expect after "=".
  ASSERT_EQ(SaveSolution(folder_ / "out.txt", false), IOError::None);
  EXPECT_EQ(ReadFileBytes(folder_ / "out.txt").Bytes, "x=-5 \r\ny=-5 \r\n\r\n");
}

TEST_F(SolutionTest, OnlyWhatWasChangedReachesTheOtherSelectedVariables) {
  Solve("a=1 [m]; b=2 [s]; S$='t'");
  // A display position puts b on the Key Variables tab as well.
  VariableAt(Ref("b")).DisplayPosition = 1;
  VariableFormat format = FormatOf(Ref("a"));
  format.Number = {NumberStyle::Fixed, 1};
  // The format still carries the units of a, but only the number style was changed. So b keeps
  // [s], and the string stays as it is.
  ApplyFormat(Ref("a"), format, {Ref("b"), Ref("S$")});
  EXPECT_THAT(Lines(), ElementsAre("a=1.0[m]", "b=2.0[s]", "S$='t'"));
  EXPECT_THAT(Lines("Key Variables"), ElementsAre("b=2.0[s]"));
  UndoFormat();
  EXPECT_EQ(Lines()[1], "b=2[s]");
  // Undoing twice brings the change back: the second call undoes the first.
  UndoFormat();
  EXPECT_EQ(Lines()[1], "b=2.0[s]");
}

}  // namespace
}  // namespace zor
