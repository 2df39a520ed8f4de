/*
 * Drives the variable sheet's dialog with real mouse and key events, then checks what has reached
 * the variables, the editor text and the printed file. InDialog queues a handler and presses F9 to
 * raise the dialog; the handler has run before that press returns, so results are read from the
 * variables afterwards. Boxes, choosers and questions raised from within the dialog take handlers
 * that the work itself queues, which must happen before the click that raises them. Rows are those
 * of the grid's model, in the tests below the variables in alphabetical order.
 */
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>

#include "desktop/shell/desktop_host.h"
#include "desktop/shell/document_commands.h"
#include "desktop/toolkit/print_job.h"
#include "desktop/toolkit/workspace.h"
#include "engine/analysis/variable_info/variable_sheet.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/equations/source_text.h"
#include "tests/desktop_support/desktop_test.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

using Column = SheetColumn;

class VarInfoDialogTest : public DesktopTest {
 protected:
  // Opens the dialog, lets `work` use it, and presses the button.
  void InDialog(const std::function<void()>& work, const QString& button = "OK") {
    // The handler has to be in the queue before F9 is pressed, or the dialog would count as
    // unexpected and be rejected.
    OnDialog([&](QDialog& dialog) {
      dialog_ = &dialog;
      grid_ = dialog.findChild<QTableView*>();
      // Layout and focus must be settled before cells are measured or keys are sent.
      Settle();
      work();
      ClickButton(dialog, button);
      EXPECT_FALSE(dialog.isVisible());
      // A dialog that refuses to close would keep its event loop running and hang the test, so it
      // is rejected once the failure is on record.
      if (dialog.isVisible()) dialog.reject();
    });
    Settle();
    Press(Qt::Key_F9);
  }

  // The rectangle is in the viewport's coordinates, which is why clicks go to the viewport and not
  // to the table view around it.
  QRect RectOf(int row, Column column) const {
    return grid_->visualRect(grid_->model()->index(row, static_cast<int>(column)));
  }
  void Click(int row, Column column) {
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, RectOf(row, column).center());
  }
  Column CurrentColumn() const { return static_cast<Column>(grid_->currentIndex().column()); }

  void ChooseBlock(const QString& title) {
    // Every combo box is offered the title. One that is not editable ignores a text missing from
    // its list, so the block list need not be told from the others.
    for (QComboBox* box : dialog_->findChildren<QComboBox*>()) box->setCurrentText(title);
    Settle();
  }

  // Needed after a message box has closed over the dialog: Settle gives the focus back to the main
  // window, and just when no modal dialog is open, so keys typed next would not reach the grid.
  void Refocus() {
    dialog_->activateWindow();
    Settle();
  }

  // Both pointers belong to the latest dialog and are not cleared when it closes; use them only
  // inside the work passed to InDialog.
  QDialog* dialog_ = nullptr;
  QTableView* grid_ = nullptr;
};

// x^2=4 has the roots -2 and 2. A guess of -1 between the limits -10 and 0 leaves only -2, so
// finding -2 shows that the three values were in force, whether typed, read from the variable file
// or read from the document.
TEST_F(VarInfoDialogTest, AGuessAndLimitsChooseTheRootAndSurviveAFileAndADocument) {
  Type("x^2=4");
  InDialog([&] {
    for (const char* text : {"-1", "-10", "0"}) {
      Type(text);
      Press(Qt::Key_Tab);
    }
    // Three Tabs have led from the guess over both limits to the next column.
    EXPECT_EQ(CurrentColumn(), Column::Units);
    ChooseFile(folder_ / "root.VAR");
    ClickButton(*dialog_, "Save Variable Info file");
  });
  Run(Command::Solve);
  EXPECT_NEAR(ValueOf("x"), -2, 1e-9);
  ASSERT_TRUE(SaveDocumentAs(folder_ / "root.zor"));

  Run(Command::New);
  Type("x^2=4");
  InDialog([&] {
    // The first chooser is merely inspected and rejected; the second click must still be able to
    // open one and load the file.
    OnDialog([](QDialog& chooser) {
      const QStringList kinds = static_cast<QFileDialog&>(chooser).nameFilters();
      ASSERT_EQ(kinds.size(), 3);
      EXPECT_TRUE(kinds[0].startsWith("Variable Info Files (*.VAR)")) << kinds[0].toStdString();
      EXPECT_TRUE(kinds[2].startsWith("All Files (*.*)")) << kinds[2].toStdString();
      chooser.reject();
    });
    ClickButton(*dialog_, "Open Variable Info file");
    ChooseFile(folder_ / "root.VAR");
    ClickButton(*dialog_, "Open Variable Info file");
  });
  Run(Command::Solve);
  EXPECT_NEAR(ValueOf("x"), -2, 1e-9);

  // Nothing is typed this time, so the equation and its limits must both come from the document.
  StartNewDocument();
  ASSERT_TRUE(OpenFileName(folder_ / "root.zor"));
  Run(Command::Solve);
  EXPECT_NEAR(ValueOf("x"), -2, 1e-9);
  EXPECT_EQ(VariableOf("x").LowerLimit, -10);
}

// The letter m occurs as a variable, as a unit in brackets and inside a comment. Renaming must
// change the variable in both equations and leave the other two alone.
TEST_F(VarInfoDialogTest, RenamingRewritesTheEditorAndRefusesATakenName) {
  Type("m=5 [m] {m}\nmm=2*m");
  InDialog(
      [&] {
        Click(0, Column::Name);
        Type("mm\n");
        // This OK must be refused, as mm exists already. The message has a single answer, so it is
        // clicked away without an arranged handler and its text is found in boxes_.
        ClickButton(*dialog_, "OK");
        EXPECT_THAT(boxes_.back(), testing::HasSubstr("m cannot be changed to mm"));
        ASSERT_TRUE(dialog_->isVisible());
        Refocus();
        Click(0, Column::Name);
        // There is no Return after the name: Apply has to take over the text of the cell still
        // being edited. Cancel afterwards must not undo what was applied.
        Type("mass");
        AnswerWith("Yes");
        ClickButton(*dialog_, "Apply");
      },
      "Cancel");
  EXPECT_EQ(g_source.Text, "mass=5 [m] {m}\r\nmm=2*mass");
  Run(Command::Solve);
  EXPECT_EQ(ValueOf("mass"), 5);
}

// The rows are A, D, L, T[1], T[2] and W, numbered from 0, as long as the string variable F$ is
// hidden. Showing it later leaves D in row 1.
TEST_F(VarInfoDialogTest, TheMouseFillsAndFormats) {
  Type(
      "function area(r)\narea=pi*r^2\nend\nsubprogram Pump(a:b)\nb=2*a\nend\n"
      "D=0.2 [m]\nA=area(D)\nL=2*D\nT[1]+T[2]=300\nT[1]-T[2]=20\nF$='Water'\ncall Pump(D:W)");
  Run(Command::Solve);
  InDialog([&] {
    Click(4, Column::Lower);
    Type("0.125");
    Press(Qt::Key_F2);
    // A drag that starts in the cell's lower right corner fills. Going from row 4 up to row 2 it
    // gives T[1] and L the 0.125 of T[2], while W in row 5 keeps its infinite limit.
    QTest::mousePress(grid_->viewport(), Qt::LeftButton, {},
                      RectOf(4, Column::Lower).bottomRight() - QPoint(2, 2));
    QTest::mouseRelease(grid_->viewport(), Qt::LeftButton, {}, RectOf(2, Column::Lower).center());
    Click(2, Column::Style);
    ClickPopupItem("Fixed decimal");
    Click(2, Column::Digits);
    ClickPopupItem("2");
    Click(2, Column::Style);
    ClickPopupItem("Copy to rows below");
    Click(1, Column::Hilite);
    ClickPopupItem("Bold");
    Click(1, Column::Key);
    Click(1, Column::Comment);
    Type("Diameter of the pipe\n");
    ClickButton(*dialog_, "Show string variables");
    Click(1, Column::Units);
    Screenshot(*dialog_, "var_info");
    // The units of D are copied here and pasted into the function's block, where the first local
    // variable must end up with m.
    Press(QKeySequence::Copy);
    ChooseBlock("Function area");
    Press(QKeySequence::Paste);
    Screenshot(*dialog_, "var_info_function");
    EXPECT_EQ(grid_->model()->columnCount(), 8);
  });
  for (const char* name : {"L", "T[1]", "T[2]"}) EXPECT_EQ(VariableOf(name).LowerLimit, 0.125L);
  EXPECT_EQ(VariableOf("W").LowerLimit, -kInfinity);
  EXPECT_EQ(VariableOf("L").Format, (NumberFormatRec{NumberStyle::Fixed, 2}));
  EXPECT_EQ(VariableOf("W").Format.Style, NumberStyle::Fixed);
  EXPECT_EQ(VariableOf("D").ShowInSolution, 3);
  EXPECT_EQ(VariableOf("D").DisplayPosition, 1);
  EXPECT_EQ(g_problem.Routines[1].Locals[0].Units, "m");
  // The program was solved before the edits, yet its Solution window must not be on show after
  // them.
  EXPECT_FALSE(FindChild(ChildWindowTag::Solution)->IsShown());
}

TEST_F(VarInfoDialogTest, TheDisplayMenusMarkOnlyPlainChoicesAndAPressBelowTheRowsSounds) {
  struct Recorder : DesktopHost {
    void PlayWave(int sound_number) override { Sounds.push_back(sound_number); }
    std::vector<int> Sounds;
  } recorder;
  constexpr int kUnexpected = 7;
  g_settings.Options.UnexpectedSound = kUnexpected;
  Type("t=3600\nx=2\ny=3");
  ASSERT_TRUE(Check(std::string(g_source.Text)));
  // Nothing is solved here; Check is enough for VariableOf to find the variables. Each gets a
  // different kind of format, for rows 0 to 2.
  VariableOf("t").Format = {NumberStyle::Time, 2};
  VariableOf("x").Format = {NumberStyle::Engineering, 3};
  VariableOf("y").Format = {NumberStyle::Fixed, 4};
  InDialog([&] {
    const auto boxes = dialog_->findChildren<QComboBox*>();
    EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [](const QComboBox* box) {
      return box->count() == 2 && box->itemText(0) == "  Guess" && box->itemText(1) == "  Value";
    }));
    const struct {
      int Row;
      Column Of;
      QString Checked;
    } kMenus[] = {{0, Column::Style, ""},
                  {0, Column::Digits, ""},
                  {1, Column::Style, ""},
                  {1, Column::Digits, "3"},
                  {2, Column::Style, "&Fixed decimal"}};
    for (const auto& [row, column, checked] : kMenus) {
      Click(row, column);
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      // The captions of all checked items are joined, so a second mark would spoil the comparison
      // as surely as a missing one.
      QString marked;
      for (const QAction* item : menu->actions()) {
        if (item->isChecked()) marked += item->text();
      }
      EXPECT_EQ(marked, checked) << row << " " << static_cast<int>(column);
      menu->close();
      Settle();
    }
    Host& desktop = TheHost();
    // The recorder stands in as host for this one click, and the real host is back before the
    // dialog closes.
    SetHost(&recorder);
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, QPoint(5, grid_->viewport()->height() - 2));
    SetHost(&desktop);
    EXPECT_THAT(recorder.Sounds, testing::ElementsAre(kUnexpected));
  });
}

// F2 opens the guess of x and Return leaves it unchanged, so the digits beyond those displayed
// must survive. The text typed next, for y, names no variable: OK is refused and a click elsewhere
// leaves the cursor on that cell. InDialog's own OK then goes through, with no link stored.
TEST_F(VarInfoDialogTest, ABadLinkHoldsTheCursorAndALookDoesNotRoundTheGuess) {
  Type("x*y=2\nx-y=1");
  ASSERT_TRUE(Check(std::string(g_source.Text)));
  VariableOf("x").Guess = 1.23456789L;
  InDialog([&] {
    Press(Qt::Key_F2);
    Type("\nnothing");
    ClickButton(*dialog_, "OK");
    ASSERT_TRUE(dialog_->isVisible());
    Click(0, Column::Upper);
    EXPECT_EQ(grid_->currentIndex().row(), 1);
    EXPECT_EQ(CurrentColumn(), Column::Guess);
  });
  EXPECT_EQ(VariableOf("x").Guess, 1.23456789L);
  EXPECT_EQ(VariableOf("y").GuessLink, 0);
}

TEST_F(VarInfoDialogTest, PrintStoresTheEditsAndPrintsTheBlock) {
  Type("D=0.2 [m]\nx*y=D\nx-y=1");
  ThePrinter().setOutputFormat(QPrinter::PdfFormat);
  InDialog(
      [&] {
        QList<QPushButton*> buttons = dialog_->findChild<QDialogButtonBox*>()->findChildren<QPushButton*>();
        // findChildren does not follow the layout, so the buttons are sorted by position to read
        // them from left to right.
        std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
        QStringList captions;
        for (const QPushButton* button : buttons) captions << button->text();
        EXPECT_EQ(captions.mid(0, 5), QStringList({"&OK", "&Apply", "&Print", "&Update", "&Cancel"}));
        Click(1, Column::Upper);
        // A variable's name in a limit cell makes a link. Without a Return, Print itself must
        // store the edit.
        Type("D");
        ChooseFile(folder_ / "variables.pdf");
      },
      "Print");
  EXPECT_NE(VariableOf("x").UpperLimitLink, 0);
  EXPECT_TRUE(ReadFile("variables.pdf").starts_with("%PDF"));
}

TEST_F(VarInfoDialogTest, TheCalculateMenuAsksBeforeItChangesEveryGuessOrLimit) {
  Type("x^2=9");
  Run(Command::Solve);
  VariableOf("x").LowerLimit = 0;
  // No has to come first, as it must find the guess still at 1 and the limit at 0; Yes then
  // changes them to the solution 3 and to minus infinity.
  for (const char* answer : {"No", "Yes"}) {
    const bool yes = answer[0] == 'Y';
    AnswerWith(answer);
    Run(Command::UpdateGuesses);
    EXPECT_NEAR(VariableOf("x").Guess, yes ? 3 : 1, 1e-6);
    AnswerWith(answer);
    Run(Command::ResetLimits);
    EXPECT_EQ(VariableOf("x").LowerLimit, yes ? -kInfinity : 0);
  }
  AnswerWith("Yes");
  Run(Command::ResetGuesses);
  EXPECT_EQ(VariableOf("x").Guess, 1);
}

}  // namespace
}  // namespace zor
