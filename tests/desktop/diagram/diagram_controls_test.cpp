#include "desktop/diagram/diagram_controls.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolBar>

#include "desktop/diagram/button_actions.h"
#include "desktop/diagram/control_dialogs.h"
#include "desktop/diagram/rich_edit.h"
#include "engine/core/run_state.h"
#include "engine/documents/rich_text.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "tests/desktop_support/desktop_test.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

class DiagramControlsTest : public DesktopTest {
 protected:
  static TDiagramForm& Form() { return *MainDiagram(); }

  static void ToolClick(const QString& caption) {
    for (QAction* action : Form().Tools()->findChildren<QAction*>()) {
      if (action->text() == caption) return action->trigger();
    }
    FAIL() << "no tool " << caption.toStdString();
  }

  static Real ValueOf(std::string_view name) {
    const int number = FindVariable(MainModule(), name);
    return number ? MainModule().Variables[number].Value : -1;
  }

  template <typename Widget>
  static Widget& Only() {
    Form().Canvas()->repaint();
    const QList<Widget*> found = Form().Canvas()->findChildren<Widget*>();
    if (found.size() != 1) throw std::runtime_error("not one control");
    return *found.front();
  }

  void OpenInEditMode(std::string_view equations) {
    SetEquationText(std::string(equations));
    Press(QKeySequence("Ctrl+D"));
    Run(Command::ShowDiagramToolBar);
    ASSERT_TRUE(Form().IsEditMode());
  }

  void ToRunMode() {
    Run(Command::ShowDiagramToolBar);
    ASSERT_TRUE(Form().IsRunMode());
    Settle();
  }

  // Three buttons One, Two and Three that set N to 1, 2 and 3 when chosen.
  void AddRadioGroupWithThreeButtons() {
    OnDialog([](QDialog& dialog) {
      dialog.findChild<QLineEdit*>("GroupCaption")->setText("N");
      auto& preview = *dialog.findChild<QGroupBox*>("RadioGroup1");
      const QList<QRadioButton*> buttons = preview.findChildren<QRadioButton*>();
      EXPECT_EQ(buttons.size(), 3);
      const char* const names[] = {"One", "Two", "Three"};
      for (int i = 0; i < 3; ++i) {
        buttons[i]->click();
        auto* caption = dialog.findChild<QLineEdit*>("ButtonCaption");
        caption->setText(names[i]);
        emit caption->textEdited(names[i]);
        dialog.findChild<QPlainTextEdit*>("Memo1")->setPlainText(QString("N = %1").arg(i + 1));
      }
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
  shown.Buttons().button(2)->click();
  EXPECT_EQ(g_diagram.RadioGroupList[0].ChosenIndex, 0) << "edit mode keeps the choice";

  ToRunMode();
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
    const QList<QPlainTextEdit*> memos = dialog.findChildren<QPlainTextEdit*>();
    memos[0]->setPlainText("T_in = 350");
    memos[1]->setPlainText("T_in = 300");
    ClickButton(dialog, "OK");
  });
  ToolClick("Add Checkbox");
  ASSERT_EQ(g_diagram.CheckBoxList.size(), 1u);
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

TEST_F(DiagramControlsTest, ACalculateButtonSolvesInRunModeOnly) {
  OpenInEditMode("y = x^2 + 1\nx = 4");
  ToolClick("Add calculate button");
  ASSERT_EQ(g_diagram.ButtonList.size(), 1u);
  ToolClick("Add calculate button");
  const SmallRectRec& first = g_diagram.ButtonList[0].Bounds;
  const SmallRectRec& second = g_diagram.ButtonList[1].Bounds;
  EXPECT_EQ(second.Left - first.Left, 10);
  EXPECT_EQ(second.Top - first.Top, 10);

  QList<TPlotButton*> buttons = Form().Canvas()->findChildren<TPlotButton*>();
  ASSERT_EQ(buttons.size(), 2);
  buttons[0]->click();
  EXPECT_FALSE(g_problem.SolutionValid) << "edit mode calculates nothing";

  g_diagram.ButtonList[0].SkipConfirmations = true;
  ToRunMode();
  buttons[0]->click();
  Settle();
  EXPECT_TRUE(g_problem.SolutionValid);
  EXPECT_EQ(ValueOf("y"), 17);
  EXPECT_FALSE(g_run.SkipConfirmations) << "later commands ask again";
  EXPECT_EQ(ActiveChild(), &Form());
  Screenshot(Form(), "diagram_run_buttons");
}

TEST_F(DiagramControlsTest, TheCalculateDialogDisablesSkipForUncertainty) {
  PlotButtonRec button{.Action = ButtonAction::Calculate,
                       .Bounds = {10, 10, 90, 35},
                       .Caption = "Go",
                       .SkipConfirmations = true};
  TCalcButtonDlg dialog(button, false);
  auto* skip = dialog.findChild<QCheckBox*>("SkipConfirmsCB");
  ASSERT_TRUE(skip->isChecked());
  ClickButton(dialog, "Uncertainty");
  EXPECT_FALSE(skip->isEnabled());
  EXPECT_FALSE(skip->isChecked());
  EXPECT_EQ(dialog.findChild<QComboBox*>("TableIDBox")->itemText(0), "No Parametric Table");
}

TEST_F(DiagramControlsTest, ANameWithABlankOrAPointIsRefusedAndAGoodOneBindsTheVariables) {
  ASSERT_TRUE(Check("x = 1"));
  TCheckBoxDlg dialog(nullptr);
  dialog.findChild<QLineEdit*>("myCaption")->setText("Valve");
  auto* name = dialog.findChild<QLineEdit*>("NameEdit");
  for (const char* bad : {"Valve 1", "Valve.1"}) {
    name->setText(bad);
    dialog.accept();
    EXPECT_FALSE(dialog.isHidden() && dialog.result() == QDialog::Accepted) << bad;
    EXPECT_EQ(FindVariable(MainModule(), std::string(bad) + ".left"), 0) << bad;
  }
  name->setText("Valve1");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  const int hide = FindVariable(MainModule(), "Valve1.hide");
  ASSERT_NE(hide, 0);
  EXPECT_EQ(MainModule().Variables[hide].Guess, 0);
  EXPECT_EQ(dialog.Result.PositionVar[0], FindVariable(MainModule(), "Valve1.left"));
  EXPECT_EQ(ItemNameOf(dialog.Result.PositionVar[0]), "Valve1");
}

TEST_F(DiagramControlsTest, ThePreviewHeightFollowsButtonsColumnsAndSize) {
  EXPECT_EQ(TRadioDlg::PreviewHeight(8, 3, 10), 3 * (10 / 2 + 18) + 20);
  EXPECT_EQ(TRadioDlg::PreviewHeight(8, 1, 18), 203);
}

TEST_F(DiagramControlsTest, SavedInputsEndWithTheChoicesAndLoadBackIntoTheControls) {
  OpenInEditMode("a = 1\nb = 2");
  g_diagram.RadioGroupList.push_back({});
  g_diagram.RadioGroupList.push_back({});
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

  ChooseFile(folder_ / "inputs.var");
  PerformButtonAction(Form(), g_diagram.ButtonList[0].Id);
  const std::string saved = ReadFile("inputs.var");
  EXPECT_THAT(saved, testing::StartsWith("A\t1.0000E+00\t-infinity\tinfinity\tA4\t"));
  EXPECT_THAT(saved, testing::EndsWith("\r\nB\t2.0000E+00\t-infinity\tinfinity\tA4\t1\t\r\n"
                                       "//RG1=1\r\n//RG2=0\r\n//CB1=1\r\n"));

  g_diagram.RadioGroupList[0].ChosenIndex = 0;
  g_diagram.RadioGroupList[1].ChosenIndex = 1;
  g_diagram.CheckBoxList[0].Checked = false;
  ChooseFile(folder_ / "inputs.var");
  PerformButtonAction(Form(), g_diagram.ButtonList[1].Id);
  EXPECT_EQ(g_diagram.RadioGroupList[0].ChosenIndex, 1);
  EXPECT_EQ(g_diagram.RadioGroupList[1].ChosenIndex, 0);
  EXPECT_TRUE(g_diagram.CheckBoxList[0].Checked);
  EXPECT_EQ(g_diagram.ButtonList[0].Target, g_diagram.ButtonList[1].Target) << "the next save proposes it";
}

TEST_F(DiagramControlsTest, AProgramLinkAsksFirstAndRunsNoShell) {
  OpenInEditMode("x = 1");
  const std::filesystem::path target = folder_ / "$(echo x)";
  g_diagram.ButtonList.push_back({.Action = ButtonAction::Link,
                                  .Caption = "Run",
                                  .ActionOption = static_cast<int>(LinkKind::Program),
                                  .Target = "touch \"" + target.string() + "\""});
  ToRunMode();
  AnswerWith("No");
  PerformButtonAction(Form(), g_diagram.ButtonList[0].Id);
  EXPECT_FALSE(std::filesystem::exists(target));
  AnswerWith("Yes");
  PerformButtonAction(Form(), g_diagram.ButtonList[0].Id);
  EXPECT_TRUE(std::filesystem::exists(target)) << "the name is taken literally";
  PerformButtonAction(Form(), g_diagram.ButtonList[0].Id);  // asks no more
}

TEST_F(DiagramControlsTest, AFormattedTextShowsWhatItsCodesStandForInRunMode) {
  OpenInEditMode("Q_dot = 1500 [W]\nDELTAT = 5 [K]");
  ASSERT_TRUE(Check("Q_dot = 1500 [W]\nDELTAT = 5 [K]"));
  g_diagram.ObjectList.push_back({.Object = {.Kind = ObjectKind::FormattedText, .Bounds = {10, 10, 400, 80}},
                                  .RichText = WriteRichText({{"Heat: #3Q_dot and #3DELTAT.\r\n", {}}})});
  g_diagram.EmptyDiagram = false;
  TmyRichEdit* edit = Form().RichEditOf(g_diagram.ObjectList[0].Id);
  ASSERT_NE(edit, nullptr);
  ToRunMode();
  Run(Command::Solve);
  EXPECT_EQ(edit->toPlainText().trimmed(), "Heat: Q=1500 [W] and \u0394T=5 [K].");
  EXPECT_TRUE(edit->HasCodes());
  Screenshot(Form(), "diagram_run_formatted_text");
  Form().BringToFront();
  Run(Command::ShowDiagramToolBar);
  EXPECT_EQ(edit->toPlainText().trimmed(), "Heat: #3Q_dot and #3DELTAT.");
}

}  // namespace
}  // namespace zor
