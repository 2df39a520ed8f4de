/*
 * Drives the equation window with keys, clicks, menus and dialogs, and compares what the editor
 * shows with the engine's copy in g_source. The editor separates lines with a line feed alone,
 * g_source.Text with a carriage return and a line feed, and selections are positions in the
 * latter. Answers to dialogs are queued before the command that opens them, as a modal dialog
 * holds that command up until it is closed. The last tests print given text on a RecordingPrinter
 * instead.
 */
#include "desktop/windows/equations/equation_form.h"

#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QTextBlock>
#include <random>

#include "desktop/shell/main_window.h"
#include "desktop/toolkit/clipboard.h"
#include "desktop/toolkit/keyboard.h"
#include "desktop/windows/equations/compiling_dialog.h"
#include "desktop/windows/equations/equation_editor.h"
#include "desktop/windows/equations/print_equations.h"
#include "engine/core/run_state.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/platform/text.h"
#include "tests/desktop/windows/recording_printer.h"
#include "tests/desktop_support/desktop_test.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Tag = ChildWindowTag;

class EquationFormTest : public DesktopTest {
 protected:
  static TEquationForm& Form() { return *FindChild<TEquationForm>(); }
  static TOwnerDrawMemo& Editor() { return Form().MainEditor(); }
  // Qt joins selected lines with a paragraph separator, not a line feed, so this suits comparisons
  // within one line.
  static QString Selected() { return Editor().textCursor().selectedText(); }

  // The middle of the first character of that text.
  static QPoint PointAt(const QString& text) {
    QTextCursor cursor(Editor().document());
    cursor.setPosition(static_cast<int>(Editor().toPlainText().indexOf(text)));
    // cursorRect is the narrow caret bar in front of the character, in viewport coordinates; two
    // pixels to the right lie on the character itself.
    return Editor().cursorRect(cursor).center() + QPoint(2, 0);
  }

  // As painted.
  static QTextCharFormat FormatAt(const QString& text) {
    // repaint paints at once, where update would only queue it, so the formats read below belong
    // to the current text and caret.
    Editor().viewport()->repaint();
    const int position = static_cast<int>(Editor().toPlainText().indexOf(text));
    const QTextBlock line = Editor().document()->findBlock(position);
    QTextCharFormat format;
    // Ranges may overlap, such as a bold bracket inside coloured text. Merging them in list order
    // lets a later range override only the properties it sets.
    for (const QTextLayout::FormatRange& range : line.layout()->formats()) {
      const int column = position - line.position();
      if (column >= range.start && column < range.start + range.length) format.merge(range.format);
    }
    return format;
  }

  // False when the item is disabled.
  static bool ChooseFromPopup(const QString& caption) {
    // The event goes straight to the viewport, without a press of the right button. sendEvent has
    // to return with the menu still open, because the item is picked from outside it.
    QContextMenuEvent click(QContextMenuEvent::Mouse, {}, Editor().mapToGlobal(QPoint(60, 60)));
    QApplication::sendEvent(Editor().viewport(), &click);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    Screenshot(*menu, "equations_popup");
    for (QAction* item : menu->actions()) {
      if (item->text() != caption || !item->isEnabled()) continue;
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
      MainWindow().activateWindow();
      Settle();
      return true;
    }
    menu->close();
    return false;
  }

  void EnterPasswords(const QStringList& entries) {
    // The entries are captured by value because the handler runs later, when the command opens the
    // dialog. One dialog takes them all in turn, so a refused entry must leave it open for the
    // next.
    OnDialog([entries](QDialog& dialog) {
      Screenshot(dialog, "password");
      for (const QString& entry : entries) {
        QTest::keyClicks(dialog.findChild<QLineEdit*>(), entry);
        ClickButton(dialog, "OK");
      }
    });
  }
};

TEST_F(EquationFormTest, TheEngineFollowsEveryKindOfEdit) {
  SetEquationText("a=1\nb=2\n\nc=3");
  // The fixed seed makes the same 600 steps on every run, so a reported step number can be
  // replayed. Remainders are used rather than a standard distribution, whose results may differ
  // between libraries.
  std::mt19937 random(1);
  const Qt::Key keys[] = {Qt::Key_Left,   Qt::Key_Right,  Qt::Key_Up, Qt::Key_Down,  Qt::Key_Backspace,
                          Qt::Key_Delete, Qt::Key_Return, Qt::Key_A,  Qt::Key_Space, Qt::Key_Insert};
  const QKeyCombination commands[] = {Qt::CTRL | Qt::Key_Z, Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::Key_X,
                                      Qt::CTRL | Qt::Key_V, Qt::CTRL | Qt::Key_Backspace};
  for (int step = 0; step < 600; ++step) {
    if (random() % 5 == 0) {
      Press(commands[random() % std::size(commands)]);
    } else {
      // The key is drawn in a statement of its own; two draws among the arguments of one call
      // could be made in either order and change the sequence.
      const Qt::Key key = keys[random() % std::size(keys)];
      Press(QKeyCombination(random() % 3 == 0 ? Qt::ShiftModifier : Qt::NoModifier, key));
    }
    ASSERT_EQ(g_source.Text, NormalizeLineEnds(ToEngineText(Editor().toPlainText()))) << "step " << step;
    ASSERT_EQ(g_source.Selection, Editor().Selection()) << "step " << step;
  }
}

TEST_F(EquationFormTest, ASelectedLineEndAloneBecomesTheCaret) {
  SetEquationText("a=1\nb=2");
  Editor().Select({3, 3});
  // From the end of line one this takes in nothing but the line end. The X then goes in at the
  // caret; had the line end stayed selected, the text would become a=1Xb=2.
  Press(Qt::SHIFT | Qt::Key_Right);
  EXPECT_EQ(Editor().Selection(), (TextRange{3, 3}));
  Type("X");
  EXPECT_EQ(g_source.Text, "a=1X\r\nb=2");
}

TEST_F(EquationFormTest, UndoToTheOldestStateAndRedoBringEverythingBack) {
  EXPECT_FALSE(IsEnabled(Command::Undo));
  Type("x = 1\ny = 2*x\nz = y");
  Press(QKeySequence::Undo);
  EXPECT_EQ(g_source.Text, "x = 1\r\ny = 2*x\r\nz = ");
  while (IsEnabled(Command::Undo)) Press(QKeySequence::Undo);
  // Getting here also shows that Undo is disabled at the oldest state, as the loop above has no
  // other end.
  EXPECT_EQ(g_source.Text, "");
  while (IsEnabled(Command::Redo)) Run(Command::Redo);
  EXPECT_EQ(Editor().toPlainText(), "x = 1\ny = 2*x\nz = y");
}

TEST_F(EquationFormTest, ASolveStartsTheUndoAfreshEvenWhenItFails) {
  Type("a = b");
  ASSERT_TRUE(IsEnabled(Command::Undo));
  CancelDialog();  // no Debug window for the underspecified problem
  Run(Command::Solve);
  EXPECT_FALSE(g_problem.SolutionValid);
  EXPECT_FALSE(IsEnabled(Command::Undo));
}

TEST_F(EquationFormTest, WhatADialogPutsInIsAStepOfUndoAndMakesTheResultsStale) {
  Type("a=1;");
  ChooseFile(WriteFile("part.txt", "b=2"));
  Run(Command::Merge);
  Form().BringToFront();
  // The text is now a=1;b=20. The first undo has to take the 0 alone and the second the merged b=2
  // alone, so the insertion joins neither the typing before it nor that after it.
  Type("0");
  for (const char* earlier : {"a=1;b=2", "a=1;"}) {
    Press(QKeySequence::Undo);
    EXPECT_EQ(g_source.Text, earlier);
  }

  Type("x[1]=3");
  Press(Qt::Key_F5);
  Form().BringToFront();
  OnDialog([](QDialog& dialog) {
    dialog.findChild<QComboBox*>()->setCurrentText("y");
    QAbstractItemModel& grid = *dialog.findChild<QTableView*>()->model();
    grid.setData(grid.index(0, 0), "7");
    ClickButton(dialog, "OK");
  });
  Run(Command::InsertModifyArray);
  EXPECT_THAT(g_source.Text, HasSubstr("y[1]=7"));
  EXPECT_FALSE(FindChild(Tag::Solution)->IsShown());
  Form().BringToFront();
  Type("z");
  Press(QKeySequence::Undo);
  EXPECT_THAT(g_source.Text, HasSubstr("y[1]=7"));
  Press(QKeySequence::Undo);
  EXPECT_EQ(g_source.Text, "a=1;x[1]=3");
}

// After x=2 the unit gets its square brackets. The second round ends in an open bracket and a
// blank, where the unit is an argument of convert and goes in bare.
TEST_F(EquationFormTest, UnitsFromTheListGetBracketsUnlessTheyAreAnArgument) {
  for (const char* before : {"x=2", "*convert( "}) {
    Type(before);
    OnDialog([](QDialog& dialog) {
      auto* list = dialog.findChild<QListWidget*>();
      list->setCurrentItem(list->findItems("kg", Qt::MatchExactly).at(0));
      ClickButton(dialog, "Paste");
    });
    ASSERT_TRUE(ChooseFromPopup("Units List"));
  }
  EXPECT_EQ(g_source.Text, "x=2[kg]*convert( kg");
}

TEST_F(EquationFormTest, ACompileErrorSelectsItsStatement) {
  Type("a=1\nb=2\nc=(a+b\nd=4");
  Press(Qt::Key_F5);
  EXPECT_EQ(boxes_.size(), 1U);
  EXPECT_EQ(Selected().trimmed(), "c=(a+b");
}

// While the message has the focus, and under a dark palette too.
TEST_F(EquationFormTest, TheSelectionOfAnErrorShowsUnderEveryPalette) {
  const QPalette before = QApplication::palette();
  QPalette dark(QColor(45, 45, 45), QColor(30, 30, 30));
  // In this palette an inactive selection has the colour of the background and would vanish as
  // soon as a message box takes the focus.
  dark.setColor(QPalette::Inactive, QPalette::Highlight, dark.color(QPalette::Inactive, QPalette::Base));
  for (const QPalette& palette : {before, dark}) {
    QApplication::setPalette(palette);
    Settle();
    const QPalette shown = Editor().palette();
    EXPECT_EQ(shown.color(QPalette::Inactive, QPalette::Highlight),
              shown.color(QPalette::Active, QPalette::Highlight));
    EXPECT_NE(shown.color(QPalette::Inactive, QPalette::Highlight),
              shown.color(QPalette::Inactive, QPalette::Base));
  }
  // The palette belongs to the whole application and would carry over into later tests. The checks
  // above are EXPECTs, so a failed one still gets here.
  QApplication::setPalette(before);
}

TEST_F(EquationFormTest, AnEditOfTheSameLengthMakesTheResultsStale) {
  Type("x=1 {one}");
  Press(Qt::Key_F5);
  ASSERT_TRUE(FindChild(Tag::Solution)->IsShown());
  Form().BringToFront();
  Editor().Select({2, 3});
  Run(Command::Highlight);
  EXPECT_TRUE(g_problem.SolutionValid) << "Colours are no edit.";

  // Selected again so that the typing does not depend on what Highlight leaves selected. With 2 in
  // place of 1 the text still has nine characters, so its length does not give the edit away.
  Editor().Select({2, 3});
  Type("2");
  EXPECT_FALSE(g_problem.SolutionValid || g_problem.EquationsCompiled || FindChild(Tag::Solution)->IsShown());
}

TEST_F(EquationFormTest, ColoursHighlightsAndBracketsShow) {
  SetEquationText(
      "\"!Heat loss from a steam pipe\"\n$UnitSystem SI C kPa kJ mass\n\n"
      "D = 0.1 [m]\t\t{outer diameter}\nL = 25 [m]\t\t{length}\nh = 12 [W/m^2-K]\n"
      "\"The pipe runs through an unheated hall, so the film coefficient above takes in both free convection "
      "and "
      "radiation; for where such figures come from, and how far they can be trusted, see "
      "www.example.org/pipes.\"\n"
      "$ifnot ParametricTable\nDELTAT = 130 [K]\n$else\nDELTAT = 100 [K]\n$endif\nQ_dot = h*pi*D*L*DELTAT\n");
  Press(Qt::Key_F7);
  Editor().Select(SearchText(g_source.Text, 0, "Q_dot", {}).value());
  ASSERT_TRUE(ChooseFromPopup("Highlight"));
  Press(Qt::CTRL | Qt::Key_End);
  // Two brackets open and one closes, which pairs with the inner one. The outer bracket after f is
  // left over and stays bold until its partner is typed further down.
  Type("q = f(a,(b)");
  Screenshot(MainWindow(), "equations");

  EXPECT_EQ(FormatAt("Heat").foreground().color(), Qt::red);
  EXPECT_EQ(FormatAt("outer").foreground().color(), Qt::blue);
  EXPECT_EQ(FormatAt("$UnitSystem").foreground().color(), Qt::darkCyan);
  // No table is being run, so the $ifnot branch applies and the $else branch with its 100 [K] is
  // shown grey.
  EXPECT_EQ(FormatAt("100 [K]").foreground().color(), Qt::lightGray);
  EXPECT_EQ(FormatAt("Q_dot").background().color(), Qt::yellow);
  EXPECT_EQ(FormatAt("(a,").fontWeight(), QFont::Bold);
  Type(")");
  EXPECT_NE(FormatAt("(a,").fontWeight(), QFont::Bold);

  // A line keeps its mark while another line is matched.
  Type("\nr = a)) + 1");
  EXPECT_EQ(FormatAt(")) +").fontWeight(), QFont::Bold);
  Press(Qt::Key_Up);
  Type("(");
  EXPECT_EQ(FormatAt(")) +").fontWeight(), QFont::Bold);
}

TEST_F(EquationFormTest, WordsEndAtOperatorsButNotAtSquareBrackets) {
  SetEquationText("a=1\nT_in[i]+y");
  QTest::mouseDClick(Editor().viewport(), Qt::LeftButton, {}, PointAt("in["));
  EXPECT_EQ(Selected(), "T_in[i]");
  Press(Qt::CTRL | Qt::SHIFT | Qt::Key_Right);
  EXPECT_EQ(Selected(), "T_in[i]+y");
}

TEST_F(EquationFormTest, CommentsAreMadeAndUndoneByShortcutAndMenu) {
  Type("x=1\n");
  Run(Command::SelectAll);
  // Select All takes in the line end as well, yet the closing brace goes in front of it and the
  // line break stays outside the comment.
  Press(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketLeft);
  EXPECT_EQ(g_source.Text, "{x=1}\r\n");
  ASSERT_TRUE(ChooseFromPopup("Undo Comment { }"));
  EXPECT_EQ(g_source.Text, "x=1\r\n");
}

TEST_F(EquationFormTest, PasteTellsOfCharactersThatCannotBeStored) {
  Type("old");
  Run(Command::SelectAll);
  QApplication::clipboard()->setText("{°C λ}\r\nx=1");
  ASSERT_TRUE(ChooseFromPopup("Paste"));
  // The literal is split because a hexadecimal escape takes in every hex digit that follows, so
  // the C would become part of the number.
  EXPECT_EQ(g_source.Text,
            "{\xB0"
            "C ?}\r\nx=1");
  EXPECT_THAT(boxes_, ElementsAre(HasSubstr("λ")));
  Run(Command::Undo);
  EXPECT_EQ(Selected(), "old");
}

TEST_F(EquationFormTest, FindAndReplaceStartWhereTheyAreTold) {
  Type("aa=1; b=aa; AA_2=3");
  OnDialog([](QDialog& dialog) {
    const QList<QLineEdit*> edits = dialog.findChildren<QLineEdit*>();
    edits[0]->setText("a");
    edits[1]->setText("x");
    EXPECT_TRUE(edits[0]->font().bold());
    ClickButton(dialog, "Top of file");
    Screenshot(dialog, "replace");
    // Three clicks change only two letters, aa to xx, so one of them goes on finding the first
    // match.
    for (int click = 0; click < 3; ++click) ClickButton(dialog, "Replace");
    EXPECT_EQ(g_source.Text, "xx=1; b=aa; AA_2=3");
    ClickButton(dialog, "Match case");
    ClickButton(dialog, "Replace All");
    ClickButton(dialog, "Done");
  });
  Run(Command::Replace);
  EXPECT_EQ(g_source.Text, "xx=1; b=xx; AA_2=3");

  // Nothing is typed into the Find dialog: it has to take the selected second xx as its text. From
  // the top the search lands on {0, 2}, and F3 goes on to {8, 10}.
  Editor().Select({8, 10});
  OnDialog([](QDialog& dialog) {
    Screenshot(dialog, "find");
    ClickButton(dialog, "Top of file");
    QTest::keyClick(&dialog, Qt::Key_Return);
    ClickButton(dialog, "Done");
  });
  Run(Command::Find);
  EXPECT_EQ(g_source.Selection, (TextRange{0, 2}));
  Press(Qt::Key_F3);
  EXPECT_EQ(g_source.Selection, (TextRange{8, 10}));
}

TEST_F(EquationFormTest, TheFindDialogStepsOffTheMatch) {
  SetEquationText("a=1\nb=2");
  OnDialog([](QDialog& dialog) {
    // The dialog is put over the top left corner of the editor, where the short text stands, so it
    // has to move once the b is found.
    dialog.move(Editor().mapToGlobal(QPoint()));
    QTest::keyClicks(dialog.findChild<QLineEdit*>(), "b");
    ClickButton(dialog, "Find Next");
    EXPECT_EQ(Selected(), "b");
    EXPECT_FALSE(dialog.frameGeometry().contains(Editor().viewport()->mapToGlobal(PointAt("b"))));
    dialog.reject();
  });
  Run(Command::Find);
}

TEST_F(EquationFormTest, LockedEquationsCannotBeChangedWithoutThePassword) {
  Type("x=1");
  EnterPasswords({"a b", "one", "other", "Sesame", "Sesame"});
  ChooseFromPopup("Protected");
  EXPECT_THAT(boxes_, ElementsAre(HasSubstr("can not contain"), HasSubstr("differ")));
  Screenshot(MainWindow(), "equations_locked");

  // The clipboard is filled and the whole text selected, so that deleting, cutting, pasting or
  // typing would show if the lock let it through.
  PutTextOnClipboard("y");
  Run(Command::SelectAll);
  Type("z");
  for (const char* keys : {"Del", "Ctrl+X", "Ctrl+V", "Ctrl+Z", "Ctrl+Shift+[", "Ctrl+Shift+U", "Ctrl+H"}) {
    Press(QKeySequence(keys));
  }
  EXPECT_EQ(g_source.Text, "x=1");

  EnterPasswords({"sesame"});
  AnswerWith("No");
  ChooseFromPopup("Protected");
  EXPECT_TRUE(g_source.Protected);
  EnterPasswords({"Sesame"});
  ChooseFromPopup("Protected");
  // The x=1 is still selected from before, so the z replaces it.
  Type("z");
  EXPECT_EQ(g_source.Text, "z");
}

TEST_F(EquationFormTest, TheStatusBarSwitchesSettings) {
  // Buttons are found by their captions, which name the present state, so each click also checks
  // what the one before it did. The mode goes from off to i, to j and back to off.
  for (const char* state : {"Complex: Off", "Complex: On (i)"}) ClickButton(Form(), state);
  EXPECT_TRUE(MainModule().ComplexMode);
  ClickButton(Form(), "Complex: On (j)");
  EXPECT_FALSE(MainModule().ComplexMode);

  ClickButton(Form(), "Wrap: On");
  EXPECT_EQ(Editor().lineWrapMode(), QPlainTextEdit::NoWrap);
  Type("ab");
  Press(Qt::Key_Home);
  ClickButton(Form(), "Insert");
  Type("x");
  EXPECT_EQ(g_source.Text, "xb");

  // Off the screen there is no display server to press Caps Lock: the panel stays as the key is.
  ClickButton(Form(), "Caps Lock: Off");
  EXPECT_FALSE(ToggleCapsLock());
  Type("c");
  EXPECT_EQ(g_source.Text, "xc") << "in lower case, over the b";
}

TEST_F(EquationFormTest, TheStatusBarFollowsTheCaret) {
  const auto place = [] {
    for (const QLabel* label : Form().findChildren<QLabel*>()) {
      if (label->text().startsWith("Line:")) return label->text().simplified();
    }
    return QString("no place");
  };
  Type("a=1\nb=2\nc=3");
  EXPECT_EQ(place(), "Line: 3 Char: 4");
  Press(QKeySequence::Undo);
  ASSERT_EQ(g_source.Text, "a=1\r\nb=2\r\n");
  EXPECT_EQ(place(), "Line: 3 Char: 1");
  AnswerWith("No");
  Run(Command::New);
  EXPECT_EQ(place(), "Line: 1 Char: 1");

  SetEquationText("x=1\r\n\r\n\r\n  y=2");
  OnDialog([](QDialog& dialog) {
    QTest::keyClicks(dialog.findChild<QLineEdit*>(), "y");
    ClickButton(dialog, "Find Next");
    dialog.reject();
  });
  Run(Command::Find);
  EXPECT_EQ(place(), "Line: 4 Char: 4");

  ChooseFile(WriteFile("two.txt", "p=1\r\nq=2"));
  Run(Command::Open);
  EXPECT_EQ(place(), "Line: 1 Char: 1");
}

TEST_F(EquationFormTest, ALinkRunsItsCommand) {
  SetEquationText("x=2\n\"Click \\\\ZOR_SolveTable here\"");
  // This click comes first because a solve leaves SolutionValid true, and a link that reached as
  // far as this word would then go unnoticed.
  QTest::mouseClick(Editor().viewport(), Qt::LeftButton, {}, PointAt("here"));
  EXPECT_FALSE(g_problem.SolutionValid);
  QTest::mouseClick(Editor().viewport(), Qt::LeftButton, {}, PointAt("Table"));
  EXPECT_TRUE(g_problem.SolutionValid);
}

TEST_F(EquationFormTest, BookmarksAndTheSecondPaneKeepTheirOwnPlaces) {
  SetEquationText("x=1" + std::string(200, '\n') + "$Bookmark End" + std::string(200, '\n'));
  Press(Qt::Key_F7);
  ASSERT_TRUE(ChooseFromPopup("END"));
  EXPECT_EQ(Editor().verticalScrollBar()->value(), 200);

  QSplitterHandle* handle = Form().findChild<QSplitter*>()->handle(1);
  QTest::mousePress(handle, Qt::LeftButton);
  QTest::mouseMove(handle, handle->rect().center() + QPoint(0, 150));
  QTest::mouseRelease(handle, Qt::LeftButton);
  auto* upper = static_cast<QPlainTextEdit*>(handle->splitter()->widget(0));
  // The click lies to the right of the short first line, which puts the caret at its end, so the 0
  // makes x=10.
  QTest::mouseClick(upper->viewport(), Qt::LeftButton, {}, {300, 20});
  Type("0");
  Screenshot(MainWindow(), "equations_split");
  EXPECT_TRUE(g_source.Text.starts_with("x=10\r\n"));
  EXPECT_EQ(&Form().ActiveEditor(), upper);
  EXPECT_EQ(Editor().verticalScrollBar()->value(), 200);
}

TEST_F(EquationFormTest, AnyKeyButShiftAbortsACompile) {
  TCompiling compiling;
  compiling.Update(1200);
  Screenshot(compiling, "compiling");
  EXPECT_TRUE(compiling.windowFlags().testFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint));
  EXPECT_EQ(compiling.size(), QSize(219, 88));
  const QList<QPushButton*> buttons = compiling.findChildren<QPushButton*>();
  ASSERT_EQ(buttons.size(), 1);
  EXPECT_EQ(buttons[0]->text(), "Abort");

  // The focus stays in the window the compile came from; its keys count too.
  QWidget* focused = &Editor();
  QTest::keyClick(focused, Qt::Key_Shift);
  EXPECT_FALSE(g_run.StopRequested);
  QTest::keyClick(focused, Qt::Key_A);
  EXPECT_TRUE(g_run.StopRequested);
  // Reset so that the button's own effect shows; the key has already set the flag.
  g_run.StopRequested = false;
  buttons[0]->click();
  EXPECT_TRUE(g_run.StopRequested);
}

TEST_F(EquationFormTest, AQuoteMarkInACommentLineOpensNothingInPrint) {
  RecordingPrinter printer(600);
  // If the quote opened a comment, that would run on over the line end and x=1 would not come out
  // as a piece of its own.
  PrintEquations(printer, "// a 2\" pipe\r\nx=1 {m}");
  EXPECT_THAT(printer.Texts(), ElementsAre("// a 2\" pipe", "x=1 ", "{m}"));
}

TEST_F(EquationFormTest, APrintedSelectionBreaksBeforeOperatorsNearTheRightEdge) {
  const std::string_view text = "a=b+c*(d) e\r\n\tf=1";
  RecordingPrinter wide(1000);
  PrintSelection(wide, text, 20);
  EXPECT_THAT(wide.Texts(), ElementsAre("a=b+c*(d) e", "     f=1"));
  // Margins so wide that the whole line is near the edge: a break before each of " +-/*({", the blank
  // dropped.
  RecordingPrinter narrow(150);
  PrintSelection(narrow, text, 100);
  EXPECT_THAT(narrow.Texts(), ElementsAre("a=b", "+c", "*", "(d)", "e", "     f=1"));
}

TEST_F(EquationFormTest, PrintingBreaksLongLinesAtOperators) {
  RecordingPrinter printer(150);
  // Here the operator stays at the end of the upper line, as in beta_two+, where a printed
  // selection would start the next line with it. The empty line and the tab leave no text of their
  // own.
  PrintEquations(printer, "$If x\r\n\r\nalpha=beta_one+beta_two+beta_three {a\r\nremark}\tz");
  EXPECT_THAT(printer.Texts(),
              ElementsAre("$If x", "alpha=beta_one+beta_two+", "beta_three ", "{a", "remark}", "z"));
}

}  // namespace
}  // namespace zor
