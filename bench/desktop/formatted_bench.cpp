// The Formatted Equations window with 2,000 equations.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include "desktop/reports/formatted_page.h"
#include "desktop/toolkit/fonts.h"
#include "engine/documents/startup.h"
#include "engine/platform/files.h"

namespace zor {
namespace {

// Times the layout of a long equation text and the repaint of one window's height of it. Both
// benchmarks make an Application first, then the fonts, then a FormattedPage built from the same
// text. The first builds a new page in each iteration; the second builds one page beforehand and
// times only the painting.
std::string LargeText() {
  std::string text;
  for (int number = 1; number <= 2000; ++number) {
    text +=
        fmt::format("q_{0} = k_{0}*A*(T_in - T_out)/L + sqrt(x_{0}^2 + y^2) + SUM(z[i], i=1,5)\n", number);
  }
  return text;
}

class Application {
 public:
  Application() { InitGlobals(ExecutablePath().parent_path()); }

 private:
  // Members are made in this order and destroyed in reverse. QApplication goes on using the count
  // and the argument array, so these and the strings behind them must be declared before it.
  int argument_count_ = 3;
  std::array<std::string, 3> words_ = {"zor", "-platform", "offscreen"};
  std::array<char*, 4> arguments_ = {words_[0].data(), words_[1].data(), words_[2].data(), nullptr};
  QApplication application_{argument_count_, arguments_.data()};
};

void LayOutFormattedEquations(benchmark::State& state) {
  const Application application;
  const std::string text = LargeText();
  const FormulaFonts fonts(CreateDisplayFonts().Font());
  for (auto _ : state) {
    FormattedPage page;
    page.Build(text, fonts);
    benchmark::DoNotOptimize(page.Size());
  }
}
BENCHMARK(LayOutFormattedEquations)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// A window's worth, half way down.
void RepaintFormattedEquations(benchmark::State& state) {
  const Application application;
  const FormulaFonts fonts(CreateDisplayFonts().Font());
  FormattedPage page;
  page.Build(LargeText(), fonts);
  QImage window(900, 700, QImage::Format_ARGB32_Premultiplied);
  const QRectF visible(0, page.Size().height() / 2, window.width(), window.height());
  for (auto _ : state) {
    QPainter painter(&window);
    // Shifts the page up: on one 60,000 high, y = 30,000 lands on the image's top edge.
    painter.translate(-visible.topLeft());
    page.Paint(painter, visible, QApplication::palette());
  }
}
BENCHMARK(RepaintFormattedEquations)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zor
