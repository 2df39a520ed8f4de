/*
 * Drives the plot dialogs through their widgets and checks what they leave behind: the plots in
 * the engine's list, the plot window and the recorded macro lines. The fixture first solves a
 * small table, whose columns give the axis limits that the tests expect. Where a command opens the
 * dialog, the test hands OnDialog the function that works it and only then calls Run. Some tests
 * make their first plot with ProposeChoices and CommitPlot instead, and others build a dialog
 * object directly and read it without a command.
 */
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionMenuItem>

#include "desktop/plotsetup/delete_plot_dialog.h"
#include "desktop/plotsetup/plot_label_dialogs.h"
#include "desktop/plotsetup/plot_setup_dialog.h"
#include "desktop/plotsetup/plot_window_link.h"
#include "desktop/tables/tab_info_dialog.h"
#include "desktop/toolkit/colors.h"
#include "desktop/toolkit/help_window.h"
#include "desktop/toolkit/workspace.h"
#include "engine/analysis/table_run.h"
#include "engine/core/run_state.h"
#include "engine/plot/plot_list.h"
#include "engine/plot/plot_template.h"
#include "tests/desktop_support/desktop_test.h"
#include "tests/support/table_runs.h"

namespace zor {
namespace {

class PlotSetupDialogTest : public DesktopTest {
 protected:
  // Only x is given values, 0 to 10; the solve fills the other two columns. So y runs to 10^2 =
  // 100 and z to 10^3 = 1000, the numbers behind the axis limits below.
  PlotSetupDialogTest() {
    std::vector<double> xs;
    for (int x = 0; x <= 10; ++x) xs.push_back(x);
    MakeRuns("y=x^2; z=x^3", {{"x", xs}, {"y"}, {"z"}});
    EXPECT_TRUE(DoSolveTable());
  }

  static QString Text(QDialog& dialog, const char* name) {
    return dialog.findChild<QLineEdit*>(name)->text();
  }

  // Toggles a row, so a second call with the same row takes the column out again. Qt emits
  // itemClicked for the mouse and not for setSelected, so the signal is sent by hand to make the
  // dialog react as to a click. Row 1 is y and row 2 is z.
  static void ChooseY(QDialog& dialog, int row) {
    auto* list = dialog.findChild<QListWidget*>("ListBoxY");
    QListWidgetItem* item = list->item(row);
    item->setSelected(!item->isSelected());
    emit list->itemClicked(item);
  }
};

TEST_F(PlotSetupDialogTest, ProposesTheAxesAndMakesThePlot) {
  OnDialog([](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "New Plot Setup");
    EXPECT_EQ(Text(dialog, "TitleEdit"), "Plot 1");
    EXPECT_EQ(Text(dialog, "MinXV"), "0");
    EXPECT_EQ(Text(dialog, "MaxXV"), "10");
    EXPECT_EQ(Text(dialog, "IntervalVX"), "2");
    // With no Y column chosen there is nothing to plot, so OK stays disabled.
    EXPECT_FALSE(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
    ChooseY(dialog, 1);
    EXPECT_EQ(Text(dialog, "MaxYV"), "100");
    ChooseY(dialog, 2);
    // The proposed limit covers the chosen columns together: 100 for y alone, 1000 once z joins,
    // and 100 again when z is taken out.
    EXPECT_EQ(Text(dialog, "MaxYV"), "1000");
    ChooseY(dialog, 2);
    EXPECT_EQ(Text(dialog, "MaxYV"), "100");
    Screenshot(dialog, "plot_setup");
    ClickButton(dialog, "OK");
  });
  Run(Command::XYPlot);
  ASSERT_EQ(PlotCount(), 1);
  EXPECT_EQ(g_plots.ShownPlot, 1);
  TGForm* window = FindChild(ChildWindowTag::Plot);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsShown());
  EXPECT_EQ(window->TabCaptions(), QStringList{"Plot 1"});
  Settle();
  Screenshot(*window, "plot_window_after_setup");
  // One point for each x from 0 to 10 makes 11, and steps of 20 reach 100 from zero in five
  // intervals.
  const PlotRec& curve = PlotOf(1)->Curves.at(0);
  EXPECT_EQ(curve.NPoints(), 11);
  EXPECT_EQ(curve.Y.Max, 100);
  EXPECT_EQ(curve.Y.Step, 20);

  OnDialog([](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Setup Overlay on Plot 1");
    // An overlay shares the X axis of the plot it lies on, so the limits cannot be edited here.
    EXPECT_FALSE(dialog.findChild<QLineEdit*>("MinXV")->isEnabled());
    ChooseY(dialog, 2);
    EXPECT_EQ(Text(dialog, "MaxYV"), "100");  // the left axis is the plot's
    ClickButton(dialog, "OK");
  });
  Run(Command::OverlayPlot);
  EXPECT_EQ(PlotOf(1)->Curves.size(), 2U);
}

TEST_F(PlotSetupDialogTest, SeveralYColumnsOfferAutomaticSymbolsAndColours) {
  OnDialog([](QDialog& dialog) {
    auto* symbols = dialog.findChild<QComboBox*>("SymbolBox");
    auto* colors = dialog.findChild<QComboBox*>("ColorBox");
    // A colour is picked before any column, so that the last check of the box can tell a restored
    // choice from a default.
    colors->setCurrentIndex(3);
    ChooseY(dialog, 1);
    EXPECT_EQ(symbols->count(), 16);
    // Each entry of the list that drops from the box fits it whole: "Open butterfly (vertical)" was cut.
    symbols->showPopup();
    // The list is measured while its popup is open, because its viewport has its real width only
    // then.
    QAbstractItemView* list = symbols->view();
    for (int row = 0; row < symbols->count(); ++row) {
      // What the style needs for an entry drawn as a menu item with its mark and icon, as the list draws
      // them.
      QStyleOptionMenuItem entry;
      // Gives the option the list's palette, font metrics and state, so that the style measures
      // for this list.
      entry.initFrom(list);
      entry.text = symbols->itemText(row);
      entry.icon = symbols->itemIcon(row);
      entry.maxIconWidth = symbols->iconSize().width();
      entry.checkType = QStyleOptionMenuItem::NonExclusive;
      const QSize text(list->fontMetrics().horizontalAdvance(entry.text), list->fontMetrics().height());
      EXPECT_LE(list->style()->sizeFromContents(QStyle::CT_MenuItem, &entry, text, list).width(),
                list->viewport()->width())
          << entry.text.toStdString();
    }
    symbols->hidePopup();
    ChooseY(dialog, 2);
    // One fixed symbol and colour would make two curves look alike, so both boxes turn to Auto.
    // With a single column again, the 16 symbols and colour 3 come back.
    EXPECT_EQ(symbols->currentText(), "Auto");
    EXPECT_EQ(colors->currentText(), "Auto");
    ChooseY(dialog, 2);
    EXPECT_EQ(symbols->count(), 16);
    EXPECT_EQ(colors->currentIndex(), 3);
    ChooseY(dialog, 2);
    ClickButton(dialog, "OK");
  });
  // With two Y columns a second dialog asks for the axis title after OK. Its function is queued
  // before Run as well, since both dialogs open within that one command. Accepting it unchanged
  // keeps the proposed "y,  z".
  OnDialog([](QDialog& title) {
    EXPECT_EQ(title.windowTitle(), "Enter the Y-Axis label");
    title.accept();
  });
  Run(Command::XYPlot);
  ASSERT_EQ(PlotOf(1)->Curves.size(), 2U);
  EXPECT_EQ(PlotOf(1)->Texts[1].Text, "y,  z");
  // Auto gives the curves different symbols, 1 and then 2.
  EXPECT_EQ(PlotOf(1)->Curves[0].SymbolKind, 1);
  EXPECT_EQ(PlotOf(1)->Curves[1].SymbolKind, 2);
}

TEST_F(PlotSetupDialogTest, ARightAxisShowsItsOwnScaleAndTitle) {
  PlotSetup first = PlotSetup::ForNewPlot(false);
  ASSERT_TRUE(CommitPlot(first, ProposeChoices(first, 1, {2})).Done);
  PlotSetup overlay = PlotSetup::ForOverlay(1);
  PlotChoices choices = ProposeChoices(overlay, 1, {3});
  // The Y axis is proposed again from column 3 alone and put on the secondary side, because an
  // overlay otherwise keeps the plot's left scale, which ends at 100 while z reaches 1000.
  choices.Y = ProposeAxis(overlay, {3});
  choices.Y.SideShown = true;
  choices.Y.Side = kSecondarySide;
  choices.Color = 2;
  ASSERT_TRUE(CommitPlot(overlay, choices).Done);
  ShowCommittedPlot(1, 1);
  TGForm* window = FindChild(ChildWindowTag::Plot);
  ASSERT_NE(window, nullptr);
  Settle();
  Screenshot(*window, "plot_right_axis");
  const MPRRec& plot = *PlotOf(1);
  EXPECT_EQ(plot.Texts.back().AxisLabelKind, AxisTitle::RightY);
  // The title has to clear the numbers of the right scale, so it must start more than 40 beyond
  // the frame. It is found with back(), as the text added last.
  EXPECT_GT(plot.Texts.back().Bounds.Left, plot.Settings.Frame.Right + 40);
}

TEST_F(PlotSetupDialogTest, CancelTakesTheNewPlotBack) {
  OnDialog([](QDialog& dialog) { ClickButton(dialog, "Cancel"); });
  Run(Command::BarPlot);
  // No plot existed before the command, so both the count and the shown number must be zero again.
  EXPECT_EQ(PlotCount(), 0);
  EXPECT_EQ(g_plots.ShownPlot, 0);
}

// Each way of opening the dialog has its own help page, whichever command or tool button opened it.
TEST_F(PlotSetupDialogTest, EachKindOfPlotSetupHasItsHelp) {
  const struct {
    Command command;
    int help_topic;
  } kCases[] = {{Command::XYPlot, 225}, {Command::BarPlot, 226}};
  for (const auto& entry : kCases) {
    // Capturing entry by reference works because the function is used up by the Run of the same
    // pass.
    OnDialog([&entry](QDialog& dialog) {
      EXPECT_EQ(HelpTopicOf(dialog), entry.help_topic) << entry.help_topic;
      EXPECT_NE(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help), nullptr);
      ClickButton(dialog, "Cancel");
    });
    Run(entry.command);
  }
  // An overlay needs a plot to lie on, so one is made and shown first, without the dialog.
  PlotSetup first = PlotSetup::ForNewPlot(false);
  ASSERT_TRUE(CommitPlot(first, ProposeChoices(first, 1, {2})).Done);
  ShowCommittedPlot(1, 1);
  OnDialog([](QDialog& dialog) {
    EXPECT_EQ(HelpTopicOf(dialog), 65);
    ClickButton(dialog, "Cancel");
  });
  Run(Command::OverlayPlot);
}

TEST_F(PlotSetupDialogTest, DeletingPlotsRecordsTheLastFirst) {
  for (int plot = 1; plot <= 5; ++plot) CreateMPRPtr();
  g_plots.ShownPlot = 2;
  SetHost(&host_);
  g_mode.MacroRecording = true;
  OnDialog([](QDialog& dialog) {
    auto* list = dialog.findChild<QListWidget*>("PlotListBox");
    EXPECT_EQ(list->item(0)->text(), " Plot 1");
    // Rows count from 0, so item 3 is Plot 4. Plot 2 needs no click, because the dialog opens with
    // the shown plot selected.
    list->item(3)->setSelected(true);
    Screenshot(dialog, "delete_plot");
    ClickButton(dialog, "Delete");
  });
  Run(Command::DeletePlotWindow);
  // Deleting a plot moves the later ones down by one. From the last to the first, 4 and 2 both
  // still name the chosen plots; with 2 deleted first, the old Plot 4 would have become Plot 3.
  EXPECT_THAT(host_.MacroLines, testing::ElementsAre("DeletePlot 4", "DeletePlot 2"));
  EXPECT_EQ(PlotCount(), 3);
}

TEST_F(PlotSetupDialogTest, TheSmallDialogsReadTheirEntries) {
  TSkipStrLabelDlg skip(3);
  EXPECT_EQ(skip.findChild<QLabel*>("Label1")->text(),
            "String labels will collide unless you skip at least 3 between each one");
  Screenshot(skip, "skip_labels");

  TScaleMinMax limits;
  limits.MinEdit()->setText("1");
  limits.MaxEdit()->setText("x");
  limits.accept();
  // An entry that is no number makes accept refuse, and result() stays at Rejected, the value that
  // a new dialog starts with.
  EXPECT_EQ(limits.result(), QDialog::Rejected);
  limits.MaxEdit()->setText("5");
  limits.accept();
  EXPECT_EQ(limits.MinValue, 1);
  EXPECT_EQ(limits.MaxValue, 5);
  Screenshot(limits, "scale_min_max");
}

TEST_F(PlotSetupDialogTest, APlotTabSetsItsTimeSequenceAndTakesBackTemplatesOnCancel) {
  MPRRec& plot = *PlotOf(CreateMPRPtr());
  const int original_ticks = plot.Settings.TickLength;
  MPRRec model = plot;
  // The value must differ from the plot's own tick length, or the checks below would prove
  // nothing. The model is a copy, so the plot keeps its ticks until the template is applied.
  model.Settings.TickLength = -7;
  ASSERT_TRUE(SaveTemplate(model, "look.EPT"));

  TTabInfoDlg dialog("Information for Plot 1", "plot", {plot.Title}, 1);
  dialog.ForPlot(plot);
  dialog.findChild<QGroupBox*>("Animation")->setChecked(true);
  dialog.findChild<QSlider*>("AnimationInterval")->setValue(60);
  dialog.findChild<QCheckBox*>("LoopCB")->setChecked(true);
  Screenshot(dialog, "plot_tab_info");
  const TabInfo info = dialog.Info();
  EXPECT_EQ(info.Animation, PlotAnimation::Loop);
  EXPECT_EQ(info.AnimationSpeed, 60);
  // Info gathers the state of the widgets; this call is what carries it into the plot.
  StorePlotAnimation(plot, info);
  EXPECT_EQ(plot.Settings.AnimationMode, PlotAnimation::Loop);

  ChooseFile(folder_ / "look.EPT");
  ClickButton(dialog, "Apply Template");
  // The template acts on the plot at once, while the dialog is still open, so reject has to put
  // the earlier settings back.
  EXPECT_EQ(plot.Settings.TickLength, -7);
  dialog.reject();
  EXPECT_EQ(plot.Settings.TickLength, original_ticks);
}

// The colour is shown as a panel and behind the title; the template choosers name their files as such.
TEST_F(PlotSetupDialogTest, APlotTabShowsItsColourAndNamesItsTemplateFiles) {
  MPRRec& plot = *PlotOf(CreateMPRPtr());
  const ColorRef navy = 0x800000;
  TTabInfoDlg dialog("Information for Plot 1", "plot", {.Title = plot.Title, .Color = navy}, 1);
  dialog.ForPlot(plot);
  auto* title = dialog.findChild<QLineEdit*>("TitleEdit");
  EXPECT_EQ(title->palette().color(QPalette::Base), ToQColor(navy));
  EXPECT_EQ(title->palette().color(QPalette::Text), QColor(Qt::white));
  EXPECT_TRUE(dialog.findChild<QPushButton*>("FillColorBox")->text().isEmpty());

  // The test's host records the file requests of both buttons, so their titles and filters can be
  // compared.
  SetHost(&host_);
  ClickButton(dialog, "Save Template");
  ClickButton(dialog, "Apply Template");
  ASSERT_EQ(host_.FileRequests.size(), 2U);
  EXPECT_EQ(host_.FileRequests[0].Title, "Save ZOR Plot Template ");
  EXPECT_EQ(host_.FileRequests[0].Filter, "ZOR Plot Template (*.EPT)");
  EXPECT_EQ(host_.FileRequests[1].Filter, "ZOR Plot Template File(.EPT) (*.EPT)");
  dialog.reject();
}

}  // namespace
}  // namespace zor
