/*
 * Runs the Modify Plot dialog through its command on a plot of two curves taken from a solved
 * table. Apply and Delete change the plot while the dialog is still open, so the tests look at the
 * plot both from inside the dialog steps and after Run, and check that Cancel restores it. Where
 * one dialog opens another, the OnDialog steps are queued in the order the dialogs appear, the
 * outer one first, and the outer steps go on when the inner dialog has closed. Questions are
 * answered in the same way by AnswerWith, in the order they are asked.
 */
#include "desktop/plotsetup/modify_plot_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

#include "desktop/plot/hot_wire_prop_dialog.h"
#include "desktop/plot/plot_form.h"
#include "desktop/plotsetup/error_bar_dialog.h"
#include "desktop/plotsetup/plot_window_link.h"
#include "engine/analysis/table_run.h"
#include "engine/core/settings.h"
#include "engine/plot/plot_commit.h"
#include "engine/plot/plot_list.h"
#include "tests/desktop_support/desktop_test.h"
#include "tests/support/table_runs.h"

namespace zor {
namespace {

// Plot 1 of y = x^2 and z = x^3 over x = 0 .. 4.
class ModifyPlotDialogTest : public DesktopTest {
 protected:
  // Gives curve 0 the y values 0, 1, 4, 9, 16 and curve 1 the z values 0, 1, 8, 27, 64. The
  // expected numbers in the tests come from these. Table columns count from 1, with x first.
  ModifyPlotDialogTest() {
    MakeRuns("y=x^2; z=x^3", {{"x", {0, 1, 2, 3, 4}}, {"y"}, {"z"}});
    EXPECT_TRUE(DoSolveTable());
    PlotSetup setup = PlotSetup::ForNewPlot(false);
    EXPECT_TRUE(CommitPlot(setup, ProposeChoices(setup, 1, {2, 3})).Done);
    ShowCommittedPlot(setup.CurvePlot);
  }

  // The cast to a reference throws when the dialog is of another class, so steps queued in the
  // wrong order fail at once.
  static TModPlot& Of(QDialog& dialog) { return dynamic_cast<TModPlot&>(dialog); }

  // Picks a curve of the list, as a click does.
  static void Choose(TModPlot& modify, int row) {
    // The list allows several rows to be selected. Clearing first leaves this row alone, so that
    // what follows reaches one curve only.
    modify.PlotListBox()->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
  }
};

TEST_F(ModifyPlotDialogTest, CentimetresSizeTheFrameAndASmallSizeIsRefused) {
  // Until a unit is chosen the sizes are in the unit system's own, as in the preferences.
  ASSERT_EQ(g_settings.Options.PlotSizeUnits, LengthUnits::NotChosen);
  // Each pass ends with Cancel, so no unit gets chosen and the second pass still follows the unit
  // system.
  for (const bool english : {false, true}) {
    g_settings.Units.EnglishUnits = english;
    OnDialog([english](QDialog& dialog) {
      EXPECT_EQ(Of(dialog).WidthUnits()->text(), english ? "in" : "cm");
      ClickButton(dialog, "Cancel");
    });
    Run(Command::ModifyPlot);
  }
  // The settings are global, so the unit system is put back before the sizes below are tried.
  g_settings.Units.EnglishUnits = false;

  g_settings.Options.PlotSizeUnits = LengthUnits::Inches;
  OnDialog([](QDialog& dialog) {
    TModPlot& modify = Of(dialog);
    EXPECT_EQ(dialog.windowTitle(), "Modify Plot 1: Plot 1");
    ASSERT_EQ(modify.PlotListBox()->count(), 2);
    EXPECT_TRUE(modify.PlotListBox()->item(1)->text().startsWith("2.  z"));
    Screenshot(dialog, "modify_plot");
    // The unit label is a button that switches between inches and centimetres.
    modify.WidthUnits()->click();
    EXPECT_EQ(modify.WidthUnits()->text(), "cm");
    // 1 cm is about 38 pixels, too small for a plot, so OK must leave the dialog open.
    modify.Width()->setText("1");
    ClickButton(dialog, "OK");
    EXPECT_TRUE(dialog.isVisible());
    modify.Width()->setText("15");
    ClickButton(dialog, "OK");
  });
  Run(Command::ModifyPlot);
  EXPECT_EQ(PlotOf(1)->Settings.Frame.Width(), 567);  // 15 / 2.54 inches at 96 pixels an inch
}

TEST_F(ModifyPlotDialogTest, OkWithTheSizeUntouchedKeepsTheFrame) {
  // 539 pixels read 14.3 cm, which would come back as 540.
  PlotOf(1)->Settings.Frame.Right = PlotOf(1)->Settings.Frame.Left + 539;
  const SmallRectRec before = PlotOf(1)->Settings.Frame;
  g_settings.Options.PlotSizeUnits = LengthUnits::Centimetres;
  for (const char* button : {"Apply", "OK"}) {
    OnDialog([button](QDialog& dialog) {
      // 539 / 96 * 2.54 is 14.26 and shows as 14.3, while 14.3 / 2.54 * 96 is 540.47. Reading the
      // box back would therefore widen the frame by a pixel, so a size nobody edited must not be
      // converted again.
      EXPECT_EQ(Of(dialog).Width()->text(), "14.3");
      ClickButton(dialog, button);
      // Apply leaves the dialog open, so this pass also covers an OK that follows an Apply.
      if (dialog.isVisible()) ClickButton(dialog, "OK");
    });
    Run(Command::ModifyPlot);
    EXPECT_EQ(PlotOf(1)->Settings.Frame, before) << button;
  }
}

TEST_F(ModifyPlotDialogTest, CancelPutsBackDeletedCurvesTheSizeAndTheExchange) {
  // Error values whose bars are off, and lower ones, come back too.
  PlotOf(1)->Curves[1].Y.Upper.Errors = {1, 2, 3, 4, 5};
  PlotOf(1)->Curves[1].Y.Upper.Kind = static_cast<ErrorKind>(-1);
  PlotOf(1)->Curves[1].Y.Lower.Errors = {5, 4, 3, 2, 1};
  // Taken after the error values are set, so the comparison at the end covers them too.
  const MPRRec before = *PlotOf(1);
  g_settings.Options.PlotSizeUnits = LengthUnits::Inches;
  OnDialog([](QDialog& dialog) {
    TModPlot& modify = Of(dialog);
    modify.Width()->setText("3");
    modify.XChange()->setChecked(true);
    modify.ApplyClick();
    // Apply has already written to the plot here, so Cancel has to restore it and cannot merely
    // drop the entries.
    EXPECT_EQ(PlotOf(1)->Settings.Frame.Width(), 3 * 96);
    EXPECT_EQ(PlotOf(1)->Curves[0].X.Values[2], 4);  // y = 4 at x = 2, now across
    // Adds the first curve to the selection. The dialog opens with the last curve selected, so
    // both are now selected and Delete leaves none.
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
    // The index in the colour box is the ColorIndex that the curves receive, here 4 for both.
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
    // Delete empties the list of curves at once, but the plot itself goes only with the OK that
    // follows.
    modify.DeleteClick();
    ClickButton(dialog, "OK");
  });
  Run(Command::ModifyPlot);
  EXPECT_EQ(PlotCount(), 0);
}

TEST_F(ModifyPlotDialogTest, ACurveMovedRightGetsANewRightAxisWithItsTitle) {
  // An unusual size on the left axis shows whether the new right axis takes its font from there.
  PlotOf(1)->Settings.Axes[kLeftY].AxisFontSize = 15;
  OnDialog([](QDialog& dialog) {
    TModPlot& modify = Of(dialog);
    ASSERT_TRUE(modify.Y2RB()->isEnabled());
    // No curve is chosen first: the dialog opens on the last one, which is z, so that is the curve
    // that moves.
    modify.Y2RB()->setChecked(true);
    ClickButton(dialog, "OK");
  });
  Run(Command::ModifyPlot);
  const MPRRec& plot = *PlotOf(1);
  EXPECT_EQ(plot.Curves[1].Y.Side, kSecondarySide);
  EXPECT_TRUE(plot.Settings.Axes[kRightY].AutoScale);
  EXPECT_EQ(plot.Settings.Axes[kRightY].AxisFontSize, 15);
  // Counting catches a title that was added twice as well as one that is missing.
  const auto titles = std::ranges::count_if(
      plot.Texts, [](const PlotTextRec& text) { return text.AxisLabelKind == AxisTitle::RightY; });
  EXPECT_EQ(titles, 1);
}

TEST_F(ModifyPlotDialogTest, CheckingAnErrorBarBoxOpensTheDialogAndUncheckingItDropsTheValues) {
  OnDialog([](QDialog& dialog) {
    TModPlot& modify = Of(dialog);
    Choose(modify, 0);
    ASSERT_TRUE(modify.ErrorBarsYCB()->isEnabled());
    // The click opens the error bar dialog, which the second set of steps below fills in. The OK
    // on the next line comes after that dialog has closed.
    modify.ErrorBarsYCB()->click();
    ClickButton(dialog, "OK");
  });
  OnDialog([](QDialog& dialog) {
    auto& errors = dynamic_cast<TErrorBarDlg&>(dialog);
    EXPECT_EQ(dialog.windowTitle(), "Specify Error Bar Information for y");
    // The lower side stays hidden as long as both sides are to have the same errors.
    EXPECT_TRUE(errors.Lower().Group->isHidden());
    errors.Upper().Relative->setChecked(true);
    errors.Upper().RelEdit->setText("0.5");
    Screenshot(dialog, "error_bars");
    ClickButton(dialog, "OK");
  });
  Run(Command::ModifyPlot);
  const CurveAxis& y = PlotOf(1)->Curves[0].Y;
  EXPECT_TRUE(y.ErrorBars);
  EXPECT_EQ(y.Upper.Kind, ErrorKind::Relative);
  // A relative error is stored as an absolute one for each point: 0.5 times y = 0, 1, 4, 9, 16.
  EXPECT_EQ(y.Upper.Errors, (std::vector<Real>{0, 0.5, 2, 4.5, 8}));

  OnDialog([](QDialog& dialog) {
    TModPlot& modify = Of(dialog);
    Choose(modify, 0);
    ASSERT_TRUE(modify.ErrorBarsYCB()->isChecked());
    // Unchecking opens no dialog. It must clear the stored values as well as the flag, as the last
    // two checks show.
    modify.ErrorBarsYCB()->click();
    ClickButton(dialog, "OK");
  });
  Run(Command::ModifyPlot);
  EXPECT_FALSE(PlotOf(1)->Curves[0].Y.ErrorBars);
  EXPECT_TRUE(PlotOf(1)->Curves[0].Y.Upper.Errors.empty());
}

TEST_F(ModifyPlotDialogTest, NewRowsFromTheDataButtonAreReadOnApplyAndCancelPutsBackTheOldOnes) {
  const MPRRec before = *PlotOf(1);
  OnDialog([](QDialog& dialog) {
    TModPlot& modify = Of(dialog);
    Choose(modify, 0);
    ASSERT_TRUE(modify.HotWirePropsB()->isEnabled());
    modify.HotWirePropsB()->click();
    // For a single curve the data dialog only notes the new rows, and Apply reads them. Rows 2 to
    // 4 hold y = 1, 4, 9, hence three points starting at 1.
    modify.ApplyClick();
    EXPECT_EQ(PlotOf(1)->Curves[0].NPoints(), 3);
    EXPECT_EQ(PlotOf(1)->Curves[0].Y.Values.front(), 1);
    ClickButton(dialog, "Cancel");
  });
  OnDialog([](QDialog& dialog) {
    auto& data = dynamic_cast<THotWirePropDlg&>(dialog);
    EXPECT_EQ(dialog.windowTitle(), "Modify Automatic Plot Data");
    // The data dialog has to open on the columns the curve was made from.
    EXPECT_EQ(data.ListBoxX()->currentItem()->text(), "x");
    EXPECT_EQ(data.ListBoxY()->currentItem()->text(), "y");
    data.SpinFirst()->setValue(2);
    data.SpinLast()->setValue(4);
    Screenshot(dialog, "curve_data");
    ClickButton(dialog, "OK");
  });
  Run(Command::ModifyPlot);
  EXPECT_EQ(*PlotOf(1), before);
}

// The data dialog asks about blanks and takes the rows; rows that give no point are then not read in.
TEST_F(ModifyPlotDialogTest, RowsWithBlanksAreAskedAboutAndRowsWithoutPointsNotRead) {
  TableRec& table = *CurrentTable(TableKind::Parametric);
  // Column 2 is y, so row 3 no longer gives a point for the first curve.
  table.Column(2).Cell(3).Value = kBlankCell;
  OnDialog([this](QDialog& dialog) {
    TModPlot& modify = Of(dialog);
    Choose(modify, 0);
    modify.HotWirePropsB()->click();
    // Taken after the data dialog has closed, so the comparison shows that the refused OK left the
    // points alone.
    const std::vector<Real> before = PlotOf(1)->Curves[0].X.Values;
    ClickButton(dialog, "OK");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(boxes_.back(), "The data needed to update the plot could not be found.  Sorry...");
    EXPECT_EQ(PlotOf(1)->Curves[0].X.Values, before);
    // The second visit picks rows 3 to 5, which still hold two usable points, so the next OK can
    // close the dialog.
    modify.HotWirePropsB()->click();
    ClickButton(dialog, "OK");
  });
  OnDialog([](QDialog& dialog) {
    auto& data = dynamic_cast<THotWirePropDlg&>(dialog);
    data.SpinFirst()->setValue(3);
    data.SpinLast()->setValue(3);
    ClickButton(dialog, "OK");  // the blank row: No stays
    EXPECT_TRUE(dialog.isVisible());
    ClickButton(dialog, "OK");  // Yes, though no point is left
    EXPECT_FALSE(dialog.isVisible());
  });
  // Three questions come up in all: No and then Yes for row 3 alone, and Yes again for rows 3 to
  // 5.
  AnswerWith("No");
  AnswerWith("Yes");
  OnDialog([](QDialog& dialog) {
    auto& data = dynamic_cast<THotWirePropDlg&>(dialog);
    data.SpinFirst()->setValue(3);
    data.SpinLast()->setValue(5);
    ClickButton(dialog, "OK");
  });
  AnswerWith("Yes");
  Run(Command::ModifyPlot);
  ASSERT_FALSE(boxes_.empty());
  EXPECT_EQ(boxes_.front(), "Missing data in row 3 for y.  Continue plotting all remaining data? ");
  // Row 3 is left out, and rows 4 and 5 hold x = 3 and 4.
  EXPECT_EQ(PlotOf(1)->Curves[0].X.Values, (std::vector<Real>{3, 4}));
}

TEST_F(ModifyPlotDialogTest, GetDataCopiesTheCurveIntoANewLookupTable) {
  OnDialog([](QDialog& dialog) {
    TModPlot& modify = Of(dialog);
    Choose(modify, 1);
    modify.DumpDataBtn()->click();
  });
  OnDialog([](QDialog& dialog) {
    // The name is entered with leading blanks, and the table is looked up below without them.
    dynamic_cast<QInputDialog&>(dialog).setTextValue("  Cubes");
    dialog.accept();
  });
  Run(Command::ModifyPlot);
  const TableRec* table = FindTable(TableKind::Lookup, "Cubes");
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->Rows, 5);
  EXPECT_EQ(table->Column(1).Header, "x");
  EXPECT_EQ(table->Column(2).Header, "z");
  // The last row is x = 4, whose cube is 64.
  EXPECT_EQ(table->Column(2).Cell(5).Value, 64);
}

TEST_F(ModifyPlotDialogTest, TheFrameOfACurveIsChosenWhileThePlotIsAnimated) {
  OnDialog([](QDialog& dialog) {
    // The frame controls are shown only for an animated plot, and this one is not animated yet.
    EXPECT_TRUE(Of(dialog).AnimationGroup()->isHidden());
    ClickButton(dialog, "Cancel");
  });
  Run(Command::ModifyPlot);
  PlotOf(1)->Settings.AnimationMode = PlotAnimation::Once;
  // The sign of the frame number holds the choice made in the box beside it. Here 3 shows as " ="
  // with 3, and the second entry with 2 is stored as -2.
  PlotOf(1)->Curves[1].AnimationFrame = 3;
  OnDialog([](QDialog& dialog) {
    TModPlot& modify = Of(dialog);
    ASSERT_FALSE(modify.AnimationGroup()->isHidden());
    EXPECT_EQ(modify.EqualGreaterCB()->currentText(), " =");
    EXPECT_EQ(modify.SpinFrame()->value(), 3);
    modify.EqualGreaterCB()->setCurrentIndex(1);
    modify.SpinFrame()->setValue(2);
    ClickButton(dialog, "OK");
  });
  Run(Command::ModifyPlot);
  EXPECT_EQ(PlotOf(1)->Curves[1].AnimationFrame, -2);
}

TEST_F(ModifyPlotDialogTest, BandOptionsGoIntoTheBandCurveAndLeaveAnXyCurveAlone) {
  PlotRec band;
  band.Kind = PlotKind::ColorBands;
  band.LineNo = 3;
  // A band curve keeps its options as elements of Y.Values, so the vector has to be long enough
  // for the indexes used here.
  band.X.Values.assign(30, 0);
  band.Y.Values.assign(30, 0);
  band.Y.Values[11] = -4;  // colour bands, arrow density 4
  band.Y.Values[13] = 60;
  band.Y.Values[14] = 3;
  // Added last, so it is curve 2 and the one selected when the dialog opens.
  PlotOf(1)->Curves.push_back(band);
  const std::vector<Real> first = PlotOf(1)->Curves[0].Y.Values;
  OnDialog([](QDialog& dialog) {
    TModPlot& modify = Of(dialog);
    EXPECT_TRUE(modify.PlotOptions()->isHidden());
    EXPECT_FALSE(modify.FullSpectrumCB()->isHidden());
    modify.FullSpectrumCB()->click();
    modify.GradientCB()->click();
    ASSERT_FALSE(modify.GradientBox()->isHidden());
    // The slider runs opposite to the stored number, as 11 less its size: a stored 4 shows as 7,
    // and 10 on the slider is stored as 1.
    EXPECT_EQ(modify.DensitySB()->value(), 7);  // of at most 10
    modify.LengthSB()->setValue(40);
    modify.DensitySB()->setValue(10);
    Screenshot(dialog, "modify_plot_bands");
    // Switching the gradient off again makes the stored density negative but must not lose its
    // size, which gives the -1 below.
    modify.GradientCB()->click();
    ClickButton(dialog, "OK");
  });
  Run(Command::ModifyPlot);
  const std::vector<Real>& elements = PlotOf(1)->Curves[2].Y.Values;
  EXPECT_EQ(elements[6], 1);
  EXPECT_EQ(elements[11], -1);  // the densest, kept while the gradient is off
  EXPECT_EQ(elements[13], 40);
  // The options share their storage with the y values of ordinary curves, so writing them to the
  // wrong curve would spoil its points.
  EXPECT_EQ(PlotOf(1)->Curves[0].Y.Values, first);
}

TEST_F(ModifyPlotDialogTest, NewRowsForSeveralCurvesOfOneTableReachEachWithItsOwnColumns) {
  OnDialog([](QDialog& dialog) {
    TModPlot& modify = Of(dialog);
    modify.PlotListBox()->selectAll();
    // One data dialog serves both selected curves. Only the rows are taken from it for all, and
    // each curve keeps its own columns.
    modify.HotWirePropsB()->click();
    EXPECT_EQ(PlotOf(1)->Curves[0].NPoints(), 3);  // read at once
    ClickButton(dialog, "OK");
  });
  OnDialog([](QDialog& dialog) {
    auto& data = dynamic_cast<THotWirePropDlg&>(dialog);
    EXPECT_EQ(data.CurveCount, 2);
    data.SpinFirst()->setValue(3);
    data.SpinLast()->setValue(5);
    ClickButton(dialog, "OK");
  });
  Run(Command::ModifyPlot);
  // Rows 3 to 5 are x = 2, 3, 4, so the first curve gets the squares and the second the cubes.
  EXPECT_EQ(PlotOf(1)->Curves[0].Y.Values, (std::vector<Real>{4, 9, 16}));
  EXPECT_EQ(PlotOf(1)->Curves[1].Y.Values, (std::vector<Real>{8, 27, 64}));
}

TEST_F(ModifyPlotDialogTest, ABindingWhoseDataAreGoneKeepsTheCurveAndStopsItFollowingTheTable) {
  OnDialog([this](QDialog& dialog) {
    TModPlot& modify = Of(dialog);
    Choose(modify, 0);
    modify.HotWirePropsB()->click();
    // The rows chosen lose their values before they are read.
    TableRec& table = *CurrentTable(TableKind::Parametric);
    // The data dialog accepted rows 4 and 5 while they still had values. Blanking them now makes
    // the reading at OK fail instead.
    for (int row = 4; row <= 5; ++row) table.Column(2).Cell(row).Value = kBlankCell;
    ClickButton(dialog, "OK");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(boxes_.back(), "The data needed to update the plot could not be found.  Sorry...");
    EXPECT_EQ(PlotOf(1)->Curves[0].NPoints(), 5);
    // With the tie to the table gone there is nothing left to read, so the second OK closes the
    // dialog.
    EXPECT_FALSE(PlotOf(1)->Curves[0].TableTied);
    ClickButton(dialog, "OK");
    EXPECT_FALSE(dialog.isVisible());
  });
  OnDialog([](QDialog& dialog) {
    auto& data = dynamic_cast<THotWirePropDlg&>(dialog);
    data.SpinFirst()->setValue(4);
    data.SpinLast()->setValue(5);
    ClickButton(dialog, "OK");
  });
  Run(Command::ModifyPlot);
  // The rows that could not be read must not stay behind in the curve, so it still starts at row 1
  // and not at 4.
  EXPECT_EQ(PlotOf(1)->Curves[0].FirstRow, 1);
}

// A dragged row moves in the list at once and its curve at OK, taking its texts with it; Cancel leaves the
// order as it was.
TEST_F(ModifyPlotDialogTest, DraggingTheThirdCurveToTheTopTakesItsTextsWithIt) {
  MPRRec& plot = *PlotOf(1);
  PlotRec third = plot.Curves[0];
  third.Y.Values = {7, 7, 7, 7, 7};
  // Not tied to the table, so that the sevens that mark this curve are not replaced by table
  // values.
  third.TableTied = false;
  // Differs from the colour of the first curve and stays within 0 to 15.
  third.ColorIndex = (plot.Curves[0].ColorIndex + 3) % 16;
  plot.Curves.push_back(third);
  // Texts refer to curves by numbers that start at 1: a positive LegendLine for a legend, a
  // negative one for a label, and a negative VariableNo for an area. Each form has to be
  // renumbered when curves move.
  plot.Texts.push_back({.Text = "legend 3", .LegendLine = 3});
  plot.Texts.push_back({.Text = "label of 3", .LegendLine = -3});
  plot.Texts.push_back({.Text = "area of 3", .VariableNo = -3});
  plot.Texts.push_back({.Text = "legend 1", .LegendLine = 1});
  const MPRRec before = plot;
  // Cancel goes first, because it leaves the plot as it was for the pass with OK.
  for (const char* button : {"Cancel", "OK"}) {
    SCOPED_TRACE(button);
    OnDialog([button](QDialog& dialog) {
      TModPlot& modify = Of(dialog);
      // Item rectangles are in viewport coordinates, and the viewport is the widget that gets the
      // mouse events.
      QWidget* rows = modify.PlotListBox()->viewport();
      const QPoint third = modify.PlotListBox()->visualItemRect(modify.PlotListBox()->item(2)).center();
      const QPoint first = modify.PlotListBox()->visualItemRect(modify.PlotListBox()->item(0)).center();
      EXPECT_FALSE(dialog.findChild<QLabel*>("Reordered")->isVisibleTo(&dialog));
      QTest::mousePress(rows, Qt::LeftButton, {}, third);
      QTest::mouseMove(rows, third - QPoint(0, 4));
      QTest::mouseMove(rows, first);
      QTest::mouseRelease(rows, Qt::LeftButton, {}, first);
      EXPECT_EQ(modify.PlotListBox()->currentRow(), 0);
      const QLabel* reordered = dialog.findChild<QLabel*>("Reordered");
      EXPECT_TRUE(reordered->isVisibleTo(&dialog));
      EXPECT_EQ(reordered->text(), "reordered");
      // Only the row in the list has moved so far, and the curve is still in third place.
      EXPECT_EQ(PlotOf(1)->Curves[2].Y.Values.front(), 7);
      Screenshot(dialog, "modify_plot_reordered");
      ClickButton(dialog, button);
    });
    Run(Command::ModifyPlot);
    if (std::string_view(button) == "Cancel") {
      EXPECT_TRUE(PlotOf(1)->Curves == before.Curves);
    }
  }
  const MPRRec& after = *PlotOf(1);
  ASSERT_EQ(after.Curves.size(), 3U);
  EXPECT_EQ(after.Curves[0].Y.Values.front(), 7);
  // The old first curve, whose y ends at 16, has moved down to second place.
  EXPECT_EQ(after.Curves[1].Y.Values.back(), 16);
  EXPECT_EQ(after.Curves[0].LineNo, 1);
  // Maps each new place to the old one: place 0 had curve 2, place 1 had curve 0 and place 2 had
  // curve 1.
  for (size_t place = 0; place < 3; ++place) {
    EXPECT_EQ(after.Curves[place].ColorIndex, before.Curves[(place + 2) % 3].ColorIndex) << place;
  }
  const auto text = [&](std::string_view name) {
    return *std::ranges::find(after.Texts, name, &PlotTextRec::Text);
  };
  // Curve 3 is now number 1, so its texts change to 1 or -1 with their sign kept, and the legend
  // of the old first curve goes to 2.
  EXPECT_EQ(text("legend 3").LegendLine, 1);
  EXPECT_EQ(text("label of 3").LegendLine, -1);
  EXPECT_EQ(text("area of 3").VariableNo, -1);
  EXPECT_EQ(text("legend 1").LegendLine, 2);
}

TEST_F(ModifyPlotDialogTest, UndoAfterOkTakesTheWholeEditBack) {
  const MPRRec before = *PlotOf(1);
  OnDialog([](QDialog& dialog) {
    TModPlot& modify = Of(dialog);
    Choose(modify, 0);
    // A deletion and a new width go into one OK, and the single Undo below has to take back both.
    modify.DeleteClick();
    modify.Width()->setText("4");
    ClickButton(dialog, "OK");
  });
  Run(Command::ModifyPlot);
  ASSERT_EQ(PlotOf(1)->Curves.size(), 1U);
  // Undo is asked of the plot window, since the dialog has already closed.
  TPlotForm& window = *FindChild<TPlotForm>();
  ASSERT_TRUE(window.StateOf(EditOperation::Undo).Enabled);
  window.Perform(EditOperation::Undo);
  EXPECT_EQ(PlotOf(1)->Curves, before.Curves);
  EXPECT_EQ(PlotOf(1)->Texts, before.Texts);
  EXPECT_EQ(PlotOf(1)->Settings.Frame, before.Settings.Frame);
}

}  // namespace
}  // namespace zor
