/*
 * Drives the diagram window as a user would: the tests set equation text, press keys, run commands
 * and answer dialogs, then compare widgets with the document state in the global g_diagram and the
 * results in g_problem. The fixture's helpers build on each other, from finding an item by its
 * variable, through clicking it, to typing a value into the edit box that opens over it. A
 * dialog's answers are registered with OnDialog before the command or click that opens it, and a
 * file name with ChooseFile before the command that asks for it. Settle lets pending events run
 * before positions, focus or visibility are read. Messages shown to the user collect in boxes_, so
 * a test can tell a refusal from a silent success.
 */
#include "desktop/diagram/diagram_form.h"

#include <QClipboard>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QToolBar>

#include "desktop/diagram/insert_variable_dialog.h"
#include "desktop/diagram/rich_edit.h"
#include "desktop/diagram/text_dialog.h"
#include "desktop/macros/interpreter.h"
#include "desktop/toolkit/color_panel.h"
#include "desktop/toolkit/picture.h"
#include "engine/core/run_state.h"
#include "engine/diagram/text_item.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "tests/desktop_support/desktop_test.h"
#include "tests/support/sample_drawings.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

// The usual path through the helpers is MakeAreaDiagram, which adds its items through
// AddVariableItem, then TypeInto and F5, then Shown. The items live in g_diagram rather than in
// the fixture, so each helper looks them up afresh by variable name.
class DiagramFormTest : public DesktopTest {
 protected:
  static TDiagramForm& Form() { return *MainDiagram(); }

  // Fills in the Diagram Text dialog for an input or output of a variable.
  void AddVariableItem(const QString& kind, const QString& variable) {
    // The answers are handed over before the command that opens the dialog. The lambda copies kind
    // and variable, so it does not depend on how long the arguments live.
    OnDialog([=](QDialog& dialog) {
      ClickButton(dialog, kind);
      auto* list = dialog.findChild<QListWidget*>();
      const QList<QListWidgetItem*> found = list->findItems(variable, Qt::MatchExactly);
      // A failed ASSERT returns from the lambda alone: OK is then not clicked, and the code after
      // Run still executes.
      ASSERT_EQ(found.size(), 1);
      list->setCurrentItem(found[0]);
      // setCurrentItem does not emit itemClicked, which Qt sends for a real mouse click, so the
      // signal is emitted by hand for whatever listens to it.
      emit list->itemClicked(found[0]);
      Screenshot(dialog, "diagram_text_dialog_" + variable);
      ClickButton(dialog, "OK");
    });
    Run(Command::AddDiagramText);
    Settle();
  }

  // Gives the first item bound to the variable, so with an input and an output of the same
  // variable it is the one that stands earlier in TextList. The reference points into that list
  // and does not survive an insertion that moves its elements.
  static DiagramTextRec& Item(std::string_view variable) {
    const int number = FindVariable(MainModule(), variable);
    for (DiagramTextRec& item : g_diagram.TextList) {
      if (item.VarNo == number) return item;
    }
    // ASSERT macros need a function that returns void, so a missing item ends the test through an
    // exception instead.
    throw std::runtime_error("no item");
  }

  // Composes the text from the item and the present validity of the solution. It therefore tells
  // what the diagram has to say now, without reading pixels; a stale value comes back between two
  // \x01 characters.
  static std::string Shown(std::string_view variable) {
    return ComposeText(Item(variable), g_problem.SolutionValid).Text;
  }

  // repaint() draws at once where update() would only queue the work, so the bounds read next are
  // those left by a finished paint. The click lands 2 pixels inside the left edge at half height:
  // bounds of 40 to 100 across and 50 to 70 down give the point (42, 60).
  static void ClickItem(std::string_view variable) {
    Form().Canvas()->repaint();
    const SmallRectRec& rect = Item(variable).Bounds;
    QTest::mouseClick(Form().Canvas(), Qt::LeftButton, {},
                      QPoint(rect.Left + 2, (rect.Top + rect.Bottom) / 2));
    Settle();
  }

  // Leaves the edit box open with the new text in it; the caller decides whether F5 or Tab
  // follows. The ASSERT leaves this helper alone, so the calling test carries on after it.
  static void TypeInto(std::string_view variable, const QString& text) {
    ClickItem(variable);
    auto* edit = Form().Canvas()->findChild<QLineEdit*>();
    ASSERT_TRUE(edit->isVisible());
    // With the old value selected, the first key typed replaces it; otherwise the new text would
    // be joined to the old.
    edit->selectAll();
    Type(text);
  }

  // A = pi*D^2/4 with an input for D and an output for A, in run mode.
  void MakeAreaDiagram(const std::string& equations = "A = pi*D^2/4") {
    SetEquationText(equations);
    Press(QKeySequence("Ctrl+D"));
    ASSERT_EQ(ActiveChild(), &Form());
    Screenshot(Form(), "diagram_empty");
    // The tool bar command switches to edit mode, in which the two items are added. The second
    // Ctrl+D below goes back to run mode, which the tests need for typing values and solving.
    Run(Command::ShowDiagramToolBar);
    ASSERT_TRUE(Form().IsEditMode());
    AddVariableItem("Input variable", "D");
    AddVariableItem("Output variable", "A");
    Screenshot(Form(), "diagram_edit_mode");
    Press(QKeySequence("Ctrl+D"));
    ASSERT_TRUE(Form().IsRunMode());
  }
};

TEST_F(DiagramFormTest, TypedInputsAreSolvedAndOutputsGreyUntilThen) {
  MakeAreaDiagram();
  EXPECT_FALSE(g_diagram.EmptyDiagram);
  TypeInto("D", "0.2");
  Press(Qt::Key_F5);
  // pi*0.2^2/4 is 0.0314159, shown with four significant digits.
  EXPECT_EQ(Shown("A"), "A = 0.03142");
  Screenshot(Form(), "diagram_solved");

  // No F5 follows here: the text typed into the box is enough to mark the old result, which keeps
  // its number until the next calculation.
  TypeInto("D", "0.5");
  // The expected text is split into two literals because a hex escape takes in every hex digit
  // that follows it. Written in one piece, \x01 and the 0 of 0.03142 would be read as a single
  // escape.
  EXPECT_EQ(Shown("A"),
            "A = \x01"
            "0.03142\x01")
      << "Typing makes the results stale";
  // Tab takes the entry without solving, so the result must still be the marked old one.
  Press(Qt::Key_Tab);
  EXPECT_EQ(Shown("A"),
            "A = \x01"
            "0.03142\x01");
  Screenshot(Form(), "diagram_stale");
  Press(Qt::Key_F5);
  // pi*0.5^2/4 is 0.19635, and the \x01 marks are gone because the solution is valid again.
  EXPECT_EQ(Shown("A"), "A = 0.1963");
  EXPECT_TRUE(boxes_.empty());

  // The box stands just over the value, a few pixels wider, and leaves the units in sight.
  ClickItem("D");
  auto* edit = Form().Canvas()->findChild<QLineEdit*>();
  ASSERT_TRUE(edit->isVisible());
  const QFontMetrics metrics(edit->font());
  // The width is computed from the box's own font, so the check holds whatever font the platform
  // supplies. If "0.5" were 20 pixels wide and a space 4, the box would be 20 + 5 + 6 + 2 = 33
  // pixels.
  EXPECT_EQ(edit->width(), metrics.horizontalAdvance("0.5") + 5 + 6 + metrics.horizontalAdvance(' ') / 2);
  Screenshot(Form(), "diagram_edit_box");
}

TEST_F(DiagramFormTest, SolvingFromTheDiagramLeavesTheArraysWindowHidden) {
  // The second line defines array elements, which give the Arrays window something to hold; with
  // the area equation alone there would be no table to test.
  MakeAreaDiagram("A = pi*D^2/4\r\nR[1]=A; R[2]=2*A");
  TypeInto("D", "0.2");
  Press(Qt::Key_F5);
  ASSERT_TRUE(g_problem.SolutionValid);
  EXPECT_EQ(ActiveChild(), &Form());
  const TGForm* arrays = FindChild(ChildWindowTag::Arrays);
  // The pointer is dereferenced on the next line, so a missing window has to stop the test here.
  ASSERT_NE(arrays, nullptr) << "the table is built all the same";
  EXPECT_FALSE(arrays->IsShown());
}

TEST_F(DiagramFormTest, ANewInputOfAVariableWithoutAValueShowsItsGuess) {
  // A variable that the last compile did not reach holds the "no value" mark, not a number.
  SetEquationText("A = pi*D^2/4");
  Press(QKeySequence("Ctrl+D"));
  Run(Command::ShowDiagramToolBar);
  // The check has to come first, because D must exist as a variable before its value can be
  // overwritten below. The item is added last, so that it starts from the mark and falls back to
  // the guess of 1.
  ASSERT_TRUE(Check("A = pi*D^2/4"));
  MainModule().Variables[FindVariable(MainModule(), "D")].Value = kNoValue;
  AddVariableItem("Input variable", "D");
  EXPECT_EQ(Item("D").Text, "1");
  EXPECT_EQ(Item("D").Value, 1);
}

TEST_F(DiagramFormTest, TheValueThatANewInputShowsIsTheOneSolved) {
  // The equations leave x free, so the guess shown in the new input has to serve as its value: x =
  // 1 gives y = 1^2 + 1 = 2. No value is typed, which is the point of the test.
  SetEquationText("y = x^2 + 1\nz = 2*y");
  Press(QKeySequence("Ctrl+D"));
  Run(Command::ShowDiagramToolBar);
  AddVariableItem("Input variable", "x");
  ASSERT_EQ(Item("x").Text, "1");
  Press(QKeySequence("Ctrl+D"));
  Press(Qt::Key_F5);
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(MainModule().Variables[FindVariable(MainModule(), "y")].Value, 2);
  EXPECT_EQ(Item("x").Text, "1");
}

TEST_F(DiagramFormTest, ABadEntryIsRefusedOnceASecondAndNothingIsSolved) {
  MakeAreaDiagram();
  // The text is typed but not yet taken, so no message appears until F5.
  TypeInto("D", "abc");
  auto* edit = Form().Canvas()->findChild<QLineEdit*>();
  const int narrow = edit->width();
  // Type goes on at the cursor, making "abcdefghijklmnop". The two width checks show that the box
  // both holds the whole text and has grown since "abc".
  Type("defghijklmnop");
  EXPECT_GT(edit->width(), QFontMetrics(edit->font()).horizontalAdvance(edit->text()))
      << "The box grows with what is typed";
  EXPECT_GT(edit->width(), narrow);
  edit->setText("abc");
  Press(Qt::Key_F5);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0], "Error: Illegal input for D.");
  EXPECT_FALSE(g_problem.SolutionValid);
  // This press follows the first at once. The count of messages must stay at 1 while the solution
  // stays invalid, so a wait put between the two presses would change what is tested.
  Press(Qt::Key_F5);
  EXPECT_EQ(boxes_.size(), 1u);
  EXPECT_FALSE(g_problem.SolutionValid);
}

// The Solution window is not what gives an output the units that the program sets: the diagram shows them
// after every calculation.
TEST_F(DiagramFormTest, AnOutputShowsTheUnitsThatTheProgramSetAfterEveryCalculation) {
  // The units of A are not given anywhere in the test: with D in m, pi*D^2/4 makes them the square
  // of m.
  MakeAreaDiagram();
  VariableOf("D").Units = "m";
  Item("A").ShowUnits = true;
  // The second pass matters as much as the first: it shows that the units are still there when an
  // earlier solution has been replaced.
  for (const char* typed : {"0.2", "0.5"}) {
    TypeInto("D", typed);
    Press(Qt::Key_F5);
    // The matcher looks at the end of the text alone, so the number may differ between the passes.
    // The doubled backslash stands for a single one in the composed text.
    EXPECT_THAT(Shown("A"), testing::EndsWith(" [m\\u2]")) << typed;
  }
  Screenshot(Form(), "diagram_output_units");

  // A document keeps only the units that the user gave; the diagram finds the others when it is opened.
  ChooseFile(folder_ / "area.zor");
  Run(Command::SaveAs);
  // New empties the document in between, so what is shown after Open must come from the file and
  // not from memory.
  Run(Command::New);
  ChooseFile(folder_ / "area.zor");
  Run(Command::Open);
  Settle();
  EXPECT_THAT(Shown("A"), testing::EndsWith(" [m\\u2]"));
}

TEST_F(DiagramFormTest, LimitsAreQuotedInTheVariablesFormat) {
  MakeAreaDiagram();
  VariableOf("D").LowerLimit = 0;
  VariableOf("D").UpperLimit = 1;
  // 5 lies outside the range 0 to 1 set above, so F5 has to answer with the message instead of a
  // result.
  TypeInto("D", "5");
  Press(Qt::Key_F5);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0], "Error: The value of D must be between 0 and 1.");
}

TEST_F(DiagramFormTest, ASavedDiagramReopensWithItsInputs) {
  MakeAreaDiagram();
  TypeInto("D", "0.5");
  Press(Qt::Key_F5);
  ChooseFile(folder_ / "area.zor");
  Run(Command::SaveAs);
  Run(Command::New);
  // Makes sure that the items found after Open were read from the file rather than left over.
  EXPECT_TRUE(g_diagram.TextList.empty());
  ChooseFile(folder_ / "area.zor");
  Run(Command::Open);
  Settle();
  EXPECT_EQ(Item("D").Text, "0.5");
  // The last result, pi*0.5^2/4, is stored with the document but returns marked as stale, since
  // nothing has been solved since it was opened.
  EXPECT_EQ(Shown("A"),
            "A = \x01"
            "0.1963\x01");
  EXPECT_TRUE(TheHost().IsWindowShown(ChildWindowTag::Diagram));
  EXPECT_TRUE(Form().IsRunMode()) << "as it was saved";

  // Second round: the document was in run mode, so this command takes it to edit mode, and the
  // mode must come back with the file. Save needs no ChooseFile, as it is run on the document just
  // opened.
  Run(Command::ShowDiagramToolBar);
  Run(Command::Save);
  Run(Command::New);
  ChooseFile(folder_ / "area.zor");
  Run(Command::Open);
  Settle();
  EXPECT_TRUE(Form().IsEditMode());
}

TEST_F(DiagramFormTest, TextItemsAreMadeOneBelowTheOther) {
  SetEquationText("x=1");
  Press(QKeySequence("Ctrl+D"));
  Run(Command::ShowDiagramToolBar);
  // The dialog stays open after each New, so the same line edit is filled several times through
  // one pointer.
  OnDialog([](QDialog& dialog) {
    auto* text = dialog.findChild<QLineEdit*>();
    text->setText("T_1_2");
    ClickButton(dialog, "New");
    text->setText("x^2_1");
    ClickButton(dialog, "New");
    ClickButton(dialog, "New");  // nothing typed: no item
    // The field is still empty, so OK adds nothing either; the count of 2 below covers both this
    // click and the one before.
    ClickButton(dialog, "OK");
  });
  Run(Command::AddDiagramText);
  Settle();
  ASSERT_EQ(g_diagram.TextList.size(), 2u);
  EXPECT_EQ(g_diagram.TextList[0].Text, "T_1_2");
  EXPECT_EQ(g_diagram.TextList[1].Text, "x^2_1");
  // Each new item is set 24 pixels below the one before: a first item at 50 puts the second at 74.
  EXPECT_EQ(g_diagram.TextList[1].Bounds.Top, g_diagram.TextList[0].Bounds.Top + 24);
  Screenshot(Form(), "diagram_static_text");

  // Cancel puts every item back as it was.
  const std::vector<DiagramTextRec> before = g_diagram.TextList;
  OnDialog([](QDialog& dialog) {
    dialog.findChild<QLineEdit*>()->setText("other");
    ClickButton(dialog, "OK");
  });
  // EditText opens the same kind of dialog for an existing item, found by its Id, so the text is
  // replaced in place and the number of items stays at 2.
  Form().EditText(g_diagram.TextList[0].Id);
  EXPECT_EQ(g_diagram.TextList[0].Text, "other");
  // What the dialog did is one Undo away, and a second Undo does it again.
  Run(Command::Undo);
  EXPECT_EQ(g_diagram.TextList[0].Text, "T_1_2");
  Run(Command::Undo);
  EXPECT_EQ(g_diagram.TextList[0].Text, "other");
  // Starting from "other", the text is changed in the dialog and then given up with Cancel. Both
  // the text and the number of items must be as they were before it opened.
  OnDialog([](QDialog& dialog) {
    dialog.findChild<QLineEdit*>()->setText("again");
    ClickButton(dialog, "Cancel");
  });
  Form().EditText(g_diagram.TextList[0].Id);
  EXPECT_EQ(g_diagram.TextList[0].Text, "other");
  EXPECT_EQ(g_diagram.TextList.size(), before.size());
}

TEST_F(DiagramFormTest, NewThreeTimesThenOkMakesThreeItemsOfEachKind) {
  SetEquationText("y = x^2 + 1");
  Press(QKeySequence("Ctrl+D"));
  Run(Command::ShowDiagramToolBar);
  const std::pair<QString, TextItemKind> kKinds[] = {{"Input variable", TextItemKind::Input},
                                                     {"Output variable", TextItemKind::Output}};
  for (const auto& [caption, kind] : kKinds) {
    // The captures are references to this pass's caption, so the dialog has to be answered before
    // the pass ends.
    OnDialog([&](QDialog& dialog) {
      ClickButton(dialog, caption);
      auto* list = dialog.findChild<QListWidget*>();
      const QList<QListWidgetItem*> found = list->findItems("x", Qt::MatchExactly);
      ASSERT_EQ(found.size(), 1);
      list->setCurrentItem(found[0]);
      emit list->itemClicked(found[0]);
      for (int i = 0; i < 3; ++i) ClickButton(dialog, "New");
      // OK by itself makes the item when New was not used, as in AddVariableItem. After three
      // clicks on New it must not add a fourth.
      ClickButton(dialog, "OK");
    });
    Run(Command::AddDiagramText);
    Settle();
    // On the second pass the list holds the inputs of the first as well, so the tops are gathered
    // for one kind at a time. They stand in list order, which is the order in which the items were
    // made.
    std::vector<int> tops;
    for (const DiagramTextRec& item : g_diagram.TextList) {
      if (item.Kind == kind) tops.push_back(item.Bounds.Top);
    }
    ASSERT_EQ(tops.size(), 3u) << caption.toStdString();
    EXPECT_EQ(tops[1], tops[0] + 24);
    EXPECT_EQ(tops[2], tops[1] + 24);
  }
}

TEST_F(DiagramFormTest, AnOutputOfTheOnlyVariableHasItChosen) {
  SetEquationText("a = 2");
  Press(QKeySequence("Ctrl+D"));
  Run(Command::ShowDiagramToolBar);
  // No entry of the list is clicked here. With a single variable the dialog has to choose it on
  // its own, or OK would have nothing to bind the output to.
  OnDialog([](QDialog& dialog) {
    ClickButton(dialog, "Output variable");
    ClickButton(dialog, "OK");
  });
  Run(Command::AddDiagramText);
  Settle();
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(Item("a").Kind, TextItemKind::Output);
}

TEST_F(DiagramFormTest, ClosingTheTextDialogUnselectsTheDrawnObjects) {
  SetEquationText("x = 1");
  Press(QKeySequence("Ctrl+D"));
  Run(Command::ShowDiagramToolBar);
  // The reference is into ObjectList and is used just to set up the line. The check at the end
  // goes through the list again instead of relying on it.
  PlotObjectRec& line = g_diagram.ObjectList.emplace_back().Object;
  line.Kind = ObjectKind::Line;
  line.Bounds = {10, 10, 60, 40};
  line.Selected = true;
  OnDialog([](QDialog& dialog) {
    dialog.findChild<QLineEdit*>()->setText("a");
    ClickButton(dialog, "OK");
  });
  Run(Command::AddDiagramText);
  Settle();
  EXPECT_FALSE(g_diagram.ObjectList[0].Object.Selected);
}

// Counts what the window paints, to tell that a key showed or hid the hot areas' frames.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  // An event filter sees each event before the canvas does. Returning false passes it on; true
  // would swallow the paint that is being counted.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

TEST_F(DiagramFormTest, CtrlAndShiftShowTheHotAreasInRunModeTooUntilOneIsReleased) {
  MakeAreaDiagram();
  QWidget* canvas = Form().Canvas();
  PaintCounter counter;
  canvas->installEventFilter(&counter);
  // Paints still pending from building the diagram are let through first and the count is then
  // cleared, so later paints can be put down to the keys.
  Settle();
  counter.paints = 0;
  QTest::keyPress(canvas, Qt::Key_Control, Qt::ControlModifier);
  Settle();
  EXPECT_EQ(counter.paints, 0) << "Ctrl alone shows nothing";
  QTest::keyPress(canvas, Qt::Key_Shift, Qt::ControlModifier);
  Settle();
  // At least one rather than exactly one, because the window system may split or repeat a repaint.
  EXPECT_GE(counter.paints, 1);
  counter.paints = 0;
  QTest::keyPress(canvas, Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);  // held, repeating
  Settle();
  EXPECT_EQ(counter.paints, 0);
  QTest::keyRelease(canvas, Qt::Key_Shift, Qt::ControlModifier);
  Settle();
  // Ctrl is still held at this point: releasing one of the two keys is enough.
  EXPECT_GE(counter.paints, 1) << "The frames go when a key is let go";
  canvas->removeEventFilter(&counter);

  auto* hint = Form().findChild<QLabel*>("HintLabel");
  ASSERT_NE(hint, nullptr);
  // The label is given a text by hand, so that the change to four spaces below can be seen.
  hint->setText("Pump");
  QTest::keyRelease(canvas, Qt::Key_Alt, Qt::NoModifier);
  EXPECT_EQ(hint->text(), "    ") << "letting go of Alt blanks the hint";
}

TEST_F(DiagramFormTest, HotAreasOfOneNameOpenOneChildWindow) {
  Press(QKeySequence("Ctrl+D"));
  Run(Command::ShowDiagramToolBar);
  OnDialog([](QDialog& dialog) {
    dialog.findChild<QLineEdit*>()->setText("Pump");
    ClickButton(dialog, "OK");
  });
  const int pump = MakeHotArea(Form(), QRect(10, 10, 40, 40));
  // The number is used to look up the window and to index Children, and 0 is what MakeHotArea
  // returns when it makes no area.
  ASSERT_GT(pump, 0);
  EXPECT_EQ(DiagramWindow(pump)->windowTitle(), "Pump");
  // The same name in other letters must lead to the window that exists already, so names are
  // matched without regard to case.
  OnDialog([](QDialog& dialog) {
    dialog.findChild<QLineEdit*>()->setText("PUMP");
    ClickButton(dialog, "OK");
  });
  EXPECT_EQ(MakeHotArea(Form(), QRect(100, 10, 40, 40)), pump);
  // An area of 5 by 8 pixels is too small to be made, so no dialog is prepared for it.
  EXPECT_EQ(MakeHotArea(Form(), QRect(200, 10, 5, 8)), 0);
  // The main window and the one for the pump: neither the second area nor the refused one added
  // another.
  EXPECT_EQ(DiagramWindows().size(), 2u);

  // The document keeps where the child window stands.
  DiagramWindow(pump)->BringToFront();
  DiagramWindow(pump)->Frame()->setGeometry(30, 40, 300, 200);
  // Moving the frame is followed by the Saving event, at which the windows hand their places to
  // the document. The kept rectangle holds edges instead of a size: x 30 and width 300 give a
  // right edge of 330, y 40 and height 200 a bottom of 240.
  NotifyWindows(ProblemEvent::Saving);
  EXPECT_EQ(g_diagram.Children[pump].Bounds, (SmallRectRec{30, 40, 330, 240}));
}

// The tool bar floats over the diagram; in a new window, narrower than the tool bar's place, it must not lie
// over the top where the diagram begins.
TEST_F(DiagramFormTest, TheToolBarOfANarrowWindowLeavesTheTopOfTheDiagramFree) {
  Press(QKeySequence("Ctrl+D"));
  Run(Command::ShowDiagramToolBar);
  Settle();
  const QWidget& panel = *Form().Tools()->parentWidget();
  const QSize room = Form().ClientSize();
  // The premise of the test: if the default window were wide enough for the bar's stored place,
  // the checks below would say nothing.
  ASSERT_LT(room.width(), g_diagram.Main.ToolBar.Left + panel.width()) << "a window narrower than the place";
  EXPECT_GT(panel.geometry().top(), room.height() / 2) << "at the bottom";
  // Halving the size gives the upper left quarter of the client area, and the panel must not touch
  // it.
  EXPECT_FALSE(panel.geometry().intersects(QRect(QPoint(0, 0), room / 2)));
  Screenshot(*Form().Frame(), "diagram_narrow_tool_bar");

  // Where there is room, it stands where it was put.
  Form().Frame()->resize(Form().Frame()->width() + 500, Form().Frame()->height());
  // The command switches modes, so two in a row end in edit mode again with the bar put out anew,
  // now in a window 500 pixels wider.
  Run(Command::ShowDiagramToolBar);
  Run(Command::ShowDiagramToolBar);
  Settle();
  EXPECT_EQ(panel.pos(), QPoint(g_diagram.Main.ToolBar.Left, g_diagram.Main.ToolBar.Top));
}

// A window that the author maximises goes on filling the workspace in run mode, and its tool bar, pushed to
// the bottom while the window was narrow, goes back to its place once there is room.
TEST_F(DiagramFormTest, AMaximisedDiagramStaysFullAndItsToolBarReturnsToItsPlace) {
  Press(QKeySequence("Ctrl+D"));
  Run(Command::ShowDiagramToolBar);
  Settle();
  const QWidget& panel = *Form().Tools()->parentWidget();
  ASSERT_NE(panel.pos(), QPoint(g_diagram.Main.ToolBar.Left, g_diagram.Main.ToolBar.Top))
      << "narrow at first";
  Form().Frame()->showMaximized();
  Settle();
  // No command is run in between: maximising alone has to bring the bar back to its stored place.
  EXPECT_EQ(panel.pos(), QPoint(g_diagram.Main.ToolBar.Left, g_diagram.Main.ToolBar.Top));

  // Taken while the window is maximised in edit mode, as the measure for its size after the change
  // of mode.
  const QSize full = Form().Frame()->size();
  Run(Command::ShowDiagramToolBar);  // to run mode
  Settle();
  ASSERT_FALSE(Form().IsEditMode());
  EXPECT_EQ(Form().Frame()->size(), full) << "no strip of the window behind it shows";
  Screenshot(*Form().Frame(), "diagram_maximised_run_mode");
}

// The workspace keeps one window maximised: the one in front.
TEST_F(DiagramFormTest, ClosingAMaximisedChildLeavesTheMainDiagramMaximisedInFront) {
  Press(QKeySequence("Ctrl+D"));
  // AddHotArea writes the area straight into the document, so no dialog needs an answer here; the
  // number of its child window is read back from the list.
  AddHotArea(g_diagram, {.Name = "Pump", .Area = {10, 10, 60, 40}});
  TDiagramForm& child = *DiagramWindow(g_diagram.HotAreaList[0].ChildWindowNo);
  child.BringToFront();
  child.Frame()->showMaximized();
  Settle();
  child.Frame()->close();
  Settle();
  EXPECT_FALSE(child.IsShown());
  EXPECT_EQ(ActiveChild(), &Form());
  EXPECT_TRUE(Form().Frame()->isMaximized());
  // Looks for a window other than the main one that is still shown and maximised, which would
  // break the rule of a single maximised window.
  for (const TGForm* window : DocumentWindows()) {
    if (window != &Form() && window->IsShown()) {
      EXPECT_FALSE(window->Frame()->isMaximized()) << window->windowTitle().toStdString();
    }
  }
}

// A child window that a document left in edit mode opens with its tool bar laid out whole, every tool in
// reach, not folded away behind the bar's extension button.
TEST_F(DiagramFormTest, AChildWindowOpenedInEditModeShowsItsWholeToolBar) {
  Press(QKeySequence("Ctrl+D"));
  // The flag is set before the child window is fetched for the first time, so the window opens
  // with it as it would from a document.
  AddHotArea(g_diagram, {.Name = "Pump", .Area = {10, 10, 60, 40}}).ToolBarVisible = true;
  TDiagramForm& window = *DiagramWindow(g_diagram.HotAreaList[0].ChildWindowNo);
  window.BringToFront();
  Settle();
  ASSERT_TRUE(window.IsEditMode());
  QToolBar& tools = *window.Tools();
  for (QAction* action : tools.actions()) {
    // Separators and hidden actions offer no tool to click and are passed over.
    if (action->isSeparator() || !action->isVisible()) continue;
    const QWidget* tool = tools.widgetForAction(action);
    ASSERT_TRUE(tool);
    EXPECT_TRUE(tool->isVisible()) << action->toolTip().toStdString();
  }
  // This is the object name Qt itself gives to the button that unfolds hidden tools. Having no
  // such button is as good as having a hidden one, so a null pointer passes the check.
  const auto* extension = tools.findChild<QWidget*>("qt_toolbar_ext_button");
  EXPECT_FALSE(extension && extension->isVisible()) << "nothing folded away";
  const QWidget& panel = *tools.parentWidget();
  EXPECT_TRUE(QRect(QPoint(), window.ClientSize()).contains(panel.geometry())) << "within the window";
  for (const QPushButton* button : window.Canvas()->findChildren<QPushButton*>()) {
    if (!button->isVisible()) continue;
    // The button's geometry is in canvas coordinates and the panel's in those of the window, so
    // the scroll offset is taken off first: a button at y 300 in a canvas scrolled by 100 stands
    // at 200.
    EXPECT_FALSE(button->geometry().translated(-window.ScrollOffset()).intersects(panel.geometry()))
        << button->text().toStdString() << " clear of the tool bar";
  }
  Screenshot(*window.Frame(), "diagram_child_opened_in_edit_mode");
}

TEST_F(DiagramFormTest, HomeAndUpALevelLeaveTheChildWindowClosedBehindThem) {
  Press(QKeySequence("Ctrl+D"));
  AddHotArea(g_diagram, {.Name = "Pump", .Area = {10, 10, 60, 40}});
  const int pump = g_diagram.HotAreaList[0].ChildWindowNo;
  // This area lies in the pump's own window, which makes a chain of main window, pump and valve.
  // Two levels are needed, because Up a Level shows just where the level above is not the main
  // window.
  AddHotArea(g_diagram, {.Name = "Valve", .WindowNo = pump, .Area = {10, 10, 60, 40}});
  const int valve = g_diagram.HotAreaList[1].ChildWindowNo;
  // Looks the window up by number on each call instead of keeping a pointer, so it goes on working
  // after ReleaseChildWindows below.
  const auto button = [](int window_no, const QString& caption) {
    TDiagramForm& window = *DiagramWindow(window_no);
    for (QPushButton* each : window.Canvas()->findChildren<QPushButton*>()) {
      if (each->text() == caption) return each;
    }
    throw std::runtime_error("no button " + caption.toStdString());
  };
  const auto shows = [&](int window_no, const QString& caption) {
    // isVisibleTo tells whether the button would show if its window did, so the answer does not
    // depend on the window being open or uncovered.
    return button(window_no, caption)->isVisibleTo(DiagramWindow(window_no));
  };
  DiagramWindow(pump)->BringToFront();
  DiagramWindow(valve)->BringToFront();
  Settle();
  EXPECT_TRUE(shows(valve, "Home"));
  EXPECT_TRUE(shows(valve, "Up a Level"));
  EXPECT_FALSE(shows(pump, "Up a Level")) << "reached from the main window";

  button(valve, "Up a Level")->click();
  Settle();
  EXPECT_FALSE(DiagramWindow(valve)->IsShown());
  EXPECT_EQ(ActiveChild(), DiagramWindow(pump));
  button(pump, "Home")->click();
  Settle();
  EXPECT_FALSE(DiagramWindow(pump)->IsShown());
  EXPECT_EQ(ActiveChild(), MainDiagram());

  // Without navigation buttons neither shows, Up a Level included.
  g_diagram.Children[valve].GotoDBtnHidden = true;
  // The windows are let go so that the valve's window is put up afresh with the setting just
  // changed.
  TDiagramForm::ReleaseChildWindows();
  DiagramWindow(valve)->BringToFront();
  Settle();
  EXPECT_FALSE(shows(valve, "Home"));
  EXPECT_FALSE(shows(valve, "Up a Level"));
}

TEST_F(DiagramFormTest, InEditModeANavigationButtonIsDraggedToItsPlaceAndARightPressRenamesIt) {
  Press(QKeySequence("Ctrl+D"));
  AddHotArea(g_diagram, {.Name = "Pump", .Area = {10, 10, 60, 40}});
  const int pump = g_diagram.HotAreaList[0].ChildWindowNo;
  TDiagramForm& window = *DiagramWindow(pump);
  window.BringToFront();
  // HideorShowToolBar switches back and forth, so it is called only if the window is not in edit
  // mode yet.
  if (!window.IsEditMode()) window.HideorShowToolBar();
  ASSERT_TRUE(window.IsEditMode());
  Settle();
  QPushButton* home = nullptr;
  // Home is found by its caption, which has to happen before the caption is changed. The pointer
  // is kept from here on.
  for (QPushButton* each : window.Canvas()->findChildren<QPushButton*>()) {
    if (each->text() == "Home") home = each;
  }
  ASSERT_TRUE(home);

  OnDialog([](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Enter Caption for the Home Button");
    // The cast to a reference throws if another kind of dialog appears, so the test cannot go on
    // with the wrong one.
    auto& input = dynamic_cast<QInputDialog&>(dialog);
    EXPECT_EQ(input.labelText(), "Caption:");
    EXPECT_EQ(input.textValue(), "Home") << "the current caption proposed";
    input.setTextValue("Back to the whole plant");
    input.accept();
  });
  const int narrow = home->width();
  QTest::mousePress(home, Qt::RightButton, {}, QPoint(5, 5));
  EXPECT_EQ(g_diagram.Children[pump].GotoDBtn.Caption, "Back to the whole plant");
  EXPECT_EQ(home->text(), "Back to the whole plant");
  EXPECT_GT(home->width(), narrow) << "widened to its caption";

  // Read after the renaming, since a wider button may stand elsewhere than the old one did.
  const QPoint start = home->pos();
  QTest::mousePress(home, Qt::LeftButton, {}, QPoint(5, 5));
  // The event is built by hand because a drag needs both facts: no button changes with the move
  // itself, yet the left one is reported as held. The pointer goes from (5, 5) to (25, 35) within
  // the button, which is a shift of (20, 30).
  QMouseEvent move(QEvent::MouseMove, QPointF(25, 35), home->mapToGlobal(QPointF(25, 35)), Qt::NoButton,
                   Qt::LeftButton, {});
  QApplication::sendEvent(home, &move);
  QTest::mouseRelease(home, Qt::LeftButton, {}, QPoint(25, 35));
  Settle();
  EXPECT_EQ(home->pos(), start + QPoint(20, 30));
  const SmallRectRec& kept = g_diagram.Children[pump].GotoDBtn.Bounds;
  EXPECT_EQ(QPoint(kept.Left, kept.Top), start + QPoint(20, 30)) << "the document keeps the place";
  EXPECT_TRUE(window.IsShown()) << "a press in edit mode goes nowhere";
}

TEST_F(DiagramFormTest, UnmovedNavigationButtonsKeepToTheLowerRightCornerAsTheWindowResizes) {
  Press(QKeySequence("Ctrl+D"));
  AddHotArea(g_diagram, {.Name = "Pump", .Area = {10, 10, 60, 40}});
  const int pump = g_diagram.HotAreaList[0].ChildWindowNo;
  AddHotArea(g_diagram, {.Name = "Valve", .WindowNo = pump, .Area = {10, 10, 60, 40}});
  const int valve = g_diagram.HotAreaList[1].ChildWindowNo;
  TDiagramForm& window = *DiagramWindow(valve);
  window.BringToFront();
  Settle();
  QPushButton* home = nullptr;
  QPushButton* up = nullptr;
  for (QPushButton* each : window.Canvas()->findChildren<QPushButton*>()) {
    if (each->text() == "Home") home = each;
    if (each->text() == "Up a Level") up = each;
  }
  ASSERT_TRUE(home && up);
  // QRect's right and bottom are the last pixels inside the rectangle, so 1 is added to get the
  // edges. In a client area of 400 by 300, Home must end at (395, 295), with Up a Level ending 5
  // pixels to its left on the same base line.
  const auto expect_in_corner = [&] {
    const QSize client = window.ClientSize();
    EXPECT_EQ(home->geometry().bottomRight() + QPoint(1, 1),
              QPoint(client.width(), client.height()) - QPoint(5, 5));
    EXPECT_EQ(up->geometry().right() + 1, home->x() - 5) << "Up a Level stands left of Home";
    EXPECT_EQ(up->geometry().bottom(), home->geometry().bottom());
  };
  expect_in_corner();
  window.Frame()->resize(window.Frame()->size() + QSize(120, 80));
  Settle();
  expect_in_corner();

  // A button the author has put somewhere stays there.
  g_diagram.Children[valve].GotoDBtn.Bounds = {30, 40, 30 + home->width(), 40 + home->height()};
  // The resize makes the window place its buttons again. Home now has stored bounds, so it must go
  // there and not to the corner.
  window.Frame()->resize(window.Frame()->size() - QSize(60, 40));
  Settle();
  EXPECT_EQ(home->pos(), QPoint(30, 40));
}

TEST_F(DiagramFormTest, AFormattedTextKeepsItsStoredTextUntilItIsEdited) {
  Press(QKeySequence("Ctrl+D"));
  Run(Command::ShowDiagramToolBar);
  OnDialog([](QDialog& dialog) {
    ClickButton(dialog, "Formatted text");
    dialog.findChild<QTextEdit*>()->setPlainText("Hello");
    ClickButton(dialog, "OK");
  });
  Run(Command::AddDiagramText);
  // A formatted text is kept among the drawn objects and not in TextList, although the same dialog
  // makes it.
  ASSERT_EQ(g_diagram.ObjectList.size(), 1u);
  EXPECT_TRUE(g_diagram.TextList.empty());
  DiagramObject& object = g_diagram.ObjectList[0];
  EXPECT_EQ(object.Object.Kind, ObjectKind::FormattedText);
  EXPECT_THAT(object.RichText, testing::HasSubstr("Hello"));

  // What the reader passes over stays, as long as nobody edits the text.
  object.RichText = "{\\rtf1{\\*\\private kept}Hello}";
  TmyRichEdit* edit = Form().RichEditOf(object.Id);
  ASSERT_NE(edit, nullptr);
  // Loads the stored text into the control. The group opened by \* is one that an RTF reader may
  // skip, so the control shows "Hello" alone and the hidden group survives just in the stored
  // text.
  edit->CopytoLines();
  EXPECT_EQ(edit->toPlainText(), "Hello");
  // Goes to run mode with the control unedited. Writing the text back from the control at this
  // point would lose the group that the reader passed over.
  Press(QKeySequence("Ctrl+D"));
  EXPECT_THAT(object.RichText, testing::HasSubstr("private kept"));
  Press(QKeySequence("Ctrl+D"));
  edit->insertPlainText("Changed ");
  // Leaves edit mode a second time, now after a real change, so the stored text must be written
  // anew from the control.
  Press(QKeySequence("Ctrl+D"));
  EXPECT_THAT(object.RichText, testing::HasSubstr("Changed"));
  EXPECT_EQ(edit->OwnerObject(), &object);
}

TEST_F(DiagramFormTest, AFormattedTextThatFillsTheWindowFollowsItsWidth) {
  Press(QKeySequence("Ctrl+D"));
  g_diagram.ObjectList.push_back(
      {.Object = {.Kind = ObjectKind::FormattedText, .Bounds = {5, 20, 200, 80}, .FillWindow = true}});
  g_diagram.ObjectList.push_back(
      {.Object = {.Kind = ObjectKind::FormattedText, .Bounds = {5, 100, 200, 160}}});
  // One width after the other, so that the text is seen to follow the window to a new size as well
  // as to the first.
  for (const int width : {640, 420}) {
    Form().Frame()->resize(width, 400);
    Settle();
    const int client = Form().ClientSize().width();
    // The left edge stays at 5 and the width becomes that of the client area: 600 pixels would put
    // the right edge at 605. The second text keeps its 200 - 5 = 195.
    EXPECT_EQ(g_diagram.ObjectList[0].Object.Bounds, (SmallRectRec{5, 20, 5 + client, 80})) << width;
    EXPECT_EQ(g_diagram.ObjectList[1].Object.Bounds.Width(), 195) << "not set to fill it";
    EXPECT_EQ(Form().RichEditOf(g_diagram.ObjectList[0].Id)->width(), client - 10) << "the control, inside";
  }
}

// Two buttons in the order in which Tab visits them.
class TwoButtons : public DiagramControls {
 public:
  // The loop runs over references to the pointers, which fills the array itself. The canvas is the
  // parent of the buttons, so Qt deletes them with it.
  explicit TwoButtons(TDiagramForm& window) {
    for (QPushButton*& button : buttons_) {
      button = new QPushButton("Run", window.Canvas());
      button->show();
    }
  }
  std::vector<QWidget*> TabOrder() const override { return {buttons_[0], buttons_[1]}; }

  QPushButton* buttons_[2];
};

// The box in which an input's value is typed lies over the frame drawn around that value: nothing of the
// frame shows beside it.
TEST_F(DiagramFormTest, TheEditBoxOfAnInputCoversTheFrameOfItsValue) {
  SetEquationText("y = 2*x");
  ASSERT_TRUE(Check("y = 2*x"));
  Press(QKeySequence("Ctrl+D"));
  ASSERT_TRUE(Form().IsRunMode());
  for (const int size : {10, 14, 24}) {
    SCOPED_TRACE(size);
    // The list is filled directly instead of through the dialog, so EmptyDiagram has to be cleared
    // by hand below. The canvas is then painted before the edit box is put over the item.
    g_diagram.TextList = {{.Kind = TextItemKind::Input,
                           .VarNo = FindVariable(MainModule(), "x"),
                           .Text = "1.5",
                           .Bounds = {40, 40, 9999, 9999},
                           .FontSize = size}};
    g_diagram.EmptyDiagram = false;
    QWidget& canvas = *Form().Canvas();
    canvas.repaint();
    Form().SetCurrentText(g_diagram.TextList[0].Id);
    Form().LoadShow();
    const auto* edit = canvas.findChild<QLineEdit*>();
    ASSERT_TRUE(edit && edit->isVisible());

    QImage drawn(canvas.size(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    // DrawChildren is left out of the flags, so the edit box itself is not drawn and the image
    // shows just what the canvas paints under and around it.
    canvas.render(&drawn, {}, {}, QWidget::DrawWindowBackground);
    int outside = 0;
    for (int y = 0; y < drawn.height(); ++y) {
      for (int x = 0; x < drawn.width(); ++x) {
        // Counts dark pixels outside the box. Light grey ones from smoothed edges, at 96 or above,
        // are not taken for the frame.
        if (qGray(drawn.pixel(x, y)) < 96 && !edit->geometry().contains(x, y)) ++outside;
      }
    }
    EXPECT_EQ(outside, 0) << "dark pixels of the frame beside " << edit->geometry().x() << ","
                          << edit->geometry().y() << " " << edit->width() << "x" << edit->height();
    // Puts the box away, so that the next font size starts with a newly opened one.
    Form().UnloadHide();
  }
}

TEST_F(DiagramFormTest, TabGoesFromTheInputsToTheButtonsAndBack) {
  // The factory has to be in place before the child window is made, for that is how the window
  // gets its two buttons. It is taken out again right after, so that later windows do not get
  // them.
  SetDiagramControlsFactory([](TDiagramForm& window) { return std::make_unique<TwoButtons>(window); });
  SetEquationText("y = a + b");
  ASSERT_TRUE(Check("y = a + b"));
  Press(QKeySequence("Ctrl+D"));
  OnDialog([](QDialog& dialog) {
    dialog.findChild<QLineEdit*>()->setText("Pump");
    ClickButton(dialog, "OK");
  });
  TDiagramForm& child = *DiagramWindow(MakeHotArea(Form(), QRect(10, 10, 40, 40)));
  SetDiagramControlsFactory(nullptr);
  for (const char* name : {"a", "b"}) {
    // The inputs are set 30 pixels apart by the length of the list: with an empty list, a stands
    // at 50 and b at 80.
    const int top = static_cast<int>(g_diagram.TextList.size()) * 30 + 50;
    g_diagram.TextList.push_back({.Kind = TextItemKind::Input,
                                  .WindowNo = child.WindowNo(),
                                  .VarNo = FindVariable(MainModule(), name),
                                  .Text = "1",
                                  .Bounds = {10, top, 9999, 9999}});
  }
  child.BringToFront();
  Settle();
  child.Canvas()->repaint();
  // The cast is sound because this window was made while the factory above was set, so its
  // controls are a TwoButtons.
  const auto& buttons = static_cast<TwoButtons&>(child.Controls()).buttons_;

  // One full round by direct calls: from a to b, then both buttons in TabOrder, then back to a.
  // The same round is then made with the real key, which also has to work when a button holds the
  // focus.
  child.SetCurrentText(g_diagram.TextList[0].Id);
  child.LoadShow();
  child.RespondtoTabKey();
  EXPECT_EQ(child.EditItem(), DiagramItemId(g_diagram.TextList[1].Id));
  child.RespondtoTabKey();
  EXPECT_TRUE(buttons[0]->hasFocus());
  child.RespondtoTabKey();
  EXPECT_TRUE(buttons[1]->hasFocus());
  child.RespondtoTabKey();
  EXPECT_EQ(child.EditItem(), DiagramItemId(g_diagram.TextList[0].Id));

  // The key itself takes the same way round, from a button too.
  Press(Qt::Key_Tab);
  EXPECT_EQ(child.EditItem(), DiagramItemId(g_diagram.TextList[1].Id));
  Press(Qt::Key_Tab);
  EXPECT_TRUE(buttons[0]->hasFocus());
  Press(Qt::Key_Tab);
  EXPECT_TRUE(buttons[1]->hasFocus());
  Press(Qt::Key_Tab);
  EXPECT_EQ(child.EditItem(), DiagramItemId(g_diagram.TextList[0].Id));
  // EditItem says which item is current; the focus check adds that the keys really reach the edit
  // box.
  EXPECT_TRUE(child.Canvas()->findChild<QLineEdit*>()->hasFocus());
}

TEST_F(DiagramFormTest, AWindowThatHoldsABackgroundPictureShowsIt) {
  g_diagram.Main.Background = BackgroundPicture{8, 2540, 1270, BlueLeftHalf()};
  g_diagram.Main.PictureBounds = {30, 20, 0, 0};
  g_diagram.EmptyDiagram = false;
  QImage image(300, 200, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  Form().Paint(painter, image.rect(), Form().ScreenTarget());
  // The painter is ended before the pixels are read, so that all drawing has reached the image.
  painter.end();
  // The picture's corner is at (30, 20). The point (50, 45) falls in its blue left half and (110,
  // 45) in the rest, while (20, 25) lies left of the picture, where a picture drawn without the
  // offset would show.
  EXPECT_EQ(image.pixelColor(30 + 20, 20 + 25), QColor(0, 0, 255));
  EXPECT_EQ(image.pixelColor(30 + 80, 20 + 25), Qt::white);
  EXPECT_EQ(image.pixelColor(20, 25), Qt::white);
}

TEST_F(DiagramFormTest, ClearingTheMainWindowTakesTheChildWindowsWithTheirControls) {
  Press(QKeySequence("Ctrl+D"));
  OnDialog([](QDialog& dialog) {
    dialog.findChild<QLineEdit*>()->setText("Pump");
    ClickButton(dialog, "OK");
  });
  const int pump = MakeHotArea(Form(), QRect(10, 10, 40, 40));
  // One button belongs to the main window, number 0, and one to the pump, so the result tells the
  // two cases apart.
  g_diagram.ButtonList = {{.WindowNo = 0}, {.WindowNo = pump}};
  g_diagram.CheckBoxList.emplace_back().WindowNo = pump;
  g_diagram.TextList.push_back({.WindowNo = pump, .Text = "in the pump"});
  // Clear asks before it deletes, so the answer is prepared first.
  AnswerWith("Yes");
  Form().Clear();
  EXPECT_TRUE(g_diagram.EmptyDiagram);
  Settle();
  EXPECT_TRUE(g_diagram.TextList.empty());
  EXPECT_TRUE(g_diagram.HotAreaList.empty());
  // The button of the main window stays, while the pump's button, check box and text go together
  // with its window.
  ASSERT_EQ(g_diagram.ButtonList.size(), 1u);
  EXPECT_EQ(g_diagram.ButtonList[0].WindowNo, 0);
  EXPECT_TRUE(g_diagram.CheckBoxList.empty());
  EXPECT_EQ(DiagramWindows().size(), 1u);
}

TEST_F(DiagramFormTest, AMacroCopiesTheDiagramWindowAsAPicture) {
  // Whatever an earlier test copied is dropped, so the data found later must come from this macro.
  QApplication::clipboard()->clear();
  EXPECT_EQ(ExecuteMacroLine("COPY DiagramWindow"), MacroResult::Failed);
  EXPECT_THAT(boxes_, testing::Contains(testing::HasSubstr("The Diagram window is empty.")));
  ASSERT_TRUE(Check("x=1"));
  // One text item is enough for the diagram to count as filled, so the same macro line that was
  // refused above now completes.
  g_diagram.TextList.push_back({.Text = "Pump"});
  Form().BringToFront();
  Settle();
  ASSERT_EQ(ExecuteMacroLine("COPY DiagramWindow"), MacroResult::Completed);
  const QMimeData& data = *QApplication::clipboard()->mimeData();
  EXPECT_TRUE(data.hasImage() && data.hasFormat(kMetafileMimeType));
  EXPECT_EQ(ExecuteMacroLine("COPY DiagramWindow 2"), MacroResult::Failed);
}

TEST_F(DiagramFormTest, ShowWindowNamesAChildAndHideWindowHidesThemAll) {
  Press(QKeySequence("Ctrl+D"));
  OnDialog([](QDialog& dialog) {
    dialog.findChild<QLineEdit*>()->setText("Pump");
    ClickButton(dialog, "OK");
  });
  TDiagramForm& pump = *DiagramWindow(MakeHotArea(Form(), QRect(10, 10, 40, 40)));
  ASSERT_TRUE(Check("x=1"));
  g_diagram.TextList.push_back({.Kind = TextItemKind::Output, .VarNo = FindVariable(MainModule(), "x")});
  // The directive names the window in small letters, yet "Pump" is the one that opens.
  SetEquationText("x=1\n$SHOWWINDOW DIAGRAM pump");
  Run(Command::Solve);
  EXPECT_TRUE(pump.IsShown());
  EXPECT_EQ(ActiveChild(), &pump);
  SetEquationText("x=1\n$HIDEWINDOW DIAGRAM");
  Run(Command::Solve);
  Settle();
  EXPECT_FALSE(Form().IsShown());
  EXPECT_FALSE(pump.IsShown());
  // "pu" matches no whole name, so the main diagram comes up instead and the pump stays hidden.
  SetEquationText("x=1\n$SHOWWINDOW DIAGRAM pu");
  Run(Command::Solve);
  EXPECT_EQ(ActiveChild(), &Form()) << "a name's beginning names no child window";
  EXPECT_FALSE(pump.IsShown());

  // As the Windows menu records the child window that it shows.
  ASSERT_EQ(ExecuteMacroLine("ShowWindow Diagram 'Pump'"), MacroResult::Completed);
  EXPECT_EQ(ActiveChild(), &pump);
}

TEST_F(DiagramFormTest, ANameBindsTheItemToItsVariablesAndADotIsRefused) {
  // label.left is bound to the item's left edge once the item is called label. No window is called
  // nowhere, and the width asked for is then that of the main diagram, as the last check shows.
  SetEquationText("label.left = 300\nw = DIAGRAMWIDTH#('nowhere')");
  Press(QKeySequence("Ctrl+D"));
  Run(Command::ShowDiagramToolBar);
  // OK is clicked three times in one dialog: a name with a dot is refused, then a position of
  // 1E20, and each time the dialog stays open. The third time the text "1 000" is taken as 1000.
  OnDialog([](QDialog& dialog) {
    dialog.findChild<QLineEdit*>("TextEdit")->setText("Pump");
    dialog.findChild<QLineEdit*>("NameEdit")->setText("my.label");
    ClickButton(dialog, "OK");
    EXPECT_TRUE(dialog.isVisible());
    dialog.findChild<QLineEdit*>("LeftEdit")->setText("1E20");
    dialog.findChild<QLineEdit*>("NameEdit")->setText("label");
    ClickButton(dialog, "OK");
    EXPECT_TRUE(dialog.isVisible());
    dialog.findChild<QLineEdit*>("LeftEdit")->setText("1 000");
    ClickButton(dialog, "OK");
  });
  Run(Command::AddDiagramText);
  // FindVariable gives 0 for a name it does not know, so the refused name left no variable behind.
  EXPECT_EQ(FindVariable(MainModule(), "my.label.left"), 0);
  ASSERT_EQ(g_diagram.TextList.size(), 1u);
  const DiagramTextRec& item = g_diagram.TextList[0];
  EXPECT_EQ(item.Bounds.Left, 1000);
  for (const char* name : {"label.left", "label.top", "label.color", "label.hide"})
    EXPECT_NE(FindVariable(MainModule(), name), 0) << name;
  EXPECT_EQ(item.LeftVar, FindVariable(MainModule(), "label.left"));

  Press(QKeySequence("Ctrl+D"));
  Run(Command::Solve);
  // With true the item is placed by its variable, 300 after solving; with false by its own stored
  // bounds, still 1000. The variable therefore does not overwrite what the user typed.
  EXPECT_EQ(PlaceText(item, true).Left, 300);
  EXPECT_EQ(PlaceText(item, false).Left, 1000);
  EXPECT_EQ(ValueOf("w"), Form().ClientSize().width());
}

TEST_F(DiagramFormTest, SeveralSelectedItemsTakeOnlyWhatWasChanged) {
  Press(QKeySequence("Ctrl+D"));
  Run(Command::ShowDiagramToolBar);
  // The three items differ in size and frame, so a dialog that wrote all its fields to the
  // selected ones would be noticed.
  g_diagram.TextList = {{.Text = "one", .Bounds = {10, 10, 9999, 9999}, .FontSize = 10, .Framed = true},
                        {.Text = "two", .Bounds = {10, 40, 9999, 9999}, .FontSize = 14},
                        {.Text = "three", .Bounds = {10, 70, 9999, 9999}, .FontSize = 16}};
  g_diagram.TextList[0].Selected = g_diagram.TextList[1].Selected = true;
  OnDialog([](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Change Selected Diagram Text Items");
    dialog.findChild<QLineEdit*>("SizeV")->setText("200");  // too large: refused
    ClickButton(dialog, "Bold");
    ClickButton(dialog, "OK");
  });
  // One Id is passed, but the dialog covers both selected items. The third is not selected and
  // must stay as it is.
  Form().EditText(g_diagram.TextList[0].Id);
  EXPECT_EQ(g_diagram.TextList[0].FontStyle, 1);
  EXPECT_EQ(g_diagram.TextList[1].FontStyle, 1);
  EXPECT_EQ(g_diagram.TextList[2].FontStyle, 0);
  // The sizes and the frame were not touched, so each item keeps its own.
  EXPECT_EQ(g_diagram.TextList[1].FontSize, 14);
  EXPECT_TRUE(g_diagram.TextList[0].Framed);
  EXPECT_FALSE(g_diagram.TextList[1].Framed);
}

TEST_F(DiagramFormTest, InsertVariableRefusesWhatHasNoInsertionType) {
  SetEquationText("x[1]=1; x[2]=2; y=3");
  ASSERT_TRUE(Check("x[1]=1; x[2]=2; y=3"));
  // The dialog is used without being run, so ClickButton acts on it directly and its state can be
  // read after each OK.
  TInsertVarintoRTFDlg dialog;
  auto* list = dialog.findChild<QListWidget*>();
  EXPECT_EQ(list->count(), 3);
  ClickButton(dialog, "Hide array variables");
  // x[1] and x[2] go from the list, and y alone is left.
  EXPECT_EQ(list->count(), 1);
  ClickButton(dialog, "Value");
  ClickButton(dialog, "OK");
  // Value is turned down for y, which leaves the type at 0; Name is then accepted in the same
  // dialog.
  EXPECT_EQ(dialog.InsertionType(), 0);
  ClickButton(dialog, "Name");
  ClickButton(dialog, "OK");
  EXPECT_EQ(dialog.InsertionType(), 4);
  EXPECT_EQ(dialog.VariableNumber(), FindVariable(MainModule(), "y"));
}

TEST_F(DiagramFormTest, TheLatexReportShowsTheDiagramAsAPicture) {
  MakeAreaDiagram();
  TypeInto("D", "0.2");
  Press(Qt::Key_F5);
  const QImage picture = Form().ReportImage(0);
  ASSERT_FALSE(picture.isNull());
  // Looks at every second pixel both ways and stops at the first that is not white: enough to tell
  // a drawing from an empty page.
  bool ink = false;
  for (int y = 0; y < picture.height() && !ink; y += 2) {
    for (int x = 0; x < picture.width() && !ink; x += 2) ink = picture.pixelColor(x, y) != Qt::white;
  }
  EXPECT_TRUE(ink);
  ASSERT_EQ(ExecuteMacroLine("LaTeXReport Diagram FILE='" + (folder_ / "diagram.tex").string() + "'"),
            MacroResult::Completed);
  EXPECT_TRUE(std::filesystem::exists(folder_ / "diagram_picture1.png"));
  EXPECT_THAT(ReadFile("diagram.tex"), testing::HasSubstr("\\includegraphics"));
}

TEST_F(DiagramFormTest, TheLatexReportPicturesADiagramWithoutInputsOrOutputs) {
  SetEquationText("x = 1");
  Press(QKeySequence("Ctrl+D"));
  g_diagram.ObjectList.push_back({.Object = {.Kind = ObjectKind::Rectangle, .Bounds = {10, 10, 100, 60}}});
  // The rectangle was put into the list directly, so the mark for an empty diagram has to be
  // cleared by hand.
  g_diagram.EmptyDiagram = false;
  ASSERT_EQ(
      ExecuteMacroLine("LaTeXReport Equations Diagram FILE='" + (folder_ / "drawing.tex").string() + "'"),
      MacroResult::Completed);
  // The equations come first in the report but take no picture number, so the diagram is still
  // picture 1.
  EXPECT_TRUE(std::filesystem::exists(folder_ / "drawing_picture1.png"));
  EXPECT_THAT(ReadFile("drawing.tex"), testing::HasSubstr("\\includegraphics"));
}

TEST_F(DiagramFormTest, TheTextDialogMarksWhatANameBindsAndShowsItsColours) {
  Run(Command::DiagramWindow);
  Run(Command::ShowDiagramToolBar);
  OnDialog([](QDialog& dialog) {
    // Finds a label by its exact caption. A missing caption is reported as a failure of its own,
    // since the false returned would otherwise satisfy the checks that expect no underline.
    const auto underlined = [&](const QString& caption) {
      for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->text() == caption) return label->font().underline();
      ADD_FAILURE() << "No caption " << caption.toStdString();
      return false;
    };
    EXPECT_FALSE(underlined("Left"));
    // The underlines must follow the name field as it changes, without OK; clearing the field
    // below takes them away again.
    dialog.findChild<QLineEdit*>("NameEdit")->setText("Gauge");
    for (const char* caption : {"Left", "Top", "Color"}) EXPECT_TRUE(underlined(caption)) << caption;
    EXPECT_TRUE(dialog.findChild<ColorPanel*>("TextColorBox"));
    dialog.findChild<QLineEdit*>("NameEdit")->clear();
    EXPECT_FALSE(underlined("Top"));
    ClickButton(dialog, "Cancel");
  });
  Run(Command::AddDiagramText);
  Settle();
}

TEST_F(DiagramFormTest, TheTextDialogShrinksBackWhenTheVariableListGoes) {
  SetEquationText("A = pi*D^2/4");
  Press(QKeySequence("Ctrl+D"));
  Run(Command::ShowDiagramToolBar);
  OnDialog([](QDialog& dialog) {
    // The layout has to finish before a height is read, here and after each change of kind, or the
    // old size would be compared.
    Settle();
    const int text_height = dialog.height();
    ClickButton(dialog, "Input variable");
    Settle();
    EXPECT_GT(dialog.height(), text_height);
    ClickButton(dialog, "Text");
    Settle();
    // Back at Text, the dialog must have exactly the height it opened with.
    EXPECT_EQ(dialog.height(), text_height) << "No group is stretched over the room of the list";
    ClickButton(dialog, "Cancel");
  });
  Run(Command::AddDiagramText);
  Settle();
}

}  // namespace
}  // namespace zor
