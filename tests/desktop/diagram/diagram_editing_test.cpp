/*
 * Drives the diagram editor as a user would, with simulated mouse and key input, menu commands and
 * direct calls on the editing layer, then checks what changed. Tests mostly build their items by
 * writing straight into the shared g_diagram and read results back from it, from the status bar,
 * the clipboard or the open dialog. Dialogs run modally inside the call that opens them, so the
 * handler given to OnDialog has to be in place before that call. Settle lets pending window work
 * finish before a result that depends on it is read.
 */
#include "desktop/diagram/diagram_editing.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>

#include "desktop/diagram/animation_bar.h"
#include "desktop/diagram/diagram_dialogs.h"
#include "desktop/diagram/formatted_text_editor.h"
#include "engine/diagram/undo.h"
#include "engine/documents/rich_text.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "tests/desktop_support/desktop_test.h"
#include "tests/support/sample_drawings.h"

namespace zor {
namespace {

using testing::ElementsAre;

// The constructor runs afresh for each test, so each one begins with the main diagram window open,
// its tool bar shown and edit mode on. Tests that need run mode switch to it themselves.
class DiagramEditingTest : public DesktopTest {
 protected:
  DiagramEditingTest() {
    Run(Command::DiagramWindow);
    Run(Command::ShowDiagramToolBar);
    Settle();
  }

  static TDiagramForm& Form() { return *MainDiagram(); }
  static DiagramEditingLayer& Layer() { return *EditingLayerOf(Form()); }
  static QWidget* Canvas() { return Form().Canvas(); }

  // Writes the object into the list directly instead of drawing it with a tool, so its bounds are
  // exactly those given. The repaint is immediate rather than queued, so the canvas has painted
  // the new object before the next simulated click.
  static void AddBox(SmallRectRec bounds, ObjectKind kind = ObjectKind::Rectangle) {
    g_diagram.ObjectList.push_back({.Object = {.Kind = kind, .Bounds = bounds}});
    Canvas()->repaint();
  }
  // Copies the bounds in list order, so Places()[i] belongs to ObjectList[i] at the time of the
  // call. Texts, check boxes and hot areas are kept in other lists and do not appear here.
  static std::vector<SmallRectRec> Places() {
    std::vector<SmallRectRec> places;
    for (const DiagramObject& item : g_diagram.ObjectList) places.push_back(item.Object.Bounds);
    return places;
  }
  static std::vector<bool> Selected() {
    std::vector<bool> selected;
    for (const DiagramObject& item : g_diagram.ObjectList) selected.push_back(item.Object.Selected);
    return selected;
  }

  // A press, a drag held for long enough to move things, and a release.
  static void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = {}, int hold_ms = 300) {
    QTest::mousePress(Canvas(), Qt::LeftButton, keys, from);
    // The wait separates a drag from a click. With the default of 300 ms a selected object follows
    // the mouse, while with 0 it stays put; the drawing tools and the hot area drag work with 0 as
    // well.
    QTest::qWait(hold_ms);
    // Two moves are sent, first to the midpoint and then to the end, so a drag from 30, 30 to 50,
    // 70 passes through 40, 50.
    for (const QPoint point : {(from + to) / 2, to}) {
      // The event is built by hand because QTest::mouseMove takes no modifier keys, and drags with
      // Shift or Ctrl need them on the moves too. A move names no button as its cause but lists
      // the left one as held.
      QMouseEvent move(QEvent::MouseMove, point, Canvas()->mapToGlobal(point), Qt::NoButton, Qt::LeftButton,
                       keys);
      QApplication::sendEvent(Canvas(), &move);
    }
    QTest::mouseRelease(Canvas(), Qt::LeftButton, keys, to);
    Settle();
  }
};

TEST_F(DiagramEditingTest, ClickingAndDraggingMoveWhatIsSelected) {
  AddBox({10, 10, 60, 60});
  AddBox({100, 10, 150, 60});
  QTest::mouseClick(Canvas(), Qt::LeftButton, {}, {30, 30});
  QTest::mouseClick(Canvas(), Qt::LeftButton, Qt::ShiftModifier, {120, 30});
  EXPECT_THAT(Selected(), ElementsAre(true, true));
  Screenshot(Form(), "diagram_selected");

  // The offset is 20 across and 40 down, and both boxes are selected, so the box at 10, 10 goes to
  // 30, 50 and the one at 100, 10 goes to 120, 50, though only the first was grabbed.
  Drag({30, 30}, {50, 70});
  EXPECT_THAT(Places(), ElementsAre(SmallRectRec{30, 50, 80, 100}, SmallRectRec{120, 50, 170, 100}));
  // The press lands inside the first box at its new place, so it is the missing hold time, not a
  // miss, that keeps the box still.
  Drag({50, 70}, {90, 90}, {}, 0);
  EXPECT_EQ(Places()[0], (SmallRectRec{30, 50, 80, 100})) << "A quick click moves nothing";

  Press(Qt::Key_Right);
  EXPECT_EQ(Places()[1].Left, 121);
  // The arrow key moved the box from 120 to 121 without a backup of its own, so Undo returns to
  // the state before the drag, 100, and not to 120.
  Layer().Undo();
  EXPECT_EQ(Places()[1].Left, 100) << "Undo takes back the drag, which took the backup";
}

TEST_F(DiagramEditingTest, TheStatusBarTellsWhatLiesUnderTheCursor) {
  AddBox({10, 10, 60, 60}, ObjectKind::Ellipse);
  const int left = NewVariable(MainModule(), "Tank.left");
  // Entry 0 of PositionVar binds the left edge. The object has no name field set here: the status
  // bar gets "Tank" from the bound variable's name, the part before the dot.
  g_diagram.ObjectList[0].Object.PositionVar[0] = left;
  QTest::mouseMove(Canvas(), {35, 35});
  const auto panel = [&](int i) {
    return Form().findChild<QLabel*>(QString("StatusPanel%1").arg(i))->text();
  };
  EXPECT_EQ(panel(0), " Cursor: 35, 35");
  EXPECT_EQ(panel(1), " Main");
  EXPECT_EQ(panel(2), " Circle name: Tank");

  // Deleted, it is no longer there to describe.
  QTest::mouseClick(Canvas(), Qt::LeftButton, {}, {35, 35});
  // Delete works on the selection, which is why the click comes first. The mouse does not move
  // afterwards, so the panel has to be cleared by the deletion itself.
  Press(Qt::Key_Delete);
  ASSERT_TRUE(g_diagram.ObjectList.empty());
  EXPECT_EQ(panel(2), "");
}

TEST_F(DiagramEditingTest, TheStatusBarTellsWhatIsBeingMoved) {
  const auto panel = [&] { return Form().findChild<QLabel*>("StatusPanel2")->text(); };
  // Leaves the button down on purpose: the "Moving" text is read while the drag is still going on,
  // and the caller releases the button afterwards.
  const auto drag = [](QWidget& widget) {
    const QPoint from(3, 3), to(40, 30);
    QTest::mousePress(&widget, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, to, widget.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&widget, &move);
  };
  // The tool bar sits inside a panel, and it is this parent that moves, so the drag is sent to it.
  QWidget& tool_panel = *Form().findChild<QToolBar*>()->parentWidget();
  drag(tool_panel);
  EXPECT_EQ(panel(), " Moving Toolbar");
  QTest::mouseRelease(&tool_panel, Qt::LeftButton);

  AnimationBar()->AddToDiagram();
  drag(*AnimationBar());
  EXPECT_EQ(panel(), " Moving Animation Controls");
  QTest::mouseRelease(AnimationBar(), Qt::LeftButton);
}

TEST_F(DiagramEditingTest, CopyNamesWhatItWouldCopy) {
  // Asks for the state anew at each call, since caption and enabling depend on the contents and
  // selection of that moment.
  const auto copy = [] { return Form().StateOf(EditOperation::Copy); };
  EXPECT_FALSE(copy().Enabled) << "an empty window";
  EXPECT_EQ(copy().Caption, "&Copy Diagram");
  AddBox({10, 10, 60, 60});
  EXPECT_TRUE(copy().Enabled);
  EXPECT_EQ(copy().Caption, "&Copy Diagram");
  // StateOf answers at once, but the menu's action is a separate object, so it is read only after
  // pending updates have run.
  Settle();
  EXPECT_EQ(Commands().Action(Command::Copy)->text(), "&Copy Diagram") << "as the Edit menu shows it";

  QTest::mouseClick(Canvas(), Qt::LeftButton, {}, {30, 30});
  EXPECT_EQ(copy().Caption, "Copy Items");
  EXPECT_TRUE(Form().StateOf(EditOperation::Cut).Enabled);

  // The selected box has to go, so that the formatted text is the only selection and decides the
  // caption.
  g_diagram.ObjectList.clear();
  for (const char* text : {"{\\rtf1 Pump}", "{\\rtf1 }"}) {
    g_diagram.ObjectList.push_back(
        {.Object = {.Kind = ObjectKind::FormattedText, .Bounds = {10, 10, 200, 60}, .Selected = true},
         .RichText = text});
    // The second text is valid RTF with no characters in it. A selected but empty text offers
    // nothing to copy or cut, so the caption falls back to plain "Copy" and both operations are
    // disabled.
    const bool empty = std::string_view(text) == "{\\rtf1 }";
    EXPECT_EQ(copy().Caption, empty ? "Copy" : "Copy Text") << text;
    EXPECT_EQ(copy().Enabled, !empty) << text;
    EXPECT_EQ(Form().StateOf(EditOperation::Cut).Enabled, !empty) << text;
    g_diagram.ObjectList.clear();
  }
}

TEST_F(DiagramEditingTest, TheBackgroundPictureMovesTheWindowWithItUnlessCtrlIsHeld) {
  g_diagram.Main.Background = BackgroundPicture{.Width = 5000, .Height = 3000};
  // Left and top place the picture; right and bottom are left at 0, and the tests ask
  // BackgroundRect for the place actually used.
  g_diagram.Main.PictureBounds = {20, 20, 0, 0};
  AddBox({300, 300, 340, 340});
  // The press hits the picture and not the box, which starts at 300, 300. The offset of 30 and 50
  // is added to both, giving 50, 70 for the picture and 330, 350 for the box.
  Drag({40, 40}, {70, 90});
  EXPECT_EQ(Form().findChild<QLabel*>("StatusPanel2")->text(), " Moving object");
  EXPECT_EQ(Form().BackgroundRect().topLeft(), QPoint(50, 70));
  EXPECT_EQ(Places()[0], (SmallRectRec{330, 350, 370, 390}));

  Drag({60, 80}, {70, 80}, Qt::ControlModifier);
  EXPECT_EQ(Form().BackgroundRect().topLeft(), QPoint(60, 70));
  EXPECT_EQ(Places()[0].Left, 330) << "Ctrl moves the picture alone";
  // Takes back only the Ctrl drag: the picture returns from 60 to 50 and not to the 20 it had
  // before the first drag.
  Layer().Undo();
  EXPECT_EQ(Form().BackgroundRect().topLeft(), QPoint(50, 70));
}

TEST_F(DiagramEditingTest, TheWindowScrollsToItsObjects) {
  AddBox({10, 600, 60, 900});
  Settle();
  // The lower edge of the box is at 900, so the canvas must be at least that high for the scroll
  // bars to reach it.
  EXPECT_GE(Canvas()->minimumHeight(), 900);
}

TEST_F(DiagramEditingTest, AHandleResizesOneObjectAndShiftKeepsItsShape) {
  AddBox({10, 10, 110, 60});
  // The scale is height over width, here 50 / 100. Dragging the lower right corner makes the box
  // 200 wide, so with Shift it becomes 200 * 0.5 = 100 high and ends at 110, whatever the mouse's
  // own height of 70 says.
  g_diagram.ObjectList[0].Object.PictureScale = 0.5F;
  Drag({110, 60}, {210, 70}, Qt::ShiftModifier);
  EXPECT_EQ(Places()[0], (SmallRectRec{10, 10, 210, 110}));
}

TEST_F(DiagramEditingTest, ABandSelectsAndEscapeCancelsIt) {
  AddBox({10, 10, 60, 60});
  AddBox({100, 100, 150, 150});
  // The band starts on an empty spot and is drawn up and to the left, so this also covers a band
  // whose end lies before its start.
  Drag({200, 200}, {5, 5});
  EXPECT_THAT(Selected(), ElementsAre(true, true));

  // A click on an empty spot clears the selection left by the first band, so that the final check
  // can tell whether the second one selected something.
  QTest::mouseClick(Canvas(), Qt::LeftButton, {}, {300, 300});
  QTest::mousePress(Canvas(), Qt::LeftButton, {}, {0, 0});
  QTest::mouseMove(Canvas(), {80, 80});
  // Escape comes while the button is still down. The band from 0, 0 to 80, 80 encloses the first
  // box, so without the cancel the release would select it.
  Press(Qt::Key_Escape);
  QTest::mouseRelease(Canvas(), Qt::LeftButton, {}, {80, 80});
  EXPECT_THAT(Selected(), ElementsAre(false, false));
}

TEST_F(DiagramEditingTest, CopiedItemsArePastedBesideTheOriginalsAndSelected) {
  AddBox({10, 10, 60, 60});
  AddBox({100, 10, 150, 60}, ObjectKind::Ellipse);
  Layer().SelectAll();
  Layer().CopytoClip();
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  // The program's own format carries the objects themselves, which Paste turns back into editable
  // items; the metafile and the image are only pictures of them.
  ASSERT_TRUE(data->hasFormat(kDiagramObjectsMimeType));
  EXPECT_TRUE(data->hasFormat("image/x-emf")) << "For other programs";
  EXPECT_TRUE(data->hasImage());

  Layer().Paste();
  ASSERT_EQ(g_diagram.ObjectList.size(), 4U);
  // Each pasted item lies 10 pixels right of and below its original, so it does not hide it. The
  // copies go to the end of the list in their old order.
  EXPECT_EQ(Places()[2], (SmallRectRec{20, 20, 70, 70}));
  EXPECT_EQ(Places()[3], (SmallRectRec{110, 20, 160, 70}));
  EXPECT_THAT(Selected(), ElementsAre(false, false, true, true));
  Screenshot(Form(), "diagram_pasted");

  // Paste moved the selection to the copies, so it is the two new items that are deleted and the
  // originals that remain.
  Layer().DeleteSelection();
  EXPECT_EQ(g_diagram.ObjectList.size(), 2U);
  Layer().Undo();
  EXPECT_EQ(g_diagram.ObjectList.size(), 4U);
  // There is one backup and Undo swaps it with the current state. The first call brings the
  // deleted pair back, and the second deletes it again, so the count goes 2, 4, 2.
  Layer().Undo();
  EXPECT_EQ(g_diagram.ObjectList.size(), 2U) << "A second Undo redoes";
}

TEST_F(DiagramEditingTest, APastedTextKeepsTheVariablesThatHideItOnlyInTheDocumentThatCopiedIt) {
  const int hide = NewVariable(MainModule(), "Hide");
  g_diagram.TextList.push_back(
      {.Text = "Label", .Bounds = {10, 10, 60, 30}, .Selected = true, .LeftVar = hide, .HideVar = hide});
  Layer().CopytoClip();
  Layer().Paste();
  ASSERT_EQ(g_diagram.TextList.size(), 2U);
  EXPECT_EQ(g_diagram.TextList[1].HideVar, hide);
  EXPECT_EQ(g_diagram.TextList[1].LeftVar, hide);

  // The same items as another copy of the program, or this one before it opened this document, put them.
  auto elsewhere = std::make_unique<QMimeData>();
  // The item data is taken over byte for byte from the clipboard, and only the source mark
  // differs, so a lost binding can come from nothing but that mark. It must be read before
  // setMimeData replaces the clipboard's contents.
  elsewhere->setData(kDiagramTextsMimeType,
                     QGuiApplication::clipboard()->mimeData()->data(kDiagramTextsMimeType));
  elsewhere->setData(kDiagramSourceMimeType, "1:0");
  // The clipboard takes ownership of the data, hence the release from the unique_ptr.
  QGuiApplication::clipboard()->setMimeData(elsewhere.release());
  Layer().Paste();
  ASSERT_EQ(g_diagram.TextList.size(), 3U);
  // Zero means no variable. Bindings are numbers into a module's list of variables, so in another
  // document the same number could point to an unrelated one.
  EXPECT_EQ(g_diagram.TextList[2].HideVar, 0);
  EXPECT_EQ(g_diagram.TextList[2].LeftVar, 0);
}

TEST_F(DiagramEditingTest, TheToolsDrawAfterTheLatestOfTheirKind) {
  Layer().StartLineTool();
  // Drawing needs no hold time, so 0 will do. The line ends 2 pixels lower than it began, and
  // Shift levels it to the starting height of 10.
  Drag({10, 10}, {100, 12}, Qt::ShiftModifier, 0);
  ASSERT_EQ(g_diagram.ObjectList.size(), 1U);
  // This reference is used only before the next line is added, since a growing list may move its
  // items. Later accesses index the list again.
  const PlotObjectRec& line = g_diagram.ObjectList[0].Object;
  EXPECT_EQ(line.Kind, ObjectKind::Line);
  EXPECT_EQ(line.Bounds, (SmallRectRec{10, 10, 100, 10})) << "Shift keeps it level";
  EXPECT_EQ(line.ArrowSize, 3);

  // Changes the latest line by hand so that the next one has something other than defaults to take
  // over: the style should carry across, the binding to a variable should not.
  g_diagram.ObjectList[0].Object.LineStyle = 3;
  g_diagram.ObjectList[0].Object.HideVar = 7;
  Layer().StartLineTool();
  Drag({10, 50}, {60, 90}, {}, 0);
  ASSERT_EQ(g_diagram.ObjectList.size(), 2U);
  EXPECT_EQ(g_diagram.ObjectList[1].Object.LineStyle, 3);
  EXPECT_EQ(g_diagram.ObjectList[1].Object.HideVar, 0) << "No binding is copied";

  Layer().StartBoxTool(ObjectKind::Ellipse);
  // The right click ends the tool before anything is drawn. The drag that follows is then an
  // ordinary one over an empty spot and adds no object.
  QTest::mouseClick(Canvas(), Qt::RightButton, {}, {5, 5});
  Drag({200, 200}, {260, 240}, {}, 0);
  EXPECT_EQ(g_diagram.ObjectList.size(), 2U) << "A right click cancels the tool";
}

TEST_F(DiagramEditingTest, AGroupIsDrawnFromItsPicture) {
  AddBox({10, 10, 60, 60});
  PlotObjectRec& box = g_diagram.ObjectList[0].Object;
  box.FillPattern = FillPatternKind::Solid;
  // Red is in the low byte, the reverse of Qt's QRgb, where the same number would be blue.
  box.FillColor = 0x0000FF;  // red
  g_diagram.ObjectList.push_back({.Object = {.Kind = ObjectKind::Line,
                                             .Bounds = {70, 10, 150, 60},
                                             .ArrowKind = ArrowHead::Filled,
                                             .ArrowSize = 3}});
  AddBox({160, 10, 230, 60}, ObjectKind::Ellipse);
  Layer().SelectAll();
  Layer().Group();
  ASSERT_EQ(g_diagram.ObjectList.size(), 1U);
  const DiagramObject& group = g_diagram.ObjectList[0];
  EXPECT_TRUE(group.IsGroup);
  // The group covers the union of its members: the leftmost edge is the box's 10 and the rightmost
  // is the ellipse's 230.
  EXPECT_EQ(group.Object.Bounds, (SmallRectRec{10, 10, 230, 60}));
  // An enhanced metafile has its signature at byte 40, after the type, the size and two
  // rectangles: 4 + 4 + 16 + 16.
  EXPECT_EQ(group.Object.Picture.substr(40, 4), " EMF");

  // Deselected first, so that no selection marks are drawn into the grabbed image.
  g_diagram.ObjectList[0].Object.Selected = false;
  const QImage shown = Canvas()->grab().toImage();
  Screenshot(Form(), "diagram_group");
  EXPECT_EQ(shown.pixelColor(35, 35), QColor(255, 0, 0)) << "The member's fill, played from the picture";

  // Ungroup works on the selection, so the group has to be selected again.
  g_diagram.ObjectList[0].Object.Selected = true;
  Layer().Ungroup();
  EXPECT_EQ(g_diagram.ObjectList.size(), 3U);
}

TEST_F(DiagramEditingTest, TheToolBarIsDraggedByItsEmptyPart) {
  QToolBar* tools = Form().Tools();
  const QPoint start = tools->parentWidget()->pos();
  // Two pixels from the right edge no tool button is in the way, so the press reaches the bar
  // itself.
  const QPoint grip(tools->width() - 2, tools->height() / 2);
  QTest::mousePress(tools, Qt::LeftButton, {}, grip);
  QMouseEvent move(QEvent::MouseMove, grip + QPoint(-30, 40), tools->mapToGlobal(grip + QPoint(-30, 40)),
                   Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(tools, &move);
  QTest::mouseRelease(tools, Qt::LeftButton, {}, grip + QPoint(-30, 40));
  // The bar stays where it is within its panel; the panel takes the offset. The new place is also
  // stored in the diagram's own settings.
  EXPECT_EQ(tools->parentWidget()->pos(), start + QPoint(-30, 40));
  EXPECT_EQ(g_diagram.Main.ToolBar.Left, start.x() - 30);
}

TEST_F(DiagramEditingTest, TheZoomDialogScalesTheWindow) {
  AddBox({10, 20, 110, 70});
  AddBox({10, 1500, 110, 1550});
  Settle();
  auto* area = Form().findChild<QScrollArea*>();
  // The second box, far down at 1550, is there to give the window something to scroll, and the
  // assertion makes sure it really did.
  area->verticalScrollBar()->setValue(400);
  ASSERT_EQ(Form().ScrollOffset(), QPoint(0, 400));
  OnDialog([](QDialog& dialog) {
    ClickButton(dialog, "200%");
    Screenshot(dialog, "diagram_zoom_dialog");
    ClickButton(dialog, "OK");
  });
  Layer().Resizewindow();
  // The box is 100 by 50 at 10, 20. At 200% it doubles to 200 by 100, and the upper left of the
  // contents moves to 0, 0 instead of being scaled to 20, 40.
  EXPECT_EQ(Places()[0], (SmallRectRec{0, 0, 200, 100})) << "From the window's corner";
  EXPECT_EQ(Form().ScrollOffset(), QPoint(0, 0)) << "which is in sight";

  // Entering the value box chooses it at once; the dialog's own first focus does not.
  OnDialog([](QDialog& dialog) {
    // Gives the caption of the checked radio button, or an empty string if none is checked.
    const auto checked = [&] {
      for (const QRadioButton* button : dialog.findChildren<QRadioButton*>())
        if (button->isChecked()) return button->text();
      return QString();
    };
    EXPECT_EQ(checked(), "&Fit to Window");
    auto* scale = dialog.findChild<QSpinBox*>("SpinScale");
    // Sent directly to the spin box, so the result does not depend on whether the test's window is
    // the active one.
    QFocusEvent entered(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(scale, &entered);
    EXPECT_EQ(checked(), "&Enter Value");
    ClickButton(dialog, "Cancel");
  });
  Layer().Resizewindow();
}

TEST_F(DiagramEditingTest, TheGridIsFirstOfferedAt24PixelsInColour9) {
  OnDialog([](QDialog& dialog) {
    EXPECT_EQ(dialog.findChild<QSpinBox*>("SpinX")->value(), 24);
    EXPECT_EQ(dialog.findChild<QSpinBox*>("SpinY")->value(), 24);
    EXPECT_EQ(dialog.findChild<QComboBox*>("GridColorBox")->currentIndex(), 9);
    // Only the vertical spacing is changed, so the check after OK shows that the value came from
    // this box and not from the default of 24.
    dialog.findChild<QSpinBox*>("SpinY")->setValue(12);
    Screenshot(dialog, "diagram_grid_dialog");
    ClickButton(dialog, "OK");
  });
  Layer().ChooseGrid(true);
  EXPECT_TRUE(g_diagram.Main.GridShown);
  EXPECT_EQ(g_diagram.Main.GridSpacingY, 12);
  Screenshot(Form(), "diagram_grid");
}

TEST_F(DiagramEditingTest, PastedTextBecomesAFormattedTextEditedInPlace) {
  QGuiApplication::clipboard()->setText("Pump curve");
  OnDialog([](QDialog& dialog) { ClickButton(dialog, "Paste"); });
  Layer().Paste();
  ASSERT_EQ(g_diagram.ObjectList.size(), 1U);
  // Stays valid to the end of the test because no further object is added, so each later read of
  // RichText sees what the editor has just stored.
  const DiagramObject& item = g_diagram.ObjectList[0];
  EXPECT_EQ(item.Object.Kind, ObjectKind::FormattedText);
  EXPECT_THAT(ReadRichText(item.RichText), ElementsAre(TextRun{"Pump curve", {}}));

  Layer().UpdateToolbarButtons();
  // Gives the editor of the selected text, or null when none is open, as the end of the test
  // shows.
  FormattedTextEditor* editor = Layer().OpenTextEditor();
  ASSERT_TRUE(editor);
  EXPECT_TRUE(editor->isVisible());
  // Cut and Copy want a selection, and Undo something to undo.
  const auto enabled = [editor] {
    // What is enabled is settled when the menu is filled, so each look fills a new one.
    QMenu menu;
    editor->FillMenu(menu);
    QStringList captions;
    for (const QAction* action : menu.actions()) {
      if (action->isEnabled() && (action->text() == "Cut" || action->text() == "Copy" ||
                                  action->text() == "Undo" || action->text() == "Paste"))
        captions << action->text();
    }
    return captions;
  };
  EXPECT_EQ(enabled(), QStringList({"Paste"}));
  editor->selectAll();
  // The editor writes each change back to the object at once, so the text can be checked without
  // closing the editor. The change also gives Undo something to take back.
  editor->setFontWeight(QFont::Bold);
  Screenshot(Form(), "diagram_formatted_text");
  EXPECT_TRUE(ReadRichText(item.RichText).at(0).Style.Bold) << "Kept as it is typed";
  EXPECT_EQ(enabled(), QStringList({"Cut", "Copy", "Paste", "Undo"}));

  QMenu menu;
  editor->FillMenu(menu);
  QStringList captions;
  for (const QAction* action : menu.actions()) {
    if (!action->isSeparator()) captions << action->text();
  }
  EXPECT_EQ(captions, QStringList({"Properties", "Insert Variable", "Cut", "Copy", "Paste", "Undo", "Font",
                                   "Style", "Size", "Color", "Tabs"}));
  QMenu* sizes = nullptr;
  for (const QAction* action : menu.actions()) {
    if (action->text() == "Size") sizes = action->menu();
  }
  ASSERT_TRUE(sizes);
  sizes->actions()[4]->trigger();  // 16
  // RTF counts sizes in half points, so 16 points are stored as 32.
  EXPECT_EQ(ReadRichText(item.RichText).at(0).Style.HalfPoints, 32);
  menu.adjustSize();
  Screenshot(menu, "diagram_formatted_text_menu");

  // The click falls on an empty spot below the text, which clears the selection and thereby closes
  // the editor.
  QTest::mouseClick(Canvas(), Qt::LeftButton, {}, {5, 250});
  EXPECT_FALSE(Layer().OpenTextEditor()) << "Unselected, the text is drawn again";
}

// Plain text comes as it stands; a special paste ends with a blank and a new line.
TEST_F(DiagramEditingTest, OnlyASpecialPasteEndsWithANewLine) {
  struct Case {
    QString Format;
    std::string Text;
  };
  const Case kCases[] = {{"Text", "Pump"}, {"Formatted Text (RTF)", "Pump \r\n"}};
  for (const Case& test : kCases) {
    // New data is made for each case because the clipboard owns and may delete what it was given
    // before. Both formats are offered each time, so the choice in the dialog alone decides the
    // outcome.
    auto data = std::make_unique<QMimeData>();
    data->setText("Pump");
    data->setData("text/rtf", "{\\rtf1 Pump}");
    QGuiApplication::clipboard()->setMimeData(data.release());
    OnDialog([&](QDialog& dialog) {
      auto* formats = dialog.findChild<QListWidget*>();
      formats->setCurrentItem(formats->findItems(test.Format, Qt::MatchExactly).at(0));
      ClickButton(dialog, "Paste");
    });
    // The list is emptied without the layer's knowledge, so it is told right after that the
    // diagram was replaced. Otherwise it could go on with an editor for an object that is gone.
    g_diagram.ObjectList.clear();
    Layer().DiagramReplaced();
    Layer().Paste();
    ASSERT_EQ(g_diagram.ObjectList.size(), 1U) << test.Format.toStdString();
    std::string text;
    // The pasted text may be split into several runs, so they are joined before comparing.
    for (const TextRun& run : ReadRichText(g_diagram.ObjectList[0].RichText)) text += run.Text;
    EXPECT_EQ(text, test.Text) << test.Format.toStdString();
  }
}

TEST_F(DiagramEditingTest, EitherScriptMakesScriptedTextNormalAgain) {
  struct Case {
    QStringList Commands;
    QTextCharFormat::VerticalAlignment Expected;
  };
  // The last three cases apply a second command to text that is already raised or lowered.
  // Superscript followed by Subscript gives normal text, not subscript: on scripted text either
  // command only takes the script away.
  const Case kCases[] = {
      {{"Subscript"}, QTextCharFormat::AlignSubScript},
      {{"Superscript"}, QTextCharFormat::AlignSuperScript},
      {{"Superscript", "Subscript"}, QTextCharFormat::AlignNormal},
      {{"Subscript", "Superscript"}, QTextCharFormat::AlignNormal},
      {{"Subscript", "Subscript"}, QTextCharFormat::AlignNormal},
  };
  for (const Case& test : kCases) {
    // Each case has its own editor, so no script is left over from the case before.
    QTextEdit edit;
    edit.setPlainText("abc");
    edit.selectAll();
    for (const QString& command : test.Commands) {
      // The menu is built again for each command, so that it reflects the format the previous
      // command left behind.
      QMenu menu;
      FillFormattedTextMenu(menu, edit, {});
      for (const QAction* group : menu.actions()) {
        if (group->text() != "Style") continue;
        for (QAction* action : group->menu()->actions())
          if (action->text() == command) action->trigger();
      }
    }
    EXPECT_EQ(edit.textCursor().charFormat().verticalAlignment(), test.Expected)
        << test.Commands.join(", ").toStdString();
  }
}

TEST_F(DiagramEditingTest, AnArrowInAFormattedTextMovesTheOtherSelectedItemsAndTheCaret) {
  // One selected item from each of three lists, so the test shows that the arrow key reaches more
  // than plain objects.
  g_diagram.ObjectList.push_back(
      {.Object = {.Kind = ObjectKind::FormattedText, .Bounds = {10, 100, 200, 160}, .Selected = true},
       .RichText = "{\\rtf1 Pump}"});
  g_diagram.TextList.push_back({.Text = "Label", .Bounds = {10, 10, 60, 30}, .Selected = true});
  g_diagram.CheckBoxList.push_back({});
  g_diagram.CheckBoxList[0].Bounds = {10, 200, 100, 220};
  g_diagram.CheckBoxList[0].Selected = true;
  Layer().UpdateToolbarButtons();
  Settle();
  FormattedTextEditor* editor = Layer().OpenTextEditor();
  ASSERT_TRUE(editor);
  editor->setFocus();
  QTextCursor caret = editor->textCursor();
  // The caret is put at the start so that Right has somewhere to go: position 1 afterwards proves
  // that the editor handled the key as well.
  caret.setPosition(0);
  editor->setTextCursor(caret);
  // The key is sent to the editor and not to the canvas, since the open editor has the focus while
  // its text is selected.
  QTest::keyClick(editor, Qt::Key_Right);
  Settle();
  EXPECT_EQ(g_diagram.TextList[0].Bounds.Left, 11);
  EXPECT_EQ(g_diagram.CheckBoxList[0].Bounds.Left, 11);
  EXPECT_EQ(g_diagram.ObjectList[0].Object.Bounds.Left, 10) << "The text's own object stays";
  EXPECT_EQ(editor->textCursor().position(), 1) << "The key goes to the editor too";
}

TEST_F(DiagramEditingTest, ACtrlShiftDragMarksAHotAreaThatOpensAChildWindow) {
  const auto name = [this](const QString& text) {
    // The text is captured by value because the handler runs later, during the drag, when the
    // argument of name is already gone.
    OnDialog([text](QDialog& dialog) {
      // A cast to a reference throws if some other dialog has opened, so the wrong dialog cannot
      // pass unnoticed.
      dynamic_cast<QInputDialog&>(dialog).setTextValue(text);
      dialog.accept();
    });
  };
  name("Pump");
  Drag({20, 20}, {60, 60}, Qt::ControlModifier | Qt::ShiftModifier, 0);
  ASSERT_EQ(g_diagram.HotAreaList.size(), 1U);
  EXPECT_EQ(g_diagram.HotAreaList[0].Name, "Pump");
  // Names are matched without regard to case, so "PUMP" leads to the child window that "Pump"
  // created and no second one is made.
  name("PUMP");
  Drag({100, 20}, {140, 60}, Qt::ControlModifier | Qt::ShiftModifier, 0);
  ASSERT_EQ(g_diagram.HotAreaList.size(), 2U);
  EXPECT_EQ(g_diagram.HotAreaList[1].ChildWindowNo, g_diagram.HotAreaList[0].ChildWindowNo);
  // This drag covers only 5 by 8 pixels. No dialog handler is set up for it, as no dialog is
  // expected.
  Drag({200, 20}, {205, 28}, Qt::ControlModifier | Qt::ShiftModifier, 0);
  EXPECT_EQ(g_diagram.HotAreaList.size(), 2U) << "Too small to ask for a name";
}

TEST_F(DiagramEditingTest, FindSelectsEachUserOfAVariableInTurn) {
  SetEquationText("D = 2\nA = pi*D^2/4");
  // Solving makes the variables known, so D can then be looked up and bound by number.
  Run(Command::Solve);
  const int d = FindVariable(MainModule(), "D");
  // The two items use D in different ways, the text by showing it and the box by being hidden by
  // it, and Find has to count both as users.
  g_diagram.TextList.push_back({.Kind = TextItemKind::Input, .VarNo = d, .Bounds = {10, 10, 60, 30}});
  AddBox({10, 50, 60, 90});
  g_diagram.ObjectList[0].Object.HideVar = d;
  const auto find = [](const QString& name) {
    return [name](QDialog& dialog) {
      dynamic_cast<QInputDialog&>(dialog).setTextValue(name);
      dialog.accept();
    };
  };
  // A small d finds the variable written as D. The search goes through the texts before the
  // objects, so the input comes first.
  OnDialog(find("d"));
  Layer().Find();
  EXPECT_TRUE(g_diagram.TextList[0].Selected);
  EXPECT_FALSE(g_diagram.ObjectList[0].Object.Selected);
  Layer().FindNext();
  EXPECT_FALSE(g_diagram.TextList[0].Selected);
  EXPECT_TRUE(g_diagram.ObjectList[0].Object.Selected);
  // The box was the last match, so the search wraps round to the text.
  Layer().FindNext();
  EXPECT_TRUE(g_diagram.TextList[0].Selected) << "Next after the last shows the first";
}

TEST_F(DiagramEditingTest, NextWithNothingFoundOnlyClearsTheSelection) {
  SetEquationText("D = 2");
  Run(Command::Solve);
  AddBox({10, 10, 60, 60});
  const auto select_and_press_next = [] {
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, {30, 30});
    // Inside a lambda a failed ASSERT leaves only the lambda, so the test itself would go on to
    // its next check.
    ASSERT_TRUE(g_diagram.ObjectList[0].Object.Selected);
    Run(Command::Next);
  };
  select_and_press_next();
  EXPECT_FALSE(g_diagram.ObjectList[0].Object.Selected) << "before any Find";

  OnDialog([](QDialog& dialog) {
    dynamic_cast<QInputDialog&>(dialog).setTextValue("D");
    dialog.accept();
  });
  // D exists but the box has no binding to it, so the search has a valid name and still finds no
  // item.
  Layer().Find();
  select_and_press_next();
  EXPECT_FALSE(g_diagram.ObjectList[0].Object.Selected) << "after a Find that found nothing";
}

TEST_F(DiagramEditingTest, AlignAndAddTextAreHeldDownWhileTheirDialogsRun) {
  SetEquationText("x = 1");
  AddBox({10, 10, 60, 60});
  AddBox({100, 30, 150, 80});
  for (const QString caption : {"Align", "Add text"}) {
    // Selected anew in each round, so the second tool does not depend on what the first one left
    // selected.
    for (DiagramObject& item : g_diagram.ObjectList) item.Object.Selected = true;
    Layer().UpdateToolbarButtons();
    QAction* tool = nullptr;
    for (QAction* action : Form().Tools()->findChildren<QAction*>()) {
      if (action->text() == caption) tool = action;
    }
    ASSERT_NE(tool, nullptr) << caption.toStdString();
    bool held = false;
    OnDialog([&](QDialog& dialog) {
      // Read while the dialog is still open. The flag starts as false, so the test also fails if
      // no dialog appears at all.
      held = tool->isChecked();
      // Rejecting leaves the diagram as it was; only the state of the button matters here.
      dialog.reject();
    });
    tool->trigger();
    Settle();
    EXPECT_TRUE(held) << caption.toStdString();
    EXPECT_FALSE(tool->isChecked()) << caption.toStdString() << " pops up after it";
  }
}

TEST_F(DiagramEditingTest, TheToolBarsCloseToolLeavesEditMode) {
  ASSERT_TRUE(Form().IsEditMode());
  QAction* close = nullptr;
  for (QAction* action : Form().Tools()->findChildren<QAction*>()) {
    if (action->text() == "Hide Diagram Tool Bar") close = action;
  }
  ASSERT_NE(close, nullptr);
  close->trigger();
  Settle();
  EXPECT_TRUE(Form().IsRunMode());
  EXPECT_FALSE(Form().Tools()->isVisible());
}

TEST_F(DiagramEditingTest, FindShowsAChildWindowInEditModeAndLeavesTheMainWindowInItsMode) {
  SetEquationText("D = 2");
  Run(Command::Solve);
  const int d = FindVariable(MainModule(), "D");
  AddHotArea(g_diagram, {.Name = "Pump", .Area = {10, 10, 60, 40}});
  const int child = g_diagram.HotAreaList[0].ChildWindowNo;
  g_diagram.TextList.push_back({.Kind = TextItemKind::Input, .VarNo = d, .Bounds = {10, 60, 60, 80}});
  // The same variable is shown in the main window and in the child, so Find stops in the main
  // window first and FindNext has to go on to the child.
  g_diagram.TextList.push_back(
      {.Kind = TextItemKind::Input, .WindowNo = child, .VarNo = d, .Bounds = {10, 10, 60, 30}});
  // This call toggles, and the fixture starts in edit mode, so it leads to run mode.
  Form().HideorShowToolBar();
  ASSERT_TRUE(Form().IsRunMode());
  OnDialog([](QDialog& dialog) {
    dynamic_cast<QInputDialog&>(dialog).setTextValue("D");
    dialog.accept();
  });
  Layer().Find();
  EXPECT_TRUE(Form().IsRunMode()) << "the main window keeps its mode";
  Layer().FindNext();
  TDiagramForm* window = DiagramWindow(child);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsEditMode()) << "so that the selection shows";
  EXPECT_TRUE(g_diagram.TextList[1].Selected);
}

TEST_F(DiagramEditingTest, AChildWindowsMenuOpensThePropertiesOfItsHotArea) {
  AddHotArea(g_diagram, {.Name = "Pump", .Area = {10, 10, 60, 40}});
  TDiagramForm* child = DiagramWindow(g_diagram.HotAreaList[0].ChildWindowNo);
  ASSERT_NE(child, nullptr);
  child->Show();
  // The call toggles, so it is made only in run mode; made in edit mode it would switch editing
  // off.
  if (child->IsRunMode()) child->HideorShowToolBar();
  ASSERT_TRUE(child->IsEditMode());
  Settle();
  QStringList items;
  QString title;
  // Set up before the menu is opened, because choosing Properties brings up this dialog while the
  // double click is still being handled.
  OnDialog([&](QDialog& dialog) {
    title = dialog.windowTitle();
    dialog.findChild<QLineEdit*>("NameBox")->setText("Valve");
    dialog.accept();
  });
  // The popup menu keeps the double click from returning, so a timer started beforehand has to
  // read and answer it. The captions are collected first, as the click closes the menu.
  QTimer::singleShot(50, [&] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      for (const QAction* action : menu->actions()) items << action->text();
    }
    ClickPopupItem("Properties");
  });
  QTest::mouseDClick(child->Canvas(), Qt::LeftButton, {}, {200, 150});
  Settle();
  EXPECT_EQ(items, QStringList({"Properties", "Resize window"}));
  EXPECT_EQ(title, "Modify Hot Area Information");
  EXPECT_EQ(g_diagram.HotAreaList[0].Name, "Valve");
}

TEST_F(DiagramEditingTest, InASmallChildWindowTheToolBarLeavesTheHomeButtonInSight) {
  AddHotArea(g_diagram, {.Name = "Pump", .Area = {10, 10, 60, 40}});
  TDiagramForm* child = DiagramWindow(g_diagram.HotAreaList[0].ChildWindowNo);
  ASSERT_NE(child, nullptr);
  child->Show();
  // Makes the window so small that the tool bar and the Home button compete for the same room.
  child->Frame()->resize(460, 300);
  Settle();
  if (child->IsRunMode()) child->HideorShowToolBar();
  ASSERT_TRUE(child->IsEditMode());
  Settle();
  QPushButton* home = nullptr;
  for (QPushButton* button : child->Canvas()->findChildren<QPushButton*>())
    if (button->text() == "Home") home = button;
  ASSERT_NE(home, nullptr);
  ASSERT_TRUE(home->isVisibleTo(child));
  const QWidget* tools = child->Tools()->parentWidget();
  // The two widgets have different parents, so both places are converted to the child window's
  // coordinates before they are compared.
  const QRect tools_place(tools->mapTo(child, QPoint()), tools->size());
  const QRect home_place(home->mapTo(child, QPoint()), home->size());
  EXPECT_FALSE(tools_place.intersects(home_place));
  Screenshot(*child->Frame(), "diagram_child_edit_mode");
  child->HideorShowToolBar();
  Settle();
  // In edit mode the button is moved up out of the tool bar's way. Back in run mode it must be
  // lower than that, so its y is greater.
  EXPECT_GT(home->mapTo(child, QPoint()).y(), home_place.y()) << "back in its corner in run mode";
}

TEST_F(DiagramEditingTest, ADoubleClickOnALineNamesItAndOnABoxTurnsIt) {
  AddBox({20, 20, 120, 20}, ObjectKind::Line);
  AddBox({200, 100, 300, 150});
  OnDialog([](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Diagram Line Characteristics");
    auto* name = dialog.findChild<QLineEdit*>("NameEdit");
    ASSERT_TRUE(name && name->isVisibleTo(&dialog));
    // Typing the name is enough to bind the ends: the caption of X1 is already underlined before
    // OK is pressed.
    name->setText("Pipe");
    for (const QLabel* caption : dialog.findChildren<QLabel*>())
      if (caption->text() == "X1") {
        EXPECT_TRUE(caption->font().underline()) << "X1 is bound to Pipe.X1";
      }
    Screenshot(dialog, "diagram_line_dialog");
    ClickButton(dialog, "OK");
  });
  QTest::mouseDClick(Canvas(), Qt::LeftButton, {}, {70, 20});
  Settle();
  const PlotObjectRec& line = g_diagram.ObjectList[0].Object;
  // Entry 2 of PositionVar binds the second x. The new variable starts with the line's present
  // place, so Pipe.X2 is 120.
  EXPECT_EQ(line.PositionVar[2], FindVariable(MainModule(), "Pipe.X2"));
  EXPECT_EQ(MainModule().Variables[line.PositionVar[2]].Value, 120);
  EXPECT_TRUE(CanUndo(g_diagram)) << "The dialog took a backup";

  OnDialog([](QDialog& dialog) {
    EXPECT_EQ(dialog.findChild<QLineEdit*>("NameEdit")->text(), "Pipe") << "Reopened with its name";
    ClickButton(dialog, "Cancel");
  });
  QTest::mouseDClick(Canvas(), Qt::LeftButton, {}, {70, 20});
  Settle();
  // Opening the dialog replaced the backup from the first visit, and Cancel then drops it, so not
  // even the earlier change can be undone.
  EXPECT_FALSE(CanUndo(g_diagram)) << "Cancel drops the backup";

  OnDialog([](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Diagram Object Characteristics");
    // Angles are reduced to one turn: 725 - 2 * 360 = 5.
    dialog.findChild<QLineEdit*>("AngleEdit")->setText("725");
    Screenshot(dialog, "diagram_box_dialog");
    ClickButton(dialog, "OK");
  });
  QTest::mouseClick(Canvas(), Qt::LeftButton, {}, {250, 120});
  QTest::mouseDClick(Canvas(), Qt::LeftButton, {}, {250, 120});
  Settle();
  EXPECT_EQ(g_diagram.ObjectList[1].Object.Angle, 5);
  EXPECT_THAT(Selected(), ElementsAre(false, false));
}

TEST_F(DiagramEditingTest, SwitchingModesKeepsTheRoomOfTheDiagram) {
  Settle();
  const QSize client = Form().ClientSize();
  Form().HideorShowToolBar();
  Settle();
  ASSERT_TRUE(Form().IsRunMode());
  // The room for the diagram must stay the same in both directions, so the outer window changes
  // its height instead.
  EXPECT_EQ(Form().ClientSize(), client) << "The window shrinks by the status bar it hides";
  Form().HideorShowToolBar();
  Settle();
  EXPECT_EQ(Form().ClientSize(), client);
}

TEST_F(DiagramEditingTest, ACopyOfTheWholeWindowShowsItsCheckBoxesAndRadioGroups) {
  AddBox({10, 10, 60, 60});
  CheckBoxRec box;
  box.Bounds = {300, 200, 400, 220};
  box.Caption = "Insulated";
  box.Checked = true;
  g_diagram.CheckBoxList.push_back(box);
  RadioGroupRec group;
  group.Bounds = {100, 300, 250, 380};
  group.Caption = "Fluid";
  group.Buttons = {{"Water", ""}, {"Air", ""}};
  g_diagram.RadioGroupList.push_back(group);
  // Nothing is selected, so the whole window is copied instead of single items.
  Layer().CopytoClip();
  const QImage picture = qvariant_cast<QImage>(QGuiApplication::clipboard()->mimeData()->imageData());
  ASSERT_FALSE(picture.isNull());
  // The bitmap may be drawn at a finer grain than the window's pixels.
  const qreal scale = picture.width() / 420.0;
  EXPECT_NEAR(picture.height() / scale, 400, 2) << "The extent takes in the check box and the radio group";
  // Scales an area given in window pixels to the bitmap and stops at the first dark pixel, so it
  // tells that something was drawn there but not what.
  const auto inked = [&](QRect area) {
    for (int y = area.top() * scale; y <= area.bottom() * scale; ++y)
      for (int x = area.left() * scale; x <= area.right() * scale; ++x)
        if (qGray(picture.pixel(x, y)) < 128) return true;
    return false;
  };
  // The area takes in only the left 12 pixels of the check box, so the caption cannot pass for the
  // square.
  EXPECT_TRUE(inked({300, 202, 12, 12})) << "The square of the check box";
  EXPECT_TRUE(inked({100, 306, 150, 74})) << "The frame and buttons of the group";
}

TEST_F(DiagramEditingTest, ACopyOfTheWholeWindowTakesInItsBackgroundPicture) {
  g_diagram.Main.Background = BackgroundPicture{8, 2540, 1270, BlueLeftHalf()};
  g_diagram.Main.PictureBounds = {200, 150, 0, 0};
  AddBox({10, 10, 60, 60});
  // The picture's size in pixels is asked from the window and not assumed, and the later checks
  // are worked out from it.
  const QRect background = Form().BackgroundRect();
  Layer().CopytoClip();
  const QImage picture = qvariant_cast<QImage>(QGuiApplication::clipboard()->mimeData()->imageData());
  ASSERT_FALSE(picture.isNull());
  // Here the scale comes from the height, the picture's lower edge plus the margin of 20, which
  // leaves the width as an independent check. The tolerance of 2 allows for rounding.
  const qreal scale = picture.height() / (background.bottom() + 20.0);
  EXPECT_NEAR(picture.width() / scale, background.right() + 20, 2) << "The extent takes in the picture";
  // The sample is blue in its left half only, so a point 20 pixels in must be blue and one 80
  // pixels in white. This shows that the picture itself was drawn and in the right place.
  EXPECT_EQ(picture.pixelColor((QPointF(background.topLeft() + QPoint(20, 25)) * scale).toPoint()),
            QColor(0, 0, 255));
  EXPECT_EQ(picture.pixelColor((QPointF(background.topLeft() + QPoint(80, 25)) * scale).toPoint()),
            Qt::white);
}

TEST_F(DiagramEditingTest, AFormattedTextTakesTheObjectDialogThatCanFillTheWindow) {
  g_diagram.ObjectList.push_back(
      {.Object = {.Kind = ObjectKind::FormattedText, .Bounds = {100, 100, 300, 200}},
       .RichText = "{\\rtf1 Pump}"});
  // The object was added to the list directly, without AddBox, so the canvas is repainted here.
  Canvas()->repaint();
  OnDialog([](QDialog& dialog) {
    EXPECT_FALSE(dialog.findChild<QLineEdit*>("AngleEdit")->isVisibleTo(&dialog))
        << "A control does not turn";
    auto* fill = dialog.findChild<QCheckBox*>("FillWindowCB");
    ASSERT_TRUE(fill && fill->isVisibleTo(&dialog));
    fill->setChecked(true);
    Screenshot(dialog, "diagram_control_dialog");
    ClickButton(dialog, "OK");
  });
  // The point is 2 pixels inside the left edge, on the rim of the text's area.
  QTest::mouseDClick(Canvas(), Qt::LeftButton, {}, {102, 150});
  Settle();
  const PlotObjectRec& object = g_diagram.ObjectList[0].Object;
  EXPECT_TRUE(object.FillWindow);
  // Filling the window replaces the object's own width of 200 with that of the client area.
  EXPECT_EQ(object.Bounds.Width(), Form().ClientSize().width());
  EXPECT_FALSE(object.Selected);
}

}  // namespace
}  // namespace zor
