/*
 * Drives the plot text dialog through its own widgets and reads the outcome from the text items of
 * a one-plot global list. The dialog works on that list while it is open: a new item joins it on
 * construction, Apply and some list choices write to it at once, and OK or Cancel settles what
 * stays. The tests therefore look at the list between steps as well as at the end. Items are
 * looked up again by index after such steps, because adding one may move the others.
 */
#include "desktop/plot/plot_text_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include "desktop/toolkit/text.h"
#include "engine/plot/plot_list.h"
#include "tests/desktop_support/desktop_test.h"

namespace zor {
namespace {

// Plot 1: y = x² at x = 0 .. 4, with no texts yet.
class PlotTextDialogTest : public DesktopTest {
 protected:
  PlotTextDialogTest() {
    MPRRec plot;
    plot.Title = "Plot 1";
    plot.Settings.Frame = {60, 40, 460, 300};
    plot.Curves.push_back({.X = {.Values = {0, 1, 2, 3, 4}, .ColumnName = "x", .Max = 4},
                           .Y = {.Values = {0, 1, 4, 9, 16}, .ColumnName = "y", .Max = 16}});
    g_plots.PlotList = {plot};
    g_plots.ShownPlot = 1;
  }

  static MPRRec& Plot() { return g_plots.PlotList[0]; }
  static std::vector<PlotTextRec>& Texts() { return Plot().Texts; }
  // The returned reference holds only until the next item is added, so callers use it at once or
  // before opening a dialog.
  static PlotTextRec& AddItem(std::string text, int style = 0) {
    return Texts().emplace_back(
        PlotTextRec{.Text = std::move(text), .Bounds = {100, 100, 150, 120}, .FontStyle = style});
  }
};

TEST_F(PlotTextDialogTest, ABoldItemOpensWithItsStyleAsCodesAndIsSavedPlain) {
  AddItem("x_1", 1);
  TPlotTextDlg dialog(1, false, 0, {0});
  // The text reads \bx_1\\b: \b turns bold on, _ lowers the 1, a backslash ends the subscript and
  // \b turns bold off.
  EXPECT_EQ(dialog.TextEdit()->text(), "\\bx_1\\\\b");
  EXPECT_FALSE(dialog.AngleRB()->isEnabled()) << "A subscript cannot be set at an angle";
  dialog.show();
  Screenshot(dialog, "plot_text_dialog");
  ClickButton(dialog, "OK");
  EXPECT_EQ(Texts()[0].Text, "\\bx_1\\\\b");
  EXPECT_EQ(Texts()[0].FontStyle, 0);
}

TEST_F(PlotTextDialogTest, ApplyTwiceAddsOneItemAndCancelRemovesAllNewOnes) {
  AddItem("old");
  {
    TPlotTextDlg dialog(1, true);
    ASSERT_EQ(Texts().size(), 2U);
    EXPECT_EQ(Texts()[1].Visibility, -1) << "Hidden until committed";
    // The default size is 12, and 12 × 1.25 = 15.
    EXPECT_EQ(Texts()[1].FontSize, 15) << "A second item is a quarter larger";
    dialog.TextEdit()->setText("first");
    dialog.ApplyBtnClick();
    dialog.ApplyBtnClick();
    // The three are "old", the committed "first" and a fresh hidden item that waits for the next
    // text.
    ASSERT_EQ(Texts().size(), 3U) << "The second Apply re-applies and adds nothing";
    EXPECT_EQ(Texts()[1].Text, "first");
    dialog.TextEdit()->setText("second");
    // QLineEdit::setText does not emit textEdited, so the signal is sent by hand; after it, Apply
    // commits "second" and adds another pending item.
    emit dialog.TextEdit()->textEdited("second");  // as typing does
    dialog.ApplyBtnClick();
    EXPECT_EQ(Texts().size(), 4U);
    dialog.reject();
  }
  ASSERT_EQ(Texts().size(), 1U);
  EXPECT_EQ(Texts()[0].Text, "old");

  TPlotTextDlg dialog(1, true);
  dialog.ApplyBtnClick();
  ASSERT_EQ(Texts().size(), 3U);
  ClickButton(dialog, "OK");
  EXPECT_EQ(Texts().size(), 2U) << "OK drops the empty pending item";
  EXPECT_EQ(Texts()[1].Text, "New Text");
  EXPECT_EQ(Texts()[1].Visibility, 0);
}

TEST_F(PlotTextDialogTest, SizesOutOfRangeAreRefused) {
  AddItem("T");
  TPlotTextDlg dialog(1, false, 0, {0});
  dialog.show();
  for (const char* refused : {"0", "40000", "1.5"}) {
    dialog.SizeV()->setText(refused);
    ClickButton(dialog, "OK");
    EXPECT_TRUE(dialog.isVisible()) << refused;
    EXPECT_EQ(Texts()[0].FontSize, 12) << refused;
  }
  // A span's size has two digits.
  dialog.TextEdit()->setText("abc");
  // The selection is the single letter "b", so a size entered now concerns that span and not the
  // item.
  dialog.TextEdit()->setSelection(1, 1);
  dialog.SizeV()->setText("120");
  dialog.SizeVExit();
  EXPECT_EQ(dialog.TextEdit()->text(), "abc");
  dialog.TextEdit()->setSelection(1, 1);
  dialog.SizeV()->setText("20");
  dialog.SizeVExit();
  // One code sets 20 before the span and another returns to the item's 12 after it, which leaves
  // "c" at its old size.
  EXPECT_EQ(dialog.TextEdit()->text(), "a\\fs20b\\fs12c");
  EXPECT_EQ(dialog.SizeV()->text(), "12");
}

TEST_F(PlotTextDialogTest, TheIntegralItemShowsTheAreaUnderTheCurve) {
  TPlotTextDlg dialog(1, true);
  dialog.IntegralRB()->click();
  dialog.show();
  Screenshot(dialog, "plot_text_dialog_integral");
  ClickButton(dialog, "OK");
  ASSERT_EQ(Texts().size(), 1U);
  // The exact area is 4³ / 3 = 21.33. Straight lines between the five points would give 0.5 + 2.5
  // + 6.5 + 12.5 = 22, so the sum has to follow the curve.
  EXPECT_EQ(Texts()[0].Text, "\\s\xF2\\n y d(x) = 21.33");
  EXPECT_EQ(Texts()[0].VariableNo, -1);
}

TEST_F(PlotTextDialogTest, AnAccentNeedsASelectionAndALetterGoesInAtTheCaret) {
  TPlotTextDlg dialog(1, true);
  dialog.TextEdit()->setText("m");
  dialog.TextEdit()->deselect();
  dialog.PickSymbol(3, 22);
  ASSERT_EQ(boxes_.size(), 1U);
  EXPECT_THAT(boxes_[0], testing::HasSubstr("Please first select the text that is to receive the dot."));
  dialog.TextEdit()->selectAll();
  dialog.PickSymbol(3, 22);
  // Compared as engine text, where the accent's opening code holds the byte 1.
  EXPECT_EQ(ToEngineText(dialog.TextEdit()->text()), "\\\x01m\\.");
  dialog.TextEdit()->setText("d");
  dialog.TextEdit()->setCursorPosition(1);
  dialog.PickSymbol(1, 1);
  EXPECT_EQ(dialog.TextEdit()->text(), "d\\sa\\n");
  dialog.PickSymbol(1, 25);
  EXPECT_EQ(dialog.TextEdit()->text(), "d\\sa\\n") << "Outside the grid nothing goes in";
}

TEST_F(PlotTextDialogTest, CancelPutsBackWhatTheListsChangedAtOnce) {
  PlotTextRec& pinned = AddItem("peak");
  pinned.LegendLine = -1;
  pinned.PointIndex = 3;
  // A copy by value, since the dialog changes the item in the list itself.
  const PlotTextRec before = pinned;
  TPlotTextDlg dialog(1, false, 0, {0});
  EXPECT_EQ(dialog.PlotListBox()->currentIndex(), 1);
  EXPECT_EQ(dialog.SpinIndex()->value(), 3);
  dialog.SFontBox()->setCurrentIndex(2);
  // Setting the index in code does not emit activated, which Qt keeps for a user's choice.
  emit dialog.SFontBox()->activated(2);
  EXPECT_EQ(Texts()[0].PointIndex, 0) << "A face chosen unlinks the item at once";
  dialog.reject();
  EXPECT_EQ(Texts()[0], before);
}

TEST_F(PlotTextDialogTest, SeveralItemsTakeOnlyWhatWasChanged) {
  AddItem("a").ColorIndex = 2;
  AddItem("b").ColorIndex = 3;
  Texts()[1].FontSize = 20;
  TPlotTextDlg dialog(1, false, 0, {0, 1});
  EXPECT_EQ(dialog.windowTitle(), "Format Selected Text Items");
  dialog.show();
  Screenshot(dialog, "plot_text_dialog_several");
  EXPECT_TRUE(dialog.BoldCB()->isVisibleTo(&dialog));
  dialog.ColorBox()->setCurrentIndex(5);
  dialog.BoldCB()->setChecked(true);
  ClickButton(dialog, "OK");
  EXPECT_EQ(Texts()[1].ColorIndex, 5);
  EXPECT_EQ(Texts()[1].FontStyle, 1);
  EXPECT_EQ(Texts()[1].FontSize, 20) << "The size was not changed";
  // With several items bold goes into FontStyle and the text gains no codes, unlike a single item,
  // whose style is written into its text.
  EXPECT_EQ(Texts()[1].Text, "b");
}

TEST_F(PlotTextDialogTest, TheSymbolPickerFollowsThePressOfItsButton) {
  TPlotTextDlg dialog(1, true);
  dialog.show();
  dialog.TextEdit()->setText("");
  auto* button = dialog.findChild<QToolButton*>("Symbol1B");
  ASSERT_TRUE(button);
  QTest::mousePress(button, Qt::LeftButton);
  QWidget* picker = dialog.findChild<QWidget*>("Grid1");
  ASSERT_TRUE(picker && picker->isVisible());
  // The press's own release beside the grid leaves it open for a click; a release over cell 2 picks beta.
  QTest::mouseRelease(picker, Qt::LeftButton, {}, QPoint(-5, -5));
  EXPECT_TRUE(picker->isVisible());
  // The grid has six columns, so one and a half cells across and half a cell down is the middle of
  // the second cell in the first row.
  const int cell = picker->width() / 6;
  QTest::mouseMove(picker, QPoint(cell + cell / 2, cell / 2));
  QTest::mouseRelease(picker, Qt::LeftButton, {}, QPoint(cell + cell / 2, cell / 2));
  EXPECT_FALSE(picker->isVisible());
  EXPECT_EQ(dialog.TextEdit()->text(), "\\sb\\n");
}

}  // namespace
}  // namespace zor
