// The Equations and Solution windows with the largest problem: 12,000 equations in 1.3 MB of text.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <QApplication>
#include <QKeyEvent>

#include "desktop/shell/document_commands.h"
#include "desktop/shell/main_window.h"
#include "desktop/toolkit/workspace.h"
#include "engine/documents/startup.h"
#include "engine/equations/source_text.h"
#include "engine/language/driver.h"

namespace zor {
namespace {

constexpr int kEquations = 12'000;

std::string LargestText() {
  std::string text;
  for (int number = 1; number <= kEquations; ++number) {
    const std::string equation = fmt::format("Q_dot_{}={}.5 [W/m^2-K]", number, number);
    text += fmt::format("{:<40}{{{:-<65}}}\n", equation, "a remark on the equation ");
  }
  return text;
}

class SolvedProblem {
 public:
  SolvedProblem() {
    InitGlobals(ExecutablePath().parent_path());
    main_window_ = std::make_unique<TZOR_D>();
    main_window_->show();
    StartNewDocument();
    SetEquationText(LargestText());
    SolveEquations();
    NotifyWindows(ProblemEvent::CalculationEnded);
    QApplication::processEvents();
  }

  // Up to the repaint and the idle handler that follow it.
  void Press(Qt::Key key, const QString& text = {}) {
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent event(type, key, Qt::NoModifier, text);
      QApplication::sendEvent(QApplication::focusWidget(), &event);
    }
    QApplication::processEvents();
    main_window_->Idle();
  }

 private:
  int argument_count_ = 3;
  std::array<std::string, 3> words_ = {"zor", "-platform", "offscreen"};
  std::array<char*, 4> arguments_ = {words_[0].data(), words_[1].data(), words_[2].data(), nullptr};
  QApplication application_{argument_count_, arguments_.data()};
  std::unique_ptr<TZOR_D> main_window_;
};

// Each key also takes a snapshot for Undo.
void Keystroke(benchmark::State& state) {
  SolvedProblem problem;
  const int middle = static_cast<int>(g_source.Text.size()) / 2;
  ShowChild(ChildWindowTag::Equations);
  SelectAndScroll({middle, middle});
  QApplication::processEvents();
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

}  // namespace
}  // namespace zor
