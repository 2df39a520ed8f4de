// Modify Plot on a plot of 20 curves of 10,000 points, 500 texts and 500 objects: opening it, which copies
// the whole plot for Cancel and Undo, and a click in its curve list, which applies the curve that is left.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>

#include "bench/desktop/main_window_program.h"
#include "desktop/plotsetup/modify_plot_dialog.h"
#include "desktop/shell/desktop_host.h"
#include "desktop/shell/document_commands.h"
#include "desktop/shell/main_window.h"
#include "engine/documents/startup.h"
#include "engine/platform/files.h"
#include "engine/plot/plot_list.h"

namespace zor {
namespace {

constexpr int kCurves = 20;
constexpr int kPoints = 10'000;
constexpr int kItems = 500;

void LargePlot() {
  MPRRec& plot = *PlotOf(CreateMPRPtr());
  g_plots.ShownPlot = 1;
  const SmallRectRec frame = plot.Settings.Frame;
  for (int c = 0; c < kCurves; ++c) {
    PlotRec curve;
    curve.LineNo = c + 1;
    curve.X.ColumnName = "x";
    curve.Y.ColumnName = "y";
    curve.Source = 1;
    for (int i = 0; i < kPoints; ++i) {
      curve.X.Values.push_back(i);
      curve.Y.Values.push_back(i * (1 + 0.01L * c));
    }
    curve.Y.Upper.Errors.assign(kPoints, 1);
    plot.Curves.push_back(std::move(curve));
  }
  for (int i = 0; i < kItems; ++i) {
    const int x = frame.Left + i % std::max(1, frame.Width());
    plot.Texts.push_back({.Text = "label", .Bounds = {x, frame.Top, x + 40, frame.Top + 12}});
    plot.Objects.push_back({.Bounds = {x, frame.Top, x + 30, frame.Top + 20}});
  }
}

void OpenModifyPlot(benchmark::State& state) {
  const MainWindowProgram program(MainWindowProgram::Shown::No, {}, MainWindowProgram::Host::Desktop);
  QApplication& application = OffscreenApplication();
  LargePlot();
  for (auto _ : state) {
    TModPlot dialog(1);
    dialog.show();
    application.processEvents();
    // Cancel, and the repaint of the plot that it puts back, are not part of opening.
    state.PauseTiming();
    dialog.reject();
    application.processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(OpenModifyPlot)->Unit(benchmark::kMillisecond);

void ClickInTheCurveList(benchmark::State& state) {
  const MainWindowProgram program(MainWindowProgram::Shown::No, {}, MainWindowProgram::Host::Desktop);
  QApplication& application = OffscreenApplication();
  LargePlot();
  TModPlot dialog(1);
  dialog.show();
  application.processEvents();
  int row = 0;
  for (auto _ : state) {
    dialog.PlotListBox()->setCurrentRow(row);
    row = (row + 1) % kCurves;
  }
  dialog.reject();
}
BENCHMARK(ClickInTheCurveList)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zor
