/*
 * Finds how uncertainties of measured variables carry over to calculated ones by solving the
 * equations again with each measured value moved a little up and down. LoadRunUncertainties sets
 * the inputs of a run, ComputePartialDerivatives calls PropagateAtSolution and writes the results
 * into the table, and the integrals follow when all runs are done. The settings and the latest
 * results are shared through g_uncertainty and g_results. PropagateAtSolution indexes variables
 * without looking whether they exist, so unknown ones must be dropped beforehand, as
 * PrepareUncertaintyColumns does.
 */
#include "engine/analysis/run_uncertainty.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/analysis/run_cells.h"
#include "engine/analysis/uncertainty_settings.h"
#include "engine/core/errors.h"
#include "engine/equations/problem.h"
#include "engine/language/compiler/compile_state.h"
#include "engine/platform/scoped_value.h"
#include "engine/results/results.h"
#include "engine/solver/limits.h"
#include "engine/solver/solve.h"
#include "engine/tables/cells.h"

namespace zor {
namespace {

constexpr Real kPerturbation = 1E-5L;
constexpr Real kNegligible = 1E-99L;

std::vector<int> UncertainVariables() {
  std::vector<int> numbers = g_uncertainty.Calculated;
  for (const MeasuredVariable& measured : g_uncertainty.Measured) numbers.push_back(measured.Variable);
  return numbers;
}

Real AbsoluteUncertainty(const VariableRec& variable) {
  // A relative uncertainty of 0.05 on a value of -200 gives 10; an absolute one is multiplied by
  // 1.
  return std::abs(variable.Uncertainty * (variable.UncertaintyRelative ? variable.Value : 1));
}

// The solution of a run, from which each perturbed one starts.
class Solution {
 public:
  Solution() {
    // Values are stored in display order, and Restore pairs them by position, so that order must
    // not change while the object lives.
    for (const int number : main_.DisplayOrder) values_.push_back(main_.Variables[number].Value);
  }

  void Restore() const {
    for (size_t at = 0; at < values_.size(); ++at)
      main_.Variables[main_.DisplayOrder[at]].Value = values_[at];
  }

  // The calculated variables when `measured` has that value instead. Empty after a failure.
  std::vector<Real> CalculatedAt(int measured, Real value) const {
    VariableRec& variable = main_.Variables[measured];
    std::vector<Real> results;
    // Leaving the limits is an error rather than a shorter step, because the caller divides by the
    // full distance between the two points.
    if (!Failed() && ClampToLimits(main_, measured, value)) {
      main_.LastEquation = nullptr;
      Fail(Msg::UncertaintyCrossesBounds, variable.Name);
    }
    const Real unperturbed = std::exchange(variable.Value, value);
    if (SolveEquationSet()) {
      for (const int number : g_uncertainty.Calculated) results.push_back(main_.Variables[number].Value);
    }
    // The measured value is put back by itself, so this does not depend on its being in the
    // display order. Restore then resets the others, and the next perturbation starts from the
    // same solution.
    variable.Value = unperturbed;
    Restore();
    return results;
  }

 private:
  ModuleRec& main_ = MainModule();
  std::vector<Real> values_;
};

}  // namespace

void DropUnknownUncertaintyVariables() {
  const auto& variables = MainModule().Variables;
  std::erase_if(g_uncertainty.Calculated, [&](int number) { return !variables.Has(number); });
  std::erase_if(g_uncertainty.Measured,
                [&](const MeasuredVariable& measured) { return !variables.Has(measured.Variable); });
}

void PrepareUncertaintyColumns(TableRec& table) {
  DropUnknownUncertaintyVariables();
  // Earlier marks are removed first, so that only the columns flagged below show uncertainties.
  DisposeUncertainty(table);
  table.ShowUncertainty = true;
  for (const int number : UncertainVariables()) {
    if (const int column = ColumnNumberOfVariable(table, number))
      table.Column(column).HasUncertainties = true;
  }
  NotifyTablesChanged(table.Kind, TableChange::Layout);
}

bool LoadRunUncertainties(const TableRec& table, int run) {
  ModuleRec& main = MainModule();
  for (const MeasuredVariable& measured : g_uncertainty.Measured) {
    VariableRec* const found = main.Variables.Find(measured.Variable);
    if (!found) continue;
    VariableRec& variable = *found;
    // The fixed uncertainty is set first and stands if no variable supplies another.
    variable.Uncertainty = measured.Uncertainty;
    variable.UncertaintyRelative = measured.Relative;
    const VariableRec* source = main.Variables.Find(measured.UncertaintyVariable);
    if (!source) continue;
    const int column = ColumnNumberOfVariable(table, measured.UncertaintyVariable);
    if (column == 0 || !table.Column(column).Cell(run).Entered) {
      main.LastEquation = nullptr;
      return Fail(Msg::UncertaintyValueRequired, source->Name, run);
    }
    // The cell replaces the amount but not its kind: with a relative setting, a cell of 0.1 means
    // a tenth of the measured value.
    variable.Uncertainty = GetMyCell(table, run, column, CellType::Number);
  }
  return !Failed();
}

std::optional<Propagation> PropagateAtSolution() {
  ModuleRec& main = MainModule();
  // The compile fixed which element a subscript names, so a varied index would seem to change nothing.
  for (const MeasuredVariable& measured : g_uncertainty.Measured) {
    if (!g_compile.IndexVariables.contains(measured.Variable)) continue;
    main.LastEquation = nullptr;
    Fail(Msg::UncertainArrayIndex, main.Variables[measured.Variable].Name);
    return std::nullopt;
  }
  const Solution solution;
  Propagation propagation;
  // One row for each calculated variable and one column for each measured one, in the order of
  // g_uncertainty.
  propagation.Derivatives.assign(g_uncertainty.Calculated.size(),
                                 std::vector<Real>(g_uncertainty.Measured.size()));
  std::vector<Real> variances(g_uncertainty.Calculated.size());
  for (size_t x = 0; x < g_uncertainty.Measured.size(); ++x) {
    const int number = g_uncertainty.Measured[x].Variable;
    VariableRec& variable = main.Variables[number];
    const Real value = variable.Value;
    // A value of 200 gives a step of 0.002. A value near zero would give hardly any step, so it
    // takes 1E-5 itself. A negative value gives a negative step, which swaps the two points, but
    // the divisor changes sign too and the derivative stays right.
    const Real step = std::abs(value) <= kNegligible ? kPerturbation : value * kPerturbation;
    // The variable counts as varied only for its own turn of the loop.
    const ScopedValue varied(variable.State, kStateVaried);
    const std::vector<Real> above = solution.CalculatedAt(number, value + step);
    const std::vector<Real> below = solution.CalculatedAt(number, value - step);
    // Must come before the differences, since a failed solve returns an empty vector that cannot
    // be indexed.
    if (Failed()) return std::nullopt;
    // Read after CalculatedAt has put the value back, so a relative uncertainty refers to the
    // unperturbed value.
    const Real uncertainty = AbsoluteUncertainty(variable);
    propagation.MeasuredUncertainties.push_back(uncertainty);
    for (size_t y = 0; y < variances.size(); ++y) {
      const Real derivative = (above[y] - below[y]) / (2 * step);
      propagation.Derivatives[y][x] = derivative;
      // Effects add as squares: a derivative of 3 with uncertainty 0.2 adds 0.36, one of 2 with
      // 0.4 adds 0.64, and the root of their sum is 1.
      variances[y] += std::pow(derivative * uncertainty, 2);
    }
  }
  for (size_t y = 0; y < variances.size(); ++y) {
    VariableRec& variable = main.Variables[g_uncertainty.Calculated[y]];
    variable.Uncertainty = std::sqrt(variances[y]);
    // The result is absolute; a relative flag left from before would make AbsoluteUncertainty
    // multiply it by the value.
    variable.UncertaintyRelative = false;
  }
  // Integrals, subprograms and UNCERTAINTYOF still hold what the last perturbation gave them.
  if (!SolveEquationSet()) return std::nullopt;
  return propagation;
}

bool ComputePartialDerivatives(TableRec& table, int run) {
  const std::optional<Propagation> propagation = PropagateAtSolution();
  if (!propagation) return false;
  KeepUncertaintyResults(*propagation);
  for (const int number : UncertainVariables()) {
    if (const int column = ColumnNumberOfVariable(table, number))
      table.Column(column).Cell(run).Uncertainty = AbsoluteUncertainty(MainModule().Variables[number]);
  }
  return true;
}

void ComputeTableIntegralUncertainties(const TableRec& table) {
  // Nothing has been kept when no run got as far as KeepUncertaintyResults, so there is nowhere to
  // put the integrals.
  if (!g_results.Uncertainty) return;
  const std::vector<int>& calculated = g_uncertainty.Calculated;
  for (const auto& equation : MainModule().Equations) {
    for (size_t at = 0; at < equation->IntegralTerms.size() && at < equation->IntegrandVariables.size();
         ++at) {
      const IntegralTermRec& term = equation->IntegralTerms[at];
      const int integrand = equation->IntegrandVariables[at];
      if (!term.TableBased || std::find(calculated.begin(), calculated.end(), integrand) == calculated.end())
        continue;
      const int x_column = ColumnNumberOfVariable(table, term.Variable);
      const int y_column = ColumnNumberOfVariable(table, integrand);
      if (x_column == 0 || y_column == 0) continue;
      std::vector<std::pair<Real, Real>> points;  // the integration variable and the integrand's uncertainty
      for (int run = table.FirstRun; run <= table.LastRun; ++run) {
        const TableCell& x = table.Column(x_column).Cell(run);
        const TableCell& y = table.Column(y_column).Cell(run);
        // Runs that lack either number are left out, and the trapezoids then span the gap between
        // their neighbours.
        if (!IsBlank(x.Value) && !IsBlank(y.Uncertainty)) points.emplace_back(x.Value, y.Uncertainty);
      }
      Real variance = 0;
      // The weight of a point is half the distance between its neighbours, an end point being its
      // own neighbour. For x of 0, 1 and 3 the weights are 0.5, 1.5 and 1; with uncertainties of
      // 0.2 the variance is 0.01 + 0.09 + 0.04 = 0.14. A single point weighs nothing.
      for (size_t k = 0; k < points.size(); ++k) {
        const Real before = points[k > 0 ? k - 1 : k].first;
        const Real after = points[k + 1 < points.size() ? k + 1 : k].first;
        variance += std::pow((after - before) / 2 * points[k].second, 2);
      }
      g_results.Uncertainty->IntegralUncertainties[integrand] = std::sqrt(variance);
    }
  }
}

void KeepUncertaintyResults(const Propagation& propagation) {
  UncertaintyResults results;
  results.Calculated = g_uncertainty.Calculated;
  for (const MeasuredVariable& measured : g_uncertainty.Measured)
    results.Measured.push_back({measured.Variable, measured.UncertaintyVariable});
  results.Derivatives = propagation.Derivatives;
  // The integrals are computed apart from the propagation, so they are carried over when the rest
  // is replaced.
  if (g_results.Uncertainty)
    results.IntegralUncertainties = std::move(g_results.Uncertainty->IntegralUncertainties);
  g_results.Uncertainty = std::move(results);
}

}  // namespace zor
