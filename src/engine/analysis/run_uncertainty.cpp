#include "engine/analysis/run_uncertainty.h"

#include <cmath>
#include <utility>

#include "engine/analysis/run_cells.h"
#include "engine/analysis/uncertainty_settings.h"
#include "engine/core/errors.h"
#include "engine/equations/problem.h"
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
  return std::abs(variable.Uncertainty * (variable.UncertaintyRelative ? variable.Value : 1));
}

// The solution of a run, from which each perturbed one starts.
class Solution {
 public:
  Solution() {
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
    if (!Failed() && ClampToLimits(main_, measured, value)) {
      main_.LastEquation = nullptr;
      Fail(Msg::UncertaintyCrossesBounds, variable.Name);
    }
    const Real unperturbed = std::exchange(variable.Value, value);
    if (SolveEquationSet()) {
      for (const int number : g_uncertainty.Calculated) results.push_back(main_.Variables[number].Value);
    }
    variable.Value = unperturbed;
    Restore();
    return results;
  }

 private:
  ModuleRec& main_ = MainModule();
  std::vector<Real> values_;
};

}  // namespace

void PrepareUncertaintyColumns(TableRec& table) {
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
    VariableRec& variable = main.Variables[measured.Variable];
    variable.Uncertainty = measured.Uncertainty;
    variable.UncertaintyRelative = measured.Relative;
    const VariableRec* source = main.Variables.Find(measured.UncertaintyVariable);
    if (!source) continue;
    const int column = ColumnNumberOfVariable(table, measured.UncertaintyVariable);
    if (column == 0 || !table.Column(column).Cell(run).Entered) {
      main.LastEquation = nullptr;
      return Fail(Msg::UncertaintyValueRequired, source->Name, run);
    }
    variable.Uncertainty = GetMyCell(table, run, column, CellType::Number);
  }
  return !Failed();
}

bool ComputePartialDerivatives(TableRec& table, int run) {
  ModuleRec& main = MainModule();
  const Solution solution;
  std::vector<Real> variances(g_uncertainty.Calculated.size());
  for (const MeasuredVariable& measured : g_uncertainty.Measured) {
    const VariableRec& variable = main.Variables[measured.Variable];
    const Real x = variable.Value;
    const Real step = std::abs(x) <= kNegligible ? kPerturbation : x * kPerturbation;
    const std::vector<Real> above = solution.CalculatedAt(measured.Variable, x + step);
    const std::vector<Real> below = solution.CalculatedAt(measured.Variable, x - step);
    if (Failed()) return false;
    for (size_t at = 0; at < variances.size(); ++at) {
      const Real effect = (above[at] - below[at]) / (2 * step) * AbsoluteUncertainty(variable);
      variances[at] += effect * effect;
    }
  }
  for (size_t at = 0; at < variances.size(); ++at) {
    VariableRec& variable = main.Variables[g_uncertainty.Calculated[at]];
    variable.Uncertainty = std::sqrt(variances[at]);
    variable.UncertaintyRelative = false;
  }
  // Integrals, subprograms and UNCERTAINTYOF still hold what the last perturbation gave them.
  if (!SolveEquationSet()) return false;

  for (const int number : UncertainVariables()) {
    if (const int column = ColumnNumberOfVariable(table, number))
      table.Column(column).Cell(run).Uncertainty = AbsoluteUncertainty(main.Variables[number]);
  }
  return true;
}

}  // namespace zor
