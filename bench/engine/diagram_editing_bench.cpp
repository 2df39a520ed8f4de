// Editing a large diagram: 500 text items, a fifth of them with mark-up, and 200 drawn objects in one
// window. A hit test must stay under 20 us, a rubber band over all under 1 ms, the backup that the first drag
// step takes under 2 ms, and copying or pasting all 500 texts under 50 ms.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "engine/diagram/copied_items.h"
#include "engine/diagram/selection.h"
#include "engine/documents/drawing/diagram_clipboard.h"
#include "engine/documents/startup.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/platform/files.h"

namespace zor {
namespace {

// Being a multiple of 5, this splits evenly over the cases of n % 5 below: 100 texts with mark-up,
// 100 inputs and 300 plain labels.
constexpr int kTexts = 500;
constexpr int kObjects = 200;

// The globals must be set up first, because the input items register their variables in the main
// module. The diagram itself is returned by value, so each benchmark has one of its own to select
// in or change.
DiagramRec LargeDiagram() {
  InitGlobals(ExecutablePath().parent_path());
  DiagramRec diagram;
  for (int n = 0; n < kTexts; ++n) {
    DiagramTextRec& text = diagram.TextList.emplace_back();
    // Twenty columns 60 apart and rows 30 apart: item 47 gets left 7 * 60 = 420 and top 2 * 30 =
    // 60. The last one, 499, ends at (1190, 740).
    const int left = n % 20 * 60;
    const int top = n / 20 * 30;
    text.Bounds = {left, top, left + 50, top + 20};
    if (n % 5 == 0) {
      text.Text = fmt::format("T_{}^2 m_dot", n);
    } else if (n % 5 == 1) {
      text.Kind = TextItemKind::Input;
      // The item refers to its variable by number and gets no text here. The names x1, x6, x11 up
      // to x496 all differ, so no two inputs share a variable.
      text.VarNo = NewVariable(MainModule(), fmt::format("x{}", n));
    } else {
      text.Text = fmt::format("Label {}", n);
    }
  }
  const ObjectKind kinds[] = {ObjectKind::Line, ObjectKind::Rectangle, ObjectKind::Ellipse};
  for (int n = 0; n < kObjects; ++n) {
    PlotObjectRec& object = diagram.ObjectList.emplace_back().Object;
    object.Kind = kinds[n % 3];
    // Ten columns 120 apart and rows 40 apart. Object 199 ends at (1180, 795), so objects and
    // texts overlap, and both lie well inside the rubber band and far from the point of the missed
    // hit test.
    const int left = n % 10 * 120;
    const int top = n / 10 * 40;
    object.Bounds = {left, top, left + 100, top + 35};
  }
  return diagram;
}

// A point on nothing: every item is looked at.
void HitTestMiss(benchmark::State& bench) {
  const DiagramRec diagram = LargeDiagram();
  for (auto _ : bench) {
    benchmark::DoNotOptimize(HitObject(diagram, 0, {5000, 5000}));
    benchmark::DoNotOptimize(HitText(diagram, 0, {5000, 5000}, false));
  }
}
BENCHMARK(HitTestMiss)->Unit(benchmark::kMicrosecond);

void RubberBandOverAll(benchmark::State& bench) {
  DiagramRec diagram = LargeDiagram();
  DiagramSelection selection;
  for (auto _ : bench) {
    // Each pass has to start with nothing selected; otherwise from the second pass on the band
    // would meet items that are selected already.
    UnselectAll(diagram, selection, 0);
    SelectInBand(diagram, selection, 0, {-10, -10, 2000, 2000});
  }
  // The selection of the last pass is still there after the loop, so one count outside the timing
  // shows whether the band reached all 700 items.
  if (CountSelected(diagram, 0).Items() != kTexts + kObjects) bench.SkipWithError("not all selected");
}
BENCHMARK(RubberBandOverAll)->Unit(benchmark::kMicrosecond);

void BackupOfFirstDragStep(benchmark::State& bench) {
  DiagramRec diagram = LargeDiagram();
  for (auto _ : bench) MakeBackup(diagram, 0, 800, 600);
}
BENCHMARK(BackupOfFirstDragStep)->Unit(benchmark::kMicrosecond);

void CopyTexts(benchmark::State& bench) {
  DiagramRec diagram = LargeDiagram();
  // One selection made before the loop serves every pass, since SelectedItemsOf collects what is
  // selected at that moment.
  SelectAll(diagram, 0);
  for (auto _ : bench) {
    const CopiedItems copied = SelectedItemsOf(diagram, 0);
    benchmark::DoNotOptimize(WriteDiagramTexts(copied.Texts));
    benchmark::DoNotOptimize(WriteDiagramObjects(copied.Objects));
  }
}
BENCHMARK(CopyTexts)->Unit(benchmark::kMillisecond);

void PasteTexts(benchmark::State& bench) {
  DiagramRec diagram = LargeDiagram();
  SelectAll(diagram, 0);
  const CopiedItems copied = SelectedItemsOf(diagram, 0);
  // The clipboard texts are written once, outside the loop, so that only reading and pasting them
  // is timed.
  const std::string texts = WriteDiagramTexts(copied.Texts);
  const std::string objects = WriteDiagramObjects(copied.Objects);
  for (auto _ : bench) {
    // An empty target for each pass keeps the work equal; a shared one would grow by 700 items
    // every time. The items are read anew as well, because PasteItems is handed them by move.
    DiagramRec target;
    PastedItems pasted{.Objects = *ReadDiagramObjects(objects, CopiedFrom::ThisDocument),
                       .Texts = *ReadDiagramTexts(texts, CopiedFrom::ThisDocument)};
    PasteItems(target, 0, std::move(pasted));
    benchmark::DoNotOptimize(target);
  }
}
BENCHMARK(PasteTexts)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zor
