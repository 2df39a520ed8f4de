/*
 * Renumbers the main program's variables so that the unused ones drop out for a while, and puts
 * everything back afterwards. One walk over the stored variable numbers serves to collect them, to
 * rewrite them and, when a document is read, to check them. ScopedPurge changes the live data in
 * place and keeps the originals until it is destroyed.
 */
#include "engine/documents/purge.h"

#include "engine/analysis/min_max_settings.h"
#include "engine/analysis/uncertainty_settings.h"
#include "engine/diagram/diagram.h"
#include "engine/documents/report.h"
#include "engine/equations/problem.h"
#include "engine/tables/table.h"

namespace zor {

// Visitors receive references and may change the numbers. A new place that stores such a number
// has to be added here, or a purge would leave the old number in it.
void ForEachStoredVariableNumber(const VariableNumberVisitor& visit) {
  for (const TableKind kind : {TableKind::Parametric, TableKind::Integral}) {
    for (TableRec& table : TablesOf(kind).Tables) {
      VisitBoundVariables(visit, table.FirstRunVariable, table.LastRunVariable);
      for (TableColumnRec& column : table.Columns) VisitBoundVariables(visit, column.VariableIndex);
    }
  }
  for (MPRRec& plot : g_plots.PlotList) ForEachVariableNumber(plot, visit);
  ForEachVariableNumber(g_diagram, visit);
  for (int& number : g_report.Variables) VisitBoundVariables(visit, number);

  VisitBoundVariables(visit, g_min_max.ObjectiveVariable);
  for (int& number : g_min_max.IndependentVariables) VisitBoundVariables(visit, number);
  for (int& number : g_uncertainty.Calculated) VisitBoundVariables(visit, number);
  for (MeasuredVariable& measured : g_uncertainty.Measured) {
    VisitBoundVariables(visit, measured.Variable, measured.UncertaintyVariable);
  }
}

std::vector<int> NumbersOfUsedVariables(const std::vector<int>& named) {
  const Numbered<VariableRec>& variables = MainModule().Variables;
  std::vector<bool> is_named(variables.Count() + 1);
  for (const int number : named) {
    if (variables.Has(number)) is_named[number] = true;
  }
  std::vector<int> numbers = {0};
  int kept = 0;
  for (int number = 1; number <= variables.Count(); ++number) {
    // With four variables of which the second is unused and not named, the result is {0, 1, 0, 2,
    // 3}.
    numbers.push_back(is_named[number] || !variables[number].IsUnused() ? ++kept : 0);
  }
  return numbers;
}

ScopedPurge::ScopedPurge() {
  CollectReportVariables();
  std::vector<int> named;
  ForEachStoredVariableNumber([&](int& number) {
    named.push_back(number);
    // Keeps the address as well as the number, since dropped variables share 0 and the mapping
    // cannot be reversed. The containers visited must therefore not be resized while the purge
    // lasts.
    old_numbers_.emplace_back(&number, number);
  });
  const std::vector<int> numbers = NumbersOfUsedVariables(named);
  const auto renumber = [&](int& number) { number = number < std::ssize(numbers) ? numbers[number] : 0; };
  ForEachStoredVariableNumber(renumber);

  variables_ = std::exchange(MainModule().Variables, {});
  // Starts with one empty entry so that a comment's index equals its variable's number, counted
  // from 1.
  comments_ = std::exchange(g_problem.VariableComments, std::vector<std::string>(1));
  for (int number = 1; number <= variables_.Count(); ++number) {
    if (numbers[number] == 0) continue;
    VariableRec& kept = MainModule().Variables.Add(variables_[number]);
    // Only the copies are renumbered; the originals in variables_ keep their links, so the
    // destructor can just move them back.
    VisitBoundVariables(renumber, kept.GuessLink, kept.LowerLimitLink, kept.UpperLimitLink);
    g_problem.VariableComments.push_back(number < std::ssize(comments_) ? comments_[number] : "");
  }
}

ScopedPurge::~ScopedPurge() {
  MainModule().Variables = std::move(variables_);
  g_problem.VariableComments = std::move(comments_);
  for (const auto& [place, number] : old_numbers_) *place = number;
}

}  // namespace zor
