#include "desktop/plotsetup/modify_plot_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "desktop/plotsetup/plot_window_link.h"
#include "engine/analysis/table_run.h"
#include "engine/plot/plot_commit.h"
#include "engine/plot/plot_list.h"
#include "tests/desktop_support/desktop_test.h"
#include "tests/support/table_runs.h"

namespace zor {
namespace {

// Plot 1 of y = x^2 and z = x^3 over x = 0 .. 4.
class ModifyPlotDialogTest : public DesktopTest {
 protected:
  ModifyPlotDialogTest() {
    MakeRuns("y=x^2; z=x^3", {{"x", {0, 1, 2, 3, 4}}, {"y"}, {"z"}});
    EXPECT_TRUE(DoSolveTable());
    PlotSetup setup = PlotSetup::ForNewPlot(false);
    EXPECT_TRUE(CommitPlot(setup, ProposeChoices(setup, 1, {2, 3})).Done);
    ShowCommittedPlot(setup.CurvePlot);
  }

  static TModPlot& Of(QDialog& dialog) { return dynamic_cast<TModPlot&>(dialog); }
};

TEST_F(ModifyPlotDialogTest, CentimetresSizeTheFrameAndASmallSizeIsRefused) {
  OnDialog([](QDialog& dialog) {
    TModPlot& modify = Of(dialog);
    EXPECT_EQ(dialog.windowTitle(), "Modify Plot 1: Plot 1");
    ASSERT_EQ(modify.PlotListBox()->count(), 2);
    EXPECT_TRUE(modify.PlotListBox()->item(1)->text().startsWith("2.  z"));
    Screenshot(dialog, "modify_plot");
    modify.WidthUnits()->click();
    EXPECT_EQ(modify.WidthUnits()->text(), "cm");
    modify.Width()->setText("1");
    ClickButton(dialog, "OK");
    EXPECT_TRUE(dialog.isVisible());
    modify.Width()->setText("15");
    ClickButton(dialog, "OK");
  });
  Run(Command::ModifyPlot);
  EXPECT_EQ(PlotOf(1)->Settings.Frame.Width(), 567);  // 15 / 2.54 inches at 96 pixels an inch
}

TEST_F(ModifyPlotDialogTest, CancelPutsBackDeletedCurvesTheSizeAndTheExchange) {
  PlotOf(1)->Curves[1].Y.Upper.Errors = {1, 2, 3, 4, 5};
  const MPRRec before = *PlotOf(1);
  OnDialog([](QDialog& dialog) {
    TModPlot& modify = Of(dialog);
    modify.Width()->setText("3");
    modify.XChange()->setChecked(true);
    modify.ApplyClick();
    EXPECT_EQ(PlotOf(1)->Settings.Frame.Width(), 3 * 96);
    EXPECT_EQ(PlotOf(1)->Curves[0].X.Values[2], 4);  // y = 4 at x = 2, now across
    modify.PlotListBox()->item(0)->setSelected(true);
    modify.DeleteClick();
    EXPECT_EQ(PlotOf(1)->Curves.size(), 0U);
    ClickButton(dialog, "Cancel");
  });
  Run(Command::ModifyPlot);
  EXPECT_EQ(*PlotOf(1), before);
}

TEST_F(ModifyPlotDialogTest, AColourGoesToEverySelectedCurveAndDeletingAllRemovesThePlot) {
  OnDialog([](QDialog& dialog) {
    TModPlot& modify = Of(dialog);
    modify.PlotListBox()->selectAll();
    modify.ColorBox()->setCurrentIndex(4);
    modify.ApplyClick();
    ClickButton(dialog, "OK");
  });
  Run(Command::ModifyPlot);
  EXPECT_EQ(PlotOf(1)->Curves[0].ColorIndex, 4);
  EXPECT_EQ(PlotOf(1)->Curves[1].ColorIndex, 4);

  OnDialog([](QDialog& dialog) {
    TModPlot& modify = Of(dialog);
    modify.PlotListBox()->selectAll();
    modify.DeleteClick();
    ClickButton(dialog, "OK");
  });
  Run(Command::ModifyPlot);
  EXPECT_EQ(PlotCount(), 0);
}

TEST_F(ModifyPlotDialogTest, ACurveMovedRightGetsANewRightAxisWithItsTitle) {
  PlotOf(1)->Settings.Axes[kLeftY].AxisFontSize = 15;
  OnDialog([](QDialog& dialog) {
    TModPlot& modify = Of(dialog);
    ASSERT_TRUE(modify.Y2RB()->isEnabled());
    modify.Y2RB()->setChecked(true);
    ClickButton(dialog, "OK");
  });
  Run(Command::ModifyPlot);
  const MPRRec& plot = *PlotOf(1);
  EXPECT_EQ(plot.Curves[1].Y.Side, kSecondarySide);
  EXPECT_TRUE(plot.Settings.Axes[kRightY].AutoScale);
  EXPECT_EQ(plot.Settings.Axes[kRightY].AxisFontSize, 15);
  const auto titles = std::ranges::count_if(
      plot.Texts, [](const PlotTextRec& text) { return text.AxisLabelKind == AxisTitle::RightY; });
  EXPECT_EQ(titles, 1);
}

}  // namespace
}  // namespace zor
