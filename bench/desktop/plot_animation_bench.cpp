// A plot's time sequence: the frames of 2,000 items must build in under 5 ms, a frame at speed 100 must last
// 20 ms give or take 10, and Stop must end the play within one frame.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include "bench/desktop/offscreen_program.h"
#include "desktop/plot/plot_animation_panel.h"
#include "engine/documents/startup.h"
#include "engine/platform/files.h"
#include "engine/plot/plot_animation.h"

namespace zor {
namespace {

// Curves, objects and texts in frames 1 to `frames`, some from their frame on.
MPRRec AnimatedPlot(int items, int frames) {
  MPRRec plot;
  plot.Settings.AnimationMode = PlotAnimation::Once;
  plot.Settings.AnimationSpeed = 100;
  for (int i = 0; i < items; ++i) {
    const int frame = (i % frames + 1) * (i % 3 == 0 ? -1 : 1);
    if (i % 10 == 0)
      plot.Curves.push_back({.LineStyle = 1, .SymbolKind = 2, .AnimationFrame = frame});
    else if (i % 2 == 0)
      plot.Objects.push_back({.AnimationFrame = frame});
    else
      plot.Texts.push_back({.Text = "t", .AnimationFrame = frame});
  }
  return plot;
}

void BuildFramesOf2000Items(benchmark::State& state) {
  MPRRec plot = AnimatedPlot(2000, 50);
  for (auto _ : state) {
    const std::vector<int> frames = AnimationFrameNumbers(plot);
    ShowAnimationFrame(plot, frames[frames.size() / 2]);
    benchmark::DoNotOptimize(plot.Texts.back().Visibility);
  }
}
BENCHMARK(BuildFramesOf2000Items)->Unit(benchmark::kMillisecond);

// Ten frames at speed 100; the time of one frame is reported.
void FrameAtSpeed100(benchmark::State& state) {
  StartOffscreenProgram();
  g_plots.PlotList = {AnimatedPlot(30, 10)};
  g_plots.ShownPlot = 1;
  QWidget parent;
  PlotAnimationPanel panel(&parent, [] {});
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    panel.Animate();
    state.SetIterationTime(clock.nsecsElapsed() / 1e9 / 10);
  }
}
BENCHMARK(FrameAtSpeed100)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Stop pressed at the third of ten frames of five seconds: how long the play goes on.
void StopWithinAFrame(benchmark::State& state) {
  StartOffscreenProgram();
  MPRRec plot = AnimatedPlot(30, 10);
  plot.Settings.AnimationSpeed = 1;
  g_plots.PlotList = {plot};
  g_plots.ShownPlot = 1;
  QWidget parent;
  int shown = 0;
  QElapsedTimer clock;
  PlotAnimationPanel* playing = nullptr;
  PlotAnimationPanel panel(&parent, [&] {
    if (++shown == 3) {
      clock.start();
      playing->StopPlay();
    }
  });
  playing = &panel;
  for (auto _ : state) {
    shown = 0;
    panel.Animate();
    state.SetIterationTime(clock.nsecsElapsed() / 1e9);
  }
}
BENCHMARK(StopWithinAFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace zor
