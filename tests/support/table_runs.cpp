/*
 * Creates Parametric tables from lists of inputs, reads their columns back as plain doubles and
 * commits plots of them. NaN stands for a blank cell in both directions, so expected values can be
 * written in the same form as inputs.
 */
#include "tests/support/table_runs.h"

#include <cmath>

#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/plot/plot_commit.h"
#include "engine/plot/plot_setup.h"
#include "engine/tables/cells.h"

namespace zor {

TableRec& MakeRuns(std::string_view equations, const std::vector<RunColumn>& columns) {
  SetEquationText(std::string(equations));
  g_problem.EquationsCompiled = false;
  std::vector<int> variables;
  for (const RunColumn& column : columns) {
    const int number = FindVariable(MainModule(), column.Name);
    variables.push_back(number != 0 ? number : NewVariable(MainModule(), column.Name));
  }
  const std::string name = "Table " + std::to_string(TablesOf(TableKind::Parametric).Tables.Count() + 1);
  // The first column sets the number of runs, so there must be at least one column, and no other
  // may have more inputs than it.
  TableRec& table =
      AddTable(MakeParametricTable(name, static_cast<int>(columns[0].Inputs.size()), variables));
  for (int column = 1; column <= table.ColumnCount(); ++column) {
    int run = 0;
    for (const double input : columns[column - 1].Inputs) {
      // Columns without inputs are skipped by the inner loop, which leaves their cells as the
      // table was created.
      SetmyCell(table, ++run, column, std::isnan(input) ? kBlankCell : input, StoreMode::User);
    }
  }
  return table;
}

std::vector<double> ColumnOf(const TableRec& table, std::string_view name) {
  const int column = FindColumn(table, name);
  if (column == 0) ADD_FAILURE() << "no column " << name;
  std::vector<double> values;
  for (int row = 1; row <= table.Rows; ++row) {
    const Real value = GetMyCell(table, row, column);
    values.push_back(IsBlank(value) ? kNone : static_cast<double>(value));
  }
  return values;
}

testing::Matcher<std::vector<double>> AreCells(const std::vector<double>& values, double tolerance) {
  std::vector<testing::Matcher<double>> cells;
  // NaN is unequal to itself, so an ordinary near comparison would reject kNone even against a
  // blank cell; this matcher accepts the pair.
  for (const double value : values) cells.push_back(testing::NanSensitiveDoubleNear(value, tolerance));
  return testing::ElementsAreArray(cells);
}

bool PlotColumns(int x, int y) {
  PlotSetup setup = PlotSetup::ForNewPlot(false);
  return CommitPlot(setup, ProposeChoices(setup, x, {y})).Done;
}

}  // namespace zor
