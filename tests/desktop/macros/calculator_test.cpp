/*
 * Drives the calculator window as a user would: the tests type into its editor, press keys and run
 * menu commands, then read the text back as lines. Answers go into the same text as the input, so
 * many checks count from the end, where the last line is the empty one the caret moved on to. Some
 * tests solve equations first, because the calculator reads solved values while its own names must
 * stay out of the main module.
 */
#include "desktop/macros/calculator.h"

#include <QPlainTextEdit>
#include <QTextBlock>

#include "desktop/macros/interpreter.h"
#include "desktop/shell/main_window.h"
#include "engine/core/errors.h"
#include "engine/core/separators.h"
#include "engine/diagram/text_lists.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "tests/desktop_support/desktop_test.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

class CalculatorTest : public DesktopTest {
 protected:
  // Must run before the other helpers: they dereference the instance, which is null until the
  // Calculator command has made the window.
  static TCalculator& Open() {
    Run(Command::Calculator);
    Settle();
    return *TCalculator::Instance();
  }
  static QPlainTextEdit& Editor() { return *TCalculator::Instance()->Editor(); }
  static QStringList Lines() { return Editor().toPlainText().split('\n'); }
  // Types the lines, each ended by Enter, into the calculator and gives its whole text.
  static QStringList Enter(const QString& lines) {
    TCalculator::Instance()->BringToFront();
    Type(lines);
    return Lines();
  }
};

TEST_F(CalculatorTest, EnterAnswersOnTheNextLine) {
  Open();
  // The steam answer depends on these units: 101.325 is read as kPa and 99.97 comes back in C.
  ASSERT_EQ(ExecuteMacroLine("UNITS SI C kPa"), MacroResult::Completed);
  const struct {
    const char* Line;
    QString Answer;
  } kCases[] = {
      {"2*pi*sqrt(9.81)", "= 19.67951414"},
      {"a = 3", "a = 3"},
      {"a^2 + 1", "= 10"},
      {"T_sat = t_sat(Water, P=101.325)", "T_sat = 99.97"},
      {"1/0", ToQString("Error: " + MessageText(Msg::DivisionByZero))},
      {"Fluid$ = 'R134a'", "Fluid$ = 'R134a'"},
      {"nosuch + 1", "Error: "},
      {"CONVERT(kPa, bar)*T_sat", "= 0.99974"},
      {"T_sat + 273.15", "= 373.12"},
      {"g#", "= 9.80665"},
  };
  // The rows share one session, so their order counts. "a = 3" makes the next row 9 + 1 = 10, and
  // the T_sat row supplies the 99.97 that two later rows use.
  for (const auto& entry : kCases) {
    const QStringList lines = Enter(QString(entry.Line) + "\n");
    ASSERT_GE(lines.size(), 3) << entry.Line;
    EXPECT_EQ(lines[lines.size() - 3], entry.Line);
    // Only the start is compared, so a number may show more digits and the nosuch row need not fix
    // the wording after "Error: ".
    EXPECT_TRUE(lines[lines.size() - 2].startsWith(entry.Answer)) << lines[lines.size() - 2].toStdString();
    EXPECT_EQ(lines.back(), "") << "the caret moves on to a new line";
  }
  // Failures such as 1/0 are answered in the text; none of them may open a message box.
  EXPECT_THAT(boxes_, testing::IsEmpty());
  EXPECT_TRUE(TCalculator::Instance()->Editor()->hasFocus());
  Screenshot(*TCalculator::Instance(), "calculator");
}

TEST_F(CalculatorTest, AnAnswerIsReplacedAndShiftEnterOnlyBreaksTheLine) {
  Open();
  Enter("x = 2\n");
  // Puts the caret at the end of the first line, so the inserted 0 turns "x = 2" into "x = 20".
  // Enter then evaluates that line again and overwrites the old answer below it, which keeps the
  // text at three lines.
  QTextCursor caret(Editor().document()->firstBlock());
  caret.movePosition(QTextCursor::EndOfBlock);
  caret.insertText("0");
  Editor().setTextCursor(caret);
  Enter("\n");
  EXPECT_EQ(Lines(), (QStringList{"x = 20", "x = 20", ""}));

  Press(Qt::SHIFT | Qt::Key_Return);
  Type("x*2");
  Press(Qt::SHIFT | Qt::Key_Return);
  EXPECT_EQ(Lines(), (QStringList{"x = 20", "x = 20", "", "x*2", ""}));
  // toPlainText also gives a newline for a soft line separator, so Lines alone can't show that
  // Shift+Enter made real blocks. The block count does.
  EXPECT_EQ(Editor().document()->blockCount(), 5);
}

TEST_F(CalculatorTest, TheCalculatorReadsTheSolutionAndNeverChangesTheProblem) {
  ASSERT_TRUE(Solve("y = x^2\nx = 3"));
  Open();
  Enter("q = y + 1\n");
  EXPECT_EQ(Lines()[1], "q = 10");
  const QStringList refused = Enter("y = 5\n");
  // y belongs to the solved equations, so assigning to it is refused and it keeps its 9.
  EXPECT_TRUE(refused[refused.size() - 2].startsWith("Error: y "))
      << refused[refused.size() - 2].toStdString();
  EXPECT_EQ(ValueOf("y"), 9);
  // The calculator's names, and the one it answers under, stay out of the document's variables.
  EXPECT_EQ(MainModule().VariableCount(), 2);
  Enter("q + nosuch\n");
  EXPECT_EQ(MainModule().VariableCount(), 2);
  const QStringList sum = Enter("q + y\n");
  EXPECT_EQ(sum[sum.size() - 2], "= 19");

  ASSERT_TRUE(Solve("y = x^2\nx = 4"));
  EXPECT_EQ(ValueOf("y"), 16);
  const std::vector<int> listed = ListedVariables(false);
  for (const int number : listed) EXPECT_NE(MainModule().Variables[number].Name, "q");
  EXPECT_EQ(MainModule().DisplayOrder.size(), 2u);

  // New takes the variables away; the calculator makes its own again.
  Run(Command::New);
  EXPECT_EQ(FindVariable(MainModule(), "q"), 0);
  // q still holds 10 after New, hence 20, yet it's still not found in the main module.
  const QStringList again = Enter("q*2\n");
  EXPECT_EQ(again[again.size() - 2], "= 20");
  EXPECT_EQ(FindVariable(MainModule(), "q"), 0);
}

TEST_F(CalculatorTest, EditCommandsGoToTheCalculatorWhileItIsActive) {
  ASSERT_TRUE(Solve("x = 1"));
  Run(Command::EquationsWindow);
  // Kept to show that undo, cut and paste act on the calculator's text and leave the equations as
  // they were.
  const std::string equations = g_source.Text;
  Open();
  Type("2+2");
  ASSERT_EQ(Lines(), QStringList{"2+2"});
  ASSERT_NE(ActiveChild(), nullptr);
  Press(Qt::CTRL | Qt::Key_Z);
  EXPECT_EQ(Lines(), QStringList{""});
  EXPECT_EQ(g_source.Text, equations);

  Type("7*6");
  Run(Command::SelectAll);
  Run(Command::Cut);
  EXPECT_EQ(Editor().toPlainText(), "");
  Run(Command::Paste);
  EXPECT_EQ(Editor().toPlainText(), "7*6");
  EXPECT_TRUE(CalculatorActive());

  MainWindow().activateWindow();
  FindChild(ChildWindowTag::Equations)->BringToFront();
  Settle();
  EXPECT_FALSE(CalculatorActive());
  EXPECT_EQ(g_source.Text, equations);
}

TEST_F(CalculatorTest, TheKeypadPointKeepsItsMeaningInTheCalculator) {
  UseLocaleSeparators(",");
  Open();
  QTest::keyClick(&Editor(), '.', Qt::KeypadModifier);
  EXPECT_EQ(Editor().toPlainText(), ".");
  UseLocaleSeparators(".");
}

TEST_F(CalculatorTest, ShowWindowBringsTheCalculatorForwardOnlyOnceItIsOpen) {
  ASSERT_TRUE(Solve("$SHOWWINDOW CALCULATOR\nx = 1"));
  Run(Command::Solve);
  EXPECT_EQ(TCalculator::Instance(), nullptr);
  // Hiding keeps the instance alive, so the next Solve has a window to show. Before Open there was
  // none, and $SHOWWINDOW didn't create one.
  Open().hide();
  Run(Command::Solve);
  EXPECT_TRUE(TCalculator::Instance()->isVisible());
}

}  // namespace
}  // namespace zor
