/*
 * Checks how the function browser outlines the routines of source and compiled libraries, and how
 * its Auto Load button opens the manager that takes libraries out and brings them back. The
 * fixtures write the libraries and the manager's list into the test folder and load them before a
 * browser opens. Outline turns the tree into lines to compare, while ExampleOf selects a routine
 * and reads its call. A dialog opened from within another gets its own OnDialog, registered just
 * before the click that opens it. The last two tests work on the manager and its list without the
 * browser.
 */
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QTreeWidget>

#include "desktop/shell/function_info_dialog.h"
#include "desktop/shell/library_manager_dialog.h"
#include "engine/core/run_state.h"
#include "engine/core/separators.h"
#include "engine/core/settings.h"
#include "engine/documents/distributable/distributable_record.h"
#include "engine/documents/libraries/library_files.h"
#include "engine/documents/libraries/library_manager.h"
#include "engine/documents/libraries/outside_libraries.h"
#include "engine/platform/encoding.h"
#include "engine/solver/outside_routines.h"
#include "tests/desktop_support/desktop_test.h"
#include "tests/support/folders.h"

namespace zor {
namespace {

using testing::ElementsAre;

// Neither the private routine nor the set without a variable is listed.
constexpr std::string_view kPumps =
    "FUNCTION f(a,b)\r\n  f := a + b\r\nEND\r\n"
    "PROCEDURE p(a:b)\r\n  b := 2*a\r\nEND\r\n"
    "MODULE m(a:b)\r\n  b = 3*a\r\nEND\r\n"
    "FUNCTION hidden(x)\r\n  $PRIVATE\r\n  hidden := x\r\nEND\r\n"
    "MODULE empty()\r\nEND\r\n";

// Files stand at the margin and their routines after two blanks, so one list shows both the order
// and the nesting. An empty tree gives an empty list.
QStringList Outline(QTreeWidget& tree) {
  QStringList lines;
  for (int i = 0; i < tree.topLevelItemCount(); ++i) {
    QTreeWidgetItem* file = tree.topLevelItem(i);
    lines << file->text(0);
    for (int j = 0; j < file->childCount(); ++j) lines << "  " + file->child(j)->text(0);
  }
  return lines;
}

// Also used just to select, since View Code and Function Info work on the current routine. The
// search is recursive because library routines lie one level down. When nothing matches, the
// selection stays and "(none)" comes back.
QString ExampleOf(QDialog& dialog, QTreeWidget& tree, const QString& routine) {
  const QList<QTreeWidgetItem*> found = tree.findItems(routine, Qt::MatchExactly | Qt::MatchRecursive);
  if (found.isEmpty()) return "(none)";
  tree.setCurrentItem(found.front());
  return dialog.findChild<QLineEdit*>("Example")->text();
}

// Each test starts with pumps.lib as the one library in the manager's list, marked to be loaded,
// and with its routines already read.
class LibraryOutlineTest : public DesktopTest {
 protected:
  LibraryOutlineTest() {
    g_folders.StartFolder = g_folders.ProgramFolder = folder_;
    g_folders.ProgramFolderWritable = true;
    pumps_ = WriteFile("USERLIB/pumps.lib", kPumps);
    // A line of the list is a library's path followed by Y to load it or N to leave it out.
    WriteFile("USERLIB/LibraryManager.txt", TextFromPath(pumps_) + " Y\r\n");
    EXPECT_TRUE(ReadLibraryFile(pumps_, Reload::Force));
  }

  Path pumps_;
};

TEST_F(LibraryOutlineTest, LibraryRoutinesWithTheirCallsAndCode) {
  OnDialog([](QDialog& dialog) {
    dialog.findChild<QRadioButton*>("Userlibrary")->click();
    auto& tree = *dialog.findChild<QTreeWidget*>("Outline1");
    EXPECT_THAT(Outline(tree), ElementsAre("pumps.lib", "  f", "  p", "  m"));
    // A function's example is the bare call; modules and procedures are called with CALL.
    EXPECT_EQ(ExampleOf(dialog, tree, "f"), "f(a,b)");
    EXPECT_EQ(ExampleOf(dialog, tree, "m"), "CALL m(a:b)");
    EXPECT_EQ(ExampleOf(dialog, tree, "p"), "CALL p(a:b)");
    EXPECT_TRUE(dialog.findChild<QPushButton*>("View")->isEnabled());
    // A distributable program shows no code of a model whose equations its author keeps out of sight.
    g_mode.DistributableMode = true;
    g_distributable.Record.Slot(g_distributable.VariantNumber).Set(SlotFlag::EquationsVisible, false);
    // p is still selected from the check above, and selecting it again would change nothing. Going
    // by way of m makes the browser decide anew whether the code may be viewed.
    ExampleOf(dialog, tree, "m");
    ExampleOf(dialog, tree, "p");
    EXPECT_FALSE(dialog.findChild<QPushButton*>("View")->isEnabled());
    // Both globals are put back before the dialog closes, so that neither later steps nor later
    // tests run as a distributable program.
    g_mode.DistributableMode = false;
    g_distributable = {};
    ClickButton(dialog, "Done");
  });
  Run(Command::FunctionInfo);
}

TEST_F(LibraryOutlineTest, LibraryFilesAreInAlphabeticalOrderWhateverTheirCase) {
  // By character code "Zeta" would come before "alpha" and "pumps", so these names tell a
  // case-blind order from a plain one.
  for (const std::string name : {"Zeta", "alpha"}) {
    const std::string routine = "FUNCTION " + name + "(x)\r\n  " + name + " := x\r\nEND\r\n";
    ASSERT_TRUE(ReadLibraryFile(WriteFile("USERLIB/" + name + ".lib", routine), Reload::Force));
  }
  OnDialog([](QDialog& dialog) {
    dialog.findChild<QRadioButton*>("Userlibrary")->click();
    auto& tree = *dialog.findChild<QTreeWidget*>("Outline1");
    QStringList files;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) files << tree.topLevelItem(i)->text(0);
    EXPECT_THAT(files, ElementsAre("alpha.lib", "pumps.lib", "Zeta.lib"));
    ClickButton(dialog, "Done");
  });
  Run(Command::FunctionInfo);
}

TEST_F(LibraryOutlineTest, HelpOfAModuleShowsTheLibrarysOwnHelpFile) {
  WriteFile("USERLIB/valves.htm", "Valves of every kind\r\n");
  // The source opens with a {$v ...} comment of its own, but the text looked for is that of
  // valves.htm, which shares the library's base name.
  const Path valves =
      WriteFile("USERLIB/valves.lib", "{$v\r\nNot this}\r\nMODULE v(a:b)\r\n  b = a\r\nEND\r\n");
  ASSERT_TRUE(ReadLibraryFile(valves, Reload::Force));
  OnDialog([this](QDialog& dialog) {
    dialog.findChild<QRadioButton*>("Userlibrary")->click();
    auto& tree = *dialog.findChild<QTreeWidget*>("Outline1");
    ExampleOf(dialog, tree, "v");
    // Registered before the click on Function Info, which opens this second dialog while the
    // browser is still up.
    OnDialog([](QDialog& help) {
      EXPECT_THAT(help.findChild<QTextBrowser*>()->toPlainText().toStdString(),
                  testing::HasSubstr("Valves of every kind"));
      help.reject();
    });
    ClickButton(dialog, "Function Info");
    ClickButton(dialog, "Done");
  });
  Run(Command::FunctionInfo);
}

TEST_F(LibraryOutlineTest, ViewCodeListsTheLibraryAtTheRoutine) {
  OnDialog([this](QDialog& dialog) {
    dialog.findChild<QRadioButton*>("Userlibrary")->click();
    auto& tree = *dialog.findChild<QTreeWidget*>("Outline1");
    ExampleOf(dialog, tree, "p");
    OnDialog([](QDialog& listing) {
      EXPECT_TRUE(listing.windowTitle().startsWith("Listing of pumps.lib"));
      const auto* text = listing.findChild<QTextBrowser*>();
      // The listing marks its place by selecting the routine's name and arguments, so the
      // selection shows where it opened.
      EXPECT_EQ(text->textCursor().selectedText(), "p(a:b)");
      listing.reject();
    });
    ClickButton(dialog, "View Code");
    ClickButton(dialog, "Done");
  });
  Run(Command::FunctionInfo);
}

TEST_F(LibraryOutlineTest, AutoLoadTakesALibraryOutAndBringsItBack) {
  // Makes the steps for one opening of the manager: false unticks the first library and true ticks
  // it again. Row 0 is enough, since the list holds pumps.lib alone.
  const auto untick = [](bool load) {
    return [load](QDialog& manager) {
      auto& list = *manager.findChild<QListWidget*>("ListBox");
      list.item(0)->setCheckState(load ? Qt::Checked : Qt::Unchecked);
      ClickButton(manager, "OK");
    };
  };
  OnDialog([&](QDialog& dialog) {
    dialog.findChild<QRadioButton*>("Userlibrary")->click();
    auto& tree = *dialog.findChild<QTreeWidget*>("Outline1");
    OnDialog(untick(false));
    ClickButton(dialog, "Auto Load");
    // pumps.lib was the only library loaded, so taking it out empties the outline while the
    // browser stays open.
    EXPECT_TRUE(Outline(tree).isEmpty());
    EXPECT_THAT(ReadFile("USERLIB/LibraryManager.txt"), testing::HasSubstr("pumps.lib N"));
    OnDialog(untick(true));
    ClickButton(dialog, "Auto Load");
    EXPECT_THAT(Outline(tree), ElementsAre("pumps.lib", "  f", "  p", "  m"));
    ClickButton(dialog, "Done");
  });
  Run(Command::FunctionInfo);
}

// Adds two compiled libraries. The example is loaded at once; the faulty one is only put in place,
// for the test that needs it.
class OutsideOutlineTest : public LibraryOutlineTest {
 protected:
  OutsideOutlineTest() {
    // The library built for the tests is copied under a .dll name, the ending under which it is
    // listed and loaded.
    example_ = WriteFile("USERLIB/example.dll", ReadFile(BuildFolder() / "tests/libexample_library.so"));
    faulty_ = WriteFile("USERLIB/faulty.dll", ReadFile(BuildFolder() / "tests/libfaulty_library.so"));
    // Replaces the list that the base constructor wrote, so that the manager shows both libraries.
    WriteFile("USERLIB/LibraryManager.txt",
              TextFromPath(example_) + " Y\r\n" + TextFromPath(pumps_) + " Y\r\n");
    EXPECT_TRUE(ReadLibraryFile(example_, Reload::Ask));
  }

  Path example_;
  Path faulty_;
};

TEST_F(OutsideOutlineTest, CompiledRoutinesUnderTheirLibraryWithTheExamplesTheyGive) {
  g_separators = kDecimalComma;
  OnDialog([](QDialog& dialog) {
    dialog.findChild<QRadioButton*>("Externalfunctions")->click();
    auto& tree = *dialog.findChild<QTreeWidget*>("Outline1");
    // The last three stand at the margin: they are listed on their own, with no library file above
    // them.
    EXPECT_THAT(Outline(tree), ElementsAre("example.dll", "  HYPOTENUSE", "  MOMENTS", "  POLAR",
                                           "CURVEFIT1D", "JANAF", "ZORREFP6"));
    // The tree shows the name in capitals, while the example keeps the library's own spelling. Its
    // commas become ";" because the decimal comma is set.
    EXPECT_EQ(ExampleOf(dialog, tree, "HYPOTENUSE"), "c=Hypotenuse(a;b)");
    EXPECT_EQ(ExampleOf(dialog, tree, "MOMENTS"), "CALL Moments(x[1..n]:mean;mean_square)");
    EXPECT_EQ(ExampleOf(dialog, tree, "ZORREFP6"), "no example available");
    EXPECT_FALSE(dialog.findChild<QPushButton*>("View")->isVisible());
    ClickButton(dialog, "Done");
  });
  Run(Command::FunctionInfo);
  g_separators = kDecimalPoint;
}

TEST_F(OutsideOutlineTest, ARoutineThatCrashesWhenAskedIsReportedAndTheExampleStays) {
  ASSERT_FALSE(ReadLibraryFile(faulty_, Reload::Ask));  // it lists a function that it lacks
  OnDialog([this](QDialog& dialog) {
    dialog.findChild<QRadioButton*>("Externalfunctions")->click();
    auto& tree = *dialog.findChild<QTreeWidget*>("Outline1");
    EXPECT_EQ(ExampleOf(dialog, tree, "POLAR"), "CALL Polar('deg',x,y:r,angle)");
    // Drops the boxes shown so far, so that the check below sees only what asking for CRASH brings
    // up.
    boxes_.clear();
    // CRASH gives no example, so the line still holds the one read for POLAR just before.
    EXPECT_EQ(ExampleOf(dialog, tree, "CRASH"), "CALL Polar('deg',x,y:r,angle)");
    EXPECT_THAT(boxes_, ElementsAre(testing::AllOf(testing::HasSubstr("trying to access CRASH."),
                                                   testing::HasSubstr("version 6.210"))));
    ClickButton(dialog, "Done");
  });
  Run(Command::FunctionInfo);
}

TEST_F(OutsideOutlineTest, AutoLoadUnloadsACompiledLibraryAndLoadsItAgain) {
  // Goes by the end of the name, since the list holds pumps.lib too and its tick must stay as it
  // is.
  const auto choose = [](bool load) {
    return [load](QDialog& manager) {
      auto& list = *manager.findChild<QListWidget*>("ListBox");
      for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->text().endsWith("example.dll"))
          list.item(i)->setCheckState(load ? Qt::Checked : Qt::Unchecked);
      ClickButton(manager, "OK");
    };
  };
  OnDialog([&](QDialog& dialog) {
    dialog.findChild<QRadioButton*>("Externalfunctions")->click();
    auto& tree = *dialog.findChild<QTreeWidget*>("Outline1");
    OnDialog(choose(false));
    ClickButton(dialog, "Auto Load");
    // 0 means that no such routine is known, so the library has left the solver as well as the
    // outline.
    EXPECT_EQ(FindOutsideFunction("HYPOTENUSE"), 0);
    // The category is clicked again after each Auto Load, before the outline is read.
    dialog.findChild<QRadioButton*>("Externalfunctions")->click();
    EXPECT_THAT(Outline(tree), ElementsAre("CURVEFIT1D", "JANAF", "ZORREFP6"));
    OnDialog(choose(true));
    ClickButton(dialog, "Auto Load");
    dialog.findChild<QRadioButton*>("Externalfunctions")->click();
    EXPECT_THAT(Outline(tree), testing::Contains("  HYPOTENUSE"));
    ClickButton(dialog, "Done");
  });
  Run(Command::FunctionInfo);
}

TEST_F(LibraryOutlineTest, ManagerKeepsTheSystemsLibrariesTickedAndWritesTheLinesSorted) {
  // The list has a system library marked N, an ordinary one marked Y, and a line with neither
  // mark, which is dropped; hence two items.
  WriteFile("USERLIB/LibraryManager.txt", "/opt/zor/USERLIB/ZOR_SYSTEM/x.lib N\r\nb.lib Y\r\nc\r\n");
  TLibMangDlg manager;
  auto& list = *manager.findChild<QListWidget*>("ListBox");
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list.item(0)->checkState(), Qt::Checked);
  // Disabled as well as ticked, so that a system library cannot be unticked by hand; the None
  // button must pass over it too.
  EXPECT_FALSE(list.item(0)->flags() & Qt::ItemIsEnabled);
  ClickButton(manager, "None");
  EXPECT_EQ(list.item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(list.item(1)->checkState(), Qt::Unchecked);
  EXPECT_EQ(manager.minimumSize(), QSize(740, 174));
  manager.accept();
  // The first 46 characters are exactly the two lines, 37 and 9 long with their line ends. The
  // system library's N has become Y.
  EXPECT_EQ(ReadFile("USERLIB/LibraryManager.txt").substr(0, 46),
            "/opt/zor/USERLIB/ZOR_SYSTEM/x.lib Y\r\nb.lib N\r\n");
}

// Without regard to case: "B.lib" after "a.lib".
TEST(LibraryChoicesTest, SortedWithTheSystemsLibrariesAlwaysLoaded) {
  // "c" has no mark and is dropped. The blanks before "b.lib" are trimmed, which makes it equal to
  // the later line, and the two become one. "B.lib" remains a separate entry, and a small "n"
  // counts as N.
  const std::vector<LibraryChoice> choices = ParseLibraryChoices(
      "c\r\n  b.lib Y\r\n/opt/zor/USERLIB/ZOR_SYSTEM/x.lib N\r\nb.lib Y\r\nB.lib N\r\na.lib n\r\n");
  // The two flags tell whether the library is loaded and whether it is the system's; the latter is
  // loaded although its line says N, and comes first.
  EXPECT_THAT(choices, ElementsAre(LibraryChoice{"/opt/zor/USERLIB/ZOR_SYSTEM/x.lib", true, true},
                                   LibraryChoice{"a.lib", false, false}, LibraryChoice{"B.lib", false, false},
                                   LibraryChoice{"b.lib", true, false}));
  // The first line takes 37 characters with its line end, so the 38th is the "a" of a.lib.
  EXPECT_EQ(LibraryChoicesText(choices).substr(0, 38), "/opt/zor/USERLIB/ZOR_SYSTEM/x.lib Y\r\na");
}

}  // namespace
}  // namespace zor
