/*
 * Tests the controls that stand on a diagram: radio groups, check boxes, buttons, drop-down lists,
 * formatted texts, the animation bar and movies. Most tests fill g_diagram through a tool's dialog
 * or by adding records directly, bring the widgets into line with Controls().Sync() or a repaint,
 * switch to run mode and then operate the widgets. Answers to modal dialogs are arranged before
 * the step that opens them, because that step does not return while the dialog is open. The state
 * is global, so records, widgets and solved variables are checked against one another, and
 * animated runs are steered by timers that fire while the run is going on.
 */
#include "desktop/diagram/diagram_controls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMediaPlayer>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "desktop/diagram/animation_bar.h"
#include "desktop/diagram/button_actions.h"
#include "desktop/diagram/control_dialogs.h"
#include "desktop/diagram/diagram_editing.h"
#include "desktop/diagram/drop_down.h"
#include "desktop/diagram/formatted_text_editor.h"
#include "desktop/diagram/hot_area_dialog.h"
#include "desktop/diagram/media_player.h"
#include "desktop/diagram/movie_dialog.h"
#include "desktop/diagram/rich_edit.h"
#include "desktop/macros/interpreter.h"
#include "desktop/plot/plot_animation_panel.h"
#include "desktop/plot/plot_form.h"
#include "desktop/tables/table_window.h"
#include "desktop/toolkit/colors.h"
#include "desktop/toolkit/help_window.h"
#include "desktop/toolkit/picture.h"
#include "desktop/toolkit/workspace.h"
#include "engine/analysis/min_max_settings.h"
#include "engine/analysis/table_run.h"
#include "engine/analysis/uncertainty_settings.h"
#include "engine/core/file_search.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/documents/rich_text.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/language/driver.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/platform/scoped_value.h"
#include "engine/plot/hot_wire.h"
#include "engine/plot/plot.h"
#include "engine/plot/plot_list.h"
#include "engine/tables/table.h"
#include "tests/desktop_support/desktop_test.h"
#include "tests/support/movie_files.h"
#include "tests/support/solve.h"
#include "tests/support/table_runs.h"

namespace zor {
namespace {

QRect ToQRect(const SmallRectRec& rect) { return {rect.Left, rect.Top, rect.Width(), rect.Height()}; }

// A metafile keeps its texts, in UTF-16.
bool MetafileShows(const std::string& metafile, std::string_view text) {
  // Puts a zero byte after each character, which is little-endian UTF-16 for ASCII text: "15" is
  // sought as 31 00 35 00. A text with other characters would not be found this way.
  std::string wide;
  for (const char c : text) wide += {c, '\0'};
  return metafile.find(wide) != std::string::npos;
}

class DiagramControlsTest : public DesktopTest {
 protected:
  static TDiagramForm& Form() { return *MainDiagram(); }

  // findChildren goes down the whole tree, so tools inside the menu of a tool button are found as
  // well. A caption that no action bears fails the test instead of passing in silence.
  static void ToolClick(const QString& caption) {
    for (QAction* action : Form().Tools()->findChildren<QAction*>()) {
      if (action->text() == caption) return action->trigger();
    }
    FAIL() << "no tool " << caption.toStdString();
  }

  // Variable numbers start at 1 and 0 means not found, so an unknown name gives -1. A test that
  // expects -1 could not tell the two apart.
  static Real ValueOf(std::string_view name) {
    const int number = FindVariable(MainModule(), name);
    return number ? MainModule().Variables[number].Value : -1;
  }

  template <typename Widget>
  static Widget& Only() {
    // The canvas is repainted before its children are counted, so that the count is taken from an
    // up-to-date window. The function returns a reference and so cannot use ASSERT, which needs a
    // void function; the exception fails the test instead.
    Form().Canvas()->repaint();
    const QList<Widget*> found = Form().Canvas()->findChildren<Widget*>();
    if (found.size() != 1) throw std::runtime_error("not one control");
    return *found.front();
  }

  // Ctrl+D brings up the diagram, and the toolbar command then turns edit mode on. That command is
  // a toggle: ToRunMode uses the same one to go back, so the two helpers must be called in turn.
  void OpenInEditMode(std::string_view equations) {
    SetEquationText(std::string(equations));
    Press(QKeySequence("Ctrl+D"));
    Run(Command::ShowDiagramToolBar);
    ASSERT_TRUE(Form().IsEditMode());
  }

  // Expects edit mode, since the command switches to the other mode whichever one is on. Settle
  // gives pending events their turn before the test goes on.
  void ToRunMode() {
    Run(Command::ShowDiagramToolBar);
    ASSERT_TRUE(Form().IsRunMode());
    Settle();
  }

  // Three buttons One, Two and Three that set N to 1, 2 and 3 when chosen.
  void AddRadioGroupWithThreeButtons() {
    // Only arranges the answers; the dialog opens with the ToolClick at the end, so the order of
    // the two must stay.
    OnDialog([](QDialog& dialog) {
      dialog.findChild<QLineEdit*>("GroupCaption")->setText("N");
      auto& preview = *dialog.findChild<QGroupBox*>("RadioGroup1");
      const QList<QRadioButton*> buttons = preview.findChildren<QRadioButton*>();
      EXPECT_EQ(buttons.size(), 3);
      const char* const names[] = {"One", "Two", "Three"};
      // Clicking a button in the preview chooses the one that the caption and statement boxes
      // edit, so the click has to come first in each round.
      for (int i = 0; i < 3; ++i) {
        buttons[i]->click();
        auto* caption = dialog.findChild<QLineEdit*>("ButtonCaption");
        caption->setText(names[i]);
        // QLineEdit::setText does not emit textEdited, which Qt keeps for typing, so the signal is
        // sent by hand.
        emit caption->textEdited(names[i]);
        dialog.findChild<QPlainTextEdit*>("Memo1")->setPlainText(QString("N = %1").arg(i + 1));
      }
      // Leaves the first button chosen again after the loop ended on the third; the new group then
      // has ChosenIndex 0.
      buttons[0]->click();
      ClickButton(dialog, "Execute ZOR commands when check status is changed");
      Screenshot(dialog, "radio_dialog");
      ClickButton(dialog, "OK");
    });
    ToolClick("Add Radio Group");
  }
};

TEST_F(DiagramControlsTest, ChoosingARadioButtonSolvesAtOnceAndEditModeKeepsTheChoice) {
  OpenInEditMode("y = 10*N + 1");
  AddRadioGroupWithThreeButtons();
  ASSERT_EQ(g_diagram.RadioGroupList.size(), 1u);
  const RadioGroupRec& group = g_diagram.RadioGroupList[0];
  EXPECT_EQ(group.Buttons[2].Caption, "Three");
  EXPECT_EQ(group.Buttons[2].Statements, "N = 3\r\n");
  EXPECT_EQ(group.ChosenIndex, 0);

  TmyRadioGroup& shown = Only<TmyRadioGroup>();
  // The widget itself would accept the click, so the check is on the record, whose ChosenIndex
  // must stay 0 in edit mode.
  shown.Buttons().button(2)->click();
  EXPECT_EQ(g_diagram.RadioGroupList[0].ChosenIndex, 0) << "edit mode keeps the choice";

  ToRunMode();
  // The same click as before, now in run mode: it stores index 2 and runs the statement N = 3, so
  // y = 10*3 + 1 = 31.
  shown.Buttons().button(2)->click();
  Settle();
  EXPECT_EQ(g_diagram.RadioGroupList[0].ChosenIndex, 2);
  EXPECT_EQ(ValueOf("y"), 31);
  Screenshot(Form(), "diagram_run_radio");
}

TEST_F(DiagramControlsTest, ACheckBoxWithoutExecuteOnChangeTakesEffectAtTheNextSolve) {
  OpenInEditMode("Q = 2*(T_in - 250)");
  OnDialog([](QDialog& dialog) {
    dialog.findChild<QLineEdit*>("myCaption")->setText("Hot inlet");
    // The first memo holds the statements of the unchecked state and the second those of the
    // checked one. With T_in = 350 Q is 2*(350-250) = 200, and with 300 it is 100, so Q tells
    // which memo was used.
    const QList<QPlainTextEdit*> memos = dialog.findChildren<QPlainTextEdit*>();
    memos[0]->setPlainText("T_in = 350");
    memos[1]->setPlainText("T_in = 300");
    ClickButton(dialog, "OK");
  });
  ToolClick("Add Checkbox");
  ASSERT_EQ(g_diagram.CheckBoxList.size(), 1u);
  // The width stored for a new box must be the one that SizeCheckBox works out for its caption, or
  // the caption would not fit the box.
  EXPECT_EQ(g_diagram.CheckBoxList[0].Bounds.Width(), SizeCheckBox(g_diagram.CheckBoxList[0]).width());
  ToRunMode();
  Run(Command::Solve);
  EXPECT_EQ(ValueOf("Q"), 200) << "the unchecked statements hold for a new box";

  Only<TmyCheckBox>().click();
  Settle();
  EXPECT_TRUE(g_diagram.CheckBoxList[0].Checked);
  EXPECT_NE(ValueOf("Q"), 100) << "not yet: it does not execute on change";
  Run(Command::Solve);
  EXPECT_EQ(ValueOf("Q"), 100);
  Screenshot(Form(), "diagram_run_check_box");
}

TEST_F(DiagramControlsTest, TheButtonToolsBearTheirCaptions) {
  OpenInEditMode("x = 1");
  QStringList captions;
  for (QToolButton* tool : Form().Tools()->findChildren<QToolButton*>()) {
    // Several tool buttons can have menus; the tooltip picks the one with the button tools. The
    // order of the captions is part of the check.
    if (tool->menu() && tool->toolTip() == "Add button")
      for (const QAction* action : tool->menu()->actions()) captions << action->text();
  }
  EXPECT_EQ(captions, QStringList({"Add plot access button", "Add Calculate Button", "Add Print Button",
                                   "Add Help button", "Add Save Inputs Button", "Add Load Inputs Button",
                                   "Add file link button", "Play audio-visual file"}));
}

TEST_F(DiagramControlsTest, ANewPrintButtonTakesTheCaptionAndPlaceOfTheLastOneEvenOnceItIsGone) {
  OpenInEditMode("x = 1");
  const QSize client = Form().ClientSize();
  g_diagram.ButtonList.push_back(
      {.Action = ButtonAction::Print, .Bounds = {40, 30, 120, 55}, .Caption = "Old"});
  // The left edge at 5000 lies far beyond the window, so a button that copies this place has to be
  // moved in to be seen.
  g_diagram.ButtonList.push_back(
      {.Action = ButtonAction::Print, .Bounds = {5000, 50, 5080, 75}, .Caption = "Print this page"});
  ToolClick("Add Print Button");
  ASSERT_EQ(g_diagram.ButtonList.size(), 3u);
  // A copy, because the list is cleared below while the caption and place are still needed for
  // comparison.
  const PlotButtonRec made = g_diagram.ButtonList.back();
  EXPECT_EQ(made.Caption, "Print this page");
  EXPECT_EQ(made.Bounds.Left, client.width() - 25) << "kept inside the right edge";
  EXPECT_EQ(made.Bounds.Top, 50);

  // With no record left to copy from, caption and place can only come from what the window has
  // kept. Sync removes the widgets of the records that are gone.
  g_diagram.ButtonList.clear();
  Form().Controls().Sync();
  ToolClick("Add Print Button");
  ASSERT_EQ(g_diagram.ButtonList.size(), 1u);
  EXPECT_EQ(g_diagram.ButtonList[0].Caption, "Print this page") << "the window keeps it";
  EXPECT_EQ(g_diagram.ButtonList[0].Bounds.Left, made.Bounds.Left);
  EXPECT_EQ(g_diagram.ButtonList[0].Bounds.Top, 50);
}

TEST_F(DiagramControlsTest, ACalculateButtonSolvesInRunModeOnly) {
  OpenInEditMode("y = x^2 + 1\nx = 4");
  // One answer for each of the two tool clicks that follow.
  for (int i = 0; i < 2; ++i) OnDialog([](QDialog& dialog) { ClickButton(dialog, "OK"); });
  ToolClick("Add Calculate Button");
  ASSERT_EQ(g_diagram.ButtonList.size(), 1u);
  ToolClick("Add Calculate Button");
  // These references are taken after both buttons exist, since adding a button can move the
  // records in memory.
  const SmallRectRec& first = g_diagram.ButtonList[0].Bounds;
  const SmallRectRec& second = g_diagram.ButtonList[1].Bounds;
  EXPECT_EQ(second.Left - first.Left, 10);
  EXPECT_EQ(second.Top - first.Top, 10);

  QList<TPlotButton*> buttons = Form().Canvas()->findChildren<TPlotButton*>();
  ASSERT_EQ(buttons.size(), 2);
  // Edit mode must leave the equations unsolved, which SolutionValid shows better than a value
  // would.
  buttons[0]->click();
  EXPECT_FALSE(g_problem.SolutionValid) << "edit mode calculates nothing";

  // Set on the record directly, so that the press in run mode solves without stopping at a dialog,
  // for which no answer is arranged.
  g_diagram.ButtonList[0].SkipConfirmations = true;
  ToRunMode();
  buttons[0]->click();
  Settle();
  EXPECT_TRUE(g_problem.SolutionValid);
  // With x = 4, y is 4^2 + 1 = 17.
  EXPECT_EQ(ValueOf("y"), 17);
  EXPECT_FALSE(g_run.SkipConfirmations) << "later commands ask again";
  EXPECT_EQ(ActiveChild(), &Form());
  Screenshot(Form(), "diagram_run_buttons");
}

TEST_F(DiagramControlsTest, MinMaxAndUncertaintyButtonsThatSkipConfirmationsTakeTheStoredChoice) {
  constexpr const char* kPower = "P = V^2*R_L/(R_L+r)^2; V=10; r=5";
  OpenInEditMode(kPower);
  ASSERT_TRUE(Check(kPower));
  const int load = FindVariable(MainModule(), "R_L");
  // No dialog will ask for guess and bounds, so they are stored in the variable beforehand. Check
  // has to come first, because it is what gives R_L its number.
  MainModule().Variables[load].Guess = 1;
  MainModule().Variables[load].LowerLimit = 0.1;
  MainModule().Variables[load].UpperLimit = 100;
  g_min_max = {
      .Maximize = true, .ObjectiveVariable = FindVariable(MainModule(), "P"), .IndependentVariables = {load}};
  // Tag 2 makes a Min/Max button and tag 4 an uncertainty button. The tag also sets the place,
  // with tops at 70 and 130, so that the two do not overlap.
  for (const int action : {2, 4}) {
    g_diagram.ButtonList.push_back({.Action = ButtonAction::Calculate,
                                    .Bounds = {10, 10 + 30 * action, 90, 35 + 30 * action},
                                    .Caption = "Go",
                                    .Tag = action,
                                    .SkipConfirmations = true});
  }
  Form().Controls().Sync();
  ToRunMode();
  // No dialog is arranged: one that opened would fail the test.
  const QList<TPlotButton*> buttons = Form().Canvas()->findChildren<TPlotButton*>();
  ASSERT_EQ(buttons.size(), 2);
  buttons[0]->click();
  Settle();
  EXPECT_NEAR(ValueOf("R_L"), 5, 1e-3);
  EXPECT_FALSE(g_run.SkipConfirmations);

  // New equations can give the variables new numbers, so the stored uncertainty choice is built
  // after this Check and not together with the Min/Max one.
  SetEquationText("y = 2*x; x = 3");
  ASSERT_TRUE(Check("y = 2*x; x = 3"));
  g_uncertainty = {.Calculated = {FindVariable(MainModule(), "y")},
                   .Measured = {{.Variable = FindVariable(MainModule(), "x"), .Uncertainty = 0.1}}};
  buttons[1]->click();
  Settle();
  // y = 2*x doubles the uncertainty of x: 2*0.1 = 0.2.
  EXPECT_NEAR(static_cast<double>(MainModule().Variables[FindVariable(MainModule(), "y")].Uncertainty), 0.2,
              1e-9);
  EXPECT_EQ(ActiveChild(), &Form()) << "the diagram stays in front";
}

TEST_F(DiagramControlsTest, ClickingTheCaptionBoxOfAPictureButtonChoosesAnotherPicture) {
  // Width and height differ and neither equals the button's own 75 by 25, so the size boxes show
  // whether the picture's size was taken over.
  QImage picture(30, 15, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  ASSERT_TRUE(picture.save(ToQString(TextFromPath(folder_ / "blue.bmp"))));
  TCalcButtonDlg dialog({.Action = ButtonAction::Calculate,
                         .Bounds = {10, 10, 85, 35},
                         .GlyphStyle = ButtonGlyph::Picture,
                         .PictureFile = "old.bmp"},
                        false);
  auto* caption = dialog.findChild<QLineEdit*>("Edit1");
  ASSERT_EQ(caption->text(), "old.bmp");
  // Arranges the answer to the file dialog that the click on the caption box opens. With a picture
  // as the glyph that box holds a file name instead of a caption.
  ChooseFile(folder_ / "blue.bmp");
  QTest::mouseClick(caption, Qt::LeftButton);
  EXPECT_EQ(caption->text(), ToQString(TextFromPath(folder_ / "blue.bmp")));
  EXPECT_EQ(dialog.findChild<QLineEdit*>("WidthE")->text(), "30");
  EXPECT_EQ(dialog.findChild<QLineEdit*>("HeightE")->text(), "15");

  // A caption is typed as usual.
  auto* glyph = dialog.findChild<QComboBox*>("GlyphIndB");
  // With a plain glyph the same box is an ordinary caption again, and a click in it must open
  // nothing.
  glyph->setCurrentIndex(static_cast<int>(GlyphChoice::Plain));
  QTest::mouseClick(caption, Qt::LeftButton);  // a dialog would fail the test
}

TEST_F(DiagramControlsTest, ACancelledPictureChoiceLeavesNoPictureFile) {
  ASSERT_TRUE(Check("x = 1"));
  TDiagLinkButtonDlg dialog({.Action = ButtonAction::Link, .Bounds = {10, 10, 85, 35}, .Caption = "Link"},
                            false);
  auto* caption = dialog.findChild<QLineEdit*>("Edit1");
  ASSERT_EQ(caption->text(), "Link");
  auto* glyph = dialog.findChild<QComboBox*>("GlyphIndB");
  // Cancels the file dialog that choosing the Picture glyph is about to open.
  CancelDialog();
  glyph->setCurrentIndex(static_cast<int>(GlyphChoice::Picture));
  // QComboBox::setCurrentIndex does not emit activated, which Qt sends for a choice by the user,
  // so it is sent by hand.
  emit glyph->activated(glyph->currentIndex());
  EXPECT_EQ(caption->text(), "") << "the box shows the picture file, and none was chosen";
  // OK is still accepted without a picture. The old caption "Link" must not end up as the
  // picture's file name, although both use the same box.
  dialog.accept();
  ASSERT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Result.PictureFile, "");
}

// What the link dialog shows follows its glyph from the start, and each kind of file has its own Browse.
TEST_F(DiagramControlsTest, TheLinkDialogShowsItsImagesAndWhatItsGlyphAndKindAllow) {
  ASSERT_TRUE(Check("x = 1"));
  // ActionOption 2 is the kind that opens a ZOR file, which is why BrowseZOR is the one that
  // starts out enabled.
  const PlotButtonRec link{.Action = ButtonAction::Link,
                           .Bounds = {10, 10, 85, 35},
                           .Caption = "Go",
                           .IconIndex = 5,
                           .ActionOption = 2,
                           .Target = "pump.zor"};
  {
    TDiagLinkButtonDlg dialog(link, false);
    auto* images = dialog.findChild<QComboBox*>("ImageBox");
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(images->count(), 36);
    EXPECT_EQ(images->currentIndex(), 5);
    for (int index = 0; index < images->count(); ++index)
      EXPECT_FALSE(images->itemIcon(index).isNull()) << index;
    // Gives the names of the enabled Browse buttons in a fixed order, so that one comparison shows
    // both that the right one is enabled and that the others are not.
    const auto enabled = [&] {
      QStringList names;
      for (const char* name : {"BrowseExt", "BrowseZOR", "BrowseEMF"}) {
        auto* browse = dialog.findChild<QPushButton*>(name);
        if (browse && browse->isEnabled()) names << name;
      }
      return names;
    };
    EXPECT_EQ(enabled(), QStringList{"BrowseZOR"});
    ClickButton(dialog, "Play Macro (adapted)");
    EXPECT_EQ(enabled(), QStringList{"BrowseEMF"});
    ClickButton(dialog, "Open Lookup File");
    EXPECT_EQ(enabled(), QStringList{});

    // The place and size boxes take four digits and nothing else.
    auto* width = dialog.findChild<QLineEdit*>("WidthE");
    width->clear();
    // The minus sign and the letter are dropped and the fifth digit no longer fits, which leaves
    // 1234.
    QTest::keyClicks(width, "-12a345");
    EXPECT_EQ(width->text(), "1234");
  }
  const std::pair<ButtonGlyph, const char*> kGlyphs[] = {{ButtonGlyph::Picture, "ImageBox"},
                                                         {ButtonGlyph::Transparent, "HideB"}};
  // Opens the dialog anew on a stored glyph, with no click in between, so the hiding must happen
  // while the dialog is loaded. A picture has no use for the image list, and a transparent button
  // none for HideB.
  for (const auto& [glyph, hidden] : kGlyphs) {
    PlotButtonRec reopened = link;
    reopened.GlyphStyle = glyph;
    if (glyph == ButtonGlyph::Picture) reopened.PictureFile = "pump.bmp";
    TDiagLinkButtonDlg dialog(reopened, false);
    QWidget* widget = dialog.findChild<QWidget*>(hidden);
    ASSERT_NE(widget, nullptr) << hidden;
    // The dialog is not shown here, so isVisible would be false for every child; isVisibleTo tells
    // whether the widget itself has been hidden.
    EXPECT_FALSE(widget->isVisibleTo(&dialog)) << hidden;
  }
}

TEST_F(DiagramControlsTest, APlotPictureHasNoCaption) {
  g_plots.PlotList = {MPRRec{.Title = "Squares"}};
  // The same record serves both dialogs, so the picture argument alone decides whether the caption
  // box is there. Tag 1 refers to the plot set up above.
  const PlotButtonRec item{.Action = ButtonAction::ShowPlot, .Bounds = {10, 10, 300, 200}, .Tag = 1};
  TDiagPlotButtonDlg picture(item, /*new_item=*/false, /*picture=*/true);
  EXPECT_FALSE(picture.findChild<QLineEdit*>("Edit1")->isVisibleTo(&picture));
  TDiagPlotButtonDlg button(item, /*new_item=*/false, /*picture=*/false);
  EXPECT_TRUE(button.findChild<QLineEdit*>("Edit1")->isVisibleTo(&button));
}

TEST_F(DiagramControlsTest, ANewLinkButtonIsAtLeastAStandardButtonWide) {
  OpenInEditMode("x = 1");
  const auto make = [&](const QString& width) {
    // The handler captures by value, so it holds its own copy of the width text when the dialog
    // opens.
    OnDialog([=](QDialog& dialog) {
      EXPECT_EQ(dialog.windowTitle(), "Link Button Properties");
      dialog.findChild<QLineEdit*>("WidthE")->setText(width);
      ClickButton(dialog, "OK");
    });
    ZORLinkClick(Form());
    return g_diagram.ButtonList.back().Bounds.Width();
  };
  // 75 is the least width: 60 is raised to it, while 120 is kept as typed.
  EXPECT_EQ(make("60"), 75) << "the dialog's proposal is raised";
  EXPECT_EQ(make("120"), 120);
}

TEST_F(DiagramControlsTest, TheCalculateDialogDisablesSkipForUncertainty) {
  PlotButtonRec button{.Action = ButtonAction::Calculate,
                       .Bounds = {10, 10, 90, 35},
                       .Caption = "Go",
                       .SkipConfirmations = true};
  TCalcButtonDlg dialog(button, false);
  auto* skip = dialog.findChild<QCheckBox*>("SkipConfirmsCB");
  ASSERT_TRUE(skip->isChecked());
  // The record comes with the option on, so choosing Uncertainty must clear the box as well as
  // disable it; a box that was disabled but still checked would store the option.
  ClickButton(dialog, "Uncertainty");
  EXPECT_FALSE(skip->isEnabled());
  EXPECT_FALSE(skip->isChecked());
  EXPECT_EQ(dialog.findChild<QComboBox*>("TableIDBox")->itemText(0), "No Parametric Table");
}

TEST_F(DiagramControlsTest, TheTableChoiceShowsTheCurrentTableUnlessATableIsSolved) {
  AddTable(MakeParametricTable("First", 2, {}));
  AddTable(MakeParametricTable("Second", 2, {}));
  // The current table is 2, so that it differs from the stored table 1 in the cases below.
  TablesOf(TableKind::Parametric).CurrentTable = 2;
  struct Case {
    int action;
    int stored;
    int chosen;
  };
  // Index 0 is "No Parametric Table" and index n is table n. Action 0 ignores its stored table 1
  // and shows the current one, 2. Action 1 shows its stored table 1. Action 3 stores 0, which
  // means no table, and action 5 names table 9, which does not exist, so it falls back to 0.
  for (const auto& [action, stored, chosen] : {Case{0, 1, 2}, Case{1, 1, 1}, Case{3, 0, 0}, Case{5, 9, 0}}) {
    const PlotButtonRec button{
        .Action = ButtonAction::Calculate, .Bounds = {10, 10, 90, 35}, .Tag = action, .TableNo = stored};
    TCalcButtonDlg dialog(button, false);
    auto* tables = dialog.findChild<QComboBox*>("TableIDBox");
    EXPECT_EQ(tables->count(), 3);
    EXPECT_TRUE(tables->isEnabled());
    EXPECT_EQ(tables->currentIndex(), chosen) << "action " << action << ", stored " << stored;
  }
}

TEST_F(DiagramControlsTest, ANameWithABlankOrAPointIsRefusedAndAGoodOneBindsTheVariables) {
  ASSERT_TRUE(Check("x = 1"));
  TCheckBoxDlg dialog(nullptr);
  dialog.findChild<QLineEdit*>("myCaption")->setText("Valve");
  auto* name = dialog.findChild<QLineEdit*>("NameEdit");
  // accept is called directly, as OK would do it. A refusal must leave no variable behind either,
  // or a later good name would stand beside remains such as "Valve.1.left".
  for (const char* bad : {"Valve 1", "Valve.1"}) {
    name->setText(bad);
    dialog.accept();
    EXPECT_FALSE(dialog.isHidden() && dialog.result() == QDialog::Accepted) << bad;
    EXPECT_EQ(FindVariable(MainModule(), std::string(bad) + ".left"), 0) << bad;
  }
  // The same dialog goes on after the refusals. A good name makes variables such as Valve1.left
  // and Valve1.hide, and the item's name can be read back from any bound position variable.
  name->setText("Valve1");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  const int hide = FindVariable(MainModule(), "Valve1.hide");
  ASSERT_NE(hide, 0);
  EXPECT_EQ(MainModule().Variables[hide].Guess, 0);
  EXPECT_EQ(dialog.Result.PositionVar[0], FindVariable(MainModule(), "Valve1.left"));
  EXPECT_EQ(ItemNameOf(dialog.Result.PositionVar[0]), "Valve1");
}

// Every label of what a name binds is underlined while a name is typed, and only then.
TEST_F(DiagramControlsTest, TheLabelsThatANameBindsAreUnderlinedWhileANameIsTyped) {
  ASSERT_TRUE(Check("x = 1"));
  // "Hide" may be the text of a check box instead of a label, so both kinds of widget are
  // searched. A text found in neither is a failure of its own, since a plain false would pass half
  // of the checks.
  const auto underlined = [](QDialog& dialog, const QString& text) {
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
      if (label->text() == text) return label->font().underline();
    }
    for (const QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
      if (box->text() == text) return box->font().underline();
    }
    ADD_FAILURE() << "no label " << text.toStdString();
    return false;
  };
  const PlotButtonRec load{.Action = ButtonAction::LoadInputs, .Bounds = {10, 10, 80, 35}, .Caption = "Load"};
  TCheckBoxDlg box(nullptr);
  TRadioDlg group(nullptr);
  TLoadSaveButtonInfoDlg inputs(load, true);
  // The three dialogs bind different sets: a radio group adds Color and a load or save button adds
  // FileName$.
  const std::vector<std::pair<QDialog*, QStringList>> cases = {
      {&box, {"Left", "Top", "Hide"}},
      {&group, {"Left", "Top", "Hide", "Color"}},
      {&inputs, {"Left", "Top", "Hide", "FileName$"}},
  };
  for (const auto& [dialog, labels] : cases) {
    auto* name = dialog->findChild<QLineEdit*>("NameEdit");
    for (const QString& label : labels) EXPECT_FALSE(underlined(*dialog, label)) << label.toStdString();
    name->setText("Valve");
    for (const QString& label : labels) EXPECT_TRUE(underlined(*dialog, label)) << label.toStdString();
    // A name of blanks counts as no name, so the underlines must go again.
    name->setText("  ");
    for (const QString& label : labels) EXPECT_FALSE(underlined(*dialog, label)) << label.toStdString();
  }
}

TEST_F(DiagramControlsTest, TheRadioDialogOpensOnTheFirstButtonWhicheverTheGroupHasChosen) {
  RadioGroupRec group;
  group.Buttons = {{"Cold", "T = 280\r\n"}, {"Warm", ""}, {"Hot", "T = 350\r\n"}};
  // Hot is the chosen button, so a dialog that opened on the choice of the group would show T =
  // 350 and not T = 280.
  group.ChosenIndex = 2;
  group.Bounds = {10, 10, 300, 110};
  TRadioDlg dialog(&group);
  const QList<QRadioButton*> buttons =
      dialog.findChild<QGroupBox*>("RadioGroup1")->findChildren<QRadioButton*>();
  ASSERT_EQ(buttons.size(), 3);
  EXPECT_TRUE(buttons[0]->isChecked());
  EXPECT_EQ(dialog.findChild<QLineEdit*>("ButtonCaption")->text(), "Cold");
  EXPECT_EQ(dialog.findChild<QPlainTextEdit*>("Memo1")->toPlainText().trimmed(), "T = 280");
  QStringList titles;
  for (const QGroupBox* box : dialog.findChildren<QGroupBox*>()) titles << box->title();
  EXPECT_TRUE(titles.contains("Radio Button 1")) << titles.join(", ").toStdString();
  Screenshot(dialog, "radio_dialog_existing");
}

TEST_F(DiagramControlsTest, ThePreviewHeightFollowsButtonsColumnsAndSize) {
  // Eight buttons in three columns need three rows of 10/2 + 18 = 23, plus 20: 89 in all. For one
  // column of eight at size 18 the same sum would be 236, but 203 is expected, so that sum alone
  // does not give the height.
  EXPECT_EQ(TRadioDlg::PreviewHeight(8, 3, 10), 3 * (10 / 2 + 18) + 20);
  EXPECT_EQ(TRadioDlg::PreviewHeight(8, 1, 18), 203);
}

TEST_F(DiagramControlsTest, TransparentButtonsAreHiddenInRunMode) {
  OpenInEditMode("a = 1");
  // The two buttons differ in glyph and place only, so the glyph must be what hides the first one.
  g_diagram.ButtonList.push_back({.Bounds = {10, 10, 80, 35}, .Caption = "Area"});
  g_diagram.ButtonList.back().GlyphStyle = ButtonGlyph::Transparent;
  g_diagram.ButtonList.push_back({.Bounds = {10, 50, 80, 75}, .Caption = "Shown"});
  Form().Controls().Sync();
  ToRunMode();
  EXPECT_TRUE(g_diagram.ButtonList[0].Hidden);
  EXPECT_FALSE(g_diagram.ButtonList[1].Hidden);
}

TEST_F(DiagramControlsTest, SavedInputsEndWithTheChoicesAndLoadBackIntoTheControls) {
  OpenInEditMode("a = 1\nb = 2");
  g_diagram.RadioGroupList.push_back({});
  g_diagram.RadioGroupList.push_back({});
  // Two buttons in each group let the test flip a choice later as 1 minus the index.
  for (RadioGroupRec& group : g_diagram.RadioGroupList) group.Buttons = {{"A", ""}, {"B", ""}};
  g_diagram.RadioGroupList[0].ChosenIndex = 1;
  g_diagram.CheckBoxList.push_back({});
  g_diagram.CheckBoxList[0].Checked = true;
  g_diagram.ButtonList.push_back(
      {.Action = ButtonAction::SaveInputs, .Bounds = {10, 10, 80, 35}, .Caption = "Save"});
  g_diagram.ButtonList.push_back(
      {.Action = ButtonAction::LoadInputs, .Bounds = {10, 50, 80, 75}, .Caption = "Load"});
  Form().Controls().Sync();
  ToRunMode();
  Run(Command::Solve);

  QStringList filters;
  // The first save is cancelled and serves only to read the file filters. The cast holds because
  // the dialog that opens for a save is a QFileDialog.
  OnDialog([&filters](QDialog& dialog) {
    filters = static_cast<QFileDialog&>(dialog).nameFilters();
    dialog.reject();
  });
  PerformButtonAction(Form(), g_diagram.ButtonList[0].Id);
  ASSERT_FALSE(filters.isEmpty());
  EXPECT_TRUE(filters[0].startsWith("Variable Input File (*.VAR)")) << filters[0].toStdString();

  // The second save goes through. The file lists the variables first and the choices after them:
  // group 1 has index 1, group 2 index 0, and the check box is on.
  ChooseFile(folder_ / "inputs.var");
  PerformButtonAction(Form(), g_diagram.ButtonList[0].Id);
  const std::string saved = ReadFile("inputs.var");
  EXPECT_THAT(saved, testing::StartsWith("A\t1.0000E+00\t-infinity\tinfinity\tA4\t"));
  EXPECT_THAT(saved, testing::EndsWith("\r\nB\t2.0000E+00\t-infinity\tinfinity\tA4\t1\t\r\n"
                                       "//RG1=1\r\n//RG2=0\r\n//CB1=1\r\n"));

  // The user changes every choice before loading them back.
  Only<TmyCheckBox>().click();
  // Finds the record through the widget's Id, since the order of the child widgets need not be
  // that of the list. Clicking 1 - ChosenIndex turns 1 into 0 and 0 into 1, so that each value
  // restored by the load differs from the one before it.
  for (TmyRadioGroup* group : Form().Canvas()->findChildren<TmyRadioGroup*>()) {
    const RadioGroupRec* record = FindItem(g_diagram.RadioGroupList, group->Id());
    group->Buttons().button(1 - record->ChosenIndex)->click();
  }
  // Makes sure that the clicks did change the records; otherwise the checks after loading would
  // pass even if the load did nothing.
  ASSERT_EQ(g_diagram.RadioGroupList[0].ChosenIndex, 0);
  ASSERT_EQ(g_diagram.RadioGroupList[1].ChosenIndex, 1);
  ASSERT_FALSE(g_diagram.CheckBoxList[0].Checked);
  ChooseFile(folder_ / "inputs.var");
  PerformButtonAction(Form(), g_diagram.ButtonList[1].Id);
  EXPECT_EQ(g_diagram.RadioGroupList[0].ChosenIndex, 1);
  EXPECT_EQ(g_diagram.RadioGroupList[1].ChosenIndex, 0);
  EXPECT_TRUE(g_diagram.CheckBoxList[0].Checked);
  // What the user sees follows the file too.
  EXPECT_TRUE(Only<TmyCheckBox>().isChecked());
  // The records are right by now, but the widgets keep a state of their own, so they are compared
  // with the records one by one.
  const QList<TmyRadioGroup*> groups = Form().Canvas()->findChildren<TmyRadioGroup*>();
  ASSERT_EQ(groups.size(), 2);
  for (const TmyRadioGroup* group : groups) {
    const RadioGroupRec* record = FindItem(g_diagram.RadioGroupList, group->Id());
    ASSERT_TRUE(record);
    EXPECT_EQ(group->Buttons().checkedId(), record->ChosenIndex);
  }
  EXPECT_EQ(g_diagram.ButtonList[0].Target, g_diagram.ButtonList[1].Target) << "the next save proposes it";
}

TEST_F(DiagramControlsTest, AProgramLinkAsksFirstAndRunsNoShell) {
  OpenInEditMode("x = 1");
  // A shell would replace $(echo x) by x, even inside double quotes. A file that bears the literal
  // name can therefore appear only if the command is started without a shell.
  const std::filesystem::path target = folder_ / "$(echo x)";
  g_diagram.ButtonList.push_back({.Action = ButtonAction::Link,
                                  .Caption = "Run",
                                  .ActionOption = static_cast<int>(LinkKind::Program),
                                  .Target = "touch \"" + target.string() + "\""});
  ToRunMode();
  // No comes first, so that the file cannot exist yet when its absence is checked.
  AnswerWith("No");
  PerformButtonAction(Form(), g_diagram.ButtonList[0].Id);
  EXPECT_FALSE(std::filesystem::exists(target));
  AnswerWith("Yes");
  PerformButtonAction(Form(), g_diagram.ButtonList[0].Id);
  EXPECT_TRUE(std::filesystem::exists(target)) << "the name is taken literally";
  PerformButtonAction(Form(), g_diagram.ButtonList[0].Id);  // asks no more
}

// Shown as rich text, the question would read: starts sh -c "ls;: ''".
TEST_F(DiagramControlsTest, AProgramLinksQuestionShowsTheWholeCommandAsWritten) {
  OpenInEditMode("x = 1");
  // The tags and the comment marks would vanish if the label took the text for markup, and "touch
  // hidden" would be out of the user's sight. The whole command has to appear as it is stored.
  const std::string target = "sh -c \"ls;: '<b>';touch hidden;: '</b>';: '<!-- ';: ' -->'\"";
  g_diagram.ButtonList.push_back(
      {.Action = ButtonAction::Link, .ActionOption = static_cast<int>(LinkKind::Program), .Target = target});
  ToRunMode();
  OnDialog([&](QDialog& box) {
    // This is the object name that Qt gives to the text label of a QMessageBox.
    const auto* label = box.findChild<QLabel*>("qt_msgbox_label");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_THAT(label->text().toStdString(), testing::HasSubstr(target));
    ClickButton(box, "No");
  });
  PerformButtonAction(Form(), g_diagram.ButtonList[0].Id);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "hidden"));
}

TEST_F(DiagramControlsTest, AHelpButtonFindsABareNameBesideTheDocument) {
  WriteFile("doc/guide.txt", "How to use the pump model.\n");
  OpenInEditMode("x = 1");
  // The guide lies in the folder doc and the link has a bare name, so the file is found only if
  // the search starts from the folder of the document.
  g_document.Path = folder_ / "doc" / "pump.zor";
  g_diagram.ButtonList.push_back({.Action = ButtonAction::Help, .Caption = "Guide", .Target = "guide.txt"});
  ToRunMode();
  boxes_.clear();
  OnDialog([](QDialog& help) {
    EXPECT_THAT(help.findChild<QTextBrowser*>()->toPlainText().toStdString(),
                testing::HasSubstr("pump model"));
    help.accept();
  });
  PerformButtonAction(Form(), g_diagram.ButtonList[0].Id);
  // front() is evaluated only when the check fails, and then there is a message to show.
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

TEST_F(DiagramControlsTest, AMacroLinkAsksAndRunsTheMacroWithTheValuesOfItsArguments) {
  // The macro adds its two arguments, so with 5 and x = 2.5 it sets z to 7.5. The equations start
  // with z = 0, so a change of z shows that the macro ran.
  WriteFile("add.emf", "z = %%1 + %%2\r\n");
  OpenInEditMode("x = 2.5\nz = 0");
  Run(Command::Solve);
  Form().BringToFront();
  Settle();
  // Gives back the Id and not a reference to the record, because the next call adds to the list
  // and can move its records.
  const auto link = [](const char* target) {
    g_diagram.ButtonList.push_back({.Action = ButtonAction::Link,
                                    .Caption = "Add",
                                    .ActionOption = static_cast<int>(LinkKind::Macro),
                                    .Target = target});
    return DiagramItemId(g_diagram.ButtonList.back().Id);
  };
  const DiagramItemId add = link("add.emf 5,x");
  const DiagramItemId bracket = link("add.emf 5,(x)");
  const DiagramItemId missing = link("gone.emf 1");
  ToRunMode();
  boxes_.clear();
  AnswerWith("No");
  PerformButtonAction(Form(), add);
  EXPECT_EQ(ValueOf("z"), 0) << "No runs nothing";
  ASSERT_EQ(boxes_.size(), 1u);
  // The question shows the value of x, 2.5, and not its name: the arguments are worked out before
  // the user is asked.
  EXPECT_THAT(boxes_[0], testing::HasSubstr("add.emf  5, 2.5"));
  AnswerWith("Yes");
  PerformButtonAction(Form(), add);
  EXPECT_EQ(ValueOf("z"), 7.5);
  EXPECT_FALSE(g_mode.BatchMode) << "as it was";

  boxes_.clear();
  // No answer is arranged for these two, since they must end in a message before any question. The
  // first has an argument with an illegal character and the second names a file that is not there.
  PerformButtonAction(Form(), bracket);
  PerformButtonAction(Form(), missing);
  ASSERT_EQ(boxes_.size(), 2u) << "neither asks: they run nothing";
  EXPECT_THAT(boxes_[0], testing::HasSubstr("The illegal character is ("));
  EXPECT_THAT(boxes_[1], testing::HasSubstr("GONE.EMF was not found"));
}

TEST_F(DiagramControlsTest, ALookupLinkOpensTheChosenFileIntoATabOfItsNameOnce) {
  WriteFile("steel.csv", "45,7800\n8,9\n");
  // One lookup table is there already, so the file has to open in a tab of its own beside it.
  ASSERT_EQ(ExecuteMacroLine("NewLookup 'First' Rows=1 Cols=1"), MacroResult::Completed);
  OpenInEditMode("x = 1");
  g_diagram.ButtonList.push_back({.Action = ButtonAction::Link,
                                  .Caption = "Steel",
                                  .ActionOption = static_cast<int>(LinkKind::LookupFile),
                                  .Target = "*.CSV"});
  const DiagramItemId link = g_diagram.ButtonList.back().Id;
  ToRunMode();
  // The target "*.CSV" is a pattern and not a file, so the press has to ask which file is meant.
  // Afterwards the link holds the bare name of the chosen one.
  ChooseFile(folder_ / "steel.csv");  // any other dialog fails the test
  PerformButtonAction(Form(), link);
  EXPECT_EQ(g_diagram.ButtonList[0].Target, "steel") << "the bare name, less its extension";
  const TableRec* steel = FindTable(TableKind::Lookup, "steel");
  ASSERT_TRUE(steel);
  EXPECT_EQ(steel->Rows, 2);
  // Counted after the first opening, so the second one may add nothing.
  const int tables = TablesOf(TableKind::Lookup).Tables.Count();
  ChooseFile(folder_ / "steel.csv");
  PerformButtonAction(Form(), link);
  EXPECT_EQ(TablesOf(TableKind::Lookup).Tables.Count(), tables) << "no second tab of that name";
}

TEST_F(DiagramControlsTest, AVariantLinkOpensThatModelInADistributableProgramAndOnlySaysSoInTheFullOne) {
  OpenInEditMode("x = 1");
  g_diagram.ButtonList.push_back({.Action = ButtonAction::Link,
                                  .Caption = "Pump",
                                  .ActionOption = static_cast<int>(LinkKind::EmbeddedModel),
                                  .Target = "2"});
  const DiagramItemId link = g_diagram.ButtonList.back().Id;
  std::vector<int> opened;
  // Replaces the hook that opens a model by one that notes its number, so the test sees which
  // model would be opened without opening it.
  const ScopedValue hook(g_diagram_hooks.OpenVariant, std::function<bool(int)>([&](int variant) {
                           opened.push_back(variant);
                           return true;
                         }));
  ToRunMode();
  boxes_.clear();
  PerformButtonAction(Form(), link);
  EXPECT_TRUE(opened.empty());
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_THAT(boxes_[0], testing::HasSubstr("will start file 2 in the Distributable version"));

  boxes_.clear();
  {
    // The inner block limits the distributable mode to this one press.
    const ScopedValue distributable(g_mode.DistributableMode, true);
    PerformButtonAction(Form(), link);
  }
  EXPECT_EQ(opened, std::vector<int>{2});
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(DiagramControlsTest, ANameWithItsValueInsertedIntoAFormattedTextShowsBothInRunMode) {
  OpenInEditMode("X = 3");
  // Check gives X a number, which the list of variables in the dialog needs.
  ASSERT_TRUE(Check("X = 3"));
  g_diagram.ObjectList.push_back({.Object = {.Kind = ObjectKind::FormattedText, .Bounds = {10, 10, 400, 80}},
                                  .RichText = WriteRichText({{"Then \r\n", {}}})});
  g_diagram.EmptyDiagram = false;
  Form().Canvas()->repaint();
  // The point lies inside the bounds of the text, 10 to 400 by 10 to 80, so the click selects it
  // before its editor is opened.
  QTest::mouseClick(Form().Canvas(), Qt::LeftButton, {}, {50, 40});
  EditingLayerOf(Form())->UpdateToolbarButtons();
  FormattedTextEditor* editor = EditingLayerOf(Form())->OpenTextEditor();
  ASSERT_NE(editor, nullptr);
  editor->moveCursor(QTextCursor::End);
  // Arranged before the menu entry is triggered, because Insert Variable opens this dialog.
  OnDialog([](QDialog& dialog) {
    auto* list = dialog.findChild<QListWidget*>();
    list->setCurrentRow(0);
    ClickButton(dialog, "Units");
    ClickButton(dialog, "OK");
  });
  QMenu menu;
  editor->FillMenu(menu);
  for (QAction* action : menu.actions()) {
    if (action->text() == "Insert Variable") action->trigger();
  }
  // Two codes go in: in run mode #5X is replaced by the name and #1X by the value, so the text
  // reads X=3.
  EXPECT_THAT(editor->toPlainText().toStdString(), testing::HasSubstr("#5X=#1X "));
  // A click below the text, which ends at 80, leaves its editor before the mode changes.
  QTest::mouseClick(Form().Canvas(), Qt::LeftButton, {}, {5, 250});
  ToRunMode();
  Run(Command::Solve);
  TmyRichEdit* edit = Form().RichEditOf(g_diagram.ObjectList[0].Id);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->toPlainText().simplified(), "Then X=3");
}

TEST_F(DiagramControlsTest, AFormattedTextShowsWhatItsCodesStandForInRunMode) {
  OpenInEditMode("Q_dot = 1500 [W]\nDELTAT = 5 [K]");
  // The variables and their units must be known before the codes can be filled in.
  ASSERT_TRUE(Check("Q_dot = 1500 [W]\nDELTAT = 5 [K]"));
  g_diagram.ObjectList.push_back({.Object = {.Kind = ObjectKind::FormattedText, .Bounds = {10, 10, 400, 80}},
                                  .RichText = WriteRichText({{"Heat: #3Q_dot and #3DELTAT.\r\n", {}}})});
  g_diagram.EmptyDiagram = false;
  TmyRichEdit* edit = Form().RichEditOf(g_diagram.ObjectList[0].Id);
  ASSERT_NE(edit, nullptr);
  // The window draws the text; the control itself would stand over it as a box of its own.
  const auto drawn = [] {
    const QSize size = Form().ClientSize();
    // Draws the window into a metafile, which keeps its texts searchable, so the tests below can
    // tell what was drawn from what the hidden control holds.
    return RenderMetafile({.Size = size, .Draw = [size](QPainter& painter) {
                             Form().Paint(painter, QRect(QPoint(), size), Form().ScreenTarget());
                           }});
  };
  ToRunMode();
  Run(Command::Solve);
  // The code #3 stands for name, value and units together. The names are shown in their typeset
  // form, so DELTAT becomes a Greek delta and T.
  EXPECT_EQ(edit->toPlainText().trimmed(), "Heat: Q=1500 [W] and \u0394T=5 [K].");
  EXPECT_TRUE(edit->HasCodes());
  EXPECT_FALSE(edit->isVisible());
  EXPECT_TRUE(MetafileShows(drawn(), "1500"));
  Screenshot(Form(), "diagram_run_formatted_text");

  // Its menu opens in run mode too, over the values; what belongs to edit mode is not offered.
  QContextMenuEvent click(QContextMenuEvent::Mouse, {50, 40}, Form().Canvas()->mapToGlobal(QPoint(50, 40)));
  // The event is sent directly, since it is the context menu and not the mouse press that is
  // tested. The menu is then found as the active popup.
  QApplication::sendEvent(Form().Canvas(), &click);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  QStringList enabled;
  for (const QAction* action : menu->actions()) {
    if (action->isEnabled() && !action->isSeparator()) enabled << action->text();
  }
  EXPECT_EQ(enabled, QStringList({"Insert Variable", "Paste", "Font", "Style", "Size", "Color", "Tabs"}));
  Screenshot(*menu, "diagram_run_formatted_text_menu");
  // An open popup would keep taking the input, so it is closed before the mode is changed.
  menu->close();
  Settle();
  Form().BringToFront();
  // Back in edit mode the codes must return unharmed: run mode shows values in their place but may
  // not overwrite the stored text.
  Run(Command::ShowDiagramToolBar);
  EXPECT_EQ(edit->toPlainText().trimmed(), "Heat: #3Q_dot and #3DELTAT.");
  EXPECT_FALSE(edit->isVisible());
  EXPECT_TRUE(MetafileShows(drawn(), "#3Q"));
  EXPECT_FALSE(MetafileShows(drawn(), "1500"));
}

// An output item of y, and a Parametric table whose x runs 1, 2, ... `rows`.
void MakeAnimatedTable(int rows) {
  // Adding 1000 gives y four digits, so that a frame can be searched for 1004 or 1009 without
  // matching a small number that happens to be in it.
  SetEquationText("y = x^2 + 1000");
  // Makes the variables, whose numbers the table columns and the output item need.
  CheckEquations(false);
  const int x = FindVariable(MainModule(), "x");
  const int y = FindVariable(MainModule(), "y");
  TableRec& table = AddTable(MakeParametricTable("Table 1", rows, {x, y}));
  for (int row = 1; row <= rows; ++row) table.Columns[0].Cell(row) = {.Value = Real(row), .Entered = true};
  ShowChild(ChildWindowTag::Parametric);
  g_diagram.TextList.push_back({.Kind = TextItemKind::Output, .VarNo = y, .Bounds = {10, 60, 9999, 9999}});
  g_diagram.EmptyDiagram = false;
  // Action 1 with table 1 makes the bar run the table just added. Speed 8 draws each row; a test
  // that needs another speed sets it after this call.
  g_diagram.Animation = {
      .BarHidden = false, .AnimationAction = 1, .AnimationTable = 1, .AnimationInterval = 8};
  MainDiagram()->BringToFront();
  // Brings the bar's widget into line with the record; only then can the test press its buttons.
  MainDiagram()->Controls().Sync();
  QApplication::processEvents();
}

// Counts Frame_1.emf, Frame_2.emf and so on up to the first number that is missing, so a gap ends
// the count.
int FramesIn(const std::filesystem::path& folder) {
  int count = 0;
  while (std::filesystem::exists(folder / ("Frame_" + std::to_string(count + 1) + ".emf"))) ++count;
  return count;
}

bool FrameShows(const std::filesystem::path& file, std::string_view text) {
  return MetafileShows(ReadFileBytes(file).Bytes, text);
}

TEST_F(DiagramControlsTest, AnAnimatedTableWritesAFrameForEveryNthRefresh) {
  MakeAnimatedTable(5);
  TAnimationBar* bar = AnimationBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->isVisible());
  std::filesystem::create_directory(folder_ / "movie");
  // Must come before the start, as it says where the frames go and that each refresh gives one.
  bar->BeginFrames(folder_ / "movie", 1);
  bar->StartAnimation();
  ASSERT_EQ(FramesIn(folder_ / "movie"), 5);
  for (int frame = 1; frame <= 5; ++frame) {
    // The rows give 1001, 1004, 1009, 1016 and 1025, so each frame can be matched to its own row.
    const std::string y = std::to_string(1000 + frame * frame);
    EXPECT_TRUE(FrameShows(folder_ / "movie" / ("Frame_" + std::to_string(frame) + ".emf"), y)) << y;
  }
  EXPECT_EQ(bar->RunText(), "Run 5");
  EXPECT_EQ(bar->LoopText(), "#1");
  // The run is over when StartAnimation returns, and its flags must be down again; a flag left up
  // would make the program act as if the run were still going on.
  EXPECT_FALSE(g_run.Animating);
  EXPECT_FALSE(g_run.SkipConfirmations);
  EXPECT_TRUE(bar->Button("Stop")->isChecked());
  EXPECT_EQ(ActiveChild(), MainDiagram()) << "the diagram shows the run, in front of its table";
  Screenshot(*MainDiagram(), "diagram_animation_bar");
}

TEST_F(DiagramControlsTest, FramesAndRefreshesFollowTheirIntervals) {
  // Seven rows drawn one by one with a frame at every third give frames at rows 3 and 6, so two.
  // At speed 12 a table of 100 rows is drawn six times, up to row 96, and one of 40 rows twice, at
  // 16 and 32.
  struct Case {
    int rows;
    int speed;
    int frame_interval;
    int frames;
    QString run_text;  // the last row drawn
  };
  // At speed 12 only every 16th row is drawn: 16, 32, ... 96, and in a short table too.
  for (const Case& c :
       {Case{7, 8, 3, 2, "Run 7"}, Case{100, 12, 1, 6, "Run 96"}, Case{40, 12, 1, 2, "Run 32"}}) {
    // Tables and text items of the previous case are removed first, because the bar runs table 1,
    // which has to be the one made next.
    DisposeTables(TableKind::Parametric);
    g_diagram.TextList.clear();
    MakeAnimatedTable(c.rows);
    // Comes after MakeAnimatedTable, which sets the speed to 8.
    g_diagram.Animation.AnimationInterval = c.speed;
    const std::filesystem::path folder = folder_ / ("movie" + std::to_string(c.rows));
    std::filesystem::create_directory(folder);
    AnimationBar()->BeginFrames(folder, c.frame_interval);
    AnimationBar()->StartAnimation();
    EXPECT_EQ(FramesIn(folder), c.frames) << c.rows << " rows";
    EXPECT_EQ(AnimationBar()->RunText(), c.run_text) << c.rows << " rows";
  }
}

TEST_F(DiagramControlsTest, ANewBarStartsAtTheSlowestSpeedAndAStoredOneKeepsItsOwn) {
  ASSERT_TRUE(g_diagram.Animation.BarHidden);
  AnimationBar()->AddToDiagram();
  // Record, slider and bar each hold the speed, so all three are checked.
  EXPECT_EQ(g_diagram.Animation.AnimationInterval, 1);
  EXPECT_EQ(AnimationBar()->findChild<QSlider*>()->value(), 1);
  EXPECT_EQ(AnimationBar()->AnimationInterval(), 1);

  // Hidden but with a speed of its own: showing this bar again must keep 5 and not go back to 1.
  g_diagram.Animation = {.BarHidden = true, .AnimationInterval = 5};
  AnimationBar()->AddToDiagram();
  EXPECT_EQ(AnimationBar()->AnimationInterval(), 5);
}

// A press with the mouse, as the user gives it: during a run it must get through to the bar.
void PressOnBar(const QString& hint) { QTest::mouseClick(AnimationBar()->Button(hint), Qt::LeftButton); }

// Calls `act` with the bar's run text each time the run comes to a new pause, and presses Stop for it when
// nothing has moved for 5 s, so that a press that never arrives fails the test instead of hanging it.
class PauseWatcher {
 public:
  // The press that starts a run does not return before the run ends, so the watching is done by a
  // timer that ticks while the run handles events. The lambda can hold this, because timer_ is a
  // member and its connection goes with it.
  explicit PauseWatcher(std::function<void(const QString&)> act) : act_(std::move(act)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start(10);
  }

 private:
  void Look() {
    TAnimationBar& bar = *AnimationBar();
    if (!g_run.Animating) return;
    // At 10 ms a tick, 500 ticks are the 5 s. Ticks count only during a run, and a new pause sets
    // them back to 0.
    if (++idle_ticks_ > 500) {
      idle_ticks_ = 0;
      return bar.Button("Stop")->click();
    }
    // A pause is new when Pause is down and the run text differs from the last one seen; the same
    // pause is found again by many ticks.
    if (!bar.Button("Pause")->isChecked() || bar.RunText() == last_) return;
    idle_ticks_ = 0;
    // Stored before act_ is called, so that a tick that comes in while act_ is at work does not
    // report the same pause twice.
    last_ = bar.RunText();
    act_(last_);
  }

  std::function<void(const QString&)> act_;
  QTimer timer_;
  QString last_;
  int idle_ticks_ = 0;
};

TEST_F(DiagramControlsTest, StepWhileIdleStopsAtTheFirstRowEachStepAdvancesOneAndStopKeepsTheSolvedRows) {
  MakeAnimatedTable(5);
  std::vector<QString> pauses;
  const PauseWatcher watcher([&](const QString& run) {
    // The size is taken after the push, so pauses 1 and 2 are answered with Step and pause 3 with
    // Stop. That gives runs 1, 2 and 3.
    pauses.push_back(run);
    // Neither a second Pause nor Save Movie starts anything inside the run (a dialog would fail the test).
    PressOnBar("Pause");
    PressOnBar("Save Movie");
    PressOnBar(pauses.size() < 3 ? "Step" : "Stop");
  });
  // Returns only after the watcher has pressed Stop at the third pause, so the checks below see
  // the finished run.
  PressOnBar("Step");
  EXPECT_THAT(pauses, testing::ElementsAre("Run 1", "Run 2", "Run 3"));
  EXPECT_EQ(AnimationBar()->LoopText(), "#1");
  const TableColumnRec& y = CurrentTable(TableKind::Parametric)->Columns[1];
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(y.Cell(row).Value, 1000 + row * row) << row;
  // Row 4 would hold 1000 + 4^2 = 1016 if the run had gone one step too far.
  EXPECT_NE(y.Cell(4).Value, 1016);
  EXPECT_FALSE(g_run.Animating);
  EXPECT_TRUE(AnimationBar()->Button("Stop")->isChecked());
  EXPECT_FALSE(AnimationBar()->Button("Save Movie")->isChecked());
  ClearError();
  PressOnBar("Stop");
  EXPECT_FALSE(Failed()) << "an idle Stop leaves nothing pending";
}

TEST_F(DiagramControlsTest, EachAnimatedRunIsMarkedInItsTableAndOnItsPlot) {
  MakeAnimatedTable(12);
  // The table is solved beforehand, so that the plot has a point for each run to be marked on.
  ASSERT_TRUE(DoSolveTable());
  ASSERT_TRUE(PlotColumns(1, 2));
  ShowPlot(1);
  TTableForm& table = *TTableForm::Of(TableKind::Parametric);
  table.Show();
  table.Frame()->resize(table.Frame()->width(), 150);  // a few rows in sight
  MainDiagram()->BringToFront();
  Settle();
  const TableGrid& grid = table.Grid();
  // rowAt counts from 0 and gives -1 where there is no row, so adding 1 turns it into a run
  // number, or 0 for none. The ASSERT after it makes sure that some of the eight runs lie out of
  // sight at first, or scrolling would not be tested.
  const int last_in_sight = grid.rowAt(grid.viewport()->height() - 1) + 1;
  ASSERT_TRUE(last_in_sight > 0 && last_in_sight < 8) << "runs that must be scrolled to";
  const TPlotForm& plot = *FindChild<TPlotForm>();
  std::vector<int> out_of_sight;
  std::vector<int> unmarked;
  const PauseWatcher watcher([&](const QString& run_text) {
    // Takes the number behind "Run ", so "Run 8" gives 8.
    const int run = run_text.mid(4).toInt();
    const int top = grid.rowViewportPosition(run - 1);
    // A row counts as in sight only when it is wholly inside the viewport, from its top edge to
    // its bottom edge.
    if (top < 0 || top + grid.rowHeight(run - 1) > grid.viewport()->height()) out_of_sight.push_back(run);
    const auto pixel = PointPixel(*PlotOf(1), PlotOf(1)->Curves.front(),
                                  PointOfRow(PlotOf(1)->Curves.front(), run).value_or(0));
    // The plot must carry exactly one mark, at the pixel of the point that belongs to this run. A
    // run without a point counts as unmarked, and the test for it keeps the pixel from being read
    // when there is none.
    if (!pixel || plot.Animation().LastMarks() != std::vector{QPoint(pixel->first, pixel->second)})
      unmarked.push_back(run);
    if (run == 5) Screenshot(table, "parametric_during_animated_run");
    // The run ends at 8, beyond the last row that was in sight at the start. Faults are gathered
    // in the two lists, so a failure names the runs concerned.
    PressOnBar(run < 8 ? "Step" : "Stop");
  });
  PressOnBar("Step");
  EXPECT_EQ(AnimationBar()->RunText(), "Run 8");
  EXPECT_THAT(out_of_sight, testing::IsEmpty());
  EXPECT_THAT(unmarked, testing::IsEmpty());
  Screenshot(table, "parametric_after_animated_run");
  EXPECT_EQ(grid.rowAt(0), 0) << "the table is back where it stood before the run";
}

TEST_F(DiagramControlsTest, PauseHoldsAPlayingRunAndPlayResumesItWithoutASecondRun) {
  MakeAnimatedTable(5);
  g_diagram.Animation.AnimationInterval = 6;  // 157 ms a row: time to press Pause, even on a busy machine
  QString paused_at;
  QTimer pause;
  QObject::connect(&pause, &QTimer::timeout, [&] {
    const QString run = AnimationBar()->RunText();
    // Presses Pause once, at the first row seen. Row 5 is left out because after the last row
    // there would be nothing to resume.
    if (!paused_at.isEmpty() || !g_run.Animating || !run.startsWith("Run ") || run == "Run 5") return;
    paused_at = run;
    PressOnBar("Pause");
  });
  // Looking every 5 ms gives many chances within the 157 ms of a row.
  pause.start(5);
  std::vector<QString> pauses;
  const PauseWatcher watcher([&](const QString& run) {
    pauses.push_back(run);
    PressOnBar("Play");
  });
  PressOnBar("Play");
  ASSERT_FALSE(paused_at.isEmpty()) << "the run gave no time to press Pause";
  // One pause, at the row where it was asked for: Play went on from there, and the loop count of 1
  // below shows that no second run was started.
  EXPECT_THAT(pauses, testing::ElementsAre(paused_at));
  EXPECT_EQ(AnimationBar()->RunText(), "Run 5");
  EXPECT_EQ(AnimationBar()->LoopText(), "#1");
  EXPECT_EQ(CurrentTable(TableKind::Parametric)->Columns[1].Cell(5).Value, 1025);
  EXPECT_FALSE(g_run.Animating);
}

// Outside a table run an integration is what moves: the bar shows where it stands, in its variable's format.
TEST_F(DiagramControlsTest, StepThroughAnIntegrationPausesAtEachRowOfItsTableAndShowsItsPoint) {
  // The integral of 2 is y = 2*t. The steps are 0.25, but the table has a row every 0.5, so the
  // pauses come at 0.5, 1 and 1.5 with y = 1, 2 and 3.
  SetEquationText("y = integral(2, t, 0, 2, 0.25)\n$INTEGRALTABLE t:0.5, y");
  CheckEquations(false);
  const int y = FindVariable(MainModule(), "y");
  g_diagram.TextList.push_back({.Kind = TextItemKind::Output, .VarNo = y, .Bounds = {10, 60, 9999, 9999}});
  g_diagram.EmptyDiagram = false;
  // Action 0 runs no table here, so the integration is what the bar follows.
  g_diagram.Animation = {.BarHidden = false, .AnimationAction = 0, .AnimationInterval = 8};
  MainDiagram()->BringToFront();
  MainDiagram()->Controls().Sync();
  QApplication::processEvents();
  std::vector<QString> pauses;
  std::vector<Real> values;
  const PauseWatcher watcher([&](const QString& run) {
    pauses.push_back(run);
    // Read during the pause, since y goes on changing as the run continues.
    values.push_back(ValueOf("y"));
    PressOnBar(pauses.size() < 3 ? "Step" : "Stop");
  });
  PressOnBar("Step");
  EXPECT_THAT(pauses, testing::ElementsAre("0.5", "1", "1.5"));
  EXPECT_THAT(values, testing::ElementsAre(1, 2, 3));
  EXPECT_FALSE(g_run.Animating);
}

// The window would take the press's context menu for one on an empty place and offer its size.
TEST_F(DiagramControlsTest, ARightPressOnTheBarInEditModeOpensItsOwnDialogOnly) {
  MakeAnimatedTable(5);
  Run(Command::ShowDiagramToolBar);
  ASSERT_TRUE(Form().IsEditMode());
  QToolButton& play = *AnimationBar()->Button("Play");
  std::vector<QString> dialogs;
  // One answer is arranged and the titles are gathered, so a second dialog from the window would
  // show as a failure.
  OnDialog([&](QDialog& dialog) {
    dialogs.push_back(dialog.windowTitle());
    ClickButton(dialog, "Cancel");
  });
  // QTest sends the mouse press alone. The context menu event that the platform would add is made
  // by hand and sent to the same button, between press and release.
  QTest::mousePress(&play, Qt::RightButton);
  QContextMenuEvent menu(QContextMenuEvent::Mouse, {2, 2}, play.mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(&play, &menu);
  QTest::mouseRelease(&play, Qt::RightButton);
  Settle();
  EXPECT_THAT(dialogs, testing::ElementsAre("Animation Bar Characteristics"));
}

// Opening runs the diagram's check, which cannot solve y without the table: y keeps what the file holds.
TEST_F(DiagramControlsTest, ADocumentSavedAfterAnAnimatedRunReopensInRunModeShowingItsLastRun) {
  MakeAnimatedTable(5);
  ASSERT_TRUE(Form().IsRunMode());
  AnimationBar()->StartAnimation();
  ChooseFile(folder_ / "anim.zor");
  Run(Command::SaveAs);
  // Clears the document, so that the values seen after opening come from the file.
  Run(Command::New);
  ChooseFile(folder_ / "anim.zor");
  Run(Command::Open);
  Settle();
  EXPECT_TRUE(Form().IsRunMode());
  // The last run had x = 5, so y = 5^2 + 1000 = 1025.
  EXPECT_EQ(ValueOf("y"), 1025);
}

TEST_F(DiagramControlsTest, AnExportIsThreeTimesTheContentAndAJpegIsGreyUnlessColourIsChosen) {
  OpenInEditMode("x = 1");
  // The text is red, as colour numbers keep red in their lowest byte, so a grey picture shows that
  // the colour was really taken out.
  g_diagram.TextList.push_back({.Text = "Pump", .Bounds = {20, 30, 9999, 9999}, .TextColor = 0x0000FF});
  g_diagram.CheckBoxList.push_back({});
  g_diagram.CheckBoxList[0].Caption = "Hot";
  g_diagram.CheckBoxList[0].Bounds = {20, 80, 120, 100};
  g_diagram.EmptyDiagram = false;
  ToRunMode();
  const QRect extent = Form().MeasureContent();
  ASSERT_FALSE(extent.isEmpty());
  ASSERT_TRUE(Form().MakeJPG(folder_ / "d.bmp", 90));
  // The extension decides the format: this one is written as a bitmap, at three times the width
  // and height of the content.
  EXPECT_EQ(QImage(ToQString(TextFromPath(folder_ / "d.bmp"))).size(), extent.size() * 3);
  g_settings.Options.CopyPlotInColour = false;
  ASSERT_TRUE(Form().MakeJPG(folder_ / "d.jpg", 90));
  EXPECT_TRUE(QImage(ToQString(TextFromPath(folder_ / "d.jpg"))).isGrayscale());

  // Save Diagram: another kind's extension keeps the chooser open; a bare name takes the chosen kind's.
  OnDialog([this](QDialog& dialog) {
    // This is the object name of the name box in Qt's own file dialog.
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    name->setText(PathToQString(folder_ / "e.png"));
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible()) << "a .png is refused";
    name->setText(PathToQString(folder_ / "e"));
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    // Closes a chooser that wrongly stayed open, so the test fails instead of hanging.
    if (dialog.isVisible()) dialog.reject();
  });
  Form().SaveasJPG();
  EXPECT_FALSE(std::filesystem::exists(folder_ / "e.png"));
  EXPECT_TRUE(QImage(PathToQString(folder_ / "e.jpg")).width() > 0);
}

TEST_F(DiagramControlsTest, APictureOfTheDiagramShowsTheChosenEntryOfADropDown) {
  OpenInEditMode("x$ = 'a'");
  g_diagram.TextList.push_back({.Kind = TextItemKind::Input,
                                .VarNo = FindVariable(MainModule(), "x$"),
                                .DropDown = DropDownRec{.Entries = {"Steel // k=45", "Copper // k=400"}},
                                .FormatEntries = 1,
                                .Bounds = {20, 30, 9999, 9999}});
  g_diagram.EmptyDiagram = false;
  ToRunMode();
  const auto picture = [](int chosen) {
    g_diagram.TextList[0].DropDown->DropIndex = chosen;
    QImage image(Form().MeasureContent().size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Moves the origin so that the content's top left corner falls on the image's corner; without
    // it content away from the origin would be cut off.
    painter.translate(-Form().MeasureContent().topLeft());
    Form().PaintPicture(painter, Form().MeasureContent(), false);
    return image;
  };
  // The two pictures differ in the chosen entry alone, so equal images would mean that the entry
  // was not drawn.
  EXPECT_NE(picture(0), picture(1)) << "the list is no widget on paper: its entry is drawn";
}

TEST_F(DiagramControlsTest, TheHotAreaDialogTakesNumbersOrVariablesAndAppliesNothingWhileABoxIsRefused) {
  OpenInEditMode("x = 1");
  AddHotArea(g_diagram, {.Name = "Pump", .Area = {10, 10, 60, 40}});
  {
    TModifyHotAreaDlg dialog(0);
    EXPECT_EQ(HelpTopicOf(dialog), 222);
    QStringList groups;
    for (const QGroupBox* group : dialog.findChildren<QGroupBox*>()) groups << group->title();
    EXPECT_EQ(groups, QStringList({"Location", "Size"}));
    dialog.findChild<QLineEdit*>("WidthBox")->setText("120");
    // A text with a blank is neither a number nor a name. The valid width beside it must wait too,
    // so Right stays at 60.
    dialog.findChild<QLineEdit*>("HeightBox")->setText("a b");
    dialog.accept();
    EXPECT_EQ(g_diagram.HotAreaList[0].Area.Right, 60) << "nothing is applied while a box is refused";
    // A new name makes a variable, which gets the present height, 40 - 10 = 30. The width goes in
    // as a number: Right = 10 + 120 = 130.
    dialog.findChild<QLineEdit*>("HeightBox")->setText("pump_h");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  const HotAreaRec& area = g_diagram.HotAreaList[0];
  EXPECT_EQ(area.Area.Right, 130);
  const int height = FindVariable(MainModule(), "pump_h");
  ASSERT_NE(height, 0);
  // Index 3 of PositionVar is the height.
  EXPECT_EQ(area.PositionVar[3], height);
  EXPECT_EQ(MainModule().Variables[height].Value, 30) << "the current height: the area keeps its size";
}

TEST_F(DiagramControlsTest, ADropDownFollowsItsListFileAndItsEntriesAddStatementsAndInputs) {
  // The first line has quotes, the second a statement that asks for a value, and the last is empty
  // and must give no entry. That is why two entries are expected.
  WriteFile("metals.txt", "'Steel // k=45'\r\nCopper // k=400; rho=?\r\n\r\n");
  OpenInEditMode("q = k*10");
  ASSERT_TRUE(Check("q = k*10"));
  const int metal = NewVariable(MainModule(), "metal$");
  const int rho = NewVariable(MainModule(), "rho");
  g_diagram.TextList.push_back({.Kind = TextItemKind::Input,
                                .VarNo = metal,
                                .DropDown = DropDownRec{.Entries = {"old"}, .ListFile = "metals.txt"},
                                .Bounds = {10, 10, 9999, 9999}});
  g_diagram.TextList.push_back({.Kind = TextItemKind::Output, .VarNo = rho, .Bounds = {10, 60, 9999, 9999}});
  g_diagram.EmptyDiagram = false;
  ToRunMode();
  auto& box = Only<TDropDown>();
  // Getting the focus makes the list read its file again, which replaces the stored entry "old".
  QFocusEvent focus(QEvent::FocusIn);
  QApplication::sendEvent(&box, &focus);
  ASSERT_EQ(box.count(), 2);
  EXPECT_EQ(box.itemText(0), "Steel // k=45") << "the quotes go";

  box.setCurrentIndex(1);
  // Setting the index does not emit activated, so the user's choice is signalled by hand. The
  // entry's statement k = 400 then gives q = 4000.
  emit box.activated(1);
  Settle();
  EXPECT_EQ(ValueOf("q"), 4000);
  EXPECT_EQ(g_diagram.TextList[1].Kind, TextItemKind::Input) << "rho=? asks for rho";
  Screenshot(Form(), "diagram_run_drop_down");

  box.setCurrentIndex(0);
  emit box.activated(0);
  Settle();
  EXPECT_EQ(ValueOf("q"), 450);
  // The Steel entry has no rho=?, so the item for rho goes back from an input to an output; q is
  // 45*10 = 450.
  EXPECT_EQ(g_diagram.TextList[1].Kind, TextItemKind::Output);
}

TEST_F(DiagramControlsTest, ATypesetListShowsItsChosenEntryWithoutItsStatements) {
  // Gives a picture of the closed box. Two equal pictures mean equal size and equal drawing, so
  // statements that were drawn, or merely counted in the width, would show.
  const auto closed_list = [](std::vector<std::string> entries) {
    const DiagramTextRec item{.Kind = TextItemKind::Input,
                              .DropDown = DropDownRec{.Entries = std::move(entries)},
                              .FormatEntries = 1};
    TDropDown box(0, nullptr);
    box.Load(item);
    return box.grab().toImage();
  };
  EXPECT_EQ(closed_list({"Steel // k=45; rho=7800", "Copper // k=400"}), closed_list({"Steel", "Copper"}));
}

TEST_F(DiagramControlsTest, AnOpenListIsAsWideAsItsClosedFace) {
  for (const int formatted : {0, 1}) {
    const DiagramTextRec item{
        .Kind = TextItemKind::Input,
        .DropDown = DropDownRec{.Entries = {"Steel // k=45; rho=7800; c=450", "Copper"}},
        .FormatEntries = formatted};
    TDropDown box(0, nullptr);
    box.Load(item);
    box.show();
    box.showPopup();
    QApplication::processEvents();
    QWidget& popup = *box.view()->window();
    // The widest entry, as the list draws it, with room for the arrow.
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter painter(&scratch);
    painter.setFont(box.font());
    // A typeset list leaves out the statements, so Copper is its widest entry. A plain list shows
    // the whole text, and there the first entry is the widest.
    const QString widest_entry = formatted ? "Copper" : ToQString(item.DropDown->Entries[0]);
    const qreal widest = formatted ? DrawFormattedEntry(painter, widest_entry, {})
                                   : QFontMetricsF(box.font()).horizontalAdvance(widest_entry);
    // The text width is rounded up, and 28 are added for the arrow and the margins.
    EXPECT_EQ(box.width(), static_cast<int>(std::ceil(widest)) + 28) << (formatted ? "typeset" : "plain");
    EXPECT_EQ(popup.width(), box.width()) << (formatted ? "typeset" : "plain");
    EXPECT_EQ(popup.x(), box.mapToGlobal(QPoint()).x());
    Screenshot(popup, QString("drop_down_open_%1").arg(formatted));
    box.hidePopup();
  }
}

TEST_F(DiagramControlsTest, APictureButtonStoredWithAFolderThatHasGoneIsPrintedWithItsPictureFoundByName) {
  QImage red(40, 20, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(ToQString(TextFromPath(folder_ / "red.bmp"))));
  // The stored folder does not exist, so the picture can be found only by its bare name in the
  // search folders.
  AddSearchDirectory(folder_);
  g_diagram.ButtonList.push_back({.Action = ButtonAction::Calculate,
                                  .Bounds = {10, 10, 50, 30},
                                  .GlyphStyle = ButtonGlyph::Picture,
                                  .PictureFile = "/gone/folder/red.bmp"});
  QImage paper(100, 50, QImage::Format_RGB32);
  paper.fill(Qt::white);
  {
    // The block ends the painting before the image is read.
    QPainter painter(&paper);
    PaintControlPictures(painter, 0, true, true);
  }
  // The point lies in the middle of the button, which spans 10 to 50 by 10 to 30.
  EXPECT_EQ(paper.pixelColor(30, 20), QColor(Qt::red)) << "as the button shows it on screen";
}

TEST_F(DiagramControlsTest, AListTakesItsTextColourFromItsColourVariableWhenThatHasAValue) {
  ASSERT_TRUE(Solve("c = 255"));  // red, as the colour numbers go
  const int c = FindVariable(MainModule(), "c");
  DiagramTextRec item{.Kind = TextItemKind::Input,
                      .DropDown = DropDownRec{.Entries = {"Steel", "Copper"}},
                      .TextColor = 0,
                      .ColorVar = c};
  TDropDown box(0, nullptr);
  box.Load(item);
  EXPECT_EQ(box.palette().color(QPalette::Text), ToQColor(255));
  // Variable number 0 means that no variable is bound, so the list must go back to the colour of
  // the item.
  item.ColorVar = 0;
  box.Load(item);
  EXPECT_EQ(box.palette().color(QPalette::Text), ToQColor(0)) << "else the item's own colour";
}

TEST_F(DiagramControlsTest, InEditModeAListShowsItsEntryInGrey) {
  for (const int formatted : {0, 1}) {
    const DiagramTextRec item{.Kind = TextItemKind::Input,
                              .DropDown = DropDownRec{.Entries = {"WWWW", "Copper"}},
                              .FormatEntries = formatted,
                              .FontSize = 20};
    TDropDown box(0, nullptr);
    box.Load(item);
    box.setEnabled(false);  // as edit mode leaves it
    const QImage face = box.grab().toImage();
    // Looks for the darkest pixel of the face. Four pixels at the top, bottom and left are skipped
    // for the frame, and the right third for the arrow. Black text would bring the result near 0,
    // grey text stays at about 128.
    int darkest = 255;
    for (int y = 4; y < face.height() - 4; ++y)
      for (int x = 4; x < face.width() * 2 / 3; ++x) darkest = std::min(darkest, qGray(face.pixel(x, y)));
    EXPECT_NEAR(darkest, 128, 4) << (formatted ? "typeset" : "plain");
  }
}

TEST_F(DiagramControlsTest, InEditModeACtrlDragMovesADropDownAndARightPressOpensItsItem) {
  OpenInEditMode("x$ = 'a'");
  const int choice = NewVariable(MainModule(), "choice$");
  g_diagram.TextList.push_back({.Kind = TextItemKind::Input,
                                .VarNo = choice,
                                .DropDown = DropDownRec{.Entries = {"one", "two"}},
                                .Bounds = {40, 40, 9999, 9999}});
  g_diagram.EmptyDiagram = false;
  Form().UpdateInputs();
  TDiagramForm::InvalidateAllWindows();
  auto& box = Only<TDropDown>();
  // A copy, as the drag changes the record.
  const SmallRectRec before = g_diagram.TextList[0].Bounds;
  const QPoint middle = box.rect().center();
  QTest::mousePress(&box, Qt::LeftButton, Qt::ControlModifier, middle);
  QTest::qWait(300);  // a drag begins only once the press has been held a moment
  QTest::mouseMove(&box, middle + QPoint(20, 10));
  QTest::mouseRelease(&box, Qt::LeftButton, Qt::ControlModifier, middle + QPoint(20, 10));
  Settle();
  // The mouse moves by 20 and 10 while Ctrl is down, and the item must move by just as much.
  EXPECT_EQ(g_diagram.TextList[0].Bounds.Left - before.Left, 20);
  EXPECT_EQ(g_diagram.TextList[0].Bounds.Top - before.Top, 10);

  bool opened = false;
  OnDialog([&](QDialog& dialog) {
    opened = dialog.windowTitle() == "Modify Diagram Text Item";
    dialog.reject();
  });
  // The control is looked up again instead of using box, so the press goes to whichever widget
  // stands there after the move.
  QTest::mousePress(&Only<TDropDown>(), Qt::RightButton);
  Settle();
  EXPECT_TRUE(opened);
}

TEST_F(DiagramControlsTest, APlotButtonShowsItsPlotWithAWayBackAndAPictureDrawsThePlotInTheDiagram) {
  // The first frame is 300 wide and 200 high, the second 200 by 300. The different shapes show in
  // the size boxes which plot they were taken from.
  g_plots.PlotList = {MPRRec{.Title = "Squares", .Settings = {.Frame = {100, 50, 400, 250}}},
                      MPRRec{.Title = "Cubes", .Settings = {.Frame = {100, 50, 300, 350}}}};
  OpenInEditMode("x = 1");
  OnDialog([](QDialog& dialog) {
    auto* plots = dialog.findChild<QComboBox*>("PlotNameList");
    EXPECT_EQ(plots->itemText(1), "2. Cubes");
    plots->setCurrentIndex(1);
    ClickButton(dialog, "OK");
  });
  ToolClick("Add plot access button");
  ASSERT_EQ(g_diagram.ButtonList.size(), 1u);
  EXPECT_EQ(g_diagram.ButtonList[0].Tag, 2);
  EXPECT_EQ(g_diagram.ButtonList[0].Caption, "Show plot");

  // Answers the second click on the tool. This time the plot is to be drawn in the diagram, which
  // makes an object and not a button.
  OnDialog([](QDialog& dialog) {
    ClickButton(dialog, "Show plot in Diagram window");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("WidthE")->text(), "300") << "the plot's frame";
    ClickButton(dialog, "Maintain aspect ratio of plot rectangle");
    auto* width = dialog.findChild<QLineEdit*>("WidthE");
    width->setText("150");
    // The height is worked out when the editing of the width ends, so that signal is sent by hand:
    // 150*200/300 = 100.
    emit width->editingFinished();
    EXPECT_EQ(dialog.findChild<QLineEdit*>("HeightE")->text(), "100") << "height / width stays 2 / 3";
    ClickButton(dialog, "OK");
  });
  ToolClick("Add plot access button");
  ASSERT_EQ(g_diagram.ObjectList.size(), 1u);
  const PlotObjectRec& picture = g_diagram.ObjectList[0].Object;
  EXPECT_EQ(picture.ShownPlotNo, 1);
  EXPECT_TRUE(picture.OneArrow);
  EXPECT_FALSE(picture.Picture.empty());

  // A double click on the picture opens its own dialog, as a picture.
  OnDialog([](QDialog& dialog) {
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("showPlotRB")->isChecked());
    EXPECT_EQ(dialog.findChild<QLineEdit*>("WidthE")->text(), "150");
    dialog.findChild<QComboBox*>("PlotNameList")->setCurrentIndex(1);
    dialog.findChild<QLineEdit*>("HeightE")->setText("120");
    ClickButton(dialog, "OK");
  });
  // The bounds are put in order first, so that the centre is right whichever corner is stored
  // first.
  const QPoint middle = ToQRect(Normalized(picture.Bounds)).center();
  QTest::mouseDClick(Form().Canvas(), Qt::LeftButton, {}, middle);
  Settle();
  ASSERT_EQ(g_diagram.ObjectList.size(), 1u);
  // The same record has been changed in place: picture still refers to it, and the list still has
  // one entry.
  EXPECT_EQ(picture.ShownPlotNo, 2);
  EXPECT_EQ(picture.Bounds.Height(), 120);
  EXPECT_EQ(picture.SavedBounds, picture.Bounds);
  EXPECT_TRUE(g_diagram.ButtonList.size() == 1u) << "no button was made of it";

  ToRunMode();
  PerformButtonAction(Form(), g_diagram.ButtonList[0].Id);
  EXPECT_EQ(g_plots.ShownPlot, 2);
  EXPECT_EQ(ActiveChild()->Tag(), ChildWindowTag::Plot);
  // This button lies in the plot window and is the way back to the diagram.
  ClickButton(*ActiveChild(), "Return to Diagram");
  EXPECT_EQ(ActiveChild(), &Form());
}

TEST_F(DiagramControlsTest, ThePlotButtonDialogOffersDeleteOnlyWhileTheButtonsPlotExists) {
  g_plots.PlotList = {MPRRec{.Title = "Squares"}};
  // Plot 1 exists. Plot 3 does not, as there is one plot, so that button gets no Delete and its
  // old caption gives way to "Show plot".
  for (const auto& [plot, deletable] : {std::pair{1, true}, std::pair{3, false}}) {
    const PlotButtonRec button{
        .Action = ButtonAction::ShowPlot, .Bounds = {10, 10, 85, 35}, .Caption = "Squares", .Tag = plot};
    TDiagPlotButtonDlg dialog(button, /*new_item=*/false);
    QPushButton* remove = nullptr;
    for (QPushButton* found : dialog.findChildren<QPushButton*>()) {
      if (found->text() == "Delete") remove = found;
    }
    ASSERT_NE(remove, nullptr);
    // Asked relative to the dialog, which has not been shown at this point.
    EXPECT_EQ(remove->isVisibleTo(&dialog), deletable) << "plot " << plot;
    EXPECT_EQ(dialog.findChild<QLineEdit*>("Edit1")->text(), deletable ? "Squares" : "Show plot");
    if (!deletable) Screenshot(dialog, "plot_button_dialog_plot_gone");
  }
}

TEST_F(DiagramControlsTest, ABatchPrintOfTheDiagramWritesItsControlsIntoThePdf) {
  OpenInEditMode("x = 1");
  g_diagram.CheckBoxList.push_back({});
  g_diagram.CheckBoxList[0].Caption = "Hot inlet";
  g_diagram.CheckBoxList[0].Checked = true;
  g_diagram.CheckBoxList[0].Bounds = {20, 20, 160, 40};
  g_diagram.RadioGroupList.push_back({});
  g_diagram.RadioGroupList[0].Buttons = {{"One", ""}, {"Two", ""}};
  g_diagram.RadioGroupList[0].Bounds = {20, 60, 220, 140};
  g_diagram.ButtonList.push_back(
      {.Action = ButtonAction::Calculate, .Bounds = {250, 20, 330, 45}, .Caption = "Go"});
  g_diagram.EmptyDiagram = false;
  Form().Controls().Sync();
  ToRunMode();
  // The macro prints straight into the file, so no printer and no dialog is involved.
  ExecuteMacroLine("PRINT Diagram FILE='" + TextFromPath(folder_ / "d.pdf") + "'");
  EXPECT_FALSE(Failed()) << g_error.ErrorText;
  const std::string pdf = ReadFile("d.pdf");
  EXPECT_TRUE(pdf.starts_with("%PDF"));
  // A rough lower limit: a file as small as this could hold little more than an empty page.
  EXPECT_GT(pdf.size(), 2000u);
  if (const char* keep = std::getenv("ZOR_SCREENSHOTS"))
    std::filesystem::copy_file(folder_ / "d.pdf", std::filesystem::path(keep) / "diagram_print.pdf",
                               std::filesystem::copy_options::overwrite_existing);
}

// Media
// ------------------------------------------------------------------------------------------------------

constexpr uint32_t kRed = 0xFF0000;
// The second picture of the movies, which passes by in the middle of playing.
constexpr uint32_t kGreen = 0x00FF00;
// The last picture of the movies, so a button that shows it has played to the end.
constexpr uint32_t kCyan = 0x00FFFF;
// A movie decodes slowly on a busy machine; a wait ends as soon as what it waits for has happened.
constexpr int kMoviePatienceMs = 30'000;

// The pictures are of one plain colour, so a single pixel in the middle tells which one is shown.
QColor MiddleOf(TPlotButton& button) {
  const QImage face = button.grab().toImage();
  return face.pixelColor(face.rect().center());
}

// Takes the three bytes of rgb apart, the shift being done before the mask. Each channel may be
// off by up to 39, since packing and unpacking a movie can change colours a little, while the
// movie's colours differ by 255 in at least one channel.
bool Near(const QColor& colour, uint32_t rgb) {
  const auto close = [](int a, int b) { return std::abs(a - b) < 40; };
  return close(colour.red(), rgb >> 16 & 0xFF) && close(colour.green(), rgb >> 8 & 0xFF) &&
         close(colour.blue(), rgb & 0xFF);
}

class DiagramMediaTest : public DiagramControlsTest {
 protected:
  void SetUp() override {
    DiagramControlsTest::SetUp();
    // Five pictures of 32 by 24, each of one colour. Red is the first and cyan the last, so the
    // colour of the button tells how far the movie has come.
    test::WriteColourMovie(folder_ / "colours.avi", 32, 24, {kRed, kGreen, 0x0000FF, 0xFFFF00, kCyan}, 10);
  }

  // The dialog of the tool, answered by `fill`, which must leave it by OK or Cancel.
  TPlotButton& AddMovieButton(std::function<void(QDialog&)> fill) {
    // The answers are arranged before the tool is clicked. Only then expects a single button on
    // the canvas, so a second movie button would make it throw.
    OnDialog(std::move(fill));
    ToolClick("Play audio-visual file");
    return Only<TPlotButton>();
  }

  // Ends the editing as a user would on leaving the box; setText alone would leave the other boxes
  // of the dialog as they were.
  static void SetText(QDialog& dialog, const char* box, const QString& text) {
    auto* edit = dialog.findChild<QLineEdit*>(box);
    edit->setText(text);
    emit edit->editingFinished();
  }
};

TEST_F(DiagramMediaTest, TheDialogProposesTheFrameSizeAndKeepsItsAspect) {
  OpenInEditMode("x = 1");
  TDiagAVIDlg dialog(NewMovieButton(), true);
  SetText(dialog, "AVIFileEdit", "colours.avi");
  EXPECT_EQ(dialog.findChild<QLineEdit*>("WidthE")->text(), "32");
  EXPECT_EQ(dialog.findChild<QLineEdit*>("HeightE")->text(), "24");
  // The frame is 32 by 24, so a width of 16 gives 16*24/32 = 12, and a height of 48 gives 48*32/24
  // = 64.
  SetText(dialog, "WidthE", "16");
  EXPECT_EQ(dialog.findChild<QLineEdit*>("HeightE")->text(), "12");
  SetText(dialog, "HeightE", "48");
  EXPECT_EQ(dialog.findChild<QLineEdit*>("WidthE")->text(), "64");
  // Leaving the lock box, checked or not, makes the height follow the width.
  QCheckBox* lock = nullptr;
  for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
    if (box->text() == "Lock aspect ratio") lock = box;
  ASSERT_TRUE(lock);
  lock->setChecked(false);
  // Set without editingFinished, so the height cannot have followed yet when the lock box loses
  // the focus. It then becomes 10*24/32 = 7.5, rounded to 8.
  dialog.findChild<QLineEdit*>("WidthE")->setText("10");
  QFocusEvent leave(QEvent::FocusOut);
  QApplication::sendEvent(lock, &leave);
  EXPECT_EQ(dialog.findChild<QLineEdit*>("HeightE")->text(), "8");
  lock->setChecked(true);
  SetText(dialog, "HeightE", "48");

  // A new variable in Left gets the left that the button has, and binds it.
  SetText(dialog, "LeftE", "movie_x");
  dialog.accept();
  ASSERT_EQ(dialog.result(), QDialog::Accepted);
  // The size of the movie stays 32, while the button has the chosen width of 64; the two are kept
  // apart.
  EXPECT_EQ(dialog.Result.Media.MovieWidth, 32);
  EXPECT_EQ(dialog.Result.Bounds.Width(), 64);
  const int left = FindVariable(MainModule(), "movie_x");
  ASSERT_NE(left, 0);
  EXPECT_EQ(dialog.Result.PositionVar[0], left);
  // The new variable starts with the button's present left, 25, so that binding it does not move
  // the button.
  EXPECT_EQ(MainModule().Variables[left].Value, 25);
}

TEST_F(DiagramMediaTest, WhatCannotBeFoundOrReadKeepsTheDialogOpenOrTakesTheProposedSize) {
  OpenInEditMode("x = 1");
  {
    TDiagAVIDlg dialog(NewMovieButton(), true);
    SetText(dialog, "AVIFileEdit", "missing.avi");
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted) << "a file not found keeps the dialog open";
    SetText(dialog, "AVIFileEdit", "colours.avi");
    SetText(dialog, "HeightE", "");
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted) << "so does an empty size";
  }
  test::WriteSilence(folder_ / "beep.wav", 200);
  // The file exists and has the name of a movie, but nothing in it can be read as one.
  WriteFile("clip.mpg", "no movie in here");
  const std::pair<const char*, MediaSettings> cases[] = {
      {"beep.wav", {.MovieWidth = 0, .MovieHeight = 0}},
      {"clip.mpg", {.MovieWidth = 352, .MovieHeight = 240}}};
  // A sound has no picture, so its size is 0 by 0. A movie that cannot be read gets the proposed
  // 352 by 240. Both are accepted, unlike a file that is missing, and both buttons end up 25 wide.
  for (const auto& [file, expected] : cases) {
    TDiagAVIDlg dialog(NewMovieButton(), true);
    SetText(dialog, "AVIFileEdit", file);
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
      if (box->text() == "Lock aspect ratio") {
        EXPECT_FALSE(box->isEnabled()) << "no frame, no aspect";
      }
    }
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << file;
    EXPECT_EQ(dialog.Result.Media.MovieWidth, expected.MovieWidth) << file;
    EXPECT_EQ(dialog.Result.Media.MovieHeight, expected.MovieHeight) << file;
    EXPECT_EQ(dialog.Result.Bounds.Width(), 25) << "no size is at least 25";
  }
}

TEST_F(DiagramMediaTest, AMovieButtonShowsItsFirstPictureAndAPressPlaysItToTheEnd) {
  OpenInEditMode("x = 1");
  TPlotButton& button = AddMovieButton([](QDialog& dialog) {
    SetText(dialog, "AVIFileEdit", "colours.avi");
    ClickButton(dialog, "OK");
  });
  ASSERT_EQ(g_diagram.ButtonList.size(), 1u);
  EXPECT_EQ(g_diagram.ButtonList[0].Action, ButtonAction::AudioVisual);
  EXPECT_EQ(CurrentMovieButton(), DiagramItemId(g_diagram.ButtonList[0].Id));
  // The first picture is decoded in the background, so the test waits for it and does not look at
  // once.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Near(MiddleOf(button), kRed); }, kMoviePatienceMs))
      << "the first picture: " << MiddleOf(button).name().toStdString();
  button.click();
  // Gives a movie that started by mistake the time to move on from red before the check.
  QTest::qWait(300);
  EXPECT_TRUE(Near(MiddleOf(button), kRed)) << "edit mode plays nothing";

  ToRunMode();
  QTest::mousePress(&button, Qt::LeftButton);
  QTest::mouseRelease(&button, Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Near(MiddleOf(button), kCyan); }, kMoviePatienceMs))
      << "played to the last picture: " << MiddleOf(button).name().toStdString();
  // Waits past the end to see that the last picture stays and the button does not go back to the
  // first one.
  QTest::qWait(300);
  EXPECT_TRUE(Near(MiddleOf(button), kCyan)) << "and kept it";
  Screenshot(Form(), "diagram_movie_button");
}

TEST_F(DiagramMediaTest, AutoRepeatPlaysAgainFromTheStart) {
  // Slow enough that a press in the middle of it cannot fall between its end and its new start.
  test::WriteColourMovie(folder_ / "slow.avi", 32, 24, {kRed, kGreen, 0x0000FF, 0xFFFF00, kCyan}, 3);
  OpenInEditMode("x = 1");
  TPlotButton& button = AddMovieButton([](QDialog& dialog) {
    SetText(dialog, "AVIFileEdit", "slow.avi");
    ClickButton(dialog, "Auto repeat");
    ClickButton(dialog, "OK");
  });
  ToRunMode();
  QTest::mousePress(&button, Qt::LeftButton);
  auto* movie = button.findChild<ButtonMovie*>();
  ASSERT_NE(movie, nullptr);
  auto* player = movie->findChild<QMediaPlayer*>();
  ASSERT_NE(player, nullptr);
  // The player's own reports, which a busy machine delays but never drops, unlike the pictures.
  QSignalSpy statuses(player, &QMediaPlayer::mediaStatusChanged);
  // Searches the whole record of reports, because the status has moved on again once the movie
  // starts anew.
  const auto ended = [&] {
    return std::ranges::any_of(statuses, [](const QList<QVariant>& status) {
      return status.at(0).value<QMediaPlayer::MediaStatus>() == QMediaPlayer::EndOfMedia;
    });
  };
  ASSERT_TRUE(QTest::qWaitFor(ended, kMoviePatienceMs)) << "the movie never reached its end";
  // The position must lie in the first half while the movie plays. After the end has been
  // reported, that is possible only if it began again.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return movie->IsPlaying() && player->position() < player->duration() / 2; }, kMoviePatienceMs))
      << "the movie did not begin again";
  // A second press, in the first half of the new round, pauses it (at the very end the movie is not playing
  // for a moment, and a press there plays it, as it should); the movie then stands still.
  QTest::mousePress(&button, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !movie->IsPlaying(); }, kMoviePatienceMs));
  Settle();
  // Read once the pause has settled; the same position 400 ms later shows that the movie stands
  // still.
  const qint64 paused = player->position();
  QTest::qWait(400);
  EXPECT_EQ(player->position(), paused);
}

TEST_F(DiagramMediaTest, ASoundPlaysWithoutASoundCardAndItsButtonKeepsTheStandardPicture) {
  test::WriteSilence(folder_ / "beep.wav", 300);
  OpenInEditMode("x = 1");
  TPlotButton& button = AddMovieButton([](QDialog& dialog) {
    SetText(dialog, "AVIFileEdit", "beep.wav");
    ClickButton(dialog, "OK");
  });
  EXPECT_FALSE(button.icon().isNull()) << "the standard picture";
  ToRunMode();
  QTest::mousePress(&button, Qt::LeftButton);
  auto* movie = button.findChild<ButtonMovie*>();
  ASSERT_NE(movie, nullptr);
  // Waits for the start before waiting for the end. Without the first wait the second could
  // succeed at once, before the sound had begun.
  EXPECT_TRUE(QTest::qWaitFor([&] { return movie->IsPlaying(); }, kMoviePatienceMs));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !movie->IsPlaying(); }, kMoviePatienceMs)) << "and ends";
}

TEST_F(DiagramMediaTest, TheControlButtonsStandBelowTheButtonInRunModeOnlyAndDeleteClosesTheMovie) {
  // The row of buttons is centred below the movie: 100 + 80/2 - 60/2 = 110, and 50 + 40 + 2 = 92.
  // In the next case the left would be 10 + 25 - 60 = -25, so it is set to 0.
  EXPECT_EQ(MediaPlayerPlace(QRect(100, 50, 80, 40), 60), QPoint(110, 92));
  EXPECT_EQ(MediaPlayerPlace(QRect(10, 50, 50, 40), 120), QPoint(0, 92)) << "never left of the window";
  OpenInEditMode("x = 1");
  TPlotButton& button = AddMovieButton([](QDialog& dialog) {
    SetText(dialog, "AVIFileEdit", "colours.avi");
    ClickButton(dialog, "Show control buttons");
    ClickButton(dialog, "OK");
  });
  TMediaPlayer* player = MediaPlayer1();
  ASSERT_NE(player, nullptr);
  EXPECT_FALSE(player->isVisible());
  ToRunMode();
  QTest::mousePress(&button, Qt::LeftButton);
  EXPECT_TRUE(player->isVisible());
  // QRect::bottom gives the last row inside the rectangle, so 1 is added to reach the edge and 2
  // more for the gap.
  EXPECT_EQ(player->y(), button.geometry().bottom() + 1 + 2);
  ClickButton(*player, "Play");
  EXPECT_TRUE(QTest::qWaitFor([&] { return Near(MiddleOf(button), kCyan); }, kMoviePatienceMs));

  Run(Command::ShowDiagramToolBar);
  EXPECT_FALSE(player->isVisible()) << "edit mode hides the player";
  // Arranged before the right press, which opens the button's dialog in edit mode. Deleting must
  // also let go of the movie, so no button is the current one afterwards.
  OnDialog([](QDialog& dialog) { ClickButton(dialog, "Delete"); });
  QTest::mousePress(&button, Qt::RightButton);
  Settle();
  EXPECT_TRUE(g_diagram.ButtonList.empty());
  EXPECT_EQ(CurrentMovieButton(), 0u);
}

}  // namespace
}  // namespace zor
