/*
 * Checks how variables get their numbers, defaults and values, and what outlives a rebuild or a
 * new problem. The tests work on shared state: the main module, the problem's routines and
 * modules, the settings and the trace. Numbers start at 1, which leaves 0 to mean not found or not
 * added, and names match without regard to case.
 */
#include "engine/equations/variables.h"

#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/documents/life_cycle.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/trace.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using testing::ElementsAre;

class VariablesTest : public EngineTest {
 protected:
  // NewVariable returns a number that indexes the module's Variables directly, so no adjustment is
  // needed here.
  static VariableRec& Add(std::string_view name, ModuleRec& module = MainModule()) {
    return module.Variables[NewVariable(module, name)];
  }
  // A new routine goes to the end, so the count after adding is its number.
  static int AddRoutine(const std::string& name, bool from_library = false) {
    g_problem.Routines.Add({.Name = name, .FromLibrary = from_library});
    return g_problem.Routines.Count();
  }
};

TEST_F(VariablesTest, TheFirstLetterGivesTheDefaults) {
  // The name t_in is in lower case but still takes the slot of T. A Hidden style becomes a display
  // state of the variable, and its number format falls back to Auto.
  g_settings.DefaultVarInfo['T' - 'A'] = {300, 0, 1000, {NumberStyle::Hidden, 2}, "K"};
  const VariableRec& t = Add("t_in");
  EXPECT_EQ(t.Guess, 300);
  EXPECT_EQ(t.Units, "K");
  EXPECT_EQ(t.ShowInSolution, kDisplayHidden);
  EXPECT_EQ(t.Format.Style, NumberStyle::Auto);
  EXPECT_EQ(Add("T$[2]").Format.Style, NumberStyle::String);
  EXPECT_EQ(FindVariable(MainModule(), "T_IN"), 1);
}

TEST_F(VariablesTest, ElementsInheritFromTheirArrayAndModulesFromTheMainProgram) {
  Add("Y[1]").Units = "m";
  // Y[i] acts as a pattern: for y[5] the link to Z[i] becomes one to Z[5], which must already
  // exist. There is no Z[6], so Y[6] gets no link. The right side of the assignment is evaluated
  // first, so Z[i] is added before Y[i].
  Add("Y[i]").GuessLink = NewVariable(MainModule(), "Z[i]");
  const int z5 = NewVariable(MainModule(), "Z[5]");
  const VariableRec& y5 = Add("y[5]");
  EXPECT_EQ(y5.Units, "m");
  EXPECT_EQ(y5.GuessLink, z5);
  EXPECT_EQ(Add("Y[6]").GuessLink, 0);

  Add("r").LowerLimit = 2;
  EXPECT_EQ(Add("R", FindOrAddModule("pipe")).LowerLimit, 2);
}

TEST_F(VariablesTest, ASetHoldsTwelveThousand) {
  for (int i = 1; i <= 12000; ++i) ASSERT_EQ(NewVariable(MainModule(), "X[" + std::to_string(i) + "]"), i);
  // The 12001st variable is refused with 0 and an error, and the count stays as it was.
  EXPECT_EQ(NewVariable(MainModule(), "y"), 0);
  EXPECT_EQ(g_error.ErrorNumber, Msg::TooManyVariables);
  EXPECT_EQ(MainModule().VariableCount(), 12000);
}

TEST_F(VariablesTest, RemovingAnUnknownRenumbersTheRestAndTracesIt) {
  ModuleRec& main = MainModule();
  for (const char* name : {"a", "b", "c"}) AddToAppearanceOrder(main, NewVariable(main, name));
  // The trace starts with one value and has room for two, so 7 fits once even though two calls
  // follow that could add it.
  g_trace = {.TracedVariables = {{.Number = 1, .Values = {1}}}, .TraceCapacity = 2};
  main.Variables[1].Value = 7;
  main.Variables[1].State = kStateKnown;
  RemoveFromAppearanceOrder(main, 1);
  TraceValue(1);

  const auto unknowns = Unknowns(main);
  EXPECT_THAT(std::vector(unknowns.begin(), unknowns.end()), ElementsAre(2, 3));
  // An unknown's State is its place in the order, so c moves from 3 to 2 once a is gone.
  EXPECT_EQ(main.Variables[3].State, 2);
  EXPECT_THAT(g_trace.TracedVariables[0].Values, ElementsAre(1, 7));
}

TEST_F(VariablesTest, OnlySolvedValuesBecomeGuesses) {
  const std::pair<Real, Real> kValueAndGuess[] = {{5, 5}, {kNoValue, 1}, {kNotSet, 1}, {kNotDefined, 1}};
  VariableRec& x = Add("x");
  x.State = kStateKnown;
  for (const auto& [value, guess] : kValueAndGuess) {
    // Reset on each pass, or the 5 copied first would hide whether a marker value was copied
    // later.
    x.Guess = 1;
    x.Value = value;
    CopyValuesToGuesses();
    EXPECT_EQ(x.Guess, guess);
  }
}

TEST_F(VariablesTest, ArrayNamesSortByNumber) {
  // Subscripts compare as numbers; as text, "10" would come before "2".
  EXPECT_LT(CompareArrayNames("X[2]", "x[10]"), 0);
  EXPECT_LT(CompareArrayNames("X[i,3]", "X[i,12]"), 0);
  EXPECT_GT(CompareArrayNames("Y[1]", "X[9]"), 0);
  // Zero does not mean the same name: two different elements can compare as equal.
  EXPECT_EQ(CompareArrayNames("X[1,2]", "X[3,4]"), 0);
}

TEST_F(VariablesTest, ALocalKeepsItsUnitsWhenItsRoutineIsRebuilt) {
  LocalVariableRec& x = NewLocalVariable(AddRoutine("f"), 1, "x");
  x.Units = "m";
  x.InfoSet = true;
  DisposeFunctions();

  SetEquationText("FUNCTION g(x) ... FUNCTION F(X) ...");
  // The units are remembered by routine and variable name, not by order of creation: g comes first
  // and gets nothing, while F recovers what f had.
  EXPECT_EQ(NewLocalVariable(AddRoutine("g"), 1, "x").Units, "");
  EXPECT_EQ(NewLocalVariable(AddRoutine("F"), 1, "X").Units, "m");
}

TEST_F(VariablesTest, ANewProblemKeepsOnlyWhatLibrariesBrought) {
  Add("x");
  AddRoutine("mine");
  AddRoutine("theirs", true);
  FindOrAddModule("pump");
  FindOrAddModule("valve").FromLibrary = true;
  g_settings.Units.EnglishUnits = true;
  MarkDocumentChanged();

  NewProblem();
  EXPECT_EQ(FindVariable(MainModule(), "x"), 0);
  EXPECT_EQ(FindRoutine("mine"), 0);
  // The surviving routine moves up from number 2 to 1, so numbers held from before a new problem
  // are no longer valid.
  EXPECT_EQ(FindRoutine("THEIRS"), 1);
  EXPECT_EQ(FindModule("pump"), nullptr);
  EXPECT_EQ(FindModule("Valve")->Index, 1);
  EXPECT_FALSE(g_settings.Units.EnglishUnits);
  EXPECT_TRUE(g_document.DocumentUnchanged);
}

}  // namespace
}  // namespace zor
