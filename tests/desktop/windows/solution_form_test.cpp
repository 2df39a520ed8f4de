/*
 * Solves short equation texts with F5 and checks the solution window that comes up: what it lays
 * out, selects, copies, prints and saves. Mouse positions are taken from the view's own layout by
 * variable name. ApplyFormat changes the engine's data behind the window's back, so
 * Form().Invalidate() has to follow before the window is looked at. Dialog handlers are queued
 * before the key that opens the dialog. Two tests lay out a page made by hand, and several read
 * drawn text back through a RecordingPrinter.
 */
#include "desktop/windows/results/solution_form.h"

#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

#include "desktop/macros/interpreter.h"
#include "desktop/macros/macro_log.h"
#include "desktop/macros/macro_window.h"
#include "desktop/shell/main_window.h"
#include "desktop/toolkit/clipboard.h"
#include "desktop/toolkit/fonts.h"
#include "desktop/toolkit/picture.h"
#include "desktop/toolkit/text.h"
#include "desktop/windows/equations/equation_form.h"
#include "desktop/windows/results/format_dialog.h"
#include "desktop/windows/results/solution_layout.h"
#include "desktop/windows/results/solution_view.h"
#include "engine/core/errors.h"
#include "engine/core/run_state.h"
#include "engine/documents/document.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/platform/text.h"
#include "engine/results/solution_text.h"
#include "engine/results/variable_format.h"
#include "tests/desktop/windows/recording_printer.h"
#include "tests/desktop_support/desktop_test.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

using testing::ElementsAre;
using testing::IsSupersetOf;

class SolutionFormTest : public DesktopTest {
 protected:
  static TSolutionForm& Form() { return *FindChild<TSolutionForm>(); }
  static SolutionView& View() { return Form().View(); }
  // The number is looked up on each call, so a name can still be used after the equations have
  // been solved again.
  static VariableRef Ref(std::string_view name) { return {.Number = FindVariable(MainModule(), name)}; }
  static QPoint PointOf(std::string_view name) { return View().RectOf(Ref(name)).center(); }
  static void Click(std::string_view name) {
    QTest::mouseClick(View().viewport(), Qt::LeftButton, {}, PointOf(name));
  }

  static void SolveText(const std::string& text) {
    SetEquationText(text);
    Press(Qt::Key_F5);
    // A failed ASSERT leaves only this helper, not the test that called it, which then goes on and
    // may report further failures.
    ASSERT_EQ(ActiveChild(), &Form());
  }

  static std::string ManyEquations(int count) {
    std::string text;
    for (int number = 1; number <= count; ++number) text += fmt::format("x{0}={0}\n", number);
    return text;
  }

  // Steps count from the entry that is current, not from the top of the list. Keys are used
  // because a combo box signals a choice by the user for them, which it does not for
  // setCurrentIndex.
  static void Choose(QDialog& dialog, const char* list, int steps_down) {
    while (steps_down-- > 0) QTest::keyClick(dialog.findChild<QComboBox*>(list), Qt::Key_Down);
  }
};

TEST_F(SolutionFormTest, TypedEquationsGiveATypesetSolution) {
  Type("alpha_1=0.5\nx[3]=2\nh=12 [W/m^2-K]\nQ_dot=40 [W]");
  Press(Qt::Key_F5);
  ASSERT_EQ(ActiveChild(), &Form());
  // With the option off, x[3] is printed on this page instead of being left to the array window.
  g_settings.Options.UseArrayWindow = false;
  RecordingPrinter printer(600);
  Form().PrintTab(printer, 0);
  // Subscripts and exponents are drawn as pieces of their own: alpha_1 comes as α and 1, and the
  // unit of h as three texts. Other texts on the page are not checked.
  EXPECT_THAT(printer.Texts(), IsSupersetOf({"SOLUTION", "α", "1", "x", "3", "Q", "[W/m", "2", "-K]"}));
}

TEST_F(SolutionFormTest, ColumnsFollowTheWidthOfTheWindow) {
  SolveText(
      "function Nu(Re,Pr)\n f=(0.79*ln(Re)-1.64)^(-2)\n "
      "Nu=f/8*(Re-1000)*Pr/(1+12.7*sqrt(f/8)*(Pr^(2/3)-1))\nend\n"
      "alpha_1=0.5; Q_dot_in=4200 [W]; h_bar=12.5 [W/m^2-K]; DELTAT_lm=18.2 [K]; T_infinity=20 [C]; "
      "eta_th=0.384\n"
      "m_dot=0.25 [kg/s]; x_ddot=9.81 [m/s^2]; v_hat=3; u_tilde=2; R_load=50 [Ohm]; rho=998 [kg/m^3]; "
      "F$='Water'\n"
      "A=Q_dot_in/(h_bar*DELTAT_lm); N=Nu(1e4,7); y=m_dot+rho; OMEGA=2; mu=1e-3 [kg/m-s]");
  ApplyFormat(Ref("eta_th"), {.Display = {HiliteStyle::Box, 8}});
  ApplyFormat(Ref("N"), {.Display = {HiliteStyle::Bold, 0, 2}});
  ApplyFormat(Ref("OMEGA"), {.Display = {HiliteStyle::Underline}});
  Form().Invalidate();
  Click("rho");
  Screenshot(MainWindow(), "solution");
  // In the wide window the two variables share a line; at 260 pixels, further down, they are
  // stacked with A on top.
  EXPECT_EQ(PointOf("A").y(), PointOf("alpha_1").y());
  // y adds kg/s to kg/m^3, which gives a unit problem for the button to offer.
  EXPECT_TRUE(Form().findChild<QPushButton*>()->isVisible()) << "Check Units";

  Form().Frame()->resize(260, 300);
  Settle();
  EXPECT_LT(PointOf("A").y(), PointOf("alpha_1").y());
  EXPECT_THAT(Form().TabCaptions(), ElementsAre("Main", "Nu"));
}

// The variables follow the unit settings at once; columns are whole characters apart and share the width.
TEST_F(SolutionFormTest, LinesAndColumnsOfAPage) {
  using Kind = SolutionNote::Kind;
  SolutionPage page;
  page.Header.push_back({Kind::Settings, "Unit Settings: SI C kPa kJ mass deg"});
  EntryGroup& group = page.Groups.emplace_back();
  for (int number = 1; number <= 2; ++number)
    group.Entries.push_back({.Variable = {.Number = number}, .Name = "abc", .Value = "1.5", .Units = "[m]"});
  page.Footer = {{Kind::Success, "Calculation time = .5 sec."},
                 {Kind::Remark, "Array variables are in the Arrays window", true}};
  SolutionLayout layout(page, CreateDisplayFonts());
  layout.Arrange(100000);
  const int line = layout.LineHeight();
  EXPECT_EQ(layout.LineCount(), 6);
  EXPECT_EQ(layout.Items()[0].Box.top(), line);
  EXPECT_EQ(layout.NoteBox(Kind::Success).top(), 3 * line);
  EXPECT_EQ(layout.NoteBox(Kind::Remark).top(), 5 * line);

  const qreal char_width = layout.CharWidth();
  const qreal widest = layout.Items()[0].Box.width() - 8;
  const qreal width = 2 * (widest + 20) + 1.5 * char_width;
  layout.Arrange(width);
  const std::vector<SolutionLayout::Item> items = layout.Items();
  ASSERT_EQ(items[1].Box.top(), items[0].Box.top());
  // Both roundings go down. On a page 41.5 characters wide the columns are floor(41 / 2) = 20
  // characters apart, and the rest is left over at the right edge.
  EXPECT_EQ(items[1].Box.left() - items[0].Box.left(),
            std::floor(std::floor(width / char_width) / 2) * char_width);
}

// A key variable's comment wraps before it comes within 32 pixels of the right edge.
TEST_F(SolutionFormTest, ACommentKeepsClearOfTheRightEdge) {
  SolutionPage page;
  page.Groups.emplace_back().Entries.push_back(
      {.Variable = {.Number = 1}, .Name = "abc", .Value = "1.5", .Comment = "first second"});
  SolutionLayout layout(page, CreateDisplayFonts());
  layout.Arrange(100000);
  ASSERT_EQ(layout.LineCount(), 1);
  RecordingPrinter printer(100000);
  layout.DrawLine(printer.Painter(), 0, 0, {});
  const QRectF comment = printer.Places().back();
  ASSERT_EQ(printer.Texts().back(), "first second");

  // Only 16 pixels are left here, less than the 32 required, so the comment breaks at its one
  // blank. With 33 it just fits on a single line again.
  layout.Arrange(comment.right() + 16);
  EXPECT_EQ(layout.LineCount(), 2);
  layout.Arrange(comment.right() + 33);
  EXPECT_EQ(layout.LineCount(), 1);
}

TEST_F(SolutionFormTest, OneWheelNotchScrolls120Pixels) {
  std::string equations;
  for (int i = 1; i <= 200; ++i) equations += fmt::format("v{0}={0}\n", i);
  SolveText(equations);
  Settle();
  QScrollBar* bar = View().verticalScrollBar();
  ASSERT_GT(bar->maximum(), 240);
  // The pixel delta is left empty, so the view has to go by the angle. One notch is 120 eighths of
  // a degree, and the minus sign turns the wheel towards the user, which scrolls down.
  QWheelEvent notch(QPointF(20, 20), View().viewport()->mapToGlobal(QPointF(20, 20)), {}, {0, -120},
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(View().viewport(), &notch);
  EXPECT_EQ(bar->value(), 120);
}

TEST_F(SolutionFormTest, TheCheckUnitsButtonStandsBesideItsSentence) {
  SolveText("a=1 [m]; b=2 [s]; c=a+b");
  auto* button = Form().findChild<QPushButton*>();
  ASSERT_TRUE(button->isVisible());
  EXPECT_EQ(button->size(), QSize(87, 25));
  EXPECT_TRUE(button->font().bold());
  const qreal text = CreateDisplayFonts().Width(ToQString(MessageText(Msg::UnitProblemCount, 1, " was")));
  // One pixel of tolerance takes up the rounding of a fractional text width to a whole button
  // position.
  EXPECT_NEAR(button->x(), 18 + text + 25, 1);
  Screenshot(MainWindow(), "solution_check_units");
}

TEST_F(SolutionFormTest, SelectAllAndCopyGiveEveryVariable) {
  SolveText(ManyEquations(500));
  Run(Command::SelectAll);
  Run(Command::Copy);
  EXPECT_EQ(SplitLines(ClipboardText()).size(), 500U);
  const QMimeData& data = *QApplication::clipboard()->mimeData();
  EXPECT_TRUE(data.hasImage() && data.hasFormat(kMetafileMimeType));
  EXPECT_TRUE(View().Selection().empty());
}

TEST_F(SolutionFormTest, ClicksSelectAlsoAfterScrolling) {
  SolveText(ManyEquations(500));
  Press(Qt::Key_End);
  // x99 is at the end although x500 was entered last, as the names are ordered as text and not by
  // number.
  ASSERT_TRUE(View().viewport()->rect().contains(PointOf("x99")));
  // The second click on x98 takes it out of the selection again. The copy follows the order of the
  // page, not that of the clicks.
  for (const char* name : {"x99", "x98", "x97", "x98"}) Click(name);
  Run(Command::Copy);
  EXPECT_EQ(ClipboardText(), "x97=97 \r\nx99=99 \r\n");

  ShowChild(ChildWindowTag::Equations);
  Click("x99");
  EXPECT_EQ(ActiveChild(), &Form());
  EXPECT_TRUE(View().Selection().empty()) << "The click that activates the window selects nothing.";
}

TEST_F(SolutionFormTest, TheFormatDialogChangesTheSelectionAndUndoTakesItBack) {
  SolveText("a=1.23456 [m]; b=2.5 [s]; c=3");
  Click("a");
  Click("b");
  OnDialog([](QDialog& dialog) {
    // The dialog shows the units of b, which was clicked last.
    EXPECT_EQ(dialog.findChild<QLineEdit*>()->text(), "s");
    Choose(dialog, "style", 1);
    Choose(dialog, "digits", 1);
    ClickButton(dialog, "Key Variable");
    dialog.findChild<QPlainTextEdit*>()->setPlainText("first\nsecond");
    Settle();
    Screenshot(dialog, "format");
    ClickButton(dialog, "OK");
  });
  Press(Qt::Key_Return);
  EXPECT_THAT(View().Selection(), ElementsAre(Ref("a"))) << "Its display code did not change.";
  // With nothing selected Copy gives the whole page under its heading; otherwise a alone would be
  // copied.
  View().Unselect();
  Run(Command::Copy);
  EXPECT_EQ(ClipboardText(), "Variables in Main\r\na=1.23456 [m]\r\nb=2.50000 [s]\r\nc=3 \r\n");
  EXPECT_THAT(KeyVariableList(), ElementsAre(Ref("b").Number, Ref("a").Number));
  EXPECT_EQ(KeyVariableComment(Ref("b").Number), "first|second");

  Run(Command::Undo);
  EXPECT_EQ(View().Page().Groups[0].Entries[0].Value, "1.235");
}

TEST_F(SolutionFormTest, TheFormatDialogUnselectsOnlyTheVariablesGivenANewCode) {
  SolveText("a=1 [m]; b=2 [s]; c=3");
  for (const char* name : {"a", "b", "c"}) Click(name);
  const auto format = [this](std::function<void(QDialog&)> answer) {
    OnDialog(std::move(answer));
    Press(Qt::Key_Return);
  };
  format([](QDialog& dialog) {
    dialog.findChild<QLineEdit*>()->setText("kg");
    ClickButton(dialog, "OK");
  });
  EXPECT_THAT(View().Selection(), ElementsAre(Ref("a"), Ref("b"))) << "c was edited; the codes stayed";
  format([](QDialog& dialog) { ClickButton(dialog, "Cancel"); });
  // Cancel changes no format but still takes a out of the selection, so it has to be clicked again
  // before the next round.
  EXPECT_THAT(View().Selection(), ElementsAre(Ref("b")));
  Click("a");
  format([](QDialog& dialog) {
    Choose(dialog, "hilite", 1);
    ClickButton(dialog, "OK");
  });
  EXPECT_TRUE(View().Selection().empty());
  EXPECT_EQ(FormatOf(Ref("b")).Display.Hilite, HiliteStyle::Underline);
}

TEST_F(SolutionFormTest, TheFormatDialogsBoxesAndFrame) {
  SolveText("a=1");
  VariableOf("a").ShowInSolution = 1201;  // as a file may have it
  OnDialog([](QDialog& dialog) {
    EXPECT_FALSE(dialog.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
    EXPECT_EQ(dialog.findChild<QComboBox*>("complex"), nullptr);
    Choose(dialog, "hilite", 4);
    for (const char* label : {"Format:", "Units:"}) {
      const auto labels = dialog.findChildren<QLabel*>();
      const auto found =
          std::find_if(labels.begin(), labels.end(), [&](QLabel* l) { return l->text() == label; });
      ASSERT_NE(found, labels.end());
      // The string_view makes this a comparison of characters; two plain pointers would be
      // compared by address.
      EXPECT_EQ((*found)->isEnabled(), label != std::string_view("Format:")) << label;
    }
    ClickButton(dialog, "OK");
  });
  Click("a");
  Press(Qt::Key_Return);
  EXPECT_EQ(VariableOf("a").ShowInSolution, 200) << "Outside complex mode a value has no polar form.";

  SolveText("$Complex On i\nz=1+2*i");
  OnDialog([](QDialog& dialog) {
    QComboBox* complex = dialog.findChild<QComboBox*>("complex");
    ASSERT_NE(complex, nullptr);
    Choose(dialog, "complex", 1);
    EXPECT_EQ(complex->currentText(), "Polar (deg)");
    ClickButton(dialog, "Cancel");
  });
  const VariableRef z = View().Page().Groups[0].Entries[0].Variable;
  QTest::mouseClick(View().viewport(), Qt::LeftButton, {}, View().RectOf(z).center());
  Press(Qt::Key_Return);
}

TEST_F(SolutionFormTest, FormatsAndKeyCommentsOutliveEditsAndSaving) {
  const std::string blocks = "function f(x)\nf=2*x\nend\nsubprogram s(u,v)\nv=u^2\nend\n";
  SolveText(blocks + "gone=1; b=f(2); call s(b,c)");
  g_problem.VariableComments.clear();
  ApplyFormat(Ref("b"), {.Number = {NumberStyle::Fixed, 1}, .IsKey = true, .Comment = "kept"});
  // These two are locals, x of f and u of s. Since b = f(2) = 4 and u = b, the saved styles have
  // to give 4.0 for b, 2.00 for x and 4.000 for u.
  ApplyFormat({.Routine = 1, .Number = 1}, {.Number = {NumberStyle::Fixed, 2}});
  ApplyFormat({.Module = 1, .Number = 1}, {.Number = {NumberStyle::Fixed, 3}});
  // The key settings are not offered in this dialog, so OK must leave the key comment of b alone;
  // the last check looks for it.
  OnDialog([](QDialog& dialog) { ClickButton(dialog, "OK"); });
  TFormatSolnDlg({.Variable = Ref("b"), .OfferKey = false}).ShowModal();

  const int gone = static_cast<int>(g_source.Text.find("gone"));
  FindChild<TEquationForm>()->Edit([&] { EditEquationText({gone, gone + 7}, "fresh=1;"); });
  Run(Command::Solve);
  ASSERT_TRUE(SaveDocument(folder_ / "kept.zor", {}));
  // New drops the document in memory, so the formats found afterwards can only come from the saved
  // file.
  ASSERT_EQ(RunMacroText("New\nOpen kept.zor\nSolve", folder_), MacroResult::Completed);
  std::string text;
  for (const SolutionTab& tab : ListSolutionTabs()) text += SolutionText(tab);
  for (const char* line : {"b=4.0 \tkept\r", "x=2.00\r", "u=4.000 \r"})
    EXPECT_THAT(text, testing::HasSubstr(line));
}

TEST_F(SolutionFormTest, KeyVariablesAreDraggedIntoOrder) {
  SolveText("COP=3.82; W_dot=2.4 [kW]; T_out=48 [C]");
  for (const char* name : {"COP", "W_dot", "T_out"}) {
    VariableFormat format = FormatOf(Ref(name));
    format.IsKey = true;
    format.Comment =
        "A comment that is so long that it has to be wrapped at a blank, as it would not fit the window|Line "
        "two";
    ApplyFormat(Ref(name), format);
  }
  Form().Invalidate();
  // Tab 1 exists only once the window has taken in the key variables, hence the Invalidate before
  // it.
  Form().SelectTab(1);
  Settle();
  Screenshot(Form(), "key_variables");
  QTest::mousePress(View().viewport(), Qt::LeftButton, {}, PointOf("T_out"));
  QTest::mouseMove(View().viewport(), PointOf("COP"));
  QTest::mouseRelease(View().viewport(), Qt::LeftButton, {}, PointOf("COP"));
  // The dragged variable lands in front of the one it is dropped on, and the others keep their
  // order.
  EXPECT_THAT(KeyVariableList(), ElementsAre(Ref("T_out").Number, Ref("COP").Number, Ref("W_dot").Number));
}

TEST_F(SolutionFormTest, UncertaintyResultsHaveTheirOwnTab) {
  SolveText("rho=2 [kg/m^3]; V_tank=3 [m^3]; m=rho*V_tank");
  for (const auto& [name, sigma] : {std::pair{"rho", 0.1L}, {"V_tank", 0.2L}, {"m", 0.5L}}) {
    VariableAt(Ref(name)).Uncertainty = sigma;
  }
  // The results are filled in by hand, with 3 and 2 as the partial derivatives of m. The shares
  // follow from (3 * 0.1)^2 = 0.09 and (2 * 0.2)^2 = 0.16, which add up to 0.5^2 = 0.25 and so
  // make 36 % and 64 %.
  g_results.Uncertainty = {{Ref("m").Number}, {{Ref("rho").Number}, {Ref("V_tank").Number}}, {{3, 2}}};
  Form().Invalidate();
  Settle();
  Screenshot(Form(), "uncertainty");
  EXPECT_THAT(Form().TabCaptions(), ElementsAre("Uncertainty Results", "Solution"));
  RecordingPrinter printer(600);
  Form().PrintTab(printer, 0);
  EXPECT_THAT(printer.Texts(), IsSupersetOf({" = 6±0.5 ", "36.00 %", "64.00 %"}));

  // The measured variables stand two columns in; a share is centred under its heading.
  const auto place = [&](std::string_view text) {
    const auto found = std::ranges::find(printer.Texts(), text);
    return found == printer.Texts().end() ? QRectF() : printer.Places()[found - printer.Texts().begin()];
  };
  const QRectF heading = place("% of uncertainty");
  // The heading has 16 characters, which gives an average width to measure by.
  const qreal char_width = heading.width() / 16;
  EXPECT_GT(place("V").left(), place("m").left() + char_width);
  EXPECT_NEAR(place("36.00 %").center().x(), heading.center().x(), 2.5 * char_width);
}

TEST_F(SolutionFormTest, RecordedCopiesAreReplayed) {
  SolveText("a=1\nb=2 [m]\n");
  CreateMacroWindow(folder_ / "copies.emf");
  g_mode.MacroRecording = true;
  ShowChild(ChildWindowTag::Equations);
  // The engine's text has 14 characters, each line end counting two, so this runs from the 1 to
  // the very end. The recorded range stops at the closing bracket, L2 C7, and the replayed copy
  // has no final line end.
  SelectAndScroll({2, 14});
  Run(Command::Copy);
  const std::string recorded =
      ToEngineText(FindChild(ChildWindowTag::Macro)->findChild<QPlainTextEdit*>()->toPlainText());
  EXPECT_THAT(recorded, testing::HasSubstr("COPY Equations L1 C3:L2 C7"));

  // Overwritten so that the text found below must come from the replay and not from the first
  // Copy.
  PutTextOnClipboard("other");
  EXPECT_EQ(RunMacroText(recorded, folder_), MacroResult::Completed);
  EXPECT_EQ(ClipboardText(), "1\r\nb=2 [m]");
  EXPECT_EQ(RunMacroText("copy SolutionWindow\nSaveSolution Bob.txt\nSaveSolution 'Bob.txt' /a", folder_),
            MacroResult::Completed);
  EXPECT_EQ(ClipboardText(), "Variables in Main\r\na=1 \r\nb=2 [m]\r\n");
  // One save writes a line for each of the two variables and an empty one. The second save, with
  // /a, appends another three.
  EXPECT_EQ(SplitLines(ReadFileText(folder_ / "Bob.txt").Text).size(), 6U);
}

TEST_F(SolutionFormTest, SaveSolutionDropsEveryQuoteMark) {
  SolveText("a=1\n");
  // A lone quote is reported, and the file is saved under the name without it.
  EXPECT_EQ(RunMacroText("SaveSolution 'lone.txt", folder_), MacroResult::Failed);
  EXPECT_THAT(ReadFileText(folder_ / kMacroLogName).Text, testing::HasSubstr("Unmatched quote marks."));
  EXPECT_FALSE(FileExists(folder_ / "'lone.txt"));
  EXPECT_EQ(ReadFileText(folder_ / "lone.txt").Text, "a=1 \r\n\r\n");
  // Three quote marks leave one without a partner, so the macro fails, yet the file is written
  // without any of them.
  EXPECT_EQ(RunMacroText("SaveSolution 'Bob's.txt'", folder_), MacroResult::Failed);
  EXPECT_TRUE(FileExists(folder_ / "Bobs.txt"));
  EXPECT_EQ(RunMacroText("SaveSolution 'pair.txt'", folder_), MacroResult::Completed);
  EXPECT_TRUE(FileExists(folder_ / "pair.txt"));
}

TEST_F(SolutionFormTest, ALocalIsFormattedFromTheEquations) {
  SolveText("function f(x)\n y=2*x\n f=y\nend\ny=f(1)");
  ShowChild(ChildWindowTag::Equations);
  // The first line has 13 characters and a line end of two, and a blank opens the second, so 16 is
  // the y of y=2*x. The main equations have a y too; the title shows that the local one is taken.
  SelectAndScroll({16, 18});
  OnDialog([](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "f: y");
    QTest::keyClicks(dialog.findChild<QLineEdit*>(), "m");
    ClickButton(dialog, "OK");
  });
  Press(Qt::CTRL | Qt::SHIFT | Qt::Key_V);
  EXPECT_EQ(FindLocalVariable(g_problem.Routines[1], "y")->Units, "m");
}

}  // namespace
}  // namespace zor
