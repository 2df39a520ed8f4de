// Property plots with the dialog's defaults: each fluid's own dome, lines of both families and of quality.
// Limits: a T-s plot of R134a in 1 s, of Steam_IAPWS in 2 s; choosing a fluid in the dialog in 0.2 s.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "engine/documents/startup.h"
#include "engine/platform/files.h"
#include "engine/plot/plot_list.h"
#include "engine/plotsetup/property_plot.h"

namespace zor {
namespace {

PropPlotChoices DefaultsFor(std::string_view fluid, DiagramKind kind) {
  InitGlobals(ExecutablePath().parent_path());
  const std::vector<Substance> sorted = SortedSubstances();
  PropPlotChoices choices;
  choices.ListIndex = static_cast<int>(std::find(sorted.begin(), sorted.end(), FindSubstance(fluid).value()) -
                                       sorted.begin());
  choices.Kind = kind;
  ChooseFluid(choices);
  return choices;
}

void BuildDefaultPlot(benchmark::State& state, std::string_view fluid, DiagramKind kind) {
  const PropPlotChoices defaults = DefaultsFor(fluid, kind);
  for (auto _ : state) {
    DisposeAll();
    PropPlotChoices choices = defaults;
    if (BuildPropertyPlot(choices).PlotNo == 0) return state.SkipWithError("No plot was made.");
  }
  state.counters["curves"] = static_cast<double>(PlotOf(1)->Curves.size());
}

void ChooseAFluid(benchmark::State& state, std::string_view fluid) {
  PropPlotChoices choices = DefaultsFor(fluid, DiagramKind::Ts);
  for (auto _ : state) {
    ChooseFluid(choices);
    benchmark::DoNotOptimize(choices.First);
  }
}

BENCHMARK_CAPTURE(BuildDefaultPlot, R134aTs, "R134a", DiagramKind::Ts)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BuildDefaultPlot, SteamIAPWSTs, "Steam_IAPWS", DiagramKind::Ts)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BuildDefaultPlot, R134aPh, "R134a", DiagramKind::Ph)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ChooseAFluid, R134a, "R134a")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ChooseAFluid, SteamIAPWS, "Steam_IAPWS")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zor
