/*
 * Registers a few macro words that record their argument or fail in a chosen way, then plays short
 * macro texts and compares what was recorded, the result and the log. Play writes the text to
 * job.emf and runs that file, while the last test also feeds single lines straight to the
 * interpreter. Said joins the recorded arguments with "|", so one string shows both which commands
 * ran and in what order.
 */
#include "desktop/macros/interpreter.h"

#include <new>

#include "desktop/macros/macro_log.h"
#include "desktop/macros/macro_words.h"
#include "desktop/shell/batch_host.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/separators.h"
#include "engine/platform/text.h"
#include "engine/solver/equation_error.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

// A batch run with a few words that note what they were given.
class InterpreterTest : public EngineTest {
 protected:
  InterpreterTest() {
    g_mode.BatchMode = true;
    // "Say" is also the start of "Say Twice": the longer word wins whatever the case and spacing,
    // while "Say Twicefold" falls back to Say with the argument "Twicefold".
    AddMacroWord({"Say", [this](std::string_view text) { said_.emplace_back(text); }});
    AddMacroWord(
        {"Say Twice", [this](std::string_view text) { said_.insert(said_.end(), 2, std::string(text)); }});
    // With RestOfLine, an unquoted argument keeps its semicolons and braces up to the end of the
    // line. A quoted one ends at its closing quote, so another command may follow it.
    AddMacroWord({"Visit", [this](std::string_view text) { said_.push_back(MacroPath(text)); },
                  MacroArgument::RestOfLine});
    AddMacroWord({"Complain", [](std::string_view) { ShowMessageBox("No good."); }});
    AddMacroWord({"Divide", [](std::string_view) {
                    Fail(Msg::DivisionByZero);
                    ShowEquationError(std::nullopt);
                  }});
    AddMacroWord({"Hoard", [](std::string_view) { throw std::bad_alloc(); }});
    // googletest allows one stderr capture at a time, so the destructor has to end this one before
    // the next test's fixture starts another.
    testing::internal::CaptureStderr();
  }
  ~InterpreterTest() override { testing::internal::GetCapturedStderr(); }

  MacroResult Play(std::string_view text, const std::vector<std::string>& arguments = {}) {
    // Without this, a run that fails before its first command would still show the words of the
    // run before.
    said_.clear();
    return RunMacro(WriteFile("job.emf", text), arguments);
  }
  std::string Said() const { return Join(said_, "|"); }

  BatchHost batch_host_;
  std::vector<std::string> said_;
};

TEST_F(InterpreterTest, CommandsAreFoundAmongCommentsLabelsAndSeparators) {
  const std::pair<const char*, const char*> kCases[] = {
      {"say a; SAY b\r\n\r\n  Say   twice c", "a|b|c|c"},
      {"Say Twicefold", "Twicefold"},
      {"{one\ntwo} Say a \"three\"; Say b // Say c", "a|b"},
      {"Say 'a;{b'", "'a;{b'"},
      {"Visit /a b/{c};it's.zor", "/a b/{c};it's.zor"},
      {"Visit 'a; b.zor'; Say c", "a; b.zor|c"},
      {"Visit Мои модели\\Né.zor", "Мои модели/Né.zor"},
      {"GOTO 20\n10: Say b\nGOTO 30\n20: Say a; goto 10\n30:", "a|b"},
  };
  for (const auto& [text, said] : kCases) {
    EXPECT_EQ(Play(text), MacroResult::Completed) << text;
    EXPECT_EQ(Said(), said) << text;
  }
  // With the decimal comma, the semicolon no longer ends a command and the colon does: "a;b"
  // reaches Say whole, then "Say c" runs.
  g_separators = kDecimalComma;
  Play("5: Say a;b: Say c");
  EXPECT_EQ(Said(), "a;b|c");
}

TEST_F(InterpreterTest, VariablesSteerLoopsAndBranches) {
  // Say records its text, not a variable's value, so the first row shows the loop counts: two j
  // and one i on each of two passes. In the second, x is 4, so 3*2<>6 is false and 4<=4 is true,
  // leaving just "b".
  const std::pair<const char*, const char*> kCases[] = {
      {"i=0\nREPEAT\n j=0; REPEAT Say j; j=j+1; UNTIL j>=2\n Say i; i:=i+1\nUNTIL (i=2)", "j|j|i|j|j|i"},
      {"x=sqrt(16); IF (x-1)*2<>6 THEN Say a; if (x<=4) then Say b", "b"},
      {"say=2; 1: Say a; say=say-1; IF (say>0) THEN GOTO 1", "a|a"},
      {"i=2; y[i+1]=5; IF (y[3]=5) THEN Visit a;b", "a;b"},
      {"a$='x<y'; IF (a$='x<y') THEN Say a\nIF a$='z' THEN Say b", "a"},
  };
  for (const auto& [text, said] : kCases) {
    EXPECT_EQ(Play(text), MacroResult::Completed) << text << ReadFile("ZORMacro.log");
    EXPECT_EQ(Said(), said) << text;
  }
}

TEST_F(InterpreterTest, AnArgumentCannotAddACommand) {
  // Arguments are filled in after the line is split into commands, so the semicolon in ";
  // Complain" stays text. Say gets "; Complain a", Complain doesn't run, and QUIT ends the macro
  // before "Say b".
  EXPECT_EQ(Play("Say %%2 %%1\nQUIT\nSay b", {"a", "; Complain"}), MacroResult::Quit);
  EXPECT_EQ(Said(), "; Complain a");
}

TEST_F(InterpreterTest, TheFirstErrorStopsTheMacroAndIsLoggedOnce) {
  // The second column tells when an error is found. Unbalanced loops, repeated labels and open
  // comments stop the macro before "Say a" can run; an unknown word or a missing GOTO label is met
  // only when reached, after "a" was said.
  const std::tuple<const char*, const char*, const char*> kCases[] = {
      {"Say a\nSolv\nSay b", "a", "Error: Unrecognized macro command: Solv\r\nThe macro stopped at line 2"},
      {"Complain; Say b", "", "Error: No good.\r\nThe macro stopped at line 1: Complain\r\n"},
      {"Divide", "", "Error: Evaluation of this equation resulted in division by zero.\r\nThe macro stopped"},
      {"Say %%1", "", "Error: The macro was given no argument 1."},
      {"Say a; GOTO 7", "a", "Error: An equation with label 7 was not found."},
      {"Say a\nREPEAT", "", "Error: Unbalanced REPEAT - UNTIL"},
      {"Say a\nUNTIL (1>0)", "", "Error: Unbalanced REPEAT - UNTIL"},
      {"1: Say a\n1: Say b", "", "Error: There is more than one equation with label 1"},
      {"x=1/0; Say a", "", "Error: Evaluation of this equation resulted in division by zero."},
      {"REPEAT Say a; UNTIL never>1", "a", "Error: The right-hand side of equations"},
      {"IF (1) THEN Say a", "", "Error: A comparison is expected"},
      {"Say a {", "", "Error: Unmatched comment"},
      {"Say a; Hoard; Say b", "a", "Error: There is not enough memory to complete this process."},
  };
  for (const auto& [text, said, log] : kCases) {
    EXPECT_EQ(Play(text), MacroResult::Failed) << text;
    EXPECT_EQ(Said(), said) << text;
    EXPECT_THAT(ReadFile("ZORMacro.log"), testing::StartsWith(log));
  }
  EXPECT_EQ(RunMacro("missing.emf"), MacroResult::Failed);
}

TEST_F(InterpreterTest, ALineMayBeEchoedAndTheDiagramCanRefuseTheRun) {
  {
    // The inner scope ends the log before the file is read below. Only the echoed line is expected
    // in it, not "Say c".
    const MacroLog log(folder_);
    EXPECT_EQ(ExecuteMacroLine("Say a; Say b", /*echo=*/true), MacroResult::Completed);
    EXPECT_EQ(ExecuteMacroLine("Say c"), MacroResult::Completed);
  }
  EXPECT_EQ(Said(), "a|b|c");
  EXPECT_EQ(ReadFile(std::string(kMacroLogName)), "Say a; Say b\r\n");

  // What is typed into the diagram counts before the first command, and a refused entry ends the run.
  bool asked = false;
  // exchange returns the old value, so the first call gives true and accepts the input, and the
  // next gives false and refuses it.
  g_macro_hooks.CommitDiagramInput = [&asked] { return !std::exchange(asked, true); };
  EXPECT_EQ(Play("Say d"), MacroResult::Completed);
  EXPECT_EQ(Play("Say e"), MacroResult::Failed);
  EXPECT_EQ(Said(), "");
  // The hook holds a reference to the local asked, so it has to go before the test returns.
  g_macro_hooks = {};
}

}  // namespace
}  // namespace zor
