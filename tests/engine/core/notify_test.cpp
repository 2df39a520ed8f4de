/*
 * Checks the texts of errors and warnings and where they go: to message boxes, to the batch log or
 * to the list of warnings. Errors sit in one global record until they are shown. Warnings collect
 * in a global list, where the source equation and the table run decide whether a new line replaces
 * an older one. Tests set that source and run before they add a warning.
 */
#include "engine/core/notify.h"

#include "engine/core/run_state.h"
#include "engine/core/warnings.h"
#include "engine/equations/equation.h"
#include "engine/platform/files.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using NotifyTest = EngineTest;

std::vector<std::string> WarningTexts() {
  std::vector<std::string> texts;
  for (const WarningLine& line : g_warnings.Lines) texts.push_back(line.Text);
  return texts;
}

TEST_F(NotifyTest, ArgumentsFillTheirPlaceholdersOnce) {
  // Fail records the error and returns false, so a caller can pass its result straight on.
  EXPECT_FALSE(Fail(Msg::FileReadError, 5, "a.txt"));
  EXPECT_EQ(PendingErrorText(), "IO error 5 encountered while trying to read file a.txt.");
  // An argument that itself looks like a placeholder must not be filled in turn.
  EXPECT_EQ(MessageText(Msg::FileNotFound, "%%1"), "File **** was not found.");
  EXPECT_EQ(MessageText(static_cast<Msg>(30000)), "");
}

TEST_F(NotifyTest, FileFailuresSayWhatHappened) {
  // The two links point at each other, so reading either one goes round in a loop.
  std::filesystem::create_symlink("b", "a");
  std::filesystem::create_symlink("a", "b");
  // Writing into a missing folder and reading a missing file are told apart, since the user has to
  // mend different things.
  EXPECT_EQ(IOErrorText(ReplaceFile("missing/out.txt", "")), "The folder was not found.");
  EXPECT_EQ(IOErrorText(ReadFileBytes("missing.txt").Error), "The file was not found.");
  EXPECT_THAT(IOErrorText(ReadFileBytes("a").Error), testing::HasSubstr("loop of symbolic links"));

  // Where the caller knows the file, the text names it.
  EXPECT_EQ(IOErrorText(IOError::NotFound, "in/a.txt"), "The file in/a.txt was not found.");
  EXPECT_EQ(IOErrorText(IOError::PathNotFound, "in/a.txt"), "The folder of in/a.txt was not found.");
  EXPECT_EQ(IOErrorText(IOError::NotOpen, "in/a.txt"),
            "Can not write to in/a.txt.  Check the file name and ensure the disk is not write-protected.");
  EXPECT_EQ(IOErrorText(IOError::DiskFull, "in/a.txt"), "The file in/a.txt could not be written:  Disk full");
  EXPECT_THAT(
      IOErrorText(IOError::AccessDenied, "in/a.txt"),
      testing::AllOf(testing::StartsWith("File access denied."), testing::EndsWith("\n\nFile: in/a.txt")));
  // Shown with a name, the same failure gives the text that names the folder's file.
  ShowIOError(ReplaceFile("missing/out.txt", ""), "missing/out.txt");
  EXPECT_THAT(host_.Messages, ElementsAre("The folder of missing/out.txt was not found."));
}

TEST_F(NotifyTest, BatchRunsLogInsteadOfAsking) {
  g_mode.BatchMode = true;
  // Nobody can answer in a batch run, so the question goes to the log and the answer is None.
  EXPECT_EQ(ShowMessageBox("Go on?", MessageKind::WarningYesNo), Answer::None);
  // The warnings wait for the end of the command; a second of the same source replaces the first.
  EquationRec equation;
  g_warnings.WarningSource = &equation;
  AddWarning("Out of range at 1.");
  AddWarning("Out of range at 2.");
  EXPECT_THAT(host_.Log, ElementsAre("Warning: Go on?"));
  LogWarnings();
  // The second call must add nothing, because the first has already written out and settled the
  // warnings.
  LogWarnings();
  EXPECT_THAT(host_.Log, ElementsAre("Warning: Go on?", "Out of range at 2."));
  EXPECT_THAT(host_.Messages, IsEmpty());
  EXPECT_FALSE(g_warnings.WarningsIssued);
}

TEST_F(NotifyTest, AStopRequestCancelsWithoutAMessage) {
  host_.WantsToStop = [] { return true; };
  CheckUserInterrupt();
  EXPECT_EQ(g_error.ErrorNumber, Msg::Cancelled);
  // A cancelled run is the user's own wish, so it stays pending as an error but shows no message.
  ShowPendingError();
  EXPECT_THAT(host_.Messages, IsEmpty());
}

TEST_F(NotifyTest, AnEquationKeepsItsLatestWarningOfEachRun) {
  EquationRec equation;
  g_warnings.WarningSource = &equation;
  g_run.TableRunName = "Sweep";
  // Four warnings leave two lines: within a run "late" replaces "early", but run 3 does not touch
  // the line of run 2.
  for (const int run : {2, 3}) {
    g_run.TableRunNumber = run;
    AddWarning("early");
    AddWarning("late");
  }
  EXPECT_THAT(WarningTexts(), ElementsAre("Sweep, Run 2: late", "Sweep, Run 3: late"));

  EXPECT_FALSE(g_warnings.Lines[1].IsOld());
  // A line remembers its equation's evaluation count, so one more evaluation makes it old.
  ++equation.EvaluationCount;
  EXPECT_TRUE(g_warnings.Lines[1].IsOld());
}

// Those that no equation raised are about different things: only a repeat replaces its earlier line.
TEST_F(NotifyTest, WarningsWithoutAnEquationAreAllKept) {
  g_warnings.WarningSource = nullptr;
  for (const char* text : {"Save 1 failed.", "Save 2 failed.", "Save 1 failed."}) AddWarning(text);
  // The run number becomes part of the text, so this is no repeat of the earlier "Save 2 failed."
  // and both stay. The repeated "Save 1 failed." above moved to the end of the list.
  g_run.TableRunNumber = 1;
  AddWarning("Save 2 failed.");
  EXPECT_THAT(WarningTexts(), ElementsAre("Save 2 failed.", "Save 1 failed.", "Run 1: Save 2 failed."));
}

TEST_F(NotifyTest, TheListIsCappedAndOutlivesItsEquations) {
  {
    // Each warning has its own equation, so none replaces another and the cap is reached. The
    // block ends before the checks, which destroys the equations, and the pointers to them in the
    // list and in the error must then be null.
    std::vector<EquationRec> equations(kMaxWarnings + 5);
    for (EquationRec& equation : equations) {
      g_warnings.WarningSource = g_error.ErrorLocation = &equation;
      AddWarning("w");
    }
  }
  ASSERT_EQ(g_warnings.Lines.size(), 126u);
  EXPECT_EQ(g_warnings.Lines.back().Text, "Additional warnings are not displayed...");
  EXPECT_EQ(g_warnings.Lines.front().Source, nullptr);
  EXPECT_EQ(g_error.ErrorLocation, nullptr);
}

}  // namespace
}  // namespace zor
