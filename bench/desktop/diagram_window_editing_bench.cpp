// Editing the Diagram window: 20 pictures must repaint in under 30 ms once their metafiles are converted, and
// a drag step in a window of 500 texts and 200 objects repaints only where the moved item was and went.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "bench/desktop/main_window_program.h"
#include "desktop/diagram/diagram_editing.h"
#include "desktop/diagram/object_painter.h"
#include "desktop/shell/document_commands.h"
#include "desktop/shell/main_window.h"
#include "desktop/toolkit/picture.h"
#include "engine/diagram/arrange.h"
#include "engine/documents/startup.h"
#include "engine/platform/files.h"

namespace zor {
namespace {

// A picture with some of everything a metafile holds: shapes, lines, text.
std::string SamplePicture(int n) {
  return RenderMetafile({{200, 150}, "Sample", [n](QPainter& painter) {
                           painter.fillRect(10, 10, 80, 60, QColor::fromHsv(n * 17 % 360, 200, 220));
                           painter.drawEllipse(100, 20, 80, 80);
                           for (int line = 0; line < 20; ++line)
                             painter.drawLine(0, line * 7, 200, 150 - line * 7);
                           painter.drawText(20, 130, QString("Pump %1").arg(n));
                         }});
}

void RepaintTwentyPictures(benchmark::State& state) {
  const MainWindowProgram program(MainWindowProgram::Shown::No);
  for (int n = 0; n < 20; ++n) {
    DiagramObject& item = g_diagram.ObjectList.emplace_back();
    item.Object.Kind = ObjectKind::Picture;
    item.Object.Bounds = {n % 5 * 210, n / 5 * 160, n % 5 * 210 + 200, n / 5 * 160 + 150};
    item.Object.Picture = SamplePicture(n);
  }
  QImage image(1100, 700, QImage::Format_RGB32);
  const auto paint = [&] {
    image.fill(Qt::white);
    QPainter painter(&image);
    for (const DiagramObject& item : g_diagram.ObjectList) DrawDiagramObject(painter, item, {});
  };
  paint();  // converts each picture, once
  for (auto _ : state) paint();
}
BENCHMARK(RepaintTwentyPictures)->Unit(benchmark::kMillisecond);

void FillLargeDiagram() {
  for (int i = 0; i < 500; ++i) {
    DiagramTextRec item{.Text = i % 5 == 0 ? fmt::format("T_{}^2 m_dot", i) : fmt::format("label {}", i),
                        .Bounds = {10 + i % 10 * 110, 300 + i / 10 * 20, 9999, 9999}};
    g_diagram.TextList.push_back(std::move(item));
  }
  for (int i = 0; i < 200; ++i) {
    DiagramObject& object = g_diagram.ObjectList.emplace_back();
    object.Object.Kind = i % 2 ? ObjectKind::Rectangle : ObjectKind::Line;
    object.Object.Bounds = {i * 5, 300 + i * 4, i * 5 + 60, 340 + i * 4};
  }
  DiagramObject& moved = g_diagram.ObjectList.emplace_back();
  moved.Object.Kind = ObjectKind::Rectangle;
  moved.Object.Bounds = {20, 20, 80, 60};
}

// The drawn objects alone of the large diagram, as a full repaint draws them.
void PaintObjects(benchmark::State& state) {
  const MainWindowProgram program(MainWindowProgram::Shown::No);
  FillLargeDiagram();
  QImage image(1200, 1300, QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    for (const DiagramObject& item : g_diagram.ObjectList) DrawDiagramObject(painter, item, {});
  }
}
BENCHMARK(PaintObjects)->Unit(benchmark::kMillisecond);

// A drag step moves one rectangle by a pixel and repaints where it was and where it is, with its handles;
// the whole window's repaint is there to compare.
void RepaintForDragStep(benchmark::State& state, bool whole) {
  const MainWindowProgram program(MainWindowProgram::Shown::No);
  FillLargeDiagram();
  g_diagram.ObjectList.back().Object.Selected = true;
  TDiagramForm& form = *MainDiagram();
  form.HideorShowToolBar();
  QImage image(1200, 1300, QImage::Format_RGB32);
  const DrawTarget target = form.ScreenTarget();
  int step = 0;
  for (auto _ : state) {
    const QRect before = ObjectRepaintRect(g_diagram.ObjectList.back().Object);
    const int by = step++ % 2 ? -1 : 1;
    MoveSelected(g_diagram, 0, by, by);
    const QRect after = ObjectRepaintRect(g_diagram.ObjectList.back().Object);
    const QRegion region = whole ? QRegion(image.rect()) : QRegion(before) + QRegion(after);
    QPainter painter(&image);
    painter.setClipRegion(region);
    painter.fillRect(region.boundingRect(), Qt::white);
    form.Paint(painter, region.boundingRect(), target);
  }
}
BENCHMARK_CAPTURE(RepaintForDragStep, MovedRectanglesOnly, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RepaintForDragStep, WholeWindow, true)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zor
