/*
 * Loads small textbook files and checks the menu built from them, the problem picked through it
 * and the help offered afterwards. A test sets g_textbook.File and then calls AddTextBookMenu,
 * which adds a menu under the book's title to the main window. Choose walks that menu to a section
 * and picks a problem in the dialog that opens. The menu belongs to the shared main window, so the
 * fixture removes it after each test.
 */
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>

#include "desktop/shell/document_commands.h"
#include "desktop/shell/main_window.h"
#include "desktop/shell/textbook_menu.h"
#include "engine/core/run_state.h"
#include "engine/documents/libraries/textbook.h"
#include "engine/equations/source_text.h"
#include "tests/desktop_support/desktop_test.h"

namespace zor {
namespace {

using testing::HasSubstr;

QStringList Captions(const QMenu& menu) {
  QStringList captions;
  for (const QAction* item : menu.actions()) captions << item->text();
  return captions;
}

// Returns null when the menu bar has no such title, which is how the tests see that a book's menu
// is gone or was never added.
QMenu* MenuTitled(const QString& title) {
  for (QAction* item : MainWindow().menuBar()->actions())
    if (item->text() == title) return item->menu();
  return nullptr;
}

class TextbookMenuTest : public DesktopTest {
 protected:
  TextbookMenuTest() {
    // The empty file puts the folder in place; SaveDocumentAs then replaces it with a real
    // document that can be opened.
    WriteFile("USERLIB/Book/p1.zor", "");
    SetEquationText("head = 12");
    EXPECT_TRUE(SaveDocumentAs(folder_ / "USERLIB/Book/p1.zor"));
    WriteFile("USERLIB/Book/p1.txt", "How to work problem 1.");
    // The title and the format line come first, then four more lines, then the contents: ">"
    // starts a chapter, ">>" a section, and a problem gives its caption, file and optional help
    // file between bars. "P9 gone" names a file that does not exist.
    book_ =
        WriteFile("USERLIB/Book/book.TXB",
                  "Pumps\n1\nFirst\nSecond\nThird\n-\n"
                  ">Chapter 1\n>>Part A\nP1 head|p1.zor|p1.txt|\nP9 gone|p9.zor|\n>>Part B\n>Chapter 2\n");
    // The saved problem is closed again, so a test that finds it open knows that the menu opened
    // it.
    StartNewDocument();
  }
  ~TextbookMenuTest() override { RemoveTextBookMenu(); }

  // Runs the item of the textbook menu and picks a problem in the dialog.
  void Choose(const QString& problem) {
    OnDialog([problem](QDialog& dialog) {
      auto* list = dialog.findChild<QListWidget*>("theList");
      const QList<QListWidgetItem*> found = list->findItems(problem, Qt::MatchExactly);
      ASSERT_EQ(found.size(), 1);
      EXPECT_EQ(dialog.windowTitle(), "Select File");
      list->setCurrentItem(found.front());
      ClickButton(dialog, "OK");
    });
    // The path is fixed: first chapter, then its first section, "Part A", which holds both
    // problems. The handler must already be queued, because the trigger opens the dialog.
    MenuTitled("Pumps")->actions().front()->menu()->actions().front()->trigger();
    Settle();
  }

  Path book_;
};

TEST_F(TextbookMenuTest, ChaptersAndSectionsBecomeTheBooksMenu) {
  g_textbook.File = book_;
  AddTextBookMenu();
  QMenu* menu = MenuTitled("Pumps");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Captions(*menu), (QStringList{"Chapter 1", "Chapter 2"}));
  ASSERT_NE(menu->actions().front()->menu(), nullptr);
  EXPECT_EQ(Captions(*menu->actions().front()->menu()), (QStringList{"Part A", "Part B"}));

  // The four empty lines stand where the first book has its four lines before the chapters.
  g_textbook.File = WriteFile("other.TXB", "Fans\n1\n\n\n\n\n>Only\n");
  AddTextBookMenu();
  EXPECT_EQ(MenuTitled("Pumps"), nullptr) << "a second book replaces the first";
  EXPECT_NE(MenuTitled("Fans"), nullptr);
}

TEST_F(TextbookMenuTest, AProblemOpensAndOffersItsHelp) {
  g_textbook.File = book_;
  AddTextBookMenu();
  Choose("P1 head");
  EXPECT_EQ(g_document.Path.filename(), "p1.zor");
  EXPECT_THAT(g_source.Text, HasSubstr("head = 12"));
  const std::vector<MenuChoice> help = TextbookHelpItems();
  ASSERT_EQ(help.size(), 1u);
  EXPECT_EQ(help.front().Caption, "Help for P1 head");
}

TEST_F(TextbookMenuTest, AMissingProblemLeavesTheOpenDocumentUnderItsName) {
  SetEquationText("kept = 1");
  ASSERT_TRUE(SaveDocumentAs(folder_ / "mine.zor"));
  g_textbook.File = book_;
  AddTextBookMenu();
  Choose("P9 gone");
  // One box reports the missing file; the open document keeps its path, and no help is offered for
  // a problem that did not open.
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_THAT(boxes_.front(), HasSubstr("p9.zor was not found"));
  EXPECT_EQ(g_document.Path, folder_ / "mine.zor");
  EXPECT_TRUE(TextbookHelpItems().empty());
}

TEST_F(TextbookMenuTest, ABookOfAnotherFormatAddsNoMenu) {
  // The "x" stands where a valid book has "1".
  g_textbook.File = WriteFile("bad.TXB", "Bad\nx\n");
  AddTextBookMenu();
  EXPECT_EQ(MenuTitled("Bad"), nullptr);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_THAT(boxes_.front(), HasSubstr("Incorrect textbook file format."));
}

}  // namespace
}  // namespace zor
