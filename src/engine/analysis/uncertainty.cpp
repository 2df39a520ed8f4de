/*
 * Solves the equations once and propagates the uncertainties of the measured variables through
 * that solution, and converts the UNCERTAINTY line's list and numbers from and to text.
 * SolveWithUncertainty copies the settings in g_uncertainty onto the variables, runs Solve and
 * hands the outcome to PropagateAtSolution; results are kept only when both succeed. Solve reports
 * nothing itself but leaves an error pending, which its caller shows.
 */
#include "engine/analysis/uncertainty.h"

#include <fmt/format.h>

#include "engine/analysis/run_uncertainty.h"
#include "engine/analysis/uncertainty_settings.h"
#include "engine/core/errors.h"
#include "engine/core/host.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/language/directives/data_directives.h"
#include "engine/language/driver.h"
#include "engine/platform/text.h"
#include "engine/results/results.h"
#include "engine/solver/blocking.h"
#include "engine/solver/limits.h"
#include "engine/solver/single_equations.h"
#include "engine/solver/solve.h"
#include "engine/tables/arrays_table.h"

namespace zor {
namespace {

bool Solve() {
  ModuleRec& main = MainModule();
  g_problem.CurrentModule = &main;
  g_problem.ResidualsAvailable = true;
  SolveSingleEquations(/*run_blocking=*/true);
  if (Failed()) return false;
  // With no unknowns left after the single equations, neither guess limits nor blocks are needed.
  if (main.UnknownCount > 0) {
    if (!CheckAllGuessLimits()) return false;
    if (!BlockAllEquations()) return Fail(Msg::Cancelled);  // blocking has shown its error
    // The outcome only decides whether iteration values are on offer; success is judged by the
    // pending error below.
    g_problem.IterationValuesAvailable = !SolveEquationSet();
  }
  return !Failed();
}

}  // namespace

bool MayBeMeasured(int number) {
  const VariableRec& variable = MainModule().Variables[number];
  return variable.IsKnown() && !variable.IsString;
}

bool SolveWithUncertainty() {
  ModuleRec& main = MainModule();
  // Old results are dropped and the solution marked invalid first, so that an early return does
  // not leave those of an earlier propagation in place.
  g_results.Uncertainty.reset();
  g_problem.SolutionValid = false;
  DropUnknownUncertaintyVariables();
  for (const MeasuredVariable& measured : g_uncertainty.Measured) {
    VariableRec& variable = main.Variables[measured.Variable];
    variable.Uncertainty = measured.Uncertainty;
    variable.UncertaintyRelative = measured.Relative;
  }
  std::optional<Propagation> propagation;
  if (Solve()) propagation = PropagateAtSolution();
  TheHost().EndSolveProgress(/*succeeded=*/false);  // its many solves share one progress window
  if (!propagation) {
    // Msg::Cancelled also stands for a blocking failure already shown, so it is not reported a
    // second time.
    if (!FailedWith(Msg::Cancelled)) ReportSolveError();
    return false;
  }
  KeepUncertaintyResults(*propagation);
  g_problem.SolutionValid = true;
  g_run.UncertaintyRun = true;
  BuildArraysTable(/*show=*/true);
  DoExports(/*run=*/0);
  return true;
}

std::optional<UncertaintySettingsRec> ReadUncertaintyList(std::string_view list) {
  UncertaintySettingsRec settings;
  const ModuleRec& main = MainModule();
  // The test is <= so that a trailing ", " still yields an empty entry, which is refused. For
  // "rho, P=A0.5" start goes 0, 5, 13, and 13 is past the size of 11.
  for (size_t start = 0; start <= list.size();) {
    size_t end = list.find(", ", start);
    if (end == list.npos) end = list.size();
    const std::string_view entry = Trim(list.substr(start, end - start));
    start = end + 2;
    const size_t equal = entry.find('=');
    // Without "=", equal is npos and the whole entry is taken as the name.
    const int number = FindVariable(main, Trim(entry.substr(0, equal)));
    if (number == 0 || entry.empty()) return std::nullopt;
    if (equal == entry.npos) {
      // A calculated variable after a measured one breaks the order of the list.
      if (!settings.Measured.empty()) return std::nullopt;
      settings.Calculated.push_back(number);
      continue;
    }
    std::string_view value = Trim(entry.substr(equal + 1));
    MeasuredVariable measured{.Variable = number};
    // The uncertainty itself stays 0 here; only the number of the variable that supplies it is
    // stored.
    if (StartsWithNoCase(value, "COLUMN ")) {
      measured.UncertaintyVariable = FindVariable(main, Trim(value.substr(7)));
      if (measured.UncertaintyVariable == 0) return std::nullopt;
    } else {
      if (value.empty() || (ToUpper(value[0]) != 'A' && ToUpper(value[0]) != 'R')) return std::nullopt;
      measured.Relative = ToUpper(value[0]) == 'R';
      const std::optional<Real> uncertainty = TextToNumber(Trim(value.substr(1)));
      if (!uncertainty || *uncertainty < 0) return std::nullopt;
      measured.Uncertainty = *uncertainty;
    }
    settings.Measured.push_back(measured);
  }
  if (settings.Calculated.empty() || settings.Measured.empty()) return std::nullopt;
  return settings;
}

std::string UncertaintyCountsRefusal(size_t calculated, size_t measured) {
  if (calculated > kMaxCalculatedVariables)
    return fmt::format("At most {} calculated variables can be chosen.", kMaxCalculatedVariables);
  // A document keeps only this many, so that more would be lost at the next save.
  if (measured > kMaxStoredMeasuredVariables)
    return fmt::format("At most {} measured variables can be chosen.", kMaxStoredMeasuredVariables);
  return {};
}

std::string ShortestNumberText(long double x) {
  // Tries ever more digits until the text reads back equal: 0.25 gives "0.2" with one digit, which
  // fails, then "0.25". 21 digits are enough for an 80-bit long double.
  for (int digits = 1; digits <= 21; ++digits) {
    std::string text = fmt::format("{:.{}G}", x, digits);
    const std::optional<Real> back = TextToNumber(text);
    if (back && *back == x) return text;
  }
  return fmt::format("{:.21G}", x);
}

}  // namespace zor
