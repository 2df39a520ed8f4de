// Macros and the calculator: a long REPEAT loop, a calculator line with a property function, the opening of
// the calculator, and the replay of the lines recorded while plots of each kind were made.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <QApplication>

#include "bench/desktop/main_window_program.h"
#include "desktop/macros/calculator.h"
#include "desktop/macros/calculator_answers.h"
#include "desktop/macros/interpreter.h"
#include "desktop/macros/macro_log.h"
#include "desktop/shell/desktop_host.h"
#include "desktop/shell/document_commands.h"
#include "desktop/shell/main_window.h"
#include "engine/core/run_state.h"
#include "engine/documents/startup.h"
#include "engine/platform/files.h"

namespace zor {
namespace {

void RepeatLoop(benchmark::State& state) {
  SharedProgram();
  const Path folder = ExecutablePath().parent_path();
  constexpr std::string_view kMacro =
      "N = 0\nM = 0\nREPEAT\n  N = N + 1\n  IF (N > 5000) THEN M = M + 2\nUNTIL (N >= 10000)\n";
  for (auto _ : state) {
    if (RunMacroText(kMacro, folder) != MacroResult::Completed) state.SkipWithError("the macro failed");
  }
}
BENCHMARK(RepeatLoop)->Unit(benchmark::kMillisecond);

void CalculatorPropertyLine(benchmark::State& state) {
  SharedProgram();
  for (auto _ : state) {
    const CalculatorAnswer answer = EvaluateCalculatorLine("T_sat = t_sat(Water, P=101.325)");
    if (answer.Failed) state.SkipWithError(answer.Text.c_str());
  }
}
BENCHMARK(CalculatorPropertyLine)->Unit(benchmark::kMillisecond);

void CalculatorOpens(benchmark::State& state) {
  SharedProgram();
  for (auto _ : state) {
    Calculator1Click();
    QApplication::processEvents();
    FreeCalculator();
  }
}
BENCHMARK(CalculatorOpens)->Unit(benchmark::kMillisecond);

// Forty-one lines as the dialogs record them: a table, x-y and bar plots with overlays on both sides, their
// axes and frames, a property plot, an X-Y-Z plot and a deletion.
std::string RecordedPlotLines() {
  std::string lines =
      "Open m.txt\n"
      "NewTable 'Table 1'  Runs=50 x y z\n"
      "AlterValues  'Table 1'  x  Rows=1..50  First=0 Last=10\n"
      "SolveTable 'Table 1' Rows=1..50\n";
  for (int plot = 1; plot <= 8; ++plot) {
    lines += plot % 2 ? "NewPlot  Table=PAR1  X=x  Y=y  Rows=1..50  Line=1  Symbol=0  Color=0\n"
                      : "NewPlot  Table=PAR1  X=x  Y=z  Rows=1..50  Line=0  Symbol=16  Color=3\n";
    lines += fmt::format(
        "OverlayPlot {} Table=PAR1  X=x  Y=z  Rows=1..50  Line=1  Symbol=1  Color=Red  RIGHT\n", plot);
    lines += fmt::format(
        "ModifyAxis Y Plot={} Min=0 Max=100 Int=20 Size=18 Style=None Color=Black Linear Format=A3\n", plot);
    lines += fmt::format("ModifyPlot {} Width=15 cm Height=10 cm\n", plot);
  }
  lines += "PropPlot R134a TS 2 100 500 1 0.1 DoQLines\n";
  lines +=
      "NEWCONTOURPLOT  TABLE=PAR1  X=x  Y=y  Z=z  TYPE=Isometric  LEGEND=YES  RESOLUTION=0  ZMIN=100  "
      "ZMAX=900  "
      "ZINT=200\n";
  lines += "DeletePlot 1\n";
  lines += "DeletePlot 0\n";
  lines += "Copy PlotWindow 1\n";
  return lines;
}

void ReplayPlotLines(benchmark::State& state) {
  SharedProgram();
  const Path folder = std::filesystem::temp_directory_path() / "zor-macros-bench";
  create_directories(folder);
  if (ReplaceFile(folder / "m.txt", "y = x^2\r\nz = x^3\r\n") != IOError::None)
    state.SkipWithError("no room for the model");
  const std::string lines = RecordedPlotLines();
  for (auto _ : state) {
    state.PauseTiming();
    StartNewDocument();
    state.ResumeTiming();
    if (RunMacroText(lines, folder) != MacroResult::Completed) {
      state.SkipWithError(ReadFileBytes(folder / kMacroLogName).Bytes.c_str());
      break;
    }
  }
  remove_all(folder);
}
BENCHMARK(ReplayPlotLines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zor
