// What the diagram adds to a compile, and to saving and opening a document.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include "engine/core/host.h"
#include "engine/diagram/diagram.h"
#include "engine/documents/document.h"
#include "engine/documents/startup.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/language/driver.h"
#include "engine/platform/files.h"

namespace zor {
namespace {

constexpr int kInputs = 300;

// A desktop whose Diagram window is shown, so that its inputs join the equations.
class ShownDiagram : public Host {
 public:
  bool IsWindowShown(ChildWindowTag tag) override { return tag == ChildWindowTag::Diagram; }
};

// y_i = 2 x_i, with an input item for each x_i when asked.
void MakeProblem(bool with_inputs) {
  InitGlobals(ExecutablePath().parent_path());
  std::string text;
  for (int i = 1; i <= kInputs; ++i) text += fmt::format("y{0} = 2*x{0}\n", i);
  SetEquationText(text);
  if (!with_inputs) return;
  for (int i = 1; i <= kInputs; ++i) {
    const int number = NewVariable(MainModule(), fmt::format("x{}", i));
    MainModule().Variables[number].Value = MainModule().Variables[number].SavedValue = i;
    g_diagram.TextList.push_back({.Kind = TextItemKind::Input, .VarNo = number, .Text = std::to_string(i)});
  }
}

void Compile(benchmark::State& state) {
  ShownDiagram host;
  SetHost(&host);
  const bool with_inputs = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    MakeProblem(with_inputs);
    state.ResumeTiming();
    // Without inputs the x_i are unknowns that the compile does not mind.
    CheckEquations(/*solve_direct=*/false);
  }
  SetHost(nullptr);
}
BENCHMARK(Compile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 500 text items, 100 of them with mark-up, and 200 drawn objects.
Path SaveLargeDiagram() {
  InitGlobals(ExecutablePath().parent_path());
  for (int i = 0; i < 500; ++i) {
    const std::string text = i % 5 == 0 ? fmt::format("T_{}^2 \\sa\\ m\\.", i) : fmt::format("label {}", i);
    g_diagram.TextList.push_back({.Text = text, .Bounds = {10 + i % 20 * 50, 10 + i / 20 * 30, 9999, 9999}});
  }
  for (int i = 0; i < 200; ++i) {
    DiagramObject& object = g_diagram.ObjectList.emplace_back();
    object.Object.Kind = i % 2 ? ObjectKind::Rectangle : ObjectKind::Line;
    object.Object.Bounds = {i * 3, i * 2, i * 3 + 40, i * 2 + 30};
  }
  Path file = std::filesystem::temp_directory_path() / fmt::format("zor-diagram-bench-{}.zor", getpid());
  SaveDocument(file);
  return file;
}

void SaveDiagram(benchmark::State& state) {
  const Path file = SaveLargeDiagram();
  for (auto _ : state) {
    if (!SaveDocument(file)) state.SkipWithError("The document was not saved.");
  }
  remove(file);
}
BENCHMARK(SaveDiagram)->Unit(benchmark::kMillisecond)->UseRealTime();

void OpenDiagram(benchmark::State& state) {
  const Path file = SaveLargeDiagram();
  for (auto _ : state) {
    if (!ReadDocument(file) || g_diagram.TextList.size() != 500)
      state.SkipWithError("The document was not read.");
  }
  remove(file);
}
BENCHMARK(OpenDiagram)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zor
