/*
 * Exercises the macro window from recording to closing: commands are written into its memo, its
 * buttons play and stop the text, and unsaved edits are offered for saving. Other tests run macro
 * files directly to check how values set by a macro meet the equations, $IF conditions and CLEAR.
 * File choices and answers are lined up with ChooseFile and AnswerWith, which must come before the
 * command that asks for them.
 */
#include "desktop/macros/macro_window.h"

#include <QPlainTextEdit>
#include <QTimer>

#include "desktop/macros/interpreter.h"
#include "desktop/shell/main_window.h"
#include "engine/core/run_state.h"
#include "engine/core/sentinels.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "tests/desktop_support/desktop_test.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

using MacroWindowTest = DesktopTest;

TEST_F(MacroWindowTest, RecordedWorkPlaysAgain) {
  const Path model = WriteFile("Мои Models/a.txt", "x+y=3; x-y=1");
  const Path saved = model.parent_path() / "b.zor";
  // The name is given without an extension; the recording is later read from job.emf.
  ChooseFile(folder_ / "job");
  Run(Command::MakeMacro);
  // The same command opens and closes the window, and its caption shows which comes next. Running
  // it again below therefore ends the recording.
  EXPECT_EQ(Commands().Action(Command::MakeMacro)->text(), "Close Macro");
  ChooseFile(model);
  Run(Command::Open);
  Run(Command::Solve);
  Run(Command::EquationsWindow);
  ChooseFile(saved);
  Run(Command::SaveAs);
  Screenshot(MainWindow(), "macro_window");
  Run(Command::New);

  AnswerWith("Yes");
  Run(Command::MakeMacro);
  EXPECT_EQ(FindChild<TMacroWindow>(), nullptr);
  EXPECT_EQ(ReadFile("job.emf"), "Open " + model.string() +
                                     "\r\nSolve\r\nShowWindow EquationWindow\r\nSAVE " + saved.string() +
                                     "\r\nNEW\r\n");
  // With the saved file gone, finding it again proves that the replay did the work.
  remove(saved);
  EXPECT_EQ(RunMacro(folder_ / "job.emf"), MacroResult::Completed);
  EXPECT_TRUE(FileExists(saved));
}

TEST_F(MacroWindowTest, TheEquationsTakeWhatTheMacroSetsUntilItEnds) {
  WriteFile("pump.txt", "head+y=N; head=2*y");
  // The file's equations give head = 2N/3. N = 15 gives 10, 30 gives 20 and 45 gives 30, the first
  // above 25, so the loop ends on its third pass. Without the N that the macro sets, the file has
  // three unknowns in two equations.
  const std::string macro = "N=0\nREPEAT\n N=N+15\n Open pump.txt\n Solve\nUNTIL (head>25)\n";
  ASSERT_TRUE(CreateMacroWindow(WriteFile("job.emf", macro)));
  ClickButton(*FindChild<TMacroWindow>(), "Play");
  EXPECT_THAT(boxes_, testing::IsEmpty());
  EXPECT_NEAR(ValueOf("head"), 30, 1e-9);
  EXPECT_EQ(FindChild<TMacroWindow>()->MacroMemo()->toPlainText(), ToQString(macro).trimmed());

  // N is the equations' own again once the macro has ended, so an equation may set it.
  ASSERT_TRUE(Solve("N=1"));
}

TEST_F(MacroWindowTest, AMacroMaySetTheStringThatAConditionWaitsFor) {
  // The file never sets flow$. The macro's value has to be known when $IF is evaluated, or f would
  // come out as 0.02.
  WriteFile("pipe.txt", "$IF flow$='laminar'\nf=64\n$ELSE\nf=0.02\n$ENDIF");
  EXPECT_EQ(RunMacro(WriteFile("job.emf", "Open pipe.txt\nflow$='laminar'\nSolve")), MacroResult::Completed);
  EXPECT_EQ(ValueOf("f"), 64);
}

TEST_F(MacroWindowTest, AnIncludedMacroOpensInTheMacroWindow) {
  WriteFile("first.emf", "NEW");
  WriteFile("second.emf", "QUIT");
  // The second round starts with the first macro still in the window; being unedited, it gives way
  // to the new text.
  for (const auto& [file, text] : {std::pair("first.emf", "NEW"), std::pair("second.emf", "QUIT")}) {
    ASSERT_TRUE(Solve(std::string("x=1\n$INCLUDE ") + file));
    ASSERT_NE(FindChild<TMacroWindow>(), nullptr);
    EXPECT_EQ(FindChild<TMacroWindow>()->MacroMemo()->toPlainText(), text);
  }
}

TEST_F(MacroWindowTest, StopEndsAnEndlessMacro) {
  ASSERT_TRUE(CreateMacroWindow(WriteFile("job.emf", "1: GOTO 1")));
  // Has to be queued before the click on Play, which doesn't return until the macro ends, and this
  // one loops forever. The timer fires from the events handled during the run, when Exit must be
  // disabled.
  QTimer::singleShot(0, [] {
    EXPECT_FALSE(IsEnabled(Command::Exit));
    ClickButton(*FindChild<TMacroWindow>(), "Stop");
  });
  ClickButton(*FindChild<TMacroWindow>(), "Play");
  EXPECT_TRUE(IsEnabled(Command::Exit));
  EXPECT_THAT(boxes_, testing::IsEmpty());
}

TEST_F(MacroWindowTest, AnUntouchedMacroAsksNothingAtExit) {
  ChooseFile(folder_ / "job");
  Run(Command::MakeMacro);
  Run(Command::Exit);
  EXPECT_THAT(boxes_, testing::IsEmpty());
}

TEST_F(MacroWindowTest, UnsavedMacroTextIsOfferedForSavingBeforeTheWindowGoes) {
  const Path job = WriteFile("job.emf", "NEW");
  WriteFile("other.emf", "QUIT");
  // Looks the window up on each call, since it is closed and made again during the test and a kept
  // pointer would go stale.
  const auto memo = [] { return FindChild<TMacroWindow>()->MacroMemo(); };
  ASSERT_TRUE(CreateMacroWindow(job));
  memo()->appendPlainText("Solve");

  // Close Macro, refused and then granted.
  AnswerWith("Cancel");
  Run(Command::MakeMacro);
  ASSERT_NE(FindChild<TMacroWindow>(), nullptr);
  EXPECT_TRUE(g_mode.MacroRecording);
  AnswerWith("Yes");
  Run(Command::MakeMacro);
  Settle();
  EXPECT_EQ(FindChild<TMacroWindow>(), nullptr);
  EXPECT_EQ(ReadFile("job.emf"), "NEW\r\nSolve\r\n");

  // An included macro takes the window's place only after the same question.
  ASSERT_TRUE(CreateMacroWindow(job));
  memo()->appendPlainText("UpdateGuesses");
  AnswerWith("Cancel");
  // Cancel holds back only the included macro: the solve still succeeds and the edited text stays.
  ASSERT_TRUE(Solve("x=1\n$INCLUDE other.emf"));
  EXPECT_THAT(memo()->toPlainText().toStdString(), testing::HasSubstr("UpdateGuesses"));
  AnswerWith("No");
  ASSERT_TRUE(Solve("x=1\n$INCLUDE other.emf"));
  Settle();
  EXPECT_EQ(memo()->toPlainText(), "QUIT");
  // "No" dropped the edit, so the file still has what the earlier "Yes" saved, without
  // UpdateGuesses.
  EXPECT_EQ(ReadFile("job.emf"), "NEW\r\nSolve\r\n");
}

TEST_F(MacroWindowTest, ClearDropsTheSolutionButNotWhatTheMacroSet) {
  WriteFile("m.txt", "y = x^2 + 1\nx + z = 5\nx - z = 1");
  WriteFile("solved.txt", "y = x^2 + 1\nx = 3");
  WriteFile("n.txt", "y = x^2 + 1");
  const auto solution_shown = [] { return TheHost().IsWindowShown(ChildWindowTag::Solution); };

  // x + z = 5 and x - z = 1 give x = 3 and z = 2, so y = 10. CLEAR wipes the values but keeps the
  // equations, which is why a macro of just "Solve" finds 10 again.
  ASSERT_EQ(RunMacro(WriteFile("job.emf", "Open m.txt\nSolve")), MacroResult::Completed);
  EXPECT_TRUE(solution_shown());
  ASSERT_EQ(RunMacro(WriteFile("job.emf", "CLEAR")), MacroResult::Completed);
  EXPECT_FALSE(g_problem.SolutionValid);
  EXPECT_FALSE(solution_shown());
  for (const char* name : {"x", "y", "z"}) EXPECT_EQ(ValueOf(name), kNoValue) << name;
  ASSERT_EQ(RunMacro(WriteFile("job.emf", "Solve")), MacroResult::Completed);
  EXPECT_NEAR(ValueOf("y"), 10, 1e-9);

  // Saves once on each side of CLEAR: b.txt has the solved y, while a.txt still lists y but
  // without its 10.
  ASSERT_EQ(RunMacro(WriteFile("job.emf",
                               "Open solved.txt\nSolve\nSaveSolution 'b.txt'\nCLEAR\nSaveSolution 'a.txt'")),
            MacroResult::Completed);
  EXPECT_THAT(ReadFile("b.txt"), testing::HasSubstr("y=10"));
  EXPECT_THAT(ReadFile("a.txt"),
              testing::AllOf(testing::HasSubstr("y="), testing::Not(testing::HasSubstr("y=10"))));
  ASSERT_EQ(RunMacro(WriteFile("job.emf", "Solve\nSaveSolution 'a.txt'")), MacroResult::Completed);
  EXPECT_THAT(ReadFile("a.txt"), testing::HasSubstr("y=10"));

  // n.txt leaves x open and the macro supplies it. CLEAR keeps that 4 while the solution becomes
  // invalid; with Solve after it, y = 16 + 1 = 17.
  ASSERT_EQ(RunMacro(WriteFile("job.emf", "Open n.txt\nx = 4\nCLEAR")), MacroResult::Completed);
  EXPECT_EQ(ValueOf("x"), 4);
  EXPECT_FALSE(g_problem.SolutionValid);
  ASSERT_EQ(RunMacro(WriteFile("job.emf", "x = 4\nCLEAR\nSolve")), MacroResult::Completed);
  EXPECT_EQ(ValueOf("y"), 17);

  // Drops earlier messages, so the one found below must come from this run. CLEAR followed by an
  // argument isn't recognized as the command.
  boxes_.clear();
  EXPECT_EQ(RunMacro(WriteFile("job.emf", "CLEAR 1")), MacroResult::Failed);
  EXPECT_THAT(boxes_, testing::Contains(testing::HasSubstr("Unrecognized macro command: CLEAR 1")));
}

}  // namespace
}  // namespace zor
