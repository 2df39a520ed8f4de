/*
 * Checks that every way into the help, by number, F1, Help button or link, ends at the right page
 * and heading. The fixture points the help at the pages in the built program folder and closes any
 * window left open, so that tests do not inherit one. Tests reach the window through Shown, then
 * compare PageShown, the file, and LineShown, the line it stands at. Steps inside a dialog or
 * message box are registered with OnDialog before the call that opens it, since the code after
 * that call relies on the box having been answered.
 */
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextFrame>
#include <QTextTable>

#include "desktop/shell/main_window.h"
#include "desktop/toolkit/help_window.h"
#include "desktop/toolkit/text.h"
#include "engine/core/function_catalogue.h"
#include "engine/core/notify.h"
#include "engine/core/substances.h"
#include "engine/documents/help_contexts.h"
#include "engine/equations/source_text.h"
#include "engine/language/directives/directive.h"
#include "engine/properties/framework/call_checks.h"
#include "engine/properties/framework/property_table.h"
#include "engine/solver/help_topics.h"
#include "engine/tables/lookup_source.h"
#include "engine/units/check/walk.h"
#include "engine/units/unit_table.h"
#include "tests/desktop_support/desktop_test.h"
#include "tests/support/folders.h"

namespace zor {
namespace {

// The one number allowed to lead to the contents page itself; for the others that would mean that
// no page was found.
constexpr int kContentsHelpNumber = 81;

class HelpTest : public DesktopTest {
 protected:
  HelpTest() { SetHelpFile(BuiltProgramFolder()); }
  ~HelpTest() override {
    // The window does not belong to the fixture and can outlast the dialog or test that opened it.
    if (HelpWindow* window = HelpWindowIfOpen()) window->close();
  }

  // Call it just after a step that opens the help. It returns a reference, so it cannot use ASSERT
  // and only records a missing or hidden window.
  static HelpWindow& Shown() {
    HelpWindow* window = HelpWindowIfOpen();
    EXPECT_TRUE(window != nullptr && window->isVisible());
    return *window;
  }
};

// Every help number that the program hands out leads to a page, and its heading is on that page.
TEST_F(HelpTest, EveryHelpNumberOfTheProgramHasItsPlace) {
  // Numbers that no menu item carries: those of pages and messages, then those of dialogs.
  std::set<int> used = {36, 39, 41, 83, 187, 192, 206, 306, 378, kContentsHelpNumber, 190, 483, 590};
  used.insert({66, 67, 69, 73, 222, 225, 226, 238, 239, 240, 244, 245, 321, 396, 425});
  // Those that messages offer.
  used.insert({kParametricTableHelp, kLookupTableHelp, kUnitsHelpTopic, kCheckUnitsHelpTopic,
               kPropertyCallHelp, kIfDirectiveHelp, kDoLastHelp});
  used.insert({kHelpVariableInformation, kHelpFunctions, kHelpProcedures, kHelpLogicalOperators,
               kHelpComplexNumbers, kHelpArrayArguments, kHelpConvertTemp, kHelpModules,
               kHelpSingularEquations, kHelpArithmeticErrors, kHelpSingleEquation, kHelpIterationLimit});
  // Goes one level deep: the number of a submenu's own item is taken, but not those of the items
  // inside it. Each entry of the menu bar must have a menu.
  for (QAction* menu : MainWindow().menuBar()->actions()) {
    used.insert(HelpTopicOf(*menu));
    for (QAction* item : menu->menu()->actions()) used.insert(HelpTopicOf(*item));
  }
  for (const auto catalogue : {BuiltInFunctions(), PropertyFunctions()})
    for (const BuiltInFunctionRec& function : catalogue) used.insert(function.HelpTopic);
  for (const SubstanceRec& substance : g_substances) used.insert(substance.HelpTopic);
  // Zero means that an item has no help topic, so there is no page to look for.
  used.erase(0);
  // Guards the loop below: were a menu or catalogue to come back empty, it would pass with little
  // checked.
  EXPECT_GT(used.size(), 200u);

  const HelpContexts& help = ProgramHelp();
  // By page, so that each page is read once.
  std::vector<int> by_page(used.begin(), used.end());
  // The set gives the numbers in rising order, and the stable sort keeps that order within a page.
  // PlaceOf is asked here before Has has confirmed the numbers.
  std::ranges::stable_sort(by_page, {}, [&](int number) { return help.PlaceOf(number).Page; });
  for (const int number : by_page) {
    ASSERT_TRUE(help.Has(number)) << "help number " << number;
    const HelpPlace place = help.PlaceOf(number);
    if (number != kContentsHelpNumber) {
      ASSERT_NE(place.Page, kHelpContentsPage) << "help number " << number << " has no page";
    }
    ShowHelpTopic(number);
    // A place without a heading names just a page, so there is no line to compare.
    if (!place.Heading.empty()) {
      // The line shown may go on after the heading, as a menu item's line goes on after "Save
      // As:", so only its beginning is compared.
      EXPECT_TRUE(Shown().LineShown().startsWith(ToQString(place.Heading), Qt::CaseInsensitive))
          << number << " shows " << Shown().LineShown().toStdString() << " for " << place.Heading;
    }
  }
}

TEST_F(HelpTest, HelpIndexShowsTheContentsWhoseLinksLeadToThePages) {
  Press(Qt::Key_F1);
  EXPECT_EQ(Shown().PageShown(), "contents.md");
  QTextBrowser& browser = Shown().Browser();
  const int at = browser.toPlainText().indexOf("Macros and batch runs");
  ASSERT_GE(at, 0);
  QTextCursor cursor(browser.document());
  // charFormat() describes the character before the cursor. At the very start of the link that
  // would be the text in front of it, so the cursor goes two characters in.
  cursor.setPosition(at + 2);
  const QString link = cursor.charFormat().anchorHref();
  EXPECT_EQ(link, "macros.md");
  // The link is relative and has to be resolved against the page it stands on before it can be
  // opened.
  browser.setSource(browser.source().resolved(QUrl(link)));
  EXPECT_EQ(Shown().PageShown(), "macros.md");
  EXPECT_TRUE(browser.toPlainText().startsWith("Macros and batch runs"));
  browser.backward();
  EXPECT_EQ(Shown().PageShown(), "contents.md");
}

// A page is read section by section, and what does not fit the first screen comes in afterwards.
TEST_F(HelpTest, APageKeepsItsCodeTablesAndHeadingsWhereverItsSectionsBegin) {
  // 150 paragraphs push the last heading and its table well below the first screen.
  std::string filler;
  for (int line = 0; line < 150; ++line) filler += "A line of the text that fills more than a window.\n\n";
  // The fenced block holds a line that looks like a heading; a page cut into sections there would
  // lose the code's formatting.
  const Path page = WriteFile("page.md",
                              "# Top\n\nSee [the table](#the-table).\n\n```\n# not a heading\nx=1\n```\n\n"
                              "## Words\n\n" +
                                  filler + "## The table\n\n| a | b |\n|---|---|\n| 1 | 2 |\n| 3 | 4 |\n");
  ShowHelpFile(page);
  QTextBrowser& browser = Shown().Browser();
  EXPECT_TRUE(browser.toPlainText().contains("# not a heading\nx=1"));
  // Lets the sections below the first screen come in; the table is in one of them.
  Settle();
  // A table is a child frame in a Qt text document, so a single frame means that it came in whole
  // and just once.
  const QList<QTextFrame*> frames = browser.document()->rootFrame()->childFrames();
  ASSERT_EQ(frames.size(), 1);
  const auto* table = qobject_cast<QTextTable*>(frames.front());
  ASSERT_NE(table, nullptr);
  // The heading row and two rows of values; the dashes only mark the heading.
  EXPECT_EQ(table->rows(), 3);
  EXPECT_EQ(table->cellAt(2, 1).firstCursorPosition().block().text(), "4");

  // A heading further down than the first screen is waited for.
  ShowHelpContents();
  // Opened afresh after the contents, with no Settle, so that the link is followed while its
  // heading may still be to come.
  ShowHelpFile(page);
  browser.setSource(browser.source().resolved(QUrl("#the-table")));
  EXPECT_EQ(Shown().LineShown(), "The table");
  EXPECT_EQ(Shown().PageShown(), "page.md");
}

TEST_F(HelpTest, F1InADialogOpensItsPageAndTheWindowCanBeUsedMeanwhile) {
  OnDialog([](QDialog& dialog) {
    QTest::keyClick(&dialog, Qt::Key_F1);
    HelpWindow& help = Shown();
    EXPECT_EQ(help.PageShown(), "preferences.md");
    EXPECT_EQ(help.LineShown(), "Preferences");
    EXPECT_EQ(help.parentWidget(), &dialog) << "the modal dialog would keep the help from being read";
    dialog.reject();
  });
  Run(Command::Preferences);
  Settle();
  EXPECT_TRUE(Shown().isVisible()) << "the help stays open when the dialog closes";
  // Qt deletes a widget's children with it, so the help has to be released from the dialog to live
  // on.
  EXPECT_EQ(Shown().parentWidget(), nullptr);
  // Opened first from a dialog, it was put at the corner of the screen with its title bar above it.
  const QRect room = Shown().screen()->availableGeometry();
  EXPECT_NE(Shown().pos(), room.topLeft());
  EXPECT_TRUE(room.contains(Shown().frameGeometry())) << "the whole window is on the screen";
}

// A dialog that has no help number of its own takes that of the command that opened it, with a Help button;
// and a dialog's number opens the page that tells of the dialog, not the list of the menus.
TEST_F(HelpTest, EveryDialogOpensTheSectionThatTellsOfIt) {
  // Four variables, P, V, R_L and r, stand in three equations, which leaves one degree of freedom
  // for Min/Max to vary.
  SetEquationText("P = V^2*R_L/(R_L+r)^2; V=10; r=5");
  OnDialog([](QDialog& dialog) {
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QPushButton* help = buttons->button(QDialogButtonBox::Help);
    // Not an ASSERT, since the dialog must be closed before the steps end, or the command would
    // wait on it.
    if (help == nullptr) {
      ADD_FAILURE() << "no Help button";
      return dialog.reject();
    }
    QTest::keyClick(&dialog, Qt::Key_F1);
    EXPECT_EQ(Shown().PageShown(), "analysis.md");
    EXPECT_EQ(Shown().LineShown(), "Min/Max");
    // Closed so that the Help button has to open the window itself and cannot pass on what F1
    // left.
    Shown().close();
    help->click();
    EXPECT_EQ(Shown().LineShown(), "Min/Max");
    dialog.reject();
  });
  Run(Command::MinMax);

  const int kDialogNumbers[] = {35, 37, 38, 39, 45, 66, 67, 206};
  for (const int number : kDialogNumbers) EXPECT_NE(ProgramHelp().PlaceOf(number).Page, "menus.md") << number;
}

// The engine names the help of a message; the box offers it, and stays until it is answered.
TEST_F(HelpTest, AMessageWithAHelpTopicOpensItsPageAndStays) {
  OnDialog([](QDialog& box) {
    Screenshot(box, "message_with_help");
    ClickButton(box, "Help");
    EXPECT_EQ(Shown().PageShown(), "units.md");
    EXPECT_TRUE(box.isVisible());
    ClickButton(box, "OK");
  });
  // Applies to the next message only: showing the box takes the number and sets it back to 0, so
  // the second question below has no Help button.
  g_error.ErrorHelpContext = kUnitsHelpTopic;
  EXPECT_EQ(ShowMessageBox("The units of x are not known.", MessageKind::WarningOkCancel), Answer::Ok);
  EXPECT_EQ(g_error.ErrorHelpContext, 0);

  OnDialog([](QDialog& box) {
    EXPECT_EQ(dynamic_cast<QMessageBox&>(box).buttons().size(), 2) << "Yes and No, with no Help";
    ClickButton(box, "No");
  });
  EXPECT_EQ(ShowMessageBox("Go on?", MessageKind::WarningYesNo), Answer::No);
}

// F1 in a window of results, or in Variable Information over its grid, opens the page that tells of it.
TEST_F(HelpTest, F1InTheResultWindowsAndVariableInfoOpensTheirSections) {
  SetEquationText("x^2=4");
  Run(Command::Solve);
  const struct {
    ChildWindowTag Window;
    const char* Page;
    const char* Heading;
  } kWindows[] = {
      {ChildWindowTag::Solution, "windows.md", "Solution"},
      {ChildWindowTag::Residuals, "troubleshooting.md", "The Residuals window"},
  };
  for (const auto& [window, page, heading] : kWindows) {
    // Activated anew in each round, because the help window was in front in the round before and
    // the keys need a focus widget in this window.
    MainWindow().activateWindow();
    ShowChild(window);
    FindChild(window)->BringToFront();
    Settle();
    ASSERT_TRUE(FindChild(window)->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    EXPECT_EQ(Shown().PageShown(), QString(page));
    EXPECT_EQ(Shown().LineShown(), QString(heading));
    Shown().close();
  }

  OnDialog([](QDialog& dialog) {
    Settle();
    // F1 is tried first with the focus on the grid, then with a cell opened by F2. In the second
    // case a line edit has the focus and receives the key, and the same section must open.
    for (const bool editing : {false, true}) {
      if (editing) QTest::keyClick(dialog.focusWidget(), Qt::Key_F2);
      ASSERT_EQ(qobject_cast<QLineEdit*>(dialog.focusWidget()) != nullptr, editing);
      QTest::keyClick(dialog.focusWidget(), Qt::Key_F1);
      EXPECT_EQ(Shown().PageShown(), "troubleshooting.md");
      EXPECT_EQ(Shown().LineShown(), "Guesses and limits");
      Shown().close();
    }
    dialog.reject();
  });
  Run(Command::VariableInformation);
}

TEST_F(HelpTest, TheManualAndTheNewFeaturesAreMadeFromThePages) {
  // The manual and the list of new features are read as they lie in the built program folder;
  // nothing here makes them.
  const std::string manual = ReadFile(BuiltProgramFolder() / "ZOR_MANUAL.PDF");
  EXPECT_TRUE(manual.starts_with("%PDF"));
  EXPECT_GT(manual.size(), 50'000u) << "every page linked from the contents";
  EXPECT_THAT(ReadFile(BuiltProgramFolder() / "NewFeatures.htm"), testing::HasSubstr("New in ZOR"));
}

TEST_F(HelpTest, F1OnAHighlightedMenuItemOpensItsLine) {
  QMenu* file = MainWindow().menuBar()->actions().front()->menu();
  // popup() returns at once, unlike exec(), so the test can go on to press keys in the open menu.
  file->popup(QPoint(20, 20));
  Settle();
  QAction* save_as = nullptr;
  // The "&" that marks the shortcut letter is part of an item's text and is taken out before
  // comparing.
  for (QAction* item : file->actions())
    if (item->text().remove('&').startsWith("Save As")) save_as = item;
  ASSERT_NE(save_as, nullptr);
  file->setActiveAction(save_as);
  // The key goes to the menu itself, which must close and pass on the help of its highlighted
  // item.
  QTest::keyClick(file, Qt::Key_F1);
  Settle();
  EXPECT_FALSE(file->isVisible());
  EXPECT_EQ(Shown().PageShown(), "menus.md");
  EXPECT_TRUE(Shown().LineShown().startsWith("Save As:")) << Shown().LineShown().toStdString();
}

}  // namespace
}  // namespace zor
