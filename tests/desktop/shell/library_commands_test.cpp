#include "desktop/macros/interpreter.h"
#include "engine/core/run_state.h"
#include "engine/equations/routine.h"
#include "engine/equations/source_text.h"
#include "tests/desktop_support/desktop_test.h"

namespace zor {
namespace {

using LibraryCommandsTest = DesktopTest;

TEST_F(LibraryCommandsTest, MergeAndLoadLibraryAddToTheOpenProblem) {
  SetEquationText("a=1;");
  SelectAndScroll({4, 4});
  ChooseFile(WriteFile("tools.lib", "function twice(x)\ntwice:=2*x\nend"));
  Run(Command::LoadLibrary);
  EXPECT_NE(FindRoutine("twice"), 0);
  EXPECT_TRUE(g_document.DocumentUnchanged);

  ChooseFile(WriteFile("part.txt", "b=twice(a)"));
  Run(Command::Merge);
  EXPECT_EQ(g_source.Text, "a=1;b=twice(a)");
  EXPECT_FALSE(g_document.DocumentUnchanged);
  EXPECT_THAT(boxes_, testing::IsEmpty());
}

TEST_F(LibraryCommandsTest, TheirRecordedLinesPlayBack) {
  SetEquationText("a=1;;c=3");
  WriteFile("my tools.lib", "function twice(x)\ntwice:=2*x\nend");
  WriteFile("part.txt", "b=2");
  EXPECT_EQ(RunMacroText("LoadLib my tools.lib\nMerge part.txt  /4", folder_), MacroResult::Completed);
  EXPECT_NE(FindRoutine("twice"), 0);
  EXPECT_EQ(g_source.Text, "a=1;b=2;c=3");
}

}  // namespace
}  // namespace zor
