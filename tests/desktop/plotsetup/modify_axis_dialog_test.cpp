/*
 * Runs the axis dialog through the ModifyAxes command on a plot made from a solved table. The
 * tests follow an edit from the entry boxes into the plot: limits typed for several axes in one
 * session, a limit bound to a variable, entries that are refused, and the way back by Cancel or
 * undo. Dialog steps and answers are set up before Run, because the dialog opens and closes within
 * that call. What the plot holds is checked after Run returns.
 */
#include "desktop/plotsetup/modify_axis_dialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

#include "desktop/plot/plot_painter.h"
#include "desktop/plotsetup/plot_window_link.h"
#include "engine/analysis/table_run.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/plot/plot_commit.h"
#include "engine/plot/plot_editing.h"
#include "engine/plot/plot_list.h"
#include "tests/desktop_support/desktop_test.h"
#include "tests/support/table_runs.h"

namespace zor {
namespace {

// A plot of y = x^2 over x = 0 .. 10: x runs 0..10 and y 0..100.
class ModifyAxisDialogTest : public DesktopTest {
 protected:
  // The order matters: the table has to be solved before its columns 1 and 2 can be plotted as x
  // and y, and the plot has to be committed before the command can work on it.
  ModifyAxisDialogTest() {
    std::vector<double> xs;
    for (int x = 0; x <= 10; ++x) xs.push_back(x);
    MakeRuns("y=x^2", {{"x", xs}, {"y"}});
    EXPECT_TRUE(DoSolveTable());
    PlotSetup setup = PlotSetup::ForNewPlot(false);
    EXPECT_TRUE(CommitPlot(setup, ProposeChoices(setup, 1, {2})).Done);
    ShowCommittedPlot(setup.CurvePlot);
  }

  // QLineEdit emits textEdited only for typing and not for setText, so the signal is raised here
  // to make the change count as a user's edit.
  static void TypeInto(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    emit edit->textEdited(text);
  }

  static TModAxisDlg& Of(QDialog& dialog) { return dynamic_cast<TModAxisDlg&>(dialog); }
  // Looks the plot up on each call, so it gives the curve as it stands after a command or an undo.
  const PlotRec& First() { return PlotOf(1)->Curves.front(); }
};

TEST_F(ModifyAxisDialogTest, AxesAreEditedInTurnAndANewNameBindsTheLimit) {
  OnDialog([](QDialog& dialog) {
    TModAxisDlg& axis = Of(dialog);
    EXPECT_EQ(dialog.windowTitle(), "Modify Axis for Plot 1");
    EXPECT_EQ(axis.Axis(), kBottomX);
    EXPECT_EQ(axis.MinVE()->text(), "0");
    EXPECT_EQ(axis.MaxVE()->text(), "10");
    EXPECT_FALSE(axis.AxisButton(kRightY)->isEnabled());
    Screenshot(dialog, "modify_axis");
    // The style and digit boxes show their letter beside their arrow, not under it.
    const int arrow = dialog.style()->pixelMetric(QStyle::PM_MenuButtonIndicator);
    // A child of the dialog, so that it takes the same style and font. Its size hint is the room
    // one letter needs without a menu arrow.
    QToolButton plain(&dialog);
    plain.setText("E");
    for (const char* name : {"Stylebox", "DigitBox"}) {
      const auto* box = dialog.findChild<QToolButton*>(name);
      ASSERT_TRUE(box);
      EXPECT_GE(box->width(), plain.sizeHint().width() + arrow) << name;
    }
    TypeInto(axis.MaxVE(), "20");
    // Going to another axis must keep the 20 typed for the x axis, which is checked once the
    // dialog has closed.
    axis.AxisButton(kLeftY)->click();
    EXPECT_EQ(axis.Axis(), kLeftY);
    EXPECT_EQ(axis.MaxVE()->text(), "100");
    // No variable has this name yet, so OK asks about it, and the Yes below lets it be created.
    TypeInto(axis.MaxVE(), "top");
    ClickButton(dialog, "OK");
  });
  AnswerWith("Yes");
  Run(Command::ModifyAxes);

  EXPECT_EQ(First().X.Max, 20);
  const int top = FindVariable(MainModule(), "top");
  ASSERT_GT(top, 0);
  // Element 1 of the limit variables belongs to the maximum.
  EXPECT_EQ(PlotOf(1)->Settings.Axes[kLeftY].AxisLimitVars[1], top);
  ASSERT_FALSE(boxes_.empty());
  EXPECT_NE(boxes_.back().find("to be the maximum for this scale"), std::string::npos);

  // Once the equations give it a value, the axis ends there.
  VariableRec& variable = MainModule().Variables[top];
  // Giving the variable a value by hand takes the place of solving. PreparePlot then moves the end
  // of the axis from 100 to 300.
  variable.Value = 300;
  variable.State = -1;
  PreparePlot(*PlotOf(1));
  EXPECT_EQ(First().Y.Max, 300);
}

TEST_F(ModifyAxisDialogTest, AutomaticScalingGreysTheFormatAndLettingGoOffersItAgain) {
  OnDialog([](QDialog& dialog) {
    TModAxisDlg& axis = Of(dialog);
    auto* style = dialog.findChild<QToolButton*>("Stylebox");
    auto* digits = dialog.findChild<QToolButton*>("DigitBox");
    // Clicked only when it is off, so the checks below start from automatic scaling whatever state
    // the dialog opened in.
    if (!axis.AutoRescaleCB()->isChecked()) axis.AutoRescaleCB()->click();
    EXPECT_EQ(style->text(), "A");
    EXPECT_FALSE(style->isEnabled());
    EXPECT_FALSE(digits->isEnabled());
    axis.AutoRescaleCB()->click();
    EXPECT_TRUE(style->isEnabled());
    EXPECT_TRUE(digits->isEnabled()) << "under A as well";
    EXPECT_TRUE(axis.MinVE()->isEnabled());
    // Choosing Automatic from the menu greys the digits again.
    style->menu()->actions().front()->trigger();
    EXPECT_FALSE(digits->isEnabled());
    ClickButton(dialog, "Cancel");
  });
  Run(Command::ModifyAxes);
}

TEST_F(ModifyAxisDialogTest, UndoAfterOkTakesTheAxisBack) {
  // A copy, since the record behind PlotOf(1) is itself changed by the command.
  const MPRRec before = *PlotOf(1);
  OnDialog([](QDialog& dialog) {
    TypeInto(Of(dialog).MaxVE(), "20");
    ClickButton(dialog, "OK");
  });
  Run(Command::ModifyAxes);
  // Without a real change here, the comparison after the undo would prove nothing.
  ASSERT_EQ(First().X.Max, 20);
  doUndo(*PlotOf(1));
  EXPECT_EQ(PlotOf(1)->Curves, before.Curves);
  EXPECT_EQ(PlotOf(1)->Settings, before.Settings);
}

TEST_F(ModifyAxisDialogTest, ARefusedEntryKeepsTheDialogOpenAndCancelPutsEverythingBack) {
  const MPRRec before = *PlotOf(1);
  OnDialog([](QDialog& dialog) {
    TModAxisDlg& axis = Of(dialog);
    TypeInto(axis.MaxVE(), "3");
    axis.AutoRescaleCB()->setChecked(false);
    TypeInto(axis.MinVE(), "1");
    // The interval of 2 would span the whole range.
    axis.AxisButton(kLeftY)->click();
    EXPECT_EQ(axis.Axis(), kBottomX);
    // Over the range 1 to 3 an interval of 0.5 gives four steps, so the same change of axis is now
    // accepted.
    axis.IntervalV()->setText("0.5");
    axis.AxisButton(kLeftY)->click();
    // A size of 0 is refused at OK. By now the x axis holds accepted edits as well, and Cancel has
    // to drop these along with the refused one.
    TypeInto(axis.SizeV(), "0");
    ClickButton(dialog, "OK");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(axis.Axis(), kLeftY);
    ClickButton(dialog, "Cancel");
  });
  Run(Command::ModifyAxes);
  EXPECT_EQ(*PlotOf(1), before);
}

}  // namespace
}  // namespace zor
