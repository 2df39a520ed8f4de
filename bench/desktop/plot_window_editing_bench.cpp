// The Plot window under the mouse: a drag step of 100 selected items, of the frame's outline and of a
// rubber band draws outlines over a picture of the plot and replots nothing, so each takes under 5 ms; a
// crosshair step over a curve of 30,000 points under 3 ms; a picture of 1 MB paints in under 50 ms.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <cmath>

#include "bench/desktop/main_window_program.h"
#include "desktop/plot/plot_form.h"
#include "desktop/plot/plot_objects.h"
#include "desktop/plot/plot_toolbar.h"
#include "desktop/shell/document_commands.h"
#include "desktop/shell/main_window.h"
#include "desktop/toolkit/picture.h"
#include "engine/documents/startup.h"
#include "engine/platform/files.h"

namespace zor {
namespace {

// Drives the Plot window with mouse events made in code and times each step together with its
// painting. ShowLargePlot puts one crowded plot in the window, Send delivers a single event, and
// DragSteps presses, moves and releases around the timed loop. The place of the press decides what
// is dragged, so the press points of the benchmarks depend on the layout that ShowLargePlot sets.
// The last benchmark needs no mouse and paints a picture object straight into an image.
TPlotForm& PlotWindow() {
  for (QWidget* widget : QApplication::allWidgets())
    if (auto* form = dynamic_cast<TPlotForm*>(widget)) return *form;
  std::abort();
}

// A curve of 30,000 points, 50 selected texts and 50 selected boxes.
void ShowLargePlot() {
  PlotRec curve{.X = {.Min = 0, .Max = 10, .Step = 2}, .Y = {.Min = -2, .Max = 2, .Step = 1}};
  for (int i = 0; i < 30'000; ++i) {
    // Dividing by 29,999, one less than the number of points, puts the last point exactly at 10.
    const Real x = 10.0L * i / 29'999;
    curve.X.Values.push_back(x);
    curve.Y.Values.push_back(std::sin(3 * x) + 0.3L * std::cos(37 * x));
  }
  MPRRec plot{.Title = "Large",
              .Settings = {.Frame = {100, 50, 700, 450}, .WindowWidth = 900, .WindowHeight = 600},
              .Curves = {std::move(curve)}};
  for (int i = 0; i < 50; ++i) {
    // Ten columns and five rows: item 0 stands at (120, 80), item 10 at (120, 150) and item 49 at
    // (615, 360). With their boxes the items end at x = 655 and y = 410, which leaves the lower
    // right of the frame empty for the rubber band.
    const int x = 120 + i % 10 * 55;
    const int y = 80 + i / 10 * 70;
    plot.Texts.push_back({.Text = "label", .Bounds = {x, y, x + 40, y + 14}, .Selected = true});
    plot.Objects.push_back(
        {.Kind = ObjectKind::Rectangle, .Bounds = {x, y + 20, x + 40, y + 50}, .Selected = true});
  }
  // Replaces the whole list, so the plot is number 1 whatever was there before.
  g_plots.PlotList = {std::move(plot)};
  ShowPlot(1);
  QApplication::processEvents();
  // Qt ignores a repaint of a hidden widget, so the steps would time no painting at all.
  if (!PlotWindow().PlotArea()->isVisible()) std::abort();
}

void Send(QWidget* area, QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
          Qt::KeyboardModifiers keys = {}) {
  // Qt names no button as the cause of a move; the buttons held down during it travel in
  // `buttons`.
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, at, area->mapToGlobal(at), button, buttons, keys);
  // Handled before the call returns, not queued, so the work of the handler falls within the timed
  // step.
  QApplication::sendEvent(area, &event);
}

// Each step moves the pointer and paints the window at once.
void DragSteps(benchmark::State& state, QPoint press, Qt::KeyboardModifiers keys = {}) {
  QWidget* area = PlotWindow().PlotArea();
  Send(area, QEvent::MouseButtonPress, press, Qt::LeftButton, keys);
  int step = 0;
  for (auto _ : state) {
    // The pointer stays within 39 pixels across and 29 down of the press: step 45 stands at (5,
    // 15) from it. The button is passed as held, which makes the move a drag.
    Send(area, QEvent::MouseMove, press + QPoint(step % 40, step % 30), Qt::LeftButton, keys);
    area->repaint();
    ++step;
  }
  // Let go where it was pressed, so the drag ends with no net shift, and outside the timed loop.
  Send(area, QEvent::MouseButtonRelease, press, {}, keys);
}

void DragOf100SelectedItems(benchmark::State& state) {
  const MainWindowProgram program(MainWindowProgram::Shown::Yes, {1200, 900});
  ShowLargePlot();
  // (125, 90) lies in the first label, which spans 120 to 160 across and 80 to 94 down and is
  // already selected.
  DragSteps(state, {125, 90 - kPlotTabHeight});
}
BENCHMARK(DragOf100SelectedItems)->Unit(benchmark::kMillisecond);

void DragOfTheFrameOutline(benchmark::State& state) {
  const MainWindowProgram program(MainWindowProgram::Shown::Yes, {1200, 900});
  ShowLargePlot();
  // The lower right corner of the frame, as ShowLargePlot sets it.
  DragSteps(state, {700, 450 - kPlotTabHeight});
}
BENCHMARK(DragOfTheFrameOutline)->Unit(benchmark::kMillisecond);

void DragOfARubberBand(benchmark::State& state) {
  const MainWindowProgram program(MainWindowProgram::Shown::Yes, {1200, 900});
  ShowLargePlot();
  // Inside the frame but clear of everything in it: right of and below the last box, and under the
  // curve, which never falls below -1.3 on an axis that starts at -2.
  DragSteps(state, {680, 440 - kPlotTabHeight});
}
BENCHMARK(DragOfARubberBand)->Unit(benchmark::kMillisecond);

void CrosshairsOver30000Points(benchmark::State& state) {
  const MainWindowProgram program(MainWindowProgram::Shown::Yes, {1200, 900});
  ShowLargePlot();
  TPlotForm& window = PlotWindow();
  // The items come selected from ShowLargePlot; without this the crosshair steps would run with
  // 100 items still selected.
  window.UnselectAll();
  window.ToolBar()->CrossHairsButton->click();
  QWidget* area = window.PlotArea();
  int step = 0;
  for (auto _ : state) {
    // No button is held, so this is a plain move and not a drag.
    Send(area, QEvent::MouseMove, QPoint(150 + step % 400, 100 + step % 300), {});
    area->repaint();
    ++step;
  }
}
BENCHMARK(CrosshairsOver30000Points)->Unit(benchmark::kMillisecond);

// About 1 MB of lines and rectangles, painted after its first conversion.
void PictureOf1MBPaints(benchmark::State& state) {
  const MainWindowProgram program(MainWindowProgram::Shown::Yes, {1200, 900});
  const std::string metafile = RenderMetafile({{800, 600}, "Large", [](QPainter& painter) {
                                                 for (int i = 0; i < 12'000; ++i) {
                                                   // Every line passes through the centre (400, 300),
                                                   // and the rectangles below end by 799 and 599, so
                                                   // the drawing keeps within its 800 x 600 size.
                                                   painter.drawLine(i % 800, 0, 800 - i % 800, 600);
                                                   painter.drawRect(i % 780, i % 580, 20, 20);
                                                 }
                                               }});
  // Reports the true size beside the time, as the number of shapes only roughly sets it.
  state.counters["bytes"] = static_cast<double>(metafile.size());
  const PlotObjectRec picture{.Kind = ObjectKind::Picture, .Bounds = {0, 0, 800, 600}, .Picture = metafile};
  QImage image(800, 600, QImage::Format_RGB32);
  const auto paint = [&] {
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawPlotObject(PlotCanvas{painter}, picture, picture.Bounds, picture.Bounds);
  };
  // The first paint is made outside the loop, on the same picture object that the timed paints
  // use.
  paint();
  for (auto _ : state) paint();
}
BENCHMARK(PictureOf1MBPaints)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zor
