// The windows with the largest problem: 12,000 equations in 1.3 MB of text.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <QApplication>
#include <QKeyEvent>

#include "desktop/shell/document_commands.h"
#include "desktop/shell/main_window.h"
#include "desktop/toolkit/workspace.h"
#include "desktop/windows/results/debug_form.h"
#include "desktop/windows/varinfo/var_info_dialog.h"
#include "engine/documents/startup.h"
#include "engine/equations/source_text.h"
#include "engine/language/driver.h"
#include "engine/solver/blocking.h"

namespace zor {
namespace {

// Times typing in the equations window and opening or scrolling the windows that show results,
// with problems close to kEquations in size. Each benchmark first builds a SolvedProblem, which
// starts the application and the main window, then sets and solves a text. The loops then act
// through ShowChild, HideChild, Press or a form of their own and drain the event queue, so that
// painting falls inside the timing. The problem itself is held in globals, so the SolvedProblem
// has to exist before a benchmark touches the text or the windows.
constexpr int kEquations = 12'000;

std::string LargestText() {
  std::string text;
  for (int number = 1; number <= kEquations; ++number) {
    const std::string equation = fmt::format("Q_dot_{}={}.5 [W/m^2-K]", number, number);
    text += fmt::format("{:<40}{{{:-<65}}}\n", equation, "a remark on the equation ");
  }
  return text;
}

// A chain of blocks of two equations, each with a fault in its units. `start` is to determine x0.
std::string BlockedText(std::string_view start = "x0=1") {
  std::string text = fmt::format("a=1 [m]\nb=1 [s]\n{}\n", start);
  // The limit leaves room for the opening lines: blocks 1 to 5997 give 11,994 equations, and a, b
  // and x0 bring them to 11,997. Each pair needs the x of the pair before it, so the blocks can
  // only be solved in order; with x0=1 the first gives x1=1.5 and y1=1.5. Adding a in metres to b
  // in seconds is the fault in the units.
  for (int block = 1; block < kEquations / 2 - 2; ++block) {
    text += fmt::format("x{0}+y{0}=a+b+x{1}\nx{0}-y{0}=a-b\n", block, block - 1);
  }
  return text;
}

class SolvedProblem {
 public:
  explicit SolvedProblem(const std::string& text = LargestText()) {
    InitGlobals(ExecutablePath().parent_path());
    main_window_ = std::make_unique<TZOR_D>();
    main_window_->show();
    StartNewDocument();
    SetEquationText(text);
    SolveEquations();
    NotifyWindows(ProblemEvent::CalculationEnded);
    QApplication::processEvents();
  }

  // Up to the repaint and the idle handler that follow it.
  void Press(Qt::Key key, const QString& text = {}) {
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent event(type, key, Qt::NoModifier, text);
      // The key goes to whichever widget has the focus, so the window under test must be shown
      // before Press is called. sendEvent delivers at once, but the repaint is only queued.
      QApplication::sendEvent(QApplication::focusWidget(), &event);
    }
    QApplication::processEvents();
    main_window_->Idle();
  }

 private:
  // QApplication keeps references to the argument count and the array, so both are members that
  // live as long as it does. They are declared before it because members are initialized in order
  // of declaration, and arguments_ points into words_.
  int argument_count_ = 3;
  std::array<std::string, 3> words_ = {"zor", "-platform", "offscreen"};
  std::array<char*, 4> arguments_ = {words_[0].data(), words_[1].data(), words_[2].data(), nullptr};
  QApplication application_{argument_count_, arguments_.data()};
  // Declared last so that it is destroyed first: widgets must be gone before the application is.
  std::unique_ptr<TZOR_D> main_window_;
};

// Each key also takes a snapshot for Undo.
void Keystroke(benchmark::State& state) {
  SolvedProblem problem;
  const int middle = static_cast<int>(g_source.Text.size()) / 2;
  ShowChild(ChildWindowTag::Equations);
  SelectAndScroll({middle, middle});
  QApplication::processEvents();
  // Flipped before use, so the first iteration types a space and the second erases it. The text
  // therefore keeps its length over each pair of iterations.
  bool erase = true;
  for (auto _ : state)
    (erase = !erase) ? problem.Press(Qt::Key_Backspace) : problem.Press(Qt::Key_Space, " ");
}
BENCHMARK(Keystroke)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// With the check of the units.
void OpenSolution(benchmark::State& state) {
  const SolvedProblem problem;
  for (auto _ : state) {
    HideChild(ChildWindowTag::Solution);
    ShowChild(ChildWindowTag::Solution);
    QApplication::processEvents();
  }
}
BENCHMARK(OpenSolution)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void ScrollSolution(benchmark::State& state) {
  SolvedProblem problem;
  ShowChild(ChildWindowTag::Solution);
  QApplication::processEvents();
  for (auto _ : state) problem.Press(Qt::Key_PageDown);
}
BENCHMARK(ScrollSolution)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();

void OpenResiduals(benchmark::State& state) {
  const SolvedProblem problem(BlockedText());
  for (auto _ : state) {
    HideChild(ChildWindowTag::Residuals);
    ShowChild(ChildWindowTag::Residuals);
    QApplication::processEvents();
  }
}
BENCHMARK(OpenResiduals)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void OpenDebug(benchmark::State& state, DebugMode mode, std::string_view start) {
  // Serves to start the application and the main window. The text to be examined is set afterwards
  // and is only compiled and divided into blocks, not solved, because the debug window is also
  // opened on texts with the wrong number of equations.
  const SolvedProblem problem("");
  SetEquationText(BlockedText(start));
  CompileEquations({.CheckMode = true});
  BlockAllEquations();
  for (auto _ : state) {
    TDebugForm::Open(mode, MainModule());
    QApplication::processEvents();
  }
  state.counters["lines"] = static_cast<double>(FindChild<TDebugForm>()->View().Shown().Lines.size());
}
BENCHMARK_CAPTURE(OpenDebug, TooFew, DebugMode::Diagnosis, "")->Unit(benchmark::kMillisecond)->UseRealTime();
// Block 1 already determines x1 from x0, so x1=2 is one equation more than there are unknowns.
BENCHMARK_CAPTURE(OpenDebug, TooMany, DebugMode::Diagnosis, "x0=1; x1=2")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(OpenDebug, Units, DebugMode::CheckUnits, "x0=1")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void OpenVariableInformation(benchmark::State& state) {
  const SolvedProblem problem(BlockedText());
  for (auto _ : state) {
    TVarInfoDlg dialog;
    dialog.show();
    QApplication::processEvents();
  }
}
BENCHMARK(OpenVariableInformation)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zor
