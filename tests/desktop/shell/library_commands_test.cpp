/*
 * Runs the commands that load a library and merge a text, from the menu and as macro lines, and
 * checks the routines, equations and Help menu that result. ChooseFile comes before Run because it
 * answers the command's question for a file.
 */
#include <QMenu>
#include <QTextBrowser>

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
  // An empty selection at the end of the text, where Merge will insert.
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

TEST_F(LibraryCommandsTest, TheHelpFileOfALoadedLibraryJoinsTheHelpMenu) {
  EXPECT_FALSE(IsEnabled(Command::LibraryHelp));
  // Found by sharing the library's base name. The "&" in it must be doubled in the menu, where a
  // single one marks a shortcut letter.
  WriteFile("P&ID.hlp", "Twice doubles its argument.\nSee https://example.org/twice.");
  ChooseFile(WriteFile("P&ID.lib", "function twice(x)\ntwice:=2*x\nend"));
  Run(Command::LoadLibrary);
  ASSERT_TRUE(IsEnabled(Command::LibraryHelp));
  const QList<QAction*> items = Commands().Action(Command::LibraryHelp)->menu()->actions();
  ASSERT_EQ(items.size(), 1);
  EXPECT_EQ(items[0]->text(), "P&&ID");
  OnDialog([](QDialog& dialog) {
    Screenshot(dialog, "library_help");
    EXPECT_EQ(dialog.windowTitle(), "Help for P&ID");
    EXPECT_TRUE(dialog.findChild<QTextBrowser*>()->toHtml().contains("href=\"https://example.org/twice\""));
    dialog.accept();
  });
  items[0]->trigger();
}

TEST_F(LibraryCommandsTest, TheirRecordedLinesPlayBack) {
  SetEquationText("a=1;;c=3");
  WriteFile("my tools.lib", "function twice(x)\ntwice:=2*x\nend");
  WriteFile("part.txt", "b=2");
  // /4 is the place to insert: after the four characters "a=1;", between the two semicolons. The
  // blank in the library's name needs no quotes.
  EXPECT_EQ(RunMacroText("LoadLib my tools.lib\nMerge part.txt  /4", folder_), MacroResult::Completed);
  EXPECT_NE(FindRoutine("twice"), 0);
  EXPECT_EQ(g_source.Text, "a=1;b=2;c=3");
}

}  // namespace
}  // namespace zor
