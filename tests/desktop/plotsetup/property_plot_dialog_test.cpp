/*
 * Works the property plot dialog without its menu command: a test builds a TPropPlotDlg, picks a
 * fluid and then reads or presses its widgets. The fluid comes first because it decides which
 * diagram kinds and fields are offered. Calling accept checks the entries and, when they pass,
 * makes the plot, which then appears in the plot list and in a plot window.
 */
#include "desktop/plotsetup/property_plot_dialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "desktop/plot/plot_form.h"
#include "desktop/toolkit/help_window.h"
#include "engine/core/run_state.h"
#include "engine/plot/plot_list.h"
#include "tests/desktop_support/desktop_test.h"

namespace zor {
namespace {

using PropPlotDialogTest = DesktopTest;

// The name must match exactly one entry. A failed ASSERT leaves only this helper, so the calling
// test goes on with the fluid that was current.
void ChooseFluid(TPropPlotDlg& dialog, const char* name) {
  const QList<QListWidgetItem*> found = dialog.FluidList()->findItems(name, Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1);
  dialog.FluidList()->setCurrentItem(found.front());
}

TEST_F(PropPlotDialogTest, OffersTheFluidsLinesAndMakesThePlot) {
  TPropPlotDlg dialog;
  ChooseFluid(dialog, "R134a");
  // The first argument picks one of two groups of rows, the second a row counted from 1.
  EXPECT_TRUE(dialog.RowBox(false, 4)->isChecked());
  EXPECT_FALSE(dialog.RowBox(false, 5)->isChecked());
  EXPECT_TRUE(dialog.RowBox(true, 6)->isChecked());
  Screenshot(dialog, "property_plot_dialog_r134a");

  // "abc" in a checked row keeps the dialog open with the text selected.
  dialog.RowEdit(false, 2)->setText("abc");
  dialog.accept();
  EXPECT_EQ(dialog.result(), 0);
  EXPECT_EQ(dialog.RowEdit(false, 2)->selectedText(), "abc");
  EXPECT_EQ(PlotCount(), 0);

  dialog.RowEdit(false, 2)->setText("500");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  ASSERT_EQ(PlotCount(), 1);
  EXPECT_EQ(PlotOf(1)->Title, "T-s: R134a");
  Settle();
  TPlotForm& window = *FindChild<TPlotForm>();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(g_plots.ShownPlot, 1);
  Screenshot(window, "property_plot_r134a_ts");
}

TEST_F(PropPlotDialogTest, TypingAFluidsNameBringsItIntoView) {
  TPropPlotDlg dialog;
  dialog.show();
  QListWidget& fluids = *dialog.FluidList();
  fluids.setCurrentRow(0);
  fluids.setFocus();
  Settle();
  // The list's keyboard search joins keys typed in quick succession into one name. Starting from
  // row 0 means that the search itself has to move to the match.
  QTest::keyClicks(&fluids, "R134a");
  Settle();
  ASSERT_TRUE(fluids.currentItem());
  EXPECT_EQ(fluids.currentItem()->text(), "R134a");
  // Whole: as wide as its name, and within the list's height.
  const QRect item = fluids.visualItemRect(fluids.currentItem());
  EXPECT_TRUE(fluids.viewport()->rect().contains(item))
      << item.x() << " " << item.y() << " " << item.width() << " " << item.height();
  Screenshot(dialog, "property_plot_dialog_typed");
}

TEST_F(PropPlotDialogTest, LayoutFollowsTheFluid) {
  TPropPlotDlg dialog;
  ChooseFluid(dialog, "R134a");
  dialog.KindButton(DiagramKind::Th)->click();
  ChooseFluid(dialog, "N2");
  // Th is not offered for N2, so the choice made for R134a falls back to Ts.
  EXPECT_TRUE(dialog.KindButton(DiagramKind::Ts)->isChecked());
  EXPECT_FALSE(dialog.KindButton(DiagramKind::Th)->isEnabled());
  EXPECT_TRUE(dialog.QualityBox()->isHidden());

  ChooseFluid(dialog, "AirH2O");
  // isVisibleTo asks whether the widget would appear along with the dialog, so the check holds
  // even while the dialog itself is not on screen.
  EXPECT_TRUE(dialog.PressureEdit()->isVisibleTo(&dialog));
  EXPECT_FALSE(dialog.KindButton(DiagramKind::Ts)->isVisibleTo(&dialog));
  Screenshot(dialog, "property_plot_dialog_airh2o");
  // Equal limits leave no range to draw, so accept refuses them and selects the upper entry for
  // retyping.
  dialog.HighEdit()->setText(dialog.LowEdit()->text());
  dialog.accept();
  EXPECT_EQ(dialog.result(), 0);
  EXPECT_EQ(dialog.HighEdit()->selectedText(), dialog.HighEdit()->text())
      << dialog.LowEdit()->text().toStdString();
}

TEST_F(PropPlotDialogTest, FluidInfoOpensTheHelpPageOfABuiltInFluid) {
  TPropPlotDlg dialog;
  ChooseFluid(dialog, "Nitrogen");
  dialog.findChild<QPushButton*>("FluidInfo")->click();
  EXPECT_TRUE(boxes_.empty());
  ASSERT_NE(HelpWindowIfOpen(), nullptr);
  EXPECT_EQ(HelpWindowIfOpen()->LineShown(), "The real fluids");
  // The help window does not close with the dialog, so it is closed here and does not stay open
  // after the test.
  HelpWindowIfOpen()->close();
}

TEST_F(PropPlotDialogTest, TheGroupToggleChecksOrClearsEveryRow) {
  TPropPlotDlg dialog;
  ChooseFluid(dialog, "R134a");
  // With some rows checked, the first click clears them all. The second checks only rows that hold
  // a value, so row 1 returns and row 6 does not.
  dialog.GroupToggle(false)->click();
  for (int r = 1; r <= kIsolineRows; ++r) EXPECT_FALSE(dialog.RowBox(false, r)->isChecked());
  EXPECT_EQ(dialog.GroupToggle(false)->text(), "[ ]");
  dialog.GroupToggle(false)->click();
  EXPECT_TRUE(dialog.RowBox(false, 1)->isChecked());
  EXPECT_FALSE(dialog.RowBox(false, 6)->isChecked());  // a blank row stays unchecked
}

}  // namespace
}  // namespace zor
