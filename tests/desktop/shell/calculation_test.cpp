/*
 * Runs checks and solves through the main window's commands and looks at what surrounds the
 * calculation: the progress window, the busy cursor, message boxes, enabled commands, and the
 * windows that open or close. SolveEndlessly supplies a calculation that doesn't finish by itself,
 * which a callback must stop from a timer while the command is still running. The other tests let
 * the command return and then read the results from the program's shared state.
 */
#include <QPushButton>
#include <QTimer>

#include "desktop/plot/plot_form.h"
#include "desktop/shell/main_window.h"
#include "desktop/toolkit/message_boxes.h"
#include "desktop/toolkit/progress_dialog.h"
#include "desktop/toolkit/value_hint.h"
#include "engine/core/run_state.h"
#include "engine/core/separators.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/language/kept_reading.h"
#include "engine/tables/table.h"
#include "tests/desktop_support/desktop_test.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Tag = ChildWindowTag;

// Once x is zero or more, adding 1 never makes it negative, so the loop doesn't end. y and z
// depend on each other through f, which forces the solver to call it.
constexpr char kEndless[] = "function f(x)\n repeat\n x=x+1\n until (x<0)\n f=x\nend\ny+z=f(z); y-z=1";

class CalculationTest : public DesktopTest {
 protected:
  // Calls `stop` once the progress window is up.
  static void SolveEndlessly(const std::function<void(TProgressDlg&)>& stop) {
    // The interval is zero, so the timer fires whenever events are processed during the solve. It
    // is local, so no tick can reach `stop` after this function has returned.
    QTimer timer;
    timer.callOnTimeout([&] {
      // `stop` may be called many times, once for each tick on which the window is visible, so
      // callbacks must bear repetition. Run returns only when one of them has ended the
      // calculation.
      for (QDialog* dialog : MainWindow().findChildren<QDialog*>()) {
        if (auto* progress = dynamic_cast<TProgressDlg*>(dialog); progress && progress->isVisible())
          stop(*progress);
      }
    });
    timer.start();
    SetEquationText(kEndless);
    Run(Command::Solve);
  }
};

TEST_F(CalculationTest, SolveWorksWithNoWindowOpen) {
  HideChild(Tag::Equations);
  SetEquationText("x^2+y^2=25; x-y=1");
  Run(Command::Solve);
  // 4 and 3 satisfy both equations: 16+9=25 and 4-3=1.
  EXPECT_NEAR(ValueOf("x"), 4, 1e-6);
  EXPECT_FALSE(g_run.IsBusy());
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(CalculationTest, EveryCalculationClosesTheFormattedEquations) {
  SetEquationText("x+y=3; x-y=1");
  for (const Command command : {Command::Solve, Command::CheckFormat}) {
    // Opened again in each pass, because the command of the pass before has closed it.
    Run(Command::FormattedEquations);
    ASSERT_TRUE(TheHost().IsWindowShown(Tag::FormattedEquations));
    boxes_.clear();
    Run(command);
    EXPECT_FALSE(TheHost().IsWindowShown(Tag::FormattedEquations)) << static_cast<int>(command);
  }
}

TEST_F(CalculationTest, CheckReportsTheSizeAndLeavesNoSolution) {
  SetEquationText("x+y=3; x-y=1");
  Press(Qt::Key_F7);
  EXPECT_THAT(boxes_, ElementsAre(HasSubstr("2 equations and 2 variables")));
  // A check only reads the equations, so there is no solution to show.
  EXPECT_FALSE(IsEnabled(Command::SolutionWindow));
}

// With the windows as a user has them: the check's reading serves the Solve that follows it.
TEST_F(CalculationTest, ASolveAfterACheckSolvesWhatTheCheckRead) {
  SetEquationText("x^2+y^2=25; x-y=1; z=x*y");
  Run(Command::CheckFormat);
  // Taken after the check, so that the difference counts only the reading that the solve takes
  // over.
  const int taken_over = ReadingsTakenOver();
  Run(Command::Solve);
  EXPECT_EQ(ReadingsTakenOver(), taken_over + 1);
  EXPECT_NEAR(ValueOf("z"), 12, 1e-6);
}

TEST_F(CalculationTest, EscapeOrTheButtonStopsACalculationSilently) {
  SolveEndlessly([](TProgressDlg& progress) {
    Screenshot(progress, "progress");
    // Until the busy cursor is set the callback returns without stopping anything; a later tick
    // calls it again.
    if (!QApplication::overrideCursor()) return;
    EXPECT_FALSE(Commands().Action(Command::New)->isEnabled());
    // The key goes to the main window, not to the progress window, and must still stop the
    // calculation.
    QTest::keyClick(&MainWindow(), Qt::Key_Escape);
  });
  EXPECT_TRUE(FailedWith(Msg::Cancelled));
  SolveEndlessly([](TProgressDlg& progress) { ClickButton(progress, "Stop"); });
  EXPECT_TRUE(FailedWith(Msg::Cancelled));
  EXPECT_TRUE(boxes_.empty());
  // After the stop the commands work again and the busy cursor is gone, not just the calculation.
  EXPECT_TRUE(IsEnabled(Command::New));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(CalculationTest, ALongCalculationAlternatesTheHourglassWithTheProgramsOwnCursor) {
  using std::chrono::milliseconds;
  // The samples fit a cycle of six seconds, five with the hourglass and one with the program's own
  // cursor. 11500 is 5500 into its cycle and gives the own cursor; 12000 starts the next one.
  const std::pair<int, BusyCursorKind> kPhases[] = {
      {0, BusyCursorKind::Hourglass},     {4999, BusyCursorKind::Hourglass}, {5000, BusyCursorKind::Own},
      {5999, BusyCursorKind::Own},        {6000, BusyCursorKind::Hourglass}, {11500, BusyCursorKind::Own},
      {12000, BusyCursorKind::Hourglass},
  };
  for (const auto& [ms, kind] : kPhases) EXPECT_EQ(BusyCursorAfter(milliseconds(ms)), kind) << ms;

  // As the calculation shows them.
  std::vector<Qt::CursorShape> shown;
  SolveEndlessly([&](TProgressDlg&) {
    const QCursor* cursor = QApplication::overrideCursor();
    // Only changes of shape are recorded, as the timer sees the same cursor many times. The third
    // entry ends the run.
    if (cursor && (shown.empty() || shown.back() != cursor->shape())) shown.push_back(cursor->shape());
    if (shown.size() == 3) QTest::keyClick(&MainWindow(), Qt::Key_Escape);
  });
  EXPECT_THAT(shown, ElementsAre(Qt::WaitCursor, Qt::BitmapCursor, Qt::WaitCursor));
}

TEST_F(CalculationTest, TheKeypadTypesTheDecimalSeparator) {
  // The modifier is what marks the key as the keypad's. After the separator changes it types a
  // comma, while the ordinary key still types a point.
  const auto press_point = [] { QTest::keyClick(QApplication::focusWidget(), '.', Qt::KeypadModifier); };
  press_point();
  UseLocaleSeparators(",");
  press_point();
  Type(".");
  EXPECT_EQ(g_source.Text, ".,.");
}

TEST_F(CalculationTest, DirectivesChooseTheWindowAndItsTab) {
  for (const char* title : {"Pressure", "Temperature", "Temp"}) {
    g_plots.PlotList.push_back(
        {.Title = title, .Curves = {{.X = {.Values = {0, 1}}, .Y = {.Values = {0, 1}}}}});
  }
  RefreshPlotWindow();
  TGForm* plots = FindChild(Tag::Plot);
  // A title matches by its beginning, whatever the case, but an exact match wins: 'Temp' takes tab
  // 2, not Temperature. 'None such' leaves the tab of the case before it, so the order matters.
  // Numbers count from 1, so PLOT 2 is tab 1.
  const std::pair<const char*, int> kCases[] = {
      {"$SHOWWINDOW PLOT 'temper'", 1},      {"$SHOWWINDOW PLOT 'Temp'", 2},
      {"$SHOWWINDOW PLOT 'None such'", 2},   {"$SHOWWINDOW PLOT 2", 1},
      {"t$='pres'\n$SHOWWINDOW PLOT t$", 0},
  };
  for (const auto& [directive, tab] : kCases) {
    // Hidden before each solve, so that the directive itself has to bring the window up.
    plots->Hide();
    SetEquationText(std::string("x=1\n") + directive);
    Run(Command::Solve);
    EXPECT_EQ(ActiveChild(), plots) << directive;
    EXPECT_EQ(plots->CurrentTab(), tab) << directive;
  }
  SetEquationText("x=1\n$HIDEWINDOW PLOT");
  Run(Command::Solve);
  EXPECT_FALSE(plots->IsShown());
}

TEST_F(CalculationTest, ATracedSolveLeavesItsLookupTable) {
  SetEquationText("x^2+y^2=25; x-y=1\n$TRACE x");
  Run(Command::Solve);
  const TableRec* trace = FindTable(TableKind::Lookup, "TRACE");
  ASSERT_NE(trace, nullptr);
  EXPECT_GT(trace->Rows, 2);
}

TEST_F(CalculationTest, AnErrorInNestedCallsOffersItsTraceback) {
  // g(0) calls f(0), which divides by zero, so the error arises two calls deep.
  SetEquationText("function f(x)\n f=1/x\nend\nfunction g(x)\n g=f(x)\nend\ny=g(0)");
  OnDialog([](QDialog& dialog) {
    Screenshot(dialog, "traceback_box");
    EXPECT_NE(dynamic_cast<TAlert2*>(&dialog), nullptr);
    ClickButton(dialog, "OK");
  });
  Run(Command::Solve);
  EXPECT_FALSE(g_problem.SolutionValid);
}

TEST_F(CalculationTest, TheHintOfANameIsItsUnitsAndThenItsValue) {
  SetEquationText("function f(L)\n f=2*L\nend\nL=2.5 [m]\ny+L=f(3)");
  // Finds the first place where the text occurs. "L=f" is the L of the last equation, "L)" the
  // parameter in the function's heading, and "=f" an equals sign, which has no name and so no
  // hint.
  const auto hint_at = [](const char* text) { return ValueHint(g_source.Text.find(text)); };
  EXPECT_EQ(hint_at("L=f"), "");
  Run(Command::CheckFormat);
  EXPECT_EQ(hint_at("L=f"), "m");
  Run(Command::Solve);
  EXPECT_EQ(hint_at("L=f"), "L=2.5 m");
  // Inside the function L is the argument of the call f(3), not the 2.5 m of the main equations.
  EXPECT_EQ(hint_at("L)"), "L=3");
  EXPECT_EQ(hint_at("=f"), "");
}

}  // namespace
}  // namespace zor
