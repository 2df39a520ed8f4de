/*
 * Times the unit check of a model filled to the variable capacity, and a single compound
 * conversion; set-up stays outside both timed loops.
 */
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "engine/documents/startup.h"
#include "engine/equations/source_text.h"
#include "engine/language/driver.h"
#include "engine/platform/files.h"
#include "engine/units/conversion.h"
#include "engine/units/unit_check.h"

namespace zor {
namespace {

// A chain of heat balances in which every variable has units.
void CheckTwelveThousandEquations(benchmark::State& state) {
  InitGlobals(ExecutablePath().parent_path());
  std::string text = "m=2[kg/s]; c=4.19[kJ/kg-K]; UA=50[W/K]; T0=300[K]; T[0]=400[K]\n";
  // The first line defines five variables and each pass adds one more T, so equations and
  // variables both reach kVariableCapacity.
  for (int i = 1; i <= kVariableCapacity - 5; ++i) {
    // The left side comes out in kW and UA times K in W, so without convert the units would
    // disagree.
    text += fmt::format("m*c*(T[{1}]-T[{0}])=UA*((T[{0}]+T[{1}])/2-T0)*convert(W,kW)\n", i, i - 1);
  }
  SetEquationText(text);
  CheckEquations(false);
  // T[1] onwards have no unit literal in the text to take K from.
  for (VariableRec& variable : MainModule().Variables) {
    if (variable.Name.starts_with('T')) variable.Units = "K";
  }
  if (MainModule().Equations.size() < kVariableCapacity || !ListUnitProblems().empty()) {
    return state.SkipWithError("The model does not compile and pass.");
  }
  for (auto _ : state) benchmark::DoNotOptimize(ListUnitProblems());
}
BENCHMARK(CheckTwelveThousandEquations)->Unit(benchmark::kMillisecond);

void ConvertUnits(benchmark::State& state) {
  InitGlobals(ExecutablePath().parent_path());
  for (auto _ : state) benchmark::DoNotOptimize(UnitConversionFactor("Btu/hr-ft^2-R", "W/m^2-K"));
}
BENCHMARK(ConvertUnits);

}  // namespace
}  // namespace zor
