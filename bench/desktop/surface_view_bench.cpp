// The 3-D surface view: the 634 x 384 viewer drawn as the window draws it, at the panel's resolution 60 and
// 100, and the picture of the plot at four times the screen's scale. Limits: 30 ms at resolution 60 (a drag
// turns smoothly), 150 ms at 100, and 1 s for the picture.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "bench/desktop/offscreen_program.h"
#include "desktop/plot/plot_canvas.h"
#include "desktop/plot/plot_painter.h"
#include "engine/documents/startup.h"
#include "engine/platform/files.h"
#include "engine/plot/surface_scene.h"
#include "engine/plotsetup/surface_setup.h"

namespace zor {
namespace {

// The bowl z = x² + y² on the largest grid, 100 intervals a side, with its legend and lines both ways.
MPRRec Bowl(int resolution) {
  MPRRec plot{.Title = "Bowl"};
  PlotRec curve{.Kind = PlotKind::Surface};
  curve.X = {.ColumnName = "x", .Min = -1, .Max = 1};
  curve.Y = {.ColumnName = "y", .Min = -1, .Max = 1};
  curve.ZColumnName = curve.ColorColumnName = "z";
  plot.Curves = {curve};
  ValueGrid z(100);
  for (int i = 0; i <= 100; ++i)
    for (int j = 0; j <= 100; ++j) {
      const Real x = -1 + i / 50.0L, y = -1 + j / 50.0L;
      z.At(i, j) = x * x + y * y;
    }
  StoreSurfaceGrid(plot, z, nullptr, {.ZMin = 0, .ZMax = 2});
  plot.Settings.Surface.ResolutionPos = resolution;
  return plot;
}

void DrawWindow(benchmark::State& state) {
  StartOffscreenProgram();
  const MPRRec plot = Bowl(static_cast<int>(state.range(0)));
  QImage window(634, kPlotTabHeight + 384, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&window);
    benchmark::DoNotOptimize(DisplayPlot(PlotCanvas{painter}, plot, PlotGeometry::Of(plot)));
  }
}
BENCHMARK(DrawWindow)->Arg(60)->Arg(100)->Unit(benchmark::kMillisecond);

void PictureAtScale4(benchmark::State& state) {
  StartOffscreenProgram();
  const MPRRec plot = Bowl(kResolutionPositionStart);
  const QRect box = PlotBoundingBox(plot);
  constexpr qreal kScale = 4;
  for (auto _ : state) {
    QImage picture(box.size() * kScale, QImage::Format_RGB32);
    QPainter painter(&picture);
    const PlotGeometry geometry = PlotGeometry::Of(plot).Scaled(box.topLeft(), kScale, -box.topLeft());
    benchmark::DoNotOptimize(DisplayPlot({painter, PlotTarget::Picture, kScale, true, true}, plot, geometry));
  }
}
BENCHMARK(PictureAtScale4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zor
