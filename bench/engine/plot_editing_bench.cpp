// Editing a plot by hand: a press among many items, a paste of many, Undo of a large plot, and the
// crosshair readout of a steam T-s diagram.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "engine/documents/drawing/plot_clipboard.h"
#include "engine/documents/startup.h"
#include "engine/platform/files.h"
#include "engine/plot/crosshair_readout.h"
#include "engine/plot/plot_editing.h"
#include "engine/plot/plot_list.h"
#include "engine/plotsetup/property_plot.h"
#include "engine/plotsetup/property_readout.h"

namespace zor {
namespace {

// `count` texts and as many objects, half lines and half boxes, over a window of 1000 x 800 pixels.
MPRRec CrowdedPlot(int count) {
  MPRRec plot{.Settings = {.Frame = {100, 50, 900, 750}}};
  for (int i = 0; i < count; ++i) {
    const int x = 20 + i % 25 * 38;
    const int y = 40 + i / 25 * 36;
    plot.Texts.push_back({.Text = "label", .Bounds = {x, y, x + 30, y + 14}});
    plot.Objects.push_back({.Kind = i % 2 ? ObjectKind::Rectangle : ObjectKind::Line,
                            .Bounds = {x + 2, y + 16, x + 30, y + 32}});
  }
  return plot;
}

// Limit 1 ms: a press hit-tests every text, then every object, and misses them all.
void BM_PressAmong500TextsAnd500Objects(benchmark::State& state) {
  MPRRec plot = CrowdedPlot(500);
  for (auto _ : state) {
    benchmark::DoNotOptimize(InTextRect(plot, {995, 795}, false));
    benchmark::DoNotOptimize(OnObject(plot, {995, 795}, false));
  }
}
BENCHMARK(BM_PressAmong500TextsAnd500Objects)->Unit(benchmark::kMicrosecond);

// Limit 50 ms: the streams of 200 texts and 200 objects read back.
void BM_Read200TextsAnd200Objects(benchmark::State& state) {
  const MPRRec plot = CrowdedPlot(200);
  std::vector<const PlotTextRec*> texts;
  for (const PlotTextRec& text : plot.Texts) texts.push_back(&text);
  std::vector<const PlotObjectRec*> objects;
  for (const PlotObjectRec& object : plot.Objects) objects.push_back(&object);
  const PlotClipStreams streams = WritePlotItems(texts, objects);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ReadPlotTexts(streams.Texts));
    benchmark::DoNotOptimize(ReadPlotObjects(streams.All));
  }
}
BENCHMARK(BM_Read200TextsAnd200Objects)->Unit(benchmark::kMillisecond);

// Limit 10 ms.
void BM_UndoOfAPlotOf500Items(benchmark::State& state) {
  MPRRec plot = CrowdedPlot(250);
  MakeUndo(plot, PlotUndo::kTexts | PlotUndo::kObjects | PlotUndo::kSettings);
  for (auto _ : state) doUndo(plot);
}
BENCHMARK(BM_UndoOfAPlotOf500Items)->Unit(benchmark::kMillisecond);

// Limit 5 ms: the coordinates and the state's pressure, enthalpy, quality and volume.
void BM_SteamTsStateReadout(benchmark::State& state) {
  InitGlobals(ExecutablePath().parent_path());
  PropPlotChoices choices;
  const std::vector<Substance> sorted = SortedSubstances();
  choices.ListIndex = static_cast<int>(std::ranges::find(sorted, Substance::Steam) - sorted.begin());
  ChooseFluid(choices);
  const PropPlotResult result = BuildPropertyPlot(choices);
  const MPRRec& plot = *PlotOf(result.PlotNo);
  const CrossHairReadout readout = SetupCrossHairs(plot);
  const ReadoutLabels labels = PropertyAxisLabels(plot);
  const SmallRectRec& f = plot.Settings.Frame;
  int step = 0;
  for (auto _ : state) {
    const int x = f.Left + 10 + step % 300;
    const int y = f.Top + 10 + step++ % 200;
    const auto [s, t] = PrimaryValuesAt(readout, plot, x, y);
    benchmark::DoNotOptimize(PropertyStateReadout(plot, s, t, CoordInfo(readout, plot, x, y, labels)));
  }
}
BENCHMARK(BM_SteamTsStateReadout)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zor
