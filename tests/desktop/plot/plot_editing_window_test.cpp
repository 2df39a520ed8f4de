#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>

#include "desktop/plot/plot_export.h"
#include "desktop/plot/plot_form.h"
#include "desktop/plot/plot_toolbar.h"
#include "desktop/toolkit/commands.h"
#include "desktop/toolkit/picture.h"
#include "engine/core/errors.h"
#include "engine/documents/drawing/plot_clipboard.h"
#include "tests/desktop_support/desktop_test.h"

namespace zor {
namespace {

using testing::ElementsAre;

// y = x² over x = 0..10 in a frame from (100, 70) to (500, 370), with two texts inside it.
MPRRec EditedPlot(std::string title = "Plot 1") {
  PlotRec curve{.X = {.Min = 0, .Max = 10, .Step = 2}, .Y = {.Min = 0, .Max = 100, .Step = 20}};
  for (int x = 0; x <= 10; ++x) {
    curve.X.Values.push_back(x);
    curve.Y.Values.push_back(x * x);
  }
  MPRRec plot{.Title = std::move(title),
              .Settings = {.Frame = {100, 70, 500, 370},
                           .WindowWidth = 700,
                           .WindowHeight = 480,
                           .ToolbarLeft = 560,
                           .ToolbarTop = 40},
              .Curves = {curve}};
  plot.Texts = {{.Text = "first", .Bounds = {200, 150, 260, 170}, .FontSize = 12},
                {.Text = "second", .Bounds = {300, 250, 370, 270}, .FontSize = 12}};
  return plot;
}

class PlotEditingWindowTest : public DesktopTest {
 protected:
  PlotEditingWindowTest() {
    g_plots.PlotList = {EditedPlot(), EditedPlot("Plot 2")};
    ShowPlot(1);
    Settle();
    // The measured sizes of the texts differ by font; the tests place them where they say.
    Plot().Texts[0].Bounds = {200, 150, 260, 170};
    Plot().Texts[1].Bounds = {300, 250, 370, 270};
  }
  ~PlotEditingWindowTest() override { PlotDialogs() = saved_dialogs_; }

  static TPlotForm& Window() { return *FindChild<TPlotForm>(); }
  static MPRRec& Plot() { return g_plots.PlotList[g_plots.ShownPlot - 1]; }
  static QWidget* Area() { return Window().PlotArea(); }
  // The records count the tab strip in; the plot's widget starts below it.
  static QPoint At(int x, int y) { return {x, y - kPlotTabHeight}; }

  static void Move(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys) {
    QMouseEvent move(QEvent::MouseMove, point, Area()->mapToGlobal(point), Qt::NoButton, buttons, keys);
    QApplication::sendEvent(Area(), &move);
  }
  static void Click(QPoint at, Qt::KeyboardModifiers keys = {}) {
    QTest::mouseClick(Area(), Qt::LeftButton, keys, at);
    Settle();
  }
  // A press, two steps and a release; `during` looks at the window before the release.
  static void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = {},
                   const std::function<void()>& during = {}) {
    QTest::mousePress(Area(), Qt::LeftButton, keys, from);
    for (const QPoint point : {(from + to) / 2, to}) Move(point, Qt::LeftButton, keys);
    if (during) during();
    QTest::mouseRelease(Area(), Qt::LeftButton, keys, to);
    Settle();
  }
  static void Key(Qt::Key key, Qt::KeyboardModifiers keys = {}) {
    QTest::keyClick(Area(), key, keys);
    Settle();
  }
  static std::vector<int> TextLefts() {
    std::vector<int> lefts;
    for (const PlotTextRec& text : Plot().Texts) lefts.push_back(text.Bounds.Left);
    return lefts;
  }
  static std::string Clipboard(const char* type) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(type) ? data->data(type).toStdString() : std::string();
  }

  PlotWindowDialogs saved_dialogs_ = PlotDialogs();
};

TEST_F(PlotEditingWindowTest, AClickSelectsADragMovesAndUndoPutsItBack) {
  Click(At(210, 160));
  EXPECT_TRUE(Plot().Texts[0].Selected);
  Click(At(310, 260), Qt::ShiftModifier);
  EXPECT_EQ(Window().NTextItemsSelected(), 2);
  EXPECT_EQ(Window().StateOf(EditOperation::Copy).Caption, "&Copy Texts");
  EXPECT_EQ(Window().StateOf(EditOperation::Cut).Caption, "Cu&t Texts");
  Screenshot(Window(), "plot_texts_selected");
  Click(At(310, 260), Qt::ShiftModifier);
  EXPECT_FALSE(Plot().Texts[1].Selected);

  Drag(At(210, 160), At(250, 190), {}, [] { Screenshot(Window(), "plot_text_dragged"); });
  EXPECT_THAT(TextLefts(), ElementsAre(240, 300));
  EXPECT_EQ(Plot().Texts[0].Bounds.Top, 180);
  ASSERT_TRUE(Window().StateOf(EditOperation::Undo).Enabled);
  Window().Perform(EditOperation::Undo);
  EXPECT_THAT(TextLefts(), ElementsAre(200, 300));
  Window().Perform(EditOperation::Undo);
  EXPECT_THAT(TextLefts(), ElementsAre(240, 300));
}

TEST_F(PlotEditingWindowTest, ABandSelectsWhatLiesInsideAndWithoutTheToolBarZooms) {
  Drag(At(190, 140), At(209, 160));  // 19 x 20
  EXPECT_EQ(Window().NTextItemsSelected(), 0);
  Drag(At(190, 140), At(280, 180), {}, [] { Screenshot(Window(), "plot_band"); });
  EXPECT_EQ(Window().NTextItemsSelected(), 1);
  EXPECT_TRUE(Plot().Texts[0].Selected);

  Window().ToolBar()->ZoomBtn->click();
  Drag(At(110, 80), At(300, 220));
  ASSERT_EQ(g_plots.PlotList.size(), 3u);
  EXPECT_EQ(g_plots.ShownPlot, 3);
  EXPECT_FALSE(Window().ToolBar()->ZoomBtn->isChecked());

  Window().SelectTab(0);
  Window().ShowToolBar(false);
  Drag(At(200, 120), At(300, 220));
  ASSERT_EQ(g_plots.PlotList.size(), 4u);
  EXPECT_EQ(g_plots.ShownPlot, 4);
  EXPECT_EQ(Plot().Title, "Plot 1 (zoom)");
  EXPECT_DOUBLE_EQ(Plot().Curves[0].X.Min, 2.5);
  EXPECT_DOUBLE_EQ(Plot().Curves[0].X.Max, 5);
  EXPECT_DOUBLE_EQ(Plot().Curves[0].X.Step, 0.5);
  Screenshot(Window(), "plot_zoomed");
}

TEST_F(PlotEditingWindowTest, ArrowKeysMoveTheSelectionOrChangePlots) {
  Click(At(210, 160));
  for (int press = 0; press < 10; ++press) Key(Qt::Key_Right);
  EXPECT_EQ(Plot().Texts[0].Bounds.Left, 200 + 1 + 9 * 5);
  Key(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(Plot().Texts[0].Bounds.Top, 151);
  // Undo takes the whole run back, and the plot holds each text once.
  Window().Perform(EditOperation::Undo);
  EXPECT_THAT(TextLefts(), ElementsAre(200, 300));

  // Esc lets go of an error that waits to be shown.
  Fail(Msg::Cancelled);
  Key(Qt::Key_Escape);
  EXPECT_FALSE(Failed());

  Window().UnselectAll();
  Key(Qt::Key_Right);
  EXPECT_EQ(g_plots.ShownPlot, 2);
  Key(Qt::Key_Right);
  EXPECT_EQ(g_plots.ShownPlot, 2);
  Key(Qt::Key_Left);
  EXPECT_EQ(g_plots.ShownPlot, 1);
}

TEST_F(PlotEditingWindowTest, AlignSpacesTheSelectedItemsEqually) {
  Plot().Texts.push_back({.Text = "third", .Bounds = {210, 300, 250, 320}, .FontSize = 12});
  Click(At(210, 160));
  Click(At(310, 260), Qt::ShiftModifier);
  Click(At(220, 310), Qt::ShiftModifier);
  ASSERT_TRUE(Window().ToolBar()->AlignButton->isEnabled());
  OnDialog([](QDialog& dialog) {
    for (QRadioButton* button : dialog.findChildren<QRadioButton*>())
      if (button->text() == "&Space Equally") button->setChecked(true);
    Screenshot(dialog, "plot_align_dialog");
    ClickButton(dialog, "OK");
  });
  Window().ToolBar()->AlignButton->click();
  Settle();
  // From the leftmost to the left of the rightmost, in steps of (300 - 200) / 2.
  EXPECT_THAT(TextLefts(), ElementsAre(200, 300, 250));
  EXPECT_EQ(Window().NTextItemsSelected(), 0);
  Window().Perform(EditOperation::Undo);
  EXPECT_THAT(TextLefts(), ElementsAre(200, 300, 210));
}

TEST_F(PlotEditingWindowTest, CtrlArrowsShiftTheRightAxisLabelsWithoutChangingPlots) {
  PlotRec right = Plot().Curves[0];
  right.LineNo = 2;
  right.Y.Side = kSecondarySide;
  Plot().Curves.push_back(right);
  Key(Qt::Key_Right, Qt::ControlModifier);
  Key(Qt::Key_Right, Qt::ControlModifier);
  Key(Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(Plot().Settings.Y2LabelOffset, 1);
  EXPECT_EQ(g_plots.ShownPlot, 1);
  // Without an upper axis, Ctrl+Up changes nothing.
  Key(Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(Plot().Settings.X2LabelOffset, 0);
}

TEST_F(PlotEditingWindowTest, ShiftAndCtrlHeldReadTheCoordinatesUntilOneIsReleased) {
  QCursor::setPos(Area()->mapToGlobal(At(300, 220)));
  QTest::keyPress(Area(), Qt::Key_Control, Qt::ShiftModifier | Qt::ControlModifier);
  Move(At(300, 220), Qt::NoButton, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(Window().Readout(), "X=5.000   Y=50.00");
  QTest::keyPress(Area(), Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier);  // taken, not passed on
  QTest::keyRelease(Area(), Qt::Key_Control, Qt::ShiftModifier);
  EXPECT_TRUE(Window().Readout().isEmpty());
  EXPECT_FALSE(Window().findChild<QStatusBar*>()->isVisible());
}

TEST_F(PlotEditingWindowTest, APastedPictureShrinksToTheWindowAndEmptiesTheClipboard) {
  const QSize room = Area()->parentWidget()->size();
  const Picture large{room * 2, "Large", [](QPainter& painter) { painter.drawLine(0, 0, 50, 50); }};
  PutPictureOnClipboard(large, PictureKind::Picture);
  ASSERT_TRUE(Window().StateOf(EditOperation::Paste).Enabled);
  Window().Perform(EditOperation::Paste);
  ASSERT_EQ(Plot().Objects.size(), 1u);
  const PlotObjectRec& picture = Plot().Objects[0];
  EXPECT_EQ(picture.Kind, ObjectKind::Picture);
  EXPECT_EQ(picture.DiagramWindow, 0);
  EXPECT_EQ(picture.Bounds.Left, 20);
  EXPECT_NEAR(picture.Bounds.Width(), room.width(), 2);
  EXPECT_LE(picture.Bounds.Height(), room.height() + 2);
  EXPECT_FALSE(Window().StateOf(EditOperation::Paste).Enabled);
}

TEST_F(PlotEditingWindowTest, TheGripEdgesAndCtrlDragChangeTheFrame) {
  Drag(At(500, 370), At(900, 670), {}, [] { Screenshot(Window(), "plot_frame_resized"); });
  EXPECT_EQ(Plot().Settings.Frame, (SmallRectRec{100, 70, 900, 670}));
  EXPECT_EQ(Plot().Texts[0].FontSize, 24);
  EXPECT_EQ(Plot().Texts[0].Bounds.Left, 300);
  Window().Perform(EditOperation::Undo);
  EXPECT_EQ(Plot().Settings.Frame, (SmallRectRec{100, 70, 500, 370}));

  Drag(At(100, 200), At(60, 200));
  EXPECT_DOUBLE_EQ(Plot().Curves[0].X.Min, -1);
  EXPECT_EQ(Plot().Settings.Frame.Left, 100);

  Drag(At(300, 300), At(100, 320), Qt::ControlModifier);
  EXPECT_EQ(Plot().Settings.Frame.Left, 50);
  EXPECT_EQ(Plot().Settings.Frame.Top, 90);
}

TEST_F(PlotEditingWindowTest, CrosshairsReadTheValuesUnderThePointer) {
  CurveAxis& x = Plot().Curves[0].X;
  x.Min = 1;
  x.Max = 1000;
  x.Log = true;
  Plot().Settings.Frame = {100, 70, 400, 370};
  Window().ToolBar()->CrossHairsButton->click();
  Move(At(200, 220), Qt::NoButton, {});
  EXPECT_TRUE(Window().findChild<QStatusBar*>()->isVisible());
  EXPECT_EQ(Window().Readout(), "X=10   Y=50.00");
  Screenshot(Window(), "plot_crosshairs");
  Window().ToolBar()->CrossHairsButton->click();
  EXPECT_FALSE(Window().findChild<QStatusBar*>()->isVisible());
}

TEST_F(PlotEditingWindowTest, TheDrawingToolsStartFromTheLastItemOfTheirKind) {
  Window().ToolBar()->LineButton->click();
  Drag(At(120, 100), At(220, 140));
  ASSERT_EQ(Plot().Objects.size(), 1u);
  const PlotObjectRec& first = Plot().Objects[0];
  EXPECT_EQ(first.Bounds, (SmallRectRec{120, 100, 220, 140}));
  EXPECT_EQ(first.ArrowKind, ArrowHead::None);
  EXPECT_EQ(first.ArrowSize, 3);
  EXPECT_EQ(first.PenColor, kBlack);

  Plot().Objects[0].LineStyle = 4;
  Plot().Objects[0].PenColor = 0x0000FF;
  Plot().Objects[0].ArrowKind = ArrowHead::Filled;
  Window().ToolBar()->LineButton->click();
  Drag(At(320, 100), At(420, 130), Qt::ShiftModifier);
  ASSERT_EQ(Plot().Objects.size(), 2u);
  EXPECT_EQ(Plot().Objects[1].Bounds, (SmallRectRec{320, 100, 420, 100}));
  EXPECT_EQ(Plot().Objects[1].LineStyle, 4);
  EXPECT_EQ(Plot().Objects[1].ArrowKind, ArrowHead::Filled);

  Window().ToolBar()->BoxButton->click();
  Drag(At(110, 210), At(150, 230), Qt::ShiftModifier, [] { Screenshot(Window(), "plot_drawing_box"); });
  ASSERT_EQ(Plot().Objects.size(), 3u);
  EXPECT_EQ(Plot().Objects[2].Kind, ObjectKind::Rectangle);
  EXPECT_EQ(Plot().Objects[2].Bounds, (SmallRectRec{110, 210, 130, 230}));
  EXPECT_FALSE(Window().ToolBar()->BoxButton->isChecked());
  Screenshot(Window(), "plot_drawn_items");

  // Dragging the box moves it; its handle resizes it.
  Drag(At(120, 220), At(140, 240));
  EXPECT_EQ(Plot().Objects[2].Bounds, (SmallRectRec{130, 230, 150, 250}));
  Drag(At(150, 250), At(170, 260));
  EXPECT_EQ(Plot().Objects[2].Bounds, (SmallRectRec{130, 230, 170, 260}));
}

TEST_F(PlotEditingWindowTest, ItemsCopyInTheWindowsOwnFormsAndPasteBesideThemselves) {
  Click(At(210, 160));
  Window().Perform(EditOperation::Copy);
  EXPECT_EQ(Clipboard(kPlotTextsMimeType).size(), 8u + 408u);
  EXPECT_TRUE(Clipboard(kPlotObjectsMimeType).empty());

  Plot().Objects = {{.Kind = ObjectKind::Line, .Bounds = {120, 300, 200, 320}, .Selected = true}};
  Window().Perform(EditOperation::Copy);
  EXPECT_EQ(Clipboard(kPlotTextsMimeType).size(), 8u + 408u);
  EXPECT_EQ(Clipboard(kPlotObjectsMimeType).size(), 8u + 408u + 115u);
  EXPECT_EQ(Window().StateOf(EditOperation::Paste).Caption, "&Paste");

  Window().Perform(EditOperation::Paste);
  ASSERT_EQ(Plot().Texts.size(), 3u);
  EXPECT_EQ(Plot().Texts[2].Bounds.Left, 210);
  EXPECT_EQ(Plot().Texts[2].Text, "first");
  ASSERT_EQ(Plot().Objects.size(), 2u);
  EXPECT_EQ(Plot().Objects[1].Bounds, (SmallRectRec{130, 310, 210, 330}));

  // Into another plot, in the same place.
  Window().SelectTab(1);
  Window().Perform(EditOperation::Paste);
  EXPECT_EQ(Plot().Texts.back().Bounds.Left, 200);
}

// Cut moves the items as they are and leaves alone which plot was copied last; a picture of a plot makes it
// the one that was copied.
TEST_F(PlotEditingWindowTest, CutKeepsTheLockAndPicturesMarkThePlotAsCopied) {
  Window().SelectTab(1);
  Window().Perform(EditOperation::Copy);
  EXPECT_EQ(LastCopiedPlot(), 2);
  Window().SelectTab(0);
  const SmallRectRec bounds{120, 300, 200, 320};
  Plot().Objects = {{.Kind = ObjectKind::Line, .Bounds = bounds, .Selected = true, .Locked = true}};
  Window().Perform(EditOperation::Cut);
  EXPECT_TRUE(Plot().Objects.empty());
  EXPECT_EQ(LastCopiedPlot(), 2);
  Window().Perform(EditOperation::Paste);
  ASSERT_EQ(Plot().Objects.size(), 1u);
  EXPECT_EQ(Plot().Objects[0].Bounds, bounds);
  EXPECT_TRUE(Plot().Objects[0].Locked);

  ASSERT_TRUE(SavePlotPicture(Plot(), folder_ / "plot.png"));
  EXPECT_EQ(LastCopiedPlot(), 1);
  Window().SelectTab(1);
  RenderPlotMetafile(Plot());
  EXPECT_EQ(LastCopiedPlot(), 2);
}

TEST_F(PlotEditingWindowTest, CutAndDeleteMoveOnlyWhatIsSelected) {
  QGuiApplication::clipboard()->setText("kept");
  Key(Qt::Key_Delete);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
  EXPECT_FALSE(Window().StateOf(EditOperation::Cut).Enabled);
  EXPECT_FALSE(Window().StateOf(EditOperation::Delete).Enabled);

  Click(At(310, 260));
  Key(Qt::Key_Delete);
  ASSERT_EQ(Plot().Texts.size(), 1u);
  EXPECT_FALSE(Clipboard(kPlotTextsMimeType).empty());
  Window().Perform(EditOperation::Undo);
  EXPECT_EQ(Plot().Texts.size(), 2u);
}

TEST_F(PlotEditingWindowTest, DoubleClicksOpenTheDialogOfWhatIsUnderThem) {
  std::vector<std::string> opened;
  PlotDialogs().ModifyAxis = [&](PlotAxis axis) {
    opened.push_back("axis " + std::to_string(axis));
    return true;
  };
  PlotDialogs().ModifyPlot = [&] {
    opened.push_back("plot");
    return true;
  };
  PlotDialogs().EditText = [&](int index) {
    opened.push_back("text " + std::to_string(index));
    return true;
  };
  QTest::mouseDClick(Area(), Qt::LeftButton, {}, At(300, 380));
  QTest::mouseDClick(Area(), Qt::LeftButton, {}, At(80, 200));
  QTest::mouseDClick(Area(), Qt::LeftButton, {}, At(150, 300));
  QTest::mouseDClick(Area(), Qt::LeftButton, {}, At(320, 260));
  QTest::mouseClick(Area(), Qt::RightButton, {}, At(420, 300));
  Settle();
  EXPECT_THAT(opened, ElementsAre("axis 1", "axis 2", "plot", "text 1", "plot"));
}

TEST_F(PlotEditingWindowTest, ShowToolBarHidesItAndBringsItBackInside) {
  const auto caption = [] {
    Commands().Refresh();
    return Commands().Action(Command::ShowPlotToolBar)->text();
  };
  EXPECT_TRUE(Window().ToolBarShown());
  EXPECT_EQ(caption(), "Hide &Tool Bar");
  Run(Command::ShowPlotToolBar);
  EXPECT_FALSE(Window().ToolBarShown());
  EXPECT_EQ(caption(), "Show &Tool Bar");
  EXPECT_FALSE(Plot().Settings.ToolbarVisible);
  Window().ToolBar()->move(5000, 5000);
  Run(Command::ShowPlotToolBar);
  ASSERT_TRUE(Window().ToolBarShown());
  EXPECT_LE(Window().ToolBar()->geometry().right(), Window().width());
  EXPECT_LE(Window().ToolBar()->geometry().bottom(), Window().height());
}

TEST_F(PlotEditingWindowTest, TheItemDialogsEditTheShownPlot) {
  OnDialog([](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Format Text Item");
    dialog.findChild<QLineEdit*>("TextEdit")->setText("changed");
    ClickButton(dialog, "OK");
  });
  QTest::mouseDClick(Area(), Qt::LeftButton, {}, At(320, 260));
  Settle();
  EXPECT_EQ(Plot().Texts[1].Text, "changed");

  Plot().Objects.push_back({.Kind = ObjectKind::Line, .Bounds = {150, 100, 250, 100}});
  OnDialog([](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Plot Line Characteristics");
    dialog.findChild<QLineEdit*>("EndXE")->setText("300");
    ClickButton(dialog, "OK");
  });
  EXPECT_TRUE(PlotDialogs().EditObject(0));
  EXPECT_EQ(Plot().Objects[0].Bounds.Right, 300);
}

}  // namespace
}  // namespace zor
