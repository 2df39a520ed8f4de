/*
 * Puts the start-up code through its steps: reading the arguments, restoring the window's place,
 * asking beside another copy, showing the splash or About box and noting another version. The
 * fixture points the global folders at the test's own folder, so files made with WriteFile are
 * what the start-up code finds. Answers to dialogs are queued with OnDialog or AnswerWith before
 * the call that opens the dialog. Results are read from return values, from files and from the
 * global document.
 */
#include "desktop/shell/about_box.h"
#include "desktop/shell/command_line.h"
#include "desktop/shell/document_commands.h"
#include "desktop/shell/placement.h"
#include "desktop/shell/single_instance.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/equations/source_text.h"
#include "tests/desktop_support/desktop_test.h"

namespace zor {
namespace {

using testing::ElementsAre;

class StartupTest : public DesktopTest {
 protected:
  StartupTest() {
    g_folders.StartFolder = g_folders.ProgramFolder = folder_;
    g_folders.ProgramFolderWritable = true;
  }
};

TEST_F(StartupTest, FilesKeepTheirSpellingAndSwitchesMatchWholeArguments) {
  WriteFile("b.zor", "");
  // A name with a blank arrives as two arguments and is joined again; of two whole names the last
  // one counts. "/SOLVE" is taken for a file here because the distributable flag is not passed,
  // while "/12" names no file.
  const std::pair<std::vector<std::string>, std::string> kCases[] = {
      {{"My", "Pump.Zor", "/nosplash"}, "My Pump.Zor"},
      {{"a.zor", "b.zor"}, "b.zor"},
      {{"/SOLVE"}, "/SOLVE"},
      {{"/12"}, ""},
  };
  for (const auto& [arguments, file] : kCases) {
    const CommandLine line = ParseCommandLine(arguments);
    EXPECT_EQ(line.StartFile, file);
    EXPECT_FALSE(line.AllowMultiple || line.StartHidden || line.IsBatch()) << file;
  }
  // After the macro file, arguments that are not switches go to the macro in order, and "/hide"
  // and "/NoSplash" among them still act as switches.
  const CommandLine line = ParseCommandLine({"/Mult", "Job.Emf", "/hide", "3", "a b", "/NoSplash"});
  EXPECT_TRUE(line.AllowMultiple && line.StartHidden && !line.ShowSplash);
  EXPECT_EQ(line.StartMacroFile, "Job.Emf");
  EXPECT_THAT(line.MacroArguments, ElementsAre("3", "a b"));

  // "/MULT" counts anywhere inside an argument; a hidden start is asked like any other, a distributable
  // program that solves and ends is not.
  const std::tuple<std::vector<std::string>, bool, bool> kAsking[] = {
      {{"/hide"}, false, true},        {{"/home/a/multi.zor"}, false, false},
      {{"-x/MULTIPLE"}, false, false}, {{"/SOLVE"}, true, false},
      {{"/SOLVE"}, false, true},
  };
  for (const auto& [arguments, distributable, asks] : kAsking) {
    EXPECT_EQ(ParseCommandLine(arguments, distributable).AsksBesideAnotherCopy(), asks) << arguments[0];
  }
  // The "/mult" in this path turned the question off above, yet the argument is still the file to
  // open.
  EXPECT_EQ(ParseCommandLine({"/home/a/multi.zor"}).StartFile, "/home/a/multi.zor");
}

TEST_F(StartupTest, TheVariantSwitchChoosesAnEmbeddedDocument) {
  // With no usable number the variant is 1, as for "/0", "/101" and "/abc". Of two plain numbers
  // the later wins, so "/7", "/9" gives 9, but "/5x" holds against a later "/9". "/1234" does not
  // hold, and a "/3" after it gives 3.
  const std::pair<std::vector<std::string>, int> kCases[] = {
      {{}, 1},
      {{"/12"}, 12},
      {{"/5x"}, 5},
      {{"/0"}, 1},
      {{"/101"}, 1},
      {{"/abc"}, 1},
      {{"/7", "/9"}, 9},
      {{"/5x", "/9"}, 5},
      {{"/1234"}, 1},
      {{"/1234", "/3"}, 3},
      {{"job.emf", "/42"}, 42},
  };
  for (const auto& [arguments, variant] : kCases)
    EXPECT_EQ(ParseVariantSwitch(arguments), variant) << testing::PrintToString(arguments);
  EXPECT_TRUE(ParseCommandLine({"/.5", "/7"}, true).StartFile.empty());
}

// The place is the user's, in their configuration folder: the program's folder is shared by every user.
TEST_F(StartupTest, ThePlacementFileIsWrittenAndRead) {
  QWidget window;
  EXPECT_EQ(PlacementFile(), folder_ / ".config" / "zor" / "ZOR.ini");
  EXPECT_FALSE(RestorePlacement(window, PlacementFile()));
  // A width of 0 is refused, although the other numbers are usable.
  EXPECT_FALSE(RestorePlacement(window, WriteFile("ZOR.ini", "1\r\n0 10 20 0 600\r\n")));
  // The left edge of -9000 is pulled back to 0, which the next save shows. Bare line feeds are
  // accepted here, while saving writes CR LF.
  ASSERT_TRUE(RestorePlacement(window, WriteFile("ZOR.ini", "1\n0 -9000 20 700 500\n")));
  SavePlacement(window, PlacementFile());
  EXPECT_EQ(ReadFile(".config/zor/ZOR.ini"), "1\r\n0 0 20 700 500\r\n");
  EXPECT_EQ(ReadFile("ZOR.ini"), "1\n0 -9000 20 700 500\n") << "an older version's file stays as it was";

  // A hidden run deletes the old place and leaves none.
  SavePlacement(window, PlacementFile(), /*started_hidden=*/true);
  EXPECT_FALSE(FileExists(".config/zor/ZOR.ini"));
  // This save puts a file back, so that the maximized save below has one to delete.
  SavePlacement(window, PlacementFile());
  window.setWindowState(Qt::WindowMaximized);
  SavePlacement(window, PlacementFile());
  EXPECT_FALSE(FileExists(".config/zor/ZOR.ini"));
}

TEST_F(StartupTest, ASecondCopyAsksUntilToldNotTo) {
  // Both locks live to the end of the test, and their order decides the names: the one taken
  // second gets the "(2)".
  const InstanceLock first(folder_), second(folder_);
  EXPECT_TRUE(CheckSingleInstance(first));
  EXPECT_EQ(second.InstanceTitle(), "ZOR(2)");
  AnswerWith("No");
  EXPECT_FALSE(CheckSingleInstance(second));
  OnDialog([](QDialog& dialog) {
    Screenshot(dialog, "another_copy");
    ClickButton(dialog, "Do not show this dialog next time");
    ClickButton(dialog, "Yes");
  });
  EXPECT_TRUE(CheckSingleInstance(second));
  // No answer is queued for this call, so the ticked box must spare the user the question.
  EXPECT_TRUE(CheckSingleInstance(second));
}

TEST_F(StartupTest, TheAboutBoxClosesOnCButNotOnCtrlC) {
  OnDialog([](QDialog& box) {
    Screenshot(box, "about");
    // Ctrl+C has to come first, as a plain C would close the box before it could be tried.
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(box.isVisible());
    QTest::keyClick(&box, Qt::Key_C);
    EXPECT_FALSE(box.isVisible());
  });
  Run(Command::About);
}

// Each key that dismisses the splash or the About box is used up there: its repeats and its release, which
// the window system sends to whatever has the focus next, type nothing into the equations.
TEST_F(StartupTest, TheKeysThatDismissTheSplashAndTheAboutBoxStayInThem) {
  const Qt::Key kKeys[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Escape, Qt::Key_C};
  for (const bool splash : {true, false}) {
    for (const Qt::Key key : kKeys) {
      SCOPED_TRACE(std::string(splash ? "splash, " : "About, ") + QKeySequence(key).toString().toStdString());
      SetEquationText("x=1");
      // The equations window is brought forward so that it gets the focus when the box closes, and
      // a key that leaks would change "x=1".
      FindChild(ChildWindowTag::Equations)->BringToFront();
      OnDialog([key](QDialog& box) {
        QTest::keyClick(box.focusWidget(), Qt::Key_X);
        EXPECT_TRUE(box.isVisible()) << "a letter without a meaning here";
        QTest::keyPress(box.focusWidget(), key);
        if (key == Qt::Key_Space) QTest::keyRelease(box.focusWidget(), key);  // a button acts on the release
        EXPECT_FALSE(box.isVisible());
        // A box that failed to close is rejected here, so that the modal call returns and the
        // remaining keys are still tried.
        if (box.isVisible()) box.reject();
      });
      splash ? TAboutBox().WaitEvent() : Run(Command::About);
      Settle();
      QWidget* editor = QApplication::focusWidget();
      ASSERT_NE(editor, nullptr);
      // Space was already released inside the box, so it has no late events to deliver.
      if (key != Qt::Key_Space) {
        const QString text = key == Qt::Key_C ? "c" : key == Qt::Key_Escape ? "\x1b" : "\r";
        // The first round sends an auto-repeated press and release, the second just the final
        // release with the repeat flag off, as from a key held down and then let go.
        for (const bool repeat : {true, false}) {
          if (repeat) {
            QKeyEvent again(QEvent::KeyPress, key, Qt::NoModifier, text, true);
            QApplication::sendEvent(editor, &again);
          }
          QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text, repeat);
          QApplication::sendEvent(editor, &release);
        }
      }
      Settle();
      EXPECT_EQ(g_source.Text, "x=1");
      EXPECT_TRUE(g_document.DocumentUnchanged);
    }
  }
  // Swallowing must end with the key's final release. The new line goes in at the start of the
  // text and is stored as CR LF.
  Type("\n");
  EXPECT_EQ(g_source.Text, "\r\nx=1") << "the next key is the user's again";
}

TEST_F(StartupTest, OnlyARecentNoteOfAnotherVersionIsShown) {
  // A note naming 8.600 yields nothing, as that is the running version; the small "v" does not
  // matter.
  WriteFile("zor_version.txt", "v8.600\n");
  EXPECT_EQ(NewerVersionNote(), "");
  const Path file = WriteFile("zor_version.txt", "V8.700\n");
  EXPECT_TRUE(NewerVersionNote().contains("version 8.700 is"));
  // Moving the file's time back eight days makes the same note too old to show.
  last_write_time(file, last_write_time(file) - std::chrono::days(8));
  EXPECT_EQ(NewerVersionNote(), "");
}

}  // namespace
}  // namespace zor
