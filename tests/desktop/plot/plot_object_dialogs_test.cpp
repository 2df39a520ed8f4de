/*
 * Drives the line and box property dialogs of a plot through their widgets and checks what reaches
 * the plot's object records. The fixture owns one plot and hands it to the dialogs through an
 * owner object that also carries a repaint callback. A test selects objects first, then builds a
 * dialog, edits its widgets and presses a button, because the selection decides what the dialog
 * shows and changes. The records are compared after the button press.
 */
#include "desktop/plot/plot_object_dialogs.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>

#include "desktop/toolkit/color_panel.h"
#include "desktop/toolkit/help_window.h"
#include "engine/core/run_state.h"
#include "tests/desktop_support/desktop_test.h"

namespace zor {
namespace {

// A plot with a line from (10, 20) to (30, 40) and a rounded rectangle, both selected.
class PlotObjectDialogsTest : public DesktopTest {
 protected:
  // The order matters: LineObject() and Rectangle() find these records by index 0 and 1. The
  // negative AnimationFrame stands for "from frame 3 on": the line dialog shows it as 3 with ">=".
  PlotObjectDialogsTest() {
    plot_.Objects.push_back({.Kind = ObjectKind::Line,
                             .Bounds = {10, 20, 30, 40},
                             .ArrowKind = ArrowHead::Open,
                             .ArrowSize = 4,
                             .Selected = true,
                             .AnimationFrame = -3});
    plot_.Objects.push_back(
        {.Kind = ObjectKind::Rectangle, .Bounds = {100, 100, 200, 150}, .ArrowSize = 12, .Selected = true});
  }

  // Refers into the Objects vector, so a reference kept across a push_back or a deletion may
  // dangle. Call it again instead.
  PlotObjectRec& LineObject() { return plot_.Objects[0]; }
  PlotObjectRec& Rectangle() { return plot_.Objects[1]; }
  void SelectOnly(size_t index) {
    for (size_t i = 0; i < plot_.Objects.size(); ++i) plot_.Objects[i].Selected = i == index;
  }
  static QLineEdit* Edit(QDialog& dialog, const char* name) { return dialog.findChild<QLineEdit*>(name); }

  // Must stay declared before owner_, which is initialised from it; members are built in
  // declaration order.
  MPRRec plot_;
  int repaints_ = 0;
  PlotObjectsOwner owner_{plot_, [this] { ++repaints_; }};
};

TEST_F(PlotObjectDialogsTest, LineStyleGoesToEverySelectedObjectButTheArrowOnlyToLines) {
  // Set before the dialog is built; without animation the frame controls are hidden, as the next
  // test checks.
  plot_.Settings.AnimationMode = PlotAnimation::Once;
  TPlotLineDlg dialog(owner_);
  ASSERT_TRUE(dialog.HasLine());
  EXPECT_EQ(dialog.windowTitle(), "Plot Line Characteristics");
  EXPECT_FALSE(dialog.EndEdit(0)->isEnabled()) << "Two objects are selected";
  EXPECT_EQ(dialog.SpinFrame()->value(), 3);
  EXPECT_EQ(dialog.EqualGreaterCB()->currentText(), ">=");
  EXPECT_FALSE(dialog.findChild<QCheckBox*>("HideB")->isVisibleTo(&dialog));
  dialog.show();
  Screenshot(dialog, "plot_line_dialog");

  // Entry 0 drops the ">=", so the frame is stored as plain 3 and no longer as -3.
  dialog.EqualGreaterCB()->setCurrentIndex(0);
  // Line styles count from 1 and the box from 0, so entry 1 is stored as style 2.
  dialog.LineBox()->setCurrentIndex(1);
  dialog.SizeBar()->setValue(9);
  dialog.SetArrowKind(ArrowHead::Filled);
  ClickButton(dialog, "OK");
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(LineObject().AnimationFrame, 3);
  EXPECT_EQ(LineObject().ArrowKind, ArrowHead::Filled);
  EXPECT_EQ(LineObject().ArrowSize, 9);
  EXPECT_EQ(Rectangle().LineStyle, 2);
  // ArrowSize does double duty: the arrow's size on a line, the corner rounding on a rectangle.
  // Writing the 9 to both records would reshape the rectangle.
  EXPECT_EQ(Rectangle().ArrowSize, 12) << "A co-selected rectangle keeps its corners";
  EXPECT_EQ(Rectangle().ArrowKind, ArrowHead::None);
  EXPECT_FALSE(LineObject().Selected || Rectangle().Selected);
  EXPECT_GT(repaints_, 0);
  EXPECT_FALSE(g_document.DocumentUnchanged);
}

TEST_F(PlotObjectDialogsTest, LineEndsAreCheckedBeforeAnythingIsWritten) {
  SelectOnly(0);
  TPlotLineDlg dialog(owner_);
  EXPECT_FALSE(dialog.AnimationGroup()->isVisibleTo(&dialog)) << "The plot is not animated";
  dialog.show();
  // The end edits follow the order of Bounds: 1 is Top and 2 is Right. 9999 is accepted and cut to
  // the screen width, while an empty text is refused.
  dialog.EndEdit(2)->setText("9999");
  dialog.EndEdit(1)->setText("");
  dialog.LineBox()->setCurrentIndex(3);
  ClickButton(dialog, "OK");
  EXPECT_TRUE(dialog.isVisible()) << "An empty Y1 keeps the dialog open";
  // One bad edit holds back the whole dialog: neither the valid line style nor the new right end
  // has been written.
  EXPECT_EQ(LineObject().LineStyle, 1);
  EXPECT_EQ(LineObject().Bounds, (SmallRectRec{10, 20, 30, 40}));

  dialog.EndEdit(1)->setText("25");
  ClickButton(dialog, "OK");
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(LineObject().Bounds.Right, dialog.screen()->geometry().width());
  EXPECT_EQ(LineObject().Bounds.Top, 25);
  EXPECT_EQ(LineObject().LineStyle, 4);
}

TEST_F(PlotObjectDialogsTest, DeleteRemovesOnlyTheSelectedObjectsOfTheDialogsKind) {
  // There are now four objects, three of them selected: the line, the rectangle and this picture.
  // Delete takes the rectangle and this picture, and leaves the line although it is selected.
  plot_.Objects.push_back({.Kind = ObjectKind::Picture, .Bounds = {0, 0, 50, 50}, .Selected = true});
  plot_.Objects.push_back({.Kind = ObjectKind::Picture, .Bounds = {60, 0, 90, 50}});
  {
    TPlotBoxDlg dialog(owner_);
    EXPECT_TRUE(dialog.findChild<QComboBox*>("FillStyleBox")->isVisibleTo(&dialog) &&
                dialog.findChild<QSlider*>("CurveBar")->isVisibleTo(&dialog))
        << "A rectangle is edited first";
    ClickButton(dialog, "Delete");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  ASSERT_EQ(plot_.Objects.size(), 2U);
  EXPECT_EQ(plot_.Objects[0].Kind, ObjectKind::Line);
  EXPECT_EQ(plot_.Objects[1].Bounds.Left, 60) << "The unselected picture stays";
}

TEST_F(PlotObjectDialogsTest, AnEllipseHasAHelpPageOfItsOwn) {
  SelectOnly(1);
  EXPECT_EQ(HelpTopicOf(TPlotLineDlg(owner_)), 69) << "with no line selected, too";
  EXPECT_EQ(HelpTopicOf(TPlotBoxDlg(owner_)), 238);
  // The kind is changed before another dialog is built, so the new dialog meets an ellipse.
  Rectangle().Kind = ObjectKind::Ellipse;
  EXPECT_EQ(HelpTopicOf(TPlotBoxDlg(owner_)), 239);
}

TEST_F(PlotObjectDialogsTest, TheAspectLockScalesTheOtherSize) {
  SelectOnly(1);
  // A ratio of 2 to 1: width 200 gives height 100, then height 25 gives width 50. With the lock
  // off, width 70 leaves the 25 alone.
  Rectangle().Bounds = {0, 0, 100, 50};
  TPlotBoxDlg dialog(owner_);
  dialog.show();
  dialog.AspectCB()->setChecked(true);
  dialog.WidthE()->setText("200");
  EXPECT_EQ(dialog.HeightE()->text(), "100");
  dialog.HeightE()->setText("25");
  EXPECT_EQ(dialog.WidthE()->text(), "50");
  dialog.AspectCB()->setChecked(false);
  dialog.WidthE()->setText("70");
  EXPECT_EQ(dialog.HeightE()->text(), "25");
  ClickButton(dialog, "OK");
  EXPECT_EQ(Rectangle().Bounds, (SmallRectRec{0, 0, 70, 25}));
}

TEST_F(PlotObjectDialogsTest, FillChoicesFollowEachOther) {
  SelectOnly(1);
  Rectangle().FillPattern = FillPatternKind::Solid;
  Rectangle().FillColor = 0x0000FF;
  TPlotBoxDlg dialog(owner_);
  dialog.show();
  Screenshot(dialog, "plot_box_dialog");
  dialog.FillStyleBox()->setCurrentIndex(0);
  EXPECT_EQ(dialog.FillColorBox()->Value(), kWhite) << "No fill is white";
  EXPECT_EQ(dialog.FillStyleBox()->itemText(1), "Opaque");

  // The handler has to be in place before Choose() opens the colour picker, since it is what
  // answers the picker.
  OnDialog([](QDialog& picker) {
    static_cast<QColorDialog&>(picker).setCurrentColor(QColor(0, 128, 0));
    picker.accept();
  });
  dialog.FillColorBox()->Choose();
  // The fill was set to entry 0 above; picking a colour moves it to entry 1, "Opaque", which OK
  // stores as Solid.
  EXPECT_EQ(dialog.FillStyleBox()->currentIndex(), 1) << "A colour needs a fill";
  ClickButton(dialog, "OK");
  EXPECT_EQ(Rectangle().FillPattern, FillPatternKind::Solid);
  // Red and blue are both zero here, so the expected value is the same in either byte order.
  EXPECT_EQ(Rectangle().FillColor, 0x008000u);
}

}  // namespace
}  // namespace zor
