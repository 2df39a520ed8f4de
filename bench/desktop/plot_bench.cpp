// The painter with large curves, and the default plot leaving the program as pictures.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "bench/desktop/offscreen_program.h"
#include "desktop/plot/plot_export.h"
#include "desktop/plot/plot_painter.h"
#include "engine/core/settings.h"
#include "engine/documents/startup.h"
#include "engine/platform/files.h"
#include "engine/plotsetup/contour_tracing.h"

namespace zor {
namespace {

// `count` curves of `points` points each, across the frame that new plots get.
MPRRec LargePlot(int count, int points, int smoothing = 0) {
  MPRRec plot{.Title = "Large", .Settings = {.Frame = {100, 50, 635, 406}}};
  for (int n = 1; n <= count; ++n) {
    PlotRec curve{.LineNo = n,
                  .X = {.Min = 0, .Max = 10, .Step = 2},
                  .Y = {.Min = -2, .Max = 2, .Step = 1},
                  .ColorIndex = n,
                  .Smoothing = smoothing};
    for (int i = 0; i < points; ++i) {
      // The points run from 0 to 10 with both ends included, so 11 points lie 1 apart. At least
      // two points are needed, since the divisor is points - 1.
      const Real x = 10.0L * i / (points - 1);
      curve.X.Values.push_back(x);
      // The sum stays within -1.3 and 1.3, inside the Y axis of -2 to 2, so no part of a curve is
      // cut off. The factor n gives each curve its own wave, and the cosine adds a fine ripple.
      curve.Y.Values.push_back(std::sin(x * n) + 0.3L * std::cos(37 * x));
    }
    plot.Curves.push_back(std::move(curve));
  }
  // Only the left and top of each title are given; the right and bottom carry the mark for a text
  // not yet measured.
  plot.Texts = {{.Text = "x", .Bounds = {362, 455, kUnmeasuredPlotText, kUnmeasuredPlotText}, .FontSize = 18},
                {.Text = "y",
                 .Bounds = {40, 215, kUnmeasuredPlotText, kUnmeasuredPlotText},
                 .Orientation = TextOrientation::Vertical,
                 .FontSize = 18}};
  // Comes last, when the curves and texts are all in the plot, and is done once, outside the timed
  // loops.
  PreparePlot(plot);
  return plot;
}

// Times the drawing of a plot that the caller has already built and prepared. The geometry is
// worked out once before the loop, while clearing the image and opening a painter count in each
// pass.
void Repaint(benchmark::State& state, const MPRRec& plot) {
  QImage image(760, 520, QImage::Format_RGB32);
  const PlotGeometry geometry = PlotGeometry::Of(plot);
  for (auto _ : state) {
    image.fill(Qt::lightGray);
    QPainter painter(&image);
    // Plot coordinates count from the top of the tab strip, which the image leaves out, so a frame
    // top at 50 lands at 50 - kPlotTabHeight.
    painter.translate(0, -kPlotTabHeight);
    benchmark::DoNotOptimize(DisplayPlot(PlotCanvas{painter}, plot, geometry));
  }
}

// Limit 20 ms.
void BM_RepaintThreeCurvesOf10000Points(benchmark::State& state) {
  StartOffscreenProgram();
  Repaint(state, LargePlot(3, 10'000));
}
BENCHMARK(BM_RepaintThreeCurvesOf10000Points)->Unit(benchmark::kMillisecond);

// Limit 10 ms.
void BM_RepaintASplineThrough30000Points(benchmark::State& state) {
  StartOffscreenProgram();
  Repaint(state, LargePlot(1, 30'000, 1));
}
BENCHMARK(BM_RepaintASplineThrough30000Points)->Unit(benchmark::kMillisecond);

// The default plot: one curve of 11 points with its titles. Limit 1.5 s.
void BM_DefaultPlotAs600DpiBitmapFile(benchmark::State& state) {
  StartOffscreenProgram();
  // Set after the start, because the start reads the program's globals anew.
  g_settings.Options.ClipboardResolution = 3;
  MPRRec plot = LargePlot(1, 11);
  const Path file = std::filesystem::temp_directory_path() / "zor_plot_bench.bmp";
  // Each pass writes the same file again, so the time covers the drawing and the writing; the file
  // is removed only after the last pass.
  for (auto _ : state) benchmark::DoNotOptimize(SavePlotPicture(plot, file));
  std::filesystem::remove(file);
}
BENCHMARK(BM_DefaultPlotAs600DpiBitmapFile)->Unit(benchmark::kMillisecond);

// Limit 200 ms each.
void BM_DefaultPlotAsMetafile(benchmark::State& state) {
  StartOffscreenProgram();
  g_settings.Options.ClipboardResolution = 0;
  MPRRec plot = LargePlot(1, 11);
  // The argument of the benchmark is the picture format as a number, so each Arg below gives a run
  // and a result of its own.
  const auto format = static_cast<PlotPictureFormat>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(RenderPlotMetafile(plot, format));
}
BENCHMARK(BM_DefaultPlotAsMetafile)
    ->Arg(static_cast<int>(PlotPictureFormat::EnhancedMetafile))
    ->Arg(static_cast<int>(PlotPictureFormat::WindowsMetafile))
    ->Unit(benchmark::kMillisecond);

// A colour-band plot of a 101 x 101 grid, or 50 contour levels of it.
MPRRec ContourPlot(PlotKind kind, Real step) {
  // 100 counts the intervals; the nodes run from 0 to 100, hence the <= in both loops.
  ValueGrid grid(100);
  for (int i = 0; i <= 100; ++i) {
    for (int j = 0; j <= 100; ++j) {
      // Nodes 0, 50 and 100 give -1, 0 and 1. The divisor must stay a floating-point number:
      // whole-number division would leave only those three values.
      const Real x = -1 + i / 50.0L;
      const Real y = -1 + j / 50.0L;
      // The ripple of up to 0.2 bends the circles of the bowl and carries some values slightly
      // below 0 and above 2, past the first and last level.
      grid.At(i, j) = x * x + y * y + 0.2L * std::sin(9 * x) * std::cos(7 * y);
    }
  }
  MPRRec plot{.Title = "Contours", .Settings = {.Frame = {100, 50, 635, 406}}};
  PlotRec curve{
      .Kind = kind, .X = {.Min = -1, .Max = 1, .Step = 0.5}, .Y = {.Min = -1, .Max = 1, .Step = 0.5}};
  plot.Curves = {curve};
  // Either way the grid is worked into the plot here, before the timed loop, so a repaint does not
  // include the tracing of lines.
  if (kind == PlotKind::ColorBands) {
    StoreBandGrid(plot.Curves.front(), grid, {.Levels = {0, 2, step}});
  } else {
    TraceContourLines(plot, 0, grid, {.Levels = {0, 2, step}, .Labels = false});
  }
  PreparePlot(plot);
  return plot;
}

// Limit 150 ms, whatever the number of levels.
void BM_RepaintBandsOfA101By101Grid(benchmark::State& state) {
  StartOffscreenProgram();
  // The levels span 0 to 2, so the argument is the number of steps: 250 gives a step of 0.008, and
  // 1,000,000 a step of 0.000002.
  Repaint(state, ContourPlot(PlotKind::ColorBands, 2.0L / state.range(0)));
}
BENCHMARK(BM_RepaintBandsOfA101By101Grid)
    ->Arg(250)
    ->Arg(10'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

// Limit 100 ms.
void BM_Repaint50ContourLevels(benchmark::State& state) {
  StartOffscreenProgram();
  // Fifty levels from 0 to 2, both ends included, have 49 gaps between them, each about 0.041
  // wide.
  Repaint(state, ContourPlot(PlotKind::ContourLines, 2.0L / 49));
}
BENCHMARK(BM_Repaint50ContourLevels)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zor
