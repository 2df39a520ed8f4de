/*
 * Drives the X-Y-Z plot set-up dialog as a user would and checks both the texts it proposes and
 * the plots it leaves in the plot list. A test first hands OnDialog a handler, then runs the
 * command that opens the dialog; the handler works the controls and ends by closing the dialog,
 * which lets the command return. Handlers must therefore be queued before the command, in the
 * order in which their dialogs open. Checks on the finished plots come after the command, while
 * flags captured by reference carry out what could be seen only while the dialog stood open.
 */
#include "desktop/plotsetup/contour_setup_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

#include "desktop/macros/interpreter.h"
#include "desktop/plotsetup/modify_plot_dialog.h"
#include "desktop/toolkit/text.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/number_parse.h"
#include "engine/plot/band_grid.h"
#include "engine/plot/plot_list.h"
#include "tests/desktop_support/desktop_test.h"
#include "tests/support/sample_tables.h"
#include "tests/support/table_runs.h"

namespace zor {
namespace {

// Gives each test the bowl table, from which the expected proposals follow: x and y run from -1 to
// 1, and z from 0 in the middle to 1 + 1 = 2 at the corners. A test that needs other data
// overwrites the table's cells or adds a table of its own.
class ContourSetupDialogTest : public DesktopTest {
 protected:
  ContourSetupDialogTest() {
    // z = x² + y² on an 11 x 11 lattice over -1..1.
    NewBowlTable();
    // The choices outlive the dialog, and a plot made by one test would otherwise set the starting
    // values of the next one in the same process.
    g_contour_defaults = {};  // as the program starts
  }

  // The texts go in unchecked, so a test can also enter a level that is no number. Nothing is
  // judged until OK is clicked.
  static void SetLevels(TContourSetup& dialog, const char* min, const char* max, const char* step) {
    dialog.LevelMinBox()->setText(min);
    dialog.LevelMaxBox()->setText(max);
    dialog.LevelStepBox()->setText(step);
  }
};

TEST_F(ContourSetupDialogTest, ProposesTheLimitsAndMakesLabelledContours) {
  OnDialog([](QDialog& box) {
    auto& dialog = dynamic_cast<TContourSetup&>(box);
    EXPECT_EQ(dialog.windowTitle(), "X-Y-Z Plot Setup");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("MinXV")->text(), "-1");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("MaxYV")->text(), "1");
    EXPECT_EQ(dialog.LevelMinBox()->text(), "0");
    EXPECT_EQ(dialog.LevelMaxBox()->text(), "2");
    EXPECT_EQ(dialog.LevelStepBox()->text(), "0.2");
    EXPECT_TRUE(dialog.TypeButton(ContourType::Lines)->isChecked());
    // Both ends count as levels: 0.25, 0.5 and 0.75 make the three curves expected below.
    SetLevels(dialog, "0.25", "0.75", "0.25");
    Screenshot(dialog, "contour_setup");
    ClickButton(dialog, "OK");
  });
  Run(Command::ContourPlot);
  ASSERT_EQ(PlotCount(), 1);
  EXPECT_EQ(PlotOf(1)->Curves.size(), 3u);
  EXPECT_EQ(PlotOf(1)->Title, "Plot 1");
  TGForm* window = FindChild(ChildWindowTag::Plot);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsShown());
  Settle();
  Screenshot(*window, "contour_plot_window");

  // Over the contour plot, bands cannot be chosen and the lines join its curves.
  OnDialog([](QDialog& box) {
    auto& dialog = dynamic_cast<TContourSetup&>(box);
    // The button counts as unavailable whether it is disabled itself or through the group that
    // holds it.
    EXPECT_FALSE(dialog.TypeButton(ContourType::Bands)->isEnabled() &&
                 dialog.TypeButton(ContourType::Bands)->parentWidget()->isEnabled());
    EXPECT_EQ(dialog.findChild<QLineEdit*>("TitleEdit")->text(), "Plot 1");
    // These levels, 1.25, 1.5 and 1.75, add three curves to the three already there. The plot
    // count stays at 1 and the curve count becomes 6.
    SetLevels(dialog, "1.25", "1.75", "0.25");
    ClickButton(dialog, "OK");
  });
  RunContourSetup(/*overlay=*/true);
  ASSERT_EQ(PlotCount(), 1);
  EXPECT_EQ(PlotOf(1)->Curves.size(), 6u);
}

// Each box is taken as it stands, so a proposal must read back as covering the data, whatever digit count
// the previous proposal left in the digit box.
TEST_F(ContourSetupDialogTest, ProposedLimitsReadBackAsCoveringTheData) {
  TableRec& table = TablesOf(TableKind::Lookup).Tables[1];
  // Column 2 gets the row number and column 3 repeats these six values, so row 7 holds 100 again.
  // The two columns need very different digit counts: whole numbers in one, steps of a few tenths
  // in the other.
  const Real rise[] = {100, 100.3L, 100.6L, 100.9L, 101.1L, 101.3L};
  for (int row = 1; row <= table.Rows; ++row) {
    table.Column(2).Cell(row).Value = row;
    table.Column(3).Cell(row).Value = rise[(row - 1) % 6];
  }
  OnDialog([](QDialog& box) {
    auto& dialog = dynamic_cast<TContourSetup&>(box);
    const auto value = [&](const char* name) {
      return TryParseNumber(ToEngineText(dialog.findChild<QLineEdit*>(name)->text()));
    };
    // Choosing a row in code does not emit itemClicked, so the signal is sent by hand to make the
    // dialog propose limits as it does after a real click.
    const auto click_x = [&](int row) {
      dialog.XList()->setCurrentRow(row);
      emit dialog.XList()->itemClicked(dialog.XList()->item(row));
    };
    EXPECT_GE(TryParseNumber(ToEngineText(dialog.LevelMaxBox()->text())), 101.3L);
    // A tenth of the z range: (101.3 - 100) / 10 = 0.13, just as the plain bowl's 0 to 2 gives
    // 0.2.
    EXPECT_EQ(dialog.LevelStepBox()->text(), "0.13");
    // Column 2 leaves 0 digits in the box, which 0.2 does not read back in.
    for (const int row : {2, 1, 2}) {
      // List rows count from 0, so row 2 is column 3. The second visit to it is the critical one,
      // since it comes after column 2 has changed the digit box.
      click_x(row);
      const std::string shown = ToEngineText(dialog.findChild<QLineEdit*>("MaxXV")->text());
      // The bounds below are those of column 3; the visit to column 2 serves only to leave its
      // digit count behind.
      if (row == 1) continue;
      EXPECT_LE(value("MinXV"), 100.0L) << shown;
      EXPECT_GE(value("MaxXV"), 101.3L) << shown;
      EXPECT_GT(value("IntervalVX"), 0.0L) << shown;
    }
    // Seven steps of 0.2 from 100 reach 101.4, the first step that covers 101.3.
    EXPECT_EQ(dialog.findChild<QLineEdit*>("MaxXV")->text(), "101.4");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("IntervalVX")->text(), "0.2");
    dialog.reject();
  });
  Run(Command::ContourPlot);
}

TEST_F(ContourSetupDialogTest, ALogSwitchWritesThePowersOfTenInTheStyleShownAndThenTurnsAutomatic) {
  OnDialog([](QDialog& box) {
    auto& dialog = dynamic_cast<TContourSetup&>(box);
    // The style is held in the buttons' own texts, so setting them is enough to choose it.
    dialog.findChild<QPushButton*>("XStylebox")->setText("F");
    dialog.findChild<QPushButton*>("XDigitBox")->setText("2");
    dialog.findChild<QRadioButton*>("LogX")->click();
    // Two decimals show that the limits were written while F and 2 still stood in the buttons. Had
    // the buttons turned to A and 0 first, the texts would not carry the fixed decimals.
    EXPECT_EQ(dialog.findChild<QLineEdit*>("MinXV")->text(), "0.10");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("MaxXV")->text(), "10.00");
    EXPECT_TRUE(dialog.findChild<QLineEdit*>("IntervalVX")->isHidden());
    EXPECT_EQ(dialog.findChild<QPushButton*>("XStylebox")->text(), "A");
    EXPECT_EQ(dialog.findChild<QPushButton*>("XDigitBox")->text(), "0");
    dialog.reject();
  });
  Run(Command::ContourPlot);
}

// The first opening labels no contours; a macro's plot leaves its choices for the next opening, as the
// dialog's own plots do.
TEST_F(ContourSetupDialogTest, TheChoicesStartPlainAndFollowTheLastPlotMadeAlsoByAMacro) {
  OnDialog([](QDialog& box) {
    auto& dialog = dynamic_cast<TContourSetup&>(box);
    EXPECT_FALSE(dialog.LegendBox()->isChecked());
    EXPECT_EQ(dialog.findChild<QSlider*>("ResolutionInd")->value(), 0);
    dialog.reject();
  });
  Run(Command::ContourPlot);

  // The macro's choices differ from the starting ones, with x and y swapped, bands instead of
  // lines, the legend on and resolution 3 instead of 0. Defaults left untouched would thus fail
  // the checks below.
  ASSERT_EQ(ExecuteMacroLine("NEWCONTOURPLOT  TABLE=LOOK1  X=y  Y=x  Z=z  TYPE=ColorBands  LEGEND=YES  "
                             "RESOLUTION=3"),
            MacroResult::Completed);
  OnDialog([](QDialog& box) {
    auto& dialog = dynamic_cast<TContourSetup&>(box);
    EXPECT_TRUE(dialog.LegendBox()->isChecked());
    EXPECT_TRUE(dialog.TypeButton(ContourType::Bands)->isChecked());
    EXPECT_EQ(dialog.findChild<QSlider*>("ResolutionInd")->value(), 3);
    EXPECT_EQ(dialog.XList()->currentItem()->text(), "y");
    Screenshot(dialog, "contour_setup_remembered");
    dialog.reject();
  });
  Run(Command::ContourPlot);
}

// Only a step of 0 is refused; a level that is no number keeps its own box in view.
TEST_F(ContourSetupDialogTest, ARefusedLevelFocusesItsBox) {
  OnDialog([](QDialog& box) {
    auto& dialog = dynamic_cast<TContourSetup&>(box);
    // Each case spoils one box and leaves the others valid, so the focus can only have moved
    // because of that box.
    for (const auto& [min, step, refused] :
         {std::tuple{"low", "0.25", dialog.LevelMinBox()}, {"0.25", "0", dialog.LevelStepBox()}}) {
      SetLevels(dialog, min, "0.75", step);
      ClickButton(dialog, "OK");
      EXPECT_TRUE(dialog.isVisible());
      // focusWidget names the child that holds the focus within the dialog, even when the window
      // system has not made the dialog the active window.
      EXPECT_EQ(dialog.focusWidget(), refused) << min << " " << step;
    }
    // The sign of the step does not matter: -0.25 is accepted and still gives the three levels
    // 0.25, 0.5 and 0.75.
    SetLevels(dialog, "0.25", "0.75", "-0.25");
    ClickButton(dialog, "OK");
    EXPECT_FALSE(dialog.isVisible());
  });
  Run(Command::ContourPlot);
  ASSERT_EQ(PlotCount(), 1);
  EXPECT_EQ(PlotOf(1)->Curves.size(), 3u);
}

TEST_F(ContourSetupDialogTest, TooSmallAnIntervalKeepsTheDialogOpen) {
  bool still_open = false;
  OnDialog([&](QDialog& box) {
    auto& dialog = dynamic_cast<TContourSetup&>(box);
    dialog.TypeButton(ContourType::Bands)->click();
    // A step of 0.001 over 0 to 1 lies below the limit that the message names, 0.004016. The
    // refusal leaves the dialog open, so the same handler can enter a coarser step and click OK
    // again.
    SetLevels(dialog, "0", "1", "0.001");
    ClickButton(dialog, "OK");
    // Kept for after the command, because the second OK closes the dialog.
    still_open = dialog.isVisible();
    SetLevels(dialog, "0", "2", "0.25");
    ClickButton(dialog, "OK");
  });
  Run(Command::ContourPlot);
  EXPECT_TRUE(still_open);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(
      boxes_[0],
      "The interval is too small.  For the specified range, the lower limit for the interval is 0.004016.");
  ASSERT_EQ(PlotCount(), 1);
  EXPECT_EQ(PlotOf(1)->Curves.front().Kind, PlotKind::ColorBands);
}

TEST_F(ContourSetupDialogTest, AnEditOf2DTableDataKeepsItsPlacingOfTheColumnsAndRows) {
  OnDialog([](QDialog& box) {
    auto& dialog = dynamic_cast<TContourSetup&>(box);
    dialog.TypeButton(ContourType::Bands)->click();
    dialog.SetTableData2D(true);
    // The x limits place the table's cells along the axis and cannot be read from the data. 0 to
    // 10 differs from the bowl's own -1 to 1, so the edit below shows whether they were kept or
    // proposed anew.
    dialog.findChild<QLineEdit*>("MinXV")->setText("0");
    dialog.findChild<QLineEdit*>("MaxXV")->setText("10");
    SetLevels(dialog, "0", "2", "0.5");
    ClickButton(dialog, "OK");
  });
  Run(Command::ContourPlot);
  ASSERT_EQ(PlotCount(), 1);
  ASSERT_EQ(PlotOf(1)->Curves.front().ZColumn, kTableDataZ);
  OnDialog([](QDialog& box) {
    auto& dialog = dynamic_cast<TContourSetup&>(box);
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("TableRB")->isChecked());
    EXPECT_TRUE(dialog.ZList()->isHidden());
    EXPECT_EQ(dialog.findChild<QLineEdit*>("MaxXV")->text(), "10");
    EXPECT_EQ(dialog.LevelStepBox()->text(), "0.5");
    dialog.LevelStepBox()->setText("0.25");
    ClickButton(dialog, "OK");
  });
  EXPECT_TRUE(RunContourUpdate(1, 0, true));
  const std::optional<BandGridView> grid = ReadBandGrid(PlotOf(1)->Curves.front());
  ASSERT_TRUE(grid);
  // 0.25 is exact in binary, so the step can be compared without a tolerance.
  EXPECT_EQ(grid->LevelStep, 0.25L);
  EXPECT_EQ(grid->X1, 10);
  // The choice of data is remembered: the next dialogs start from three columns again.
  OnDialog([](QDialog& box) {
    dynamic_cast<TContourSetup&>(box).SetTableData2D(false);
    ClickButton(box, "Cancel");
  });
  Run(Command::ContourPlot);
}

TEST_F(ContourSetupDialogTest, AParametricTableProposesTheRunsThatItSolves) {
  TableRec& runs = MakeRuns("z = x^2 + y^2", {{"x", {0, 1, 2, 3, 4, 5}}, {"y", {5, 4, 3, 2, 1, 0}}, {"z"}});
  // Runs 2 to 5 of the six are chosen so that neither end matches the whole table; a proposal of 1
  // to 6 would fail.
  runs.FirstRun = 2;
  runs.LastRun = 5;
  OnDialog([](QDialog& box) {
    auto& dialog = dynamic_cast<TContourSetup&>(box);
    dialog.findChild<QComboBox*>("WhichTableBox")
        ->setCurrentIndex(dialog.findChild<QComboBox*>("WhichTableBox")->findText("Parametric Table"));
    EXPECT_EQ(dialog.findChild<QSpinBox*>("SpinFirst")->value(), 2);
    EXPECT_EQ(dialog.findChild<QSpinBox*>("SpinLast")->value(), 5);
    ClickButton(dialog, "Cancel");
  });
  Run(Command::ContourPlot);
}

TEST_F(ContourSetupDialogTest, TheRunsOfAnIntegralTableAreItsTabs) {
  // These runs bring x, y and z into being as variables, so that the columns of the integral table
  // can refer to them by index.
  const TableRec& runs = MakeRuns("z = x^2 + y^2", {{"x", {0}}, {"y", {0}}, {"z"}});
  TableRec integral = MakeTable(TableKind::Integral, "Integral Table", 25, 3);
  for (int c = 1; c <= 3; ++c) {
    TableColumnRec& column = integral.Column(c);
    column.VariableIndex = runs.Column(c).VariableIndex;
    // Each column holds two stored runs of different lengths, 25 and 30 rows. The table itself is
    // made with 25 rows, so a 30 further down can only come from the second run.
    column.RunSnapshots = {std::vector<Real>(25, c), std::vector<Real>(30, c)};
  }
  AddTable(std::move(integral));
  Settle();
  OnDialog([](QDialog& box) {
    auto& dialog = dynamic_cast<TContourSetup&>(box);
    auto* kinds = dialog.findChild<QComboBox*>("WhichTableBox");
    kinds->setCurrentIndex(kinds->findText("Integral Table"));
    auto* tabs = dialog.findChild<QComboBox*>("TableIDBox");
    ASSERT_FALSE(tabs->isHidden());
    ASSERT_EQ(tabs->count(), 2);
    tabs->setCurrentIndex(1);
    EXPECT_EQ(dialog.findChild<QSpinBox*>("SpinLast")->value(), 30);
    // Choosing a tab in the dialog also switches the table itself to that run, not just the
    // dialog's row range.
    EXPECT_EQ(CurrentTable(TableKind::Integral)->Rows, 30) << "the window shows run 2";
    ClickButton(dialog, "Cancel");
  });
  Run(Command::ContourPlot);
}

TEST_F(ContourSetupDialogTest, AbortWhileGriddingRemovesThePlotAndKeepsTheDialogOpen) {
  bool still_open = false;
  OnDialog([&](QDialog& box) {
    auto& dialog = dynamic_cast<TContourSetup&>(box);
    auto* bar = dialog.findChild<QProgressBar*>("ProgressBar1");
    // The signal arrives while the click on OK is still at work, which is how Abort can be pressed
    // in the middle of the gridding. Values of 0 are passed over, as is any that comes while the
    // Abort button is not visible.
    QObject::connect(bar, &QProgressBar::valueChanged, &dialog, [&](int value) {
      if (value > 0 && dialog.AbortButton()->isVisible()) dialog.AbortButton()->click();
    });
    SetLevels(dialog, "0.25", "1.75", "0.25");
    // Taken before OK, since the dialog grows to make room for the bar while it works.
    const QSize size = dialog.size();
    ClickButton(dialog, "OK");
    still_open = dialog.isVisible();
    EXPECT_FALSE(dialog.AbortButton()->isVisible());
    EXPECT_EQ(dialog.size(), size) << "the room of the bar is given back";
    ClickButton(dialog, "Cancel");
  });
  Run(Command::ContourPlot);
  EXPECT_TRUE(still_open);
  EXPECT_EQ(PlotCount(), 0);
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(ContourSetupDialogTest, AClickOnTheZGroupOfA3DPlotChoosesTheColourVariable) {
  OnDialog([](QDialog& box) {
    auto& dialog = dynamic_cast<TContourSetup&>(box);
    auto* surface = dialog.findChild<QRadioButton*>("Plot3DRB");
    // A click on a disabled button does nothing in Qt, so the choice is enabled first.
    surface->setEnabled(true);
    surface->click();
    EXPECT_TRUE(dialog.findChild<QLineEdit*>("IntervalVX")->isHidden());
    EXPECT_TRUE(dialog.LevelStepBox()->isHidden());
    EXPECT_EQ(dialog.LegendBox()->text(), "Include legend");
    // Each call switches the group between the z variable and the colour variable. Each side keeps
    // its own selection, which the round trip below checks with row 2 for z and row 0 for the
    // colour.
    dialog.GroupBox3Click();
    EXPECT_EQ(dialog.ZGroup()->title(), "[ Color Variable ]");
    EXPECT_FALSE(dialog.LevelMinBox()->isEnabled());
    // The colour variable's range shows in the z boxes.
    dialog.ZList()->setCurrentRow(0);
    emit dialog.ZList()->itemClicked(dialog.ZList()->item(0));
    // Row 0 is x, whose range is -1 to 1. The boxes show it but stay disabled, unlike those of the
    // z variable.
    EXPECT_EQ(dialog.LevelMinBox()->text(), "-1");
    EXPECT_EQ(dialog.LevelMaxBox()->text(), "1");
    // Back to the z variable, as it was.
    dialog.GroupBox3Click();
    EXPECT_EQ(dialog.ZGroup()->title(), "[ Z-Axis Variable ]");
    EXPECT_EQ(dialog.ZList()->currentRow(), 2);
    EXPECT_EQ(dialog.LevelMaxBox()->text(), "2");
    EXPECT_TRUE(dialog.LevelMinBox()->isEnabled());
    // And in again: the colour variable chosen before.
    dialog.GroupBox3Click();
    EXPECT_EQ(dialog.ZList()->currentRow(), 0);
    // Lines bring every box back.
    dialog.TypeButton(ContourType::Lines)->click();
    EXPECT_EQ(dialog.ZGroup()->title(), "Contour Variable");
    EXPECT_FALSE(dialog.LevelStepBox()->isHidden());
    EXPECT_TRUE(dialog.LevelMinBox()->isEnabled());
    ClickButton(dialog, "Cancel");
  });
  Run(Command::ContourPlot);
  EXPECT_EQ(PlotCount(), 0);
}

TEST_F(ContourSetupDialogTest, UpdateContoursOpensOnTheBandCurveAndRemakesItInPlace) {
  OnDialog([](QDialog& box) {
    auto& dialog = dynamic_cast<TContourSetup&>(box);
    dialog.TypeButton(ContourType::Gradient)->click();
    dialog.SmoothingBar()->setValue(2);
    SetLevels(dialog, "0.25", "1.75", "0.25");
    dialog.findChild<QLineEdit*>("TitleEdit")->setText("Bowl");
    ClickButton(dialog, "OK");
  });
  Run(Command::ContourPlot);
  ASSERT_EQ(PlotCount(), 1);
  bool updated = false;
  // This handler is for Modify Plot, and the one queued after it is for the set-up dialog that the
  // update button opens. The click returns only when that inner dialog has closed, so the checks
  // after it already see the remade curve.
  OnDialog([&](QDialog& box) {
    auto& modify = dynamic_cast<TModPlot&>(box);
    ASSERT_FALSE(modify.BandedUpdateButton()->isHidden());
    EXPECT_TRUE(modify.BandedUpdateButton()->isEnabled());
    // Unticked before the update so that the set-up dialog has to take the legend choice from
    // here; the plot made earlier does not supply it.
    modify.BandedLegendBox()->setChecked(false);
    modify.BandedUpdateButton()->click();
    // The 0.5 typed as the lowest level is in the curve before Modify Plot itself is confirmed.
    EXPECT_EQ(PlotOf(1)->Curves[0].Y.Values[3], 0.5L);
    EXPECT_EQ(modify.TitleEdit()->text(), "Bowl");
    EXPECT_TRUE(modify.GradientCB()->isChecked());
    ClickButton(box, "OK");
  });
  OnDialog([&](QDialog& box) {
    auto& dialog = dynamic_cast<TContourSetup&>(box);
    EXPECT_EQ(dialog.XList()->currentItem()->text(), "x");
    EXPECT_EQ(dialog.ZList()->currentItem()->text(), "z");
    EXPECT_TRUE(dialog.TypeButton(ContourType::Gradient)->isChecked());
    EXPECT_FALSE(dialog.LegendBox()->isChecked()) << "from Modify Plot's legend box";
    EXPECT_EQ(dialog.SmoothingBar()->value(), 2);
    EXPECT_EQ(dialog.findChild<QLineEdit*>("MinXV")->text(), "-1");
    EXPECT_EQ(dialog.LevelMinBox()->text(), "0.25");
    EXPECT_EQ(dialog.LevelStepBox()->text(), "0.25");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("TitleEdit")->text(), "Bowl");
    dialog.LevelMinBox()->setText("0.5");
    ClickButton(dialog, "OK");
    // Stays false if the inner dialog never opens or refuses the OK.
    updated = !dialog.isVisible();
  });
  EXPECT_TRUE(RunModifyPlot());
  EXPECT_TRUE(updated);
  ASSERT_EQ(PlotCount(), 1);
  // One curve in one plot shows that the update replaced the bands and did not add a second set.
  ASSERT_EQ(PlotOf(1)->Curves.size(), 1u);
  EXPECT_EQ(PlotOf(1)->Curves[0].Kind, PlotKind::ColorBands);
  EXPECT_FALSE(PlotOf(1)->Settings.ColorScale);
}

}  // namespace
}  // namespace zor
