// The Diagram window repainting a large diagram: 500 text items, 100 of them with mark-up, and 200 objects.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "bench/desktop/offscreen_program.h"
#include "desktop/diagram/diagram_form.h"
#include "desktop/shell/document_commands.h"
#include "desktop/shell/main_window.h"
#include "engine/diagram/diagram.h"
#include "engine/documents/startup.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/platform/files.h"

namespace zor {
namespace {

// Measures a full repaint of a crowded diagram into an image in memory. The items go straight into
// g_diagram once the program, its main window and a new document exist, and each pass of the
// benchmark loop has the form paint that same content. Positions are worked out from the index, so
// the load is the same on each run: text 499 falls in column 9 of row 49, at (1000, 990), still
// inside the 1200 by 1100 image.
void FillDiagram() {
  for (int i = 0; i < 500; ++i) {
    DiagramTextRec item{.Bounds = {10 + i % 10 * 110, 10 + i / 10 * 20, 9999, 9999}};
    if (i % 5 == 0) {
      item.Text = fmt::format("T_{}^2 \\sa\\ m\\.", i);
    } else if (i % 5 == 1) {
      const int number = NewVariable(MainModule(), fmt::format("x{}", i));
      MainModule().Variables[number].Value = i * 1.5L;
      item.Kind = TextItemKind::Output;
      item.VarNo = number;
      item.ShowName = true;
    } else {
      item.Text = fmt::format("label {}", i);
    }
    g_diagram.TextList.push_back(std::move(item));
  }
  for (int i = 0; i < 200; ++i) {
    DiagramObject& object = g_diagram.ObjectList.emplace_back();
    object.Object.Kind = i % 2 ? ObjectKind::Rectangle : ObjectKind::Line;
    object.Object.Bounds = {i * 5, i * 4, i * 5 + 60, i * 4 + 40};
  }
}

void RepaintDiagram(benchmark::State& state) {
  StartOffscreenProgram();
  TZOR_D main_window;
  StartNewDocument();
  FillDiagram();
  TDiagramForm& form = *MainDiagram();
  QImage image(1200, 1100, QImage::Format_RGB32);
  const DrawTarget target = form.ScreenTarget();
  for (auto _ : state) {
    image.fill(Qt::white);
    // Lives for one iteration, so painting has ended before the next pass fills the image again.
    QPainter painter(&image);
    form.Paint(painter, image.rect(), target);
  }
}
BENCHMARK(RepaintDiagram)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zor
