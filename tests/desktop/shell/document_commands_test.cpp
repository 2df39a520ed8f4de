/*
 * Checks the life of a document from the user's side: editing, saving, opening, autosaving and
 * leaving, along with the questions asked when changes could be lost. Commands run through the
 * real main window, while file choices and answers are queued beforehand, because a dialog holds
 * up the command that opened it. Messages that appear are collected in boxes_, so their number and
 * wording show whether the user was asked. Much of the outcome is read from shared state, above
 * all g_document.Path, g_document.DocumentUnchanged and g_source.Text.
 */
#include "desktop/shell/document_commands.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabBar>

#include "desktop/macros/interpreter.h"
#include "desktop/macros/macro_window.h"
#include "desktop/shell/autosave.h"
#include "desktop/shell/main_window.h"
#include "desktop/tables/table_window.h"
#include "engine/core/preferences.h"
#include "engine/core/run_state.h"
#include "engine/documents/distributable/distributable_record.h"
#include "engine/equations/editing/text_edits.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/language/driver.h"
#include "engine/platform/encoding.h"
#include "engine/platform/scoped_value.h"
#include "tests/desktop_support/desktop_test.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class DocumentCommandsTest : public DesktopTest {
 protected:
  // Marks the document as changed explicitly, so that a later New, Open or Exit has something to
  // ask about.
  static void Edit(std::string_view text) {
    SetEquationText(text);
    MarkDocumentChanged();
  }

  // Returns the file menu's entries from the second one after Exit, which skips the item in
  // between. Idle runs first to bring the menu up to date. With no recent files the start lies at
  // or past the end, and mid gives an empty list.
  static QList<QAction*> RecentItems() {
    MainWindow().Idle();
    const QList<QAction*> items = MainWindow().menuBar()->actions().front()->menu()->actions();
    return items.mid(items.indexOf(Commands().Action(Command::Exit)) + 2);
  }
};

TEST_F(DocumentCommandsTest, ASavedDocumentOpensAgain) {
  Edit("x+y=3; x-y=1");
  // The name is given without an extension and partly in Cyrillic: the save has to add .ZOR and
  // keep the letters in the path, the caption and the problem's name.
  ChooseFile(folder_ / "Мой Pump");
  Press(QKeySequence("Ctrl+S"));
  EXPECT_EQ(MainWindow().windowTitle(), "ZOR:  " + PathToQString(folder_ / "Мой Pump.ZOR"));
  EXPECT_EQ(ProblemName(), "Мой Pump");
  EXPECT_FALSE(IsEnabled(Command::SaveButton));

  Run(Command::New);
  EXPECT_EQ(g_source.Text, "");
  ChooseFile(folder_ / "Мой Pump.ZOR");
  Run(Command::Open);
  EXPECT_TRUE(g_document.DocumentUnchanged);
  Run(Command::Solve);
  // Adding the two equations gives 2x = 4.
  EXPECT_NEAR(ValueOf("x"), 2, 1e-9);
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(DocumentCommandsTest, EditsThatBringBackTheOpenedTextLeaveNothingToSave) {
  ChooseFile(WriteFile("pipe.txt", "x=1"));
  Run(Command::Open);
  FindChild(ChildWindowTag::Equations)->BringToFront();
  Press(Qt::Key_End);
  Type("0");
  EXPECT_FALSE(g_document.DocumentUnchanged);
  Press(QKeySequence::Undo);
  ASSERT_EQ(g_source.Text, "x=1");
  EXPECT_TRUE(g_document.DocumentUnchanged);
  Press(QKeySequence::Redo);
  EXPECT_FALSE(g_document.DocumentUnchanged);
  // Backspace is a new edit and not an undo, so what counts is that the text equals the opened
  // one, not the place in the undo history.
  Press(Qt::Key_Backspace);
  EXPECT_TRUE(g_document.DocumentUnchanged);

  // Anything else that changed keeps the document changed.
  Type("0");
  // Stands for a change outside the text. From here on, bringing the old text back is not enough
  // to call the document unchanged.
  MarkDocumentChanged();
  Press(Qt::Key_Backspace);
  EXPECT_FALSE(g_document.DocumentUnchanged);
  AnswerWith("No");
  Run(Command::New);
  EXPECT_EQ(boxes_.size(), 1U);
  Type("y");
  // The new document began empty, so undoing the one letter restores that state and Exit asks
  // nothing: the count of boxes stays at 1.
  Press(QKeySequence::Undo);
  ASSERT_EQ(g_source.Text, "");
  Run(Command::Exit);
  EXPECT_EQ(boxes_.size(), 1U);
}

TEST_F(DocumentCommandsTest, ADocumentKeepsThePlaceOfItsWindows) {
  QMdiSubWindow* frame = FindChild(ChildWindowTag::Equations)->Frame();
  MainWindow().resize(900, 650);
  Settle();
  EXPECT_EQ(frame->geometry(), Workspace::Instance().viewport()->rect());

  frame->setGeometry(30, 40, 600, 350);
  Edit("x=1");
  ASSERT_TRUE(SaveDocumentAs(folder_ / "a.zor"));
  // The window is changed after the save, so the geometry found below must come from the file.
  frame->showMaximized();
  ASSERT_TRUE(OpenFileName("a.zor"));
  EXPECT_EQ(frame->geometry(), QRect(30, 40, 600, 350));
  EXPECT_EQ(ActiveChild()->Frame(), frame);
}

TEST_F(DocumentCommandsTest, ADocumentSavedWithNoWindowShownOpensWithAnEmptyWorkspace) {
  const auto shown = [] {
    std::vector<ChildWindowTag> tags;
    for (const TGForm* window : DocumentWindows())
      if (window->IsShown()) tags.push_back(window->Tag());
    return tags;
  };
  Edit("x=1");
  // Hidden before the save, so that the file records an arrangement with no window in it.
  FindChild(ChildWindowTag::Equations)->Hide();
  ASSERT_TRUE(SaveDocumentAs(folder_ / "none.zor"));
  ASSERT_TRUE(OpenFileName("none.zor"));
  EXPECT_THAT(shown(), testing::IsEmpty());

  // A plain text has no arrangement of its own: it goes to the Equations window.
  ASSERT_TRUE(OpenFileName(WriteFile("plain.txt", "x=2")));
  EXPECT_THAT(shown(), ElementsAre(ChildWindowTag::Equations));
}

TEST_F(DocumentCommandsTest, ADocumentKeepsItsTablesAsTheyWereShown) {
  using enum ChildWindowTag;
  MainWindow().resize(780, 580);
  Edit("y=2*x");
  SetHighlight({2, 5}, 0x00FFFF);
  const std::vector<Highlight> highlights = g_source.Highlights;
  ASSERT_TRUE(CheckEquations(false));
  AddTable(MakeParametricTable("Runs", 3, {1, 2}));
  for (const char* name : {"Air", "Water", "Oil"}) AddTable(MakeTable(TableKind::Lookup, name, 200, 2));
  FindTable(TableKind::Lookup, "Water")->Column(1).Header = "a_name_that_needs_more_room";
  FindTable(TableKind::Lookup, "Water")->Column(2).Width = 60;

  TTableForm& lookup = *TTableForm::Of(TableKind::Lookup);
  // The lookup window is shown last and is therefore the active one; the document has to bring
  // that back too.
  for (const ChildWindowTag tag : {Parametric, Equations, Lookup}) ShowChild(tag);
  lookup.SelectTab(1);
  Settle();
  lookup.Frame()->setGeometry(340, 100, 420, 300);
  FindChild(Parametric)->Frame()->setGeometry(20, 300, 350, 200);
  // A row far down the 200 is chosen so that the restored scroll position cannot be mistaken for a
  // grid that starts at its top.
  lookup.Grid().Select({2, 150, 2, 151});
  lookup.Grid().scrollTo(lookup.Grid().currentIndex(), QAbstractItemView::PositionAtTop);
  Settle();
  // Takes a copy of all that must survive: visible windows with their places, tab captions and
  // current tab, top row, current column and two column widths. Events are settled first, since
  // layout and scrolling may still be pending.
  const auto look = [&] {
    Settle();
    const TableGrid& grid = lookup.Grid();
    std::vector<std::pair<ChildWindowTag, QRect>> shown;
    for (const TGForm* window : DocumentWindows()) {
      if (window->IsShown()) shown.emplace_back(window->Tag(), window->Frame()->geometry());
    }
    return std::tuple(shown, lookup.TabCaptions(), lookup.findChild<QTabBar*>()->currentIndex(),
                      grid.rowAt(0), grid.currentIndex().column(), grid.columnWidth(0), grid.columnWidth(1));
  };
  const auto before = look();
  ASSERT_TRUE(SaveDocumentAs(folder_ / "a.zor"));

  // The tables are dropped and the frame is moved, so an equal look afterwards can only have been
  // read from the file.
  Run(Command::New);
  lookup.Frame()->setGeometry(0, 0, 200, 200);
  ASSERT_TRUE(OpenFileName("a.zor"));
  EXPECT_EQ(look(), before);
  Screenshot(MainWindow(), "document_opened");
  EXPECT_EQ(ActiveChild(), &lookup);
  EXPECT_EQ(g_source.Highlights, highlights);
  EXPECT_TRUE(g_document.DocumentUnchanged);
}

TEST_F(DocumentCommandsTest, ResultsDoNotCoverEachOtherAndACascadeLeavesThemReadable) {
  Edit("x[1]=1; y=2");
  Run(Command::Solve);
  const auto place = [](ChildWindowTag tag) { return FindChild(tag)->Frame()->geometry(); };
  EXPECT_FALSE(place(ChildWindowTag::Solution).intersects(place(ChildWindowTag::Arrays)));
  Run(Command::Cascade);
  // Equations has to stay wide, and the three windows step down in the order Equations, Arrays,
  // Solution, so that each title stays in view.
  EXPECT_GT(place(ChildWindowTag::Equations).width(), MainWindow().width() / 2);
  EXPECT_GT(place(ChildWindowTag::Arrays).top(), place(ChildWindowTag::Equations).top());
  EXPECT_GT(place(ChildWindowTag::Solution).top(), place(ChildWindowTag::Arrays).top());
}

TEST_F(DocumentCommandsTest, TheProgramStaysUnlessTheChangesAreSavedOrGivenUp) {
  Edit("x=1");
  // Saying Yes leads to the file dialog, as the document has no name yet. Cancelling that dialog
  // has to call off the exit as well.
  AnswerWith("Yes");
  CancelDialog();
  Run(Command::Exit);
  AnswerWith("Cancel");
  MainWindow().close();
  Settle();
  EXPECT_TRUE(MainWindow().isVisible());
  EXPECT_EQ(g_source.Text, "x=1");
  EXPECT_THAT(boxes_, testing::Each("Untitled file has changed. Save?"));

  AnswerWith("No");
  MainWindow().close();
  Settle();
  EXPECT_FALSE(MainWindow().isVisible());
  // The preferences are written when the program really ends.
  EXPECT_TRUE(FileExists("ZOR.PRF"));
}

TEST_F(DocumentCommandsTest, ADistributableProgramEndsWithoutQuestionsAndNeverSavesOverItself) {
  const Path program = WriteFile("program", "the program");
  // The scoped values restore the mode and the program file even when an assertion leaves the test
  // early.
  const ScopedValue distributable(g_mode.DistributableMode, true);
  const ScopedValue program_file(g_distributable.ProgramFile, program);
  g_document.Path = program;
  Edit("x=1");
  AnswerWith("Yes");
  EXPECT_FALSE(CanEndSession()) << "The document could not be saved, so it may not be dropped.";
  // The path is spelled with an extra \".\" to show that the program file is recognised however it
  // is written.
  EXPECT_FALSE(SaveDocumentAs(folder_ / "." / "program"));
  // The first two messages come from CanEndSession, the question and then the refused save; the
  // third comes from the direct SaveDocumentAs.
  EXPECT_THAT(boxes_, ElementsAre(HasSubstr("has changed"), HasSubstr("File access denied"),
                                  HasSubstr("File access denied")));
  EXPECT_EQ(ReadFile("program"), "the program");

  boxes_.clear();
  // The program's own exit neither asks nor writes the preferences, although the document is still
  // changed.
  Exit1Click();
  Settle();
  EXPECT_THAT(boxes_, testing::IsEmpty());
  EXPECT_FALSE(MainWindow().isVisible());
  EXPECT_EQ(ReadFile("program"), "the program");
  EXPECT_FALSE(FileExists("ZOR.PRF"));
}

TEST_F(DocumentCommandsTest, ASaveThatIsDeclinedOrFailsKeepsTheNameAndTheChanges) {
  // The unclosed parenthesis makes the save ask whether to go on, and No must leave no file
  // behind.
  Edit("x=(1");
  ChooseFile(folder_ / "declined.zor");
  AnswerWith("No");
  Run(Command::SaveAs);
  EXPECT_THAT(boxes_.back(), HasSubstr("Continue the Save operation?"));
  EXPECT_FALSE(FileExists("declined.zor"));

  Edit("x=1");
  // Here the write itself fails. The name may be taken over and the file listed as recent only
  // after a successful save, so both stay empty.
  EXPECT_FALSE(SaveDocumentAs(folder_ / "no such folder" / "a.zor"));
  EXPECT_EQ(g_document.Path, "");
  EXPECT_FALSE(g_document.DocumentUnchanged);
  EXPECT_TRUE(RecentItems().empty());
}

TEST_F(DocumentCommandsTest, AnExportLeavesTheDocumentChangedAsItHoldsOnlyAPart) {
  Edit("x=1");
  // The extension alone selects the export form.
  ASSERT_TRUE(SaveDocumentAs(folder_ / "a.xpt"));
  EXPECT_FALSE(g_document.DocumentUnchanged);
}

TEST_F(DocumentCommandsTest, AFailedOpenLeavesAnUntitledProblem) {
  EXPECT_FALSE(OpenFileName(folder_ / "missing.zor"));
  EXPECT_FALSE(boxes_.empty());
  EXPECT_EQ(g_document.Path, "");
  EXPECT_TRUE(RecentItems().empty());
}

// Broken only at word boundaries, a word of a million letters took the editor most of a minute to lay out.
TEST_F(DocumentCommandsTest, ALineWithAHugeWordOpensAtOnce) {
  const auto wrap_mode = [] {
    return FindChild(ChildWindowTag::Equations)
        ->findChild<QPlainTextEdit*>()
        ->document()
        ->defaultTextOption()
        .wrapMode();
  };
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(OpenFileName(WriteFile("long.txt", "x = " + std::string(1'000'000, '1') + "\n")));
  Settle();
  // The limit is generous on purpose: it tells a quick layout from one that takes most of a
  // minute, not one fast machine from another.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_EQ(wrap_mode(), QTextOption::WrapAnywhere);
  ASSERT_TRUE(OpenFileName(WriteFile("short.txt", "x = 1")));
  // The wrap mode is chosen anew for each document, so the long word leaves no trace on the next
  // one.
  EXPECT_EQ(wrap_mode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
}

TEST_F(DocumentCommandsTest, RecentFilesAreTheLastEightAndLoseThoseThatAreGone) {
  // File 5 is opened twice and moves to the front instead of being listed again. After the nine
  // files the list is 9 8 7 6 5 4 3 2, and then 5 9 8 7 6 4 3 2, so the last item is 2.
  for (const char* name : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "5"}) {
    OpenFileName(WriteFile(std::string(name) + ".txt", std::string("x=") + name));
  }
  ASSERT_EQ(RecentItems().size(), 8);
  EXPECT_EQ(RecentItems().front()->text(), "&1. " + PathToQString(folder_ / "5.txt"));
  RecentItems().back()->trigger();
  Settle();
  EXPECT_THAT(g_source.Text, testing::StartsWith("x=2"));

  remove(folder_ / "3.txt");
  // Opening 2 moved it to the front, which leaves 3 at the end. Its file is gone, so the entry is
  // dropped and 7 remain.
  RecentItems().back()->trigger();
  Settle();
  EXPECT_THAT(boxes_, ElementsAre(HasSubstr("3.txt no longer exists")));
  EXPECT_EQ(RecentItems().size(), 7);
}

TEST_F(DocumentCommandsTest, ALongPathIsCutInTheQuestionAndTheWarning) {
  // A folder name of 150 letters takes the path past the 120 characters shown in messages. The
  // file is never created, so opening it gives the warning.
  const Path file = folder_ / std::string(150, 'd') / "gone.zor";
  const std::string cut = TextFromPath(file).substr(0, 120);
  g_preferences.RecentFiles = {file};
  OpenFileItem(file);
  Edit("x=1");
  g_document.Path = file;
  AnswerWith("Cancel");
  EXPECT_FALSE(CanClear());
  EXPECT_THAT(boxes_, ElementsAre(cut + " no longer exists", "File " + cut + " has changed.  Save?"));
}

TEST_F(DocumentCommandsTest, TheWelcomeModelIsNeitherOverwrittenNorRemembered) {
  OpenAsUntitled(WriteFile("HELLO.TXT", "x=1"));
  EXPECT_THAT(g_source.Text, HasSubstr("x=1"));
  EXPECT_TRUE(RecentItems().empty());
  Edit("x=2");
  CancelDialog();
  Run(Command::Save);
  // As the document is untitled, Save asks for a name instead of writing to the file it was read
  // from; with the dialog cancelled nothing is written.
  EXPECT_EQ(ReadFile("HELLO.TXT"), "x=1");
}

TEST_F(DocumentCommandsTest, APointInANameDoesNotChangeTheFormOfTheFile) {
  // Only a known extension selects the form. In \"pump 1.5\" the part after the point is not one,
  // so .ZOR is added to the whole name.
  const std::pair<const char*, const char*> kCases[] = {
      {"pump", "pump.ZOR"}, {"pump 1.5", "pump 1.5.ZOR"}, {"pump.txt", "pump.txt"}, {"pump.xpt", "pump.xpt"}};
  for (const auto& [typed, saved] : kCases) {
    Edit("x=1");
    ChooseFile(typed);
    Run(Command::SaveAs);
    EXPECT_EQ(g_document.Path, folder_ / saved);
  }
  EXPECT_FALSE(g_document.DocumentUnchanged) << "An export file does not hold the whole problem.";
}

TEST_F(DocumentCommandsTest, AMacroAsksBeforeItDropsTheUsersChangesButNotItsOwn) {
  WriteFile("a.txt", "x=2");
  Edit("x=1");
  AnswerWith("Cancel");
  EXPECT_EQ(ExecuteMacroLine("Open 'a.txt'"), MacroResult::Failed);
  EXPECT_EQ(g_source.Text, "x=1");
  // A single answer is queued, for the user's own change. The NEW at the end drops what the macro
  // did, and must do so without a second question.
  AnswerWith("No");
  EXPECT_EQ(ExecuteMacroLine("Open 'a.txt'; Solve; UpdateGuesses; NEW"), MacroResult::Completed);
}

TEST_F(DocumentCommandsTest, LoggingOutWaitsForTheDocumentAndTheMacro) {
  ASSERT_TRUE(CreateMacroWindow(folder_ / "job.emf"));
  Edit("x=1");
  Run(Command::Solve);
  // The answers are used up over three calls: Cancel at the document; No for the document and
  // Cancel at the macro; No for the document and Yes for the macro, which saves it. A refusal at
  // either question stops the session from ending.
  for (const char* answer : {"Cancel", "No", "Cancel", "No", "Yes"}) AnswerWith(answer);
  EXPECT_FALSE(CanEndSession());
  EXPECT_FALSE(CanEndSession());
  EXPECT_TRUE(CanEndSession());
  // The macro window was open when Solve ran, so the command was recorded in it.
  EXPECT_EQ(ReadFile("job.emf"), "Solve\r\n");
}

TEST_F(DocumentCommandsTest, PurgingTakesUnusedVariablesOutOfMemory) {
  // The array leaves its 150 elements in memory when the next problem is solved. Only x is then in
  // use, so all variables but one are offered for purging.
  ASSERT_TRUE(Solve("duplicate i=1,150\n a[i]=i\nend"));
  ASSERT_TRUE(Solve("x=1"));
  OnDialog([](QDialog& dialog) {
    ClickButton(dialog, QString("Purge %1 unused variables").arg(MainModule().VariableCount() - 1));
    dialog.findChild<QLineEdit*>("fileNameEdit")->setText("lean");
    dialog.accept();
  });
  Run(Command::SaveAs);
  EXPECT_EQ(MainModule().VariableCount(), 1);
}

TEST_F(DocumentCommandsTest, AutosaveWritesACopyThatGoesWithTheDocument) {
  Edit("x=1");
  // An untitled document has no name to derive a copy from, so a message asks for one. The file
  // dialog that follows is cancelled, after which the message comes back and the second attempt
  // names pump.zor.
  OnDialog([](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Message from  AutoSave");
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(dialog.findChild<QLabel*>()->font().bold());
    ClickButton(dialog, "Save File As...");
  });
  CancelDialog();
  AnswerWith("Save File As...");
  ChooseFile(folder_ / "pump.zor");
  AutoSaveTimerTimer();

  Edit("x=2");
  {
    // A tick during a calculation is passed over and writes no copy; the next tick after it does.
    const ScopedValue busy(g_run.Calculating, true);
    AutoSaveTimerTimer();
  }
  EXPECT_FALSE(FileExists("~pump.zor"));
  AutoSaveTimerTimer();
  EXPECT_THAT(ReadFile("~pump.zor"), HasSubstr("x=2"));
  // Writing the copy is not a save: the document keeps its own path and still counts as changed.
  EXPECT_EQ(g_document.Path, folder_ / "pump.zor");
  EXPECT_FALSE(g_document.DocumentUnchanged);

  AnswerWith("No");
  Run(Command::New);
  // Once the changes are given up, the copy has no further use and is removed with the document.
  EXPECT_FALSE(FileExists("~pump.zor"));
}

TEST_F(DocumentCommandsTest, TheOldListOfUncheckedEquationsNeedsNoLastBlank) {
  // The list names equations 1 and 3, with no blank before the closing brace. It is taken out of
  // the text and turned into flags on the equations, giving false, true, false, and this
  // conversion does not count as a change.
  ASSERT_TRUE(OpenFileName(WriteFile("old.txt", "a+b=1{$NC$ 1 3}\nb+c=2\na+c=3")));
  EXPECT_THAT(g_source.Text, testing::StartsWith("a+b=1\r\nb+c=2"));
  EXPECT_TRUE(g_document.DocumentUnchanged);
  Run(Command::Solve);
  std::vector<bool> checked;
  for (const auto& equation : MainModule().Equations) checked.push_back(equation->CheckUnits);
  EXPECT_THAT(checked, ElementsAre(false, true, false));
}

}  // namespace
}  // namespace zor
