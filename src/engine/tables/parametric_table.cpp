/*
 * Creates Parametric tables and changes which variables their columns show. Both operations check
 * the size before they alter anything, build their columns with MakeParametricTable and finish in
 * VariablesChanged, which makes the equations compile again.
 */
#include "engine/tables/parametric_table.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/equations/problem.h"
#include "engine/tables/cells.h"
#include "engine/tables/edits.h"

namespace zor {
namespace {

bool CheckSize(int runs, const std::vector<int>& variables) {
  // The row limit needs its own test: without variables the product is 0, however many runs there
  // are.
  return (runs <= kMaxTableRows && runs * std::ssize(variables) <= kMaxTableCells) ||
         Fail(Msg::NotEnoughMemory);
}

// Compiled equations know columns by their places. The variables keep their solution.
void VariablesChanged(TableRec& table) {
  g_problem.EquationsCompiled = false;
  LayoutChanged(table);
}

}  // namespace

// If "Table 1" and "Table 1(copy)" both exist, the result is "Table 1(copy)(copy)".
std::string UnusedParametricName(std::string name) {
  while (FindTable(TableKind::Parametric, name)) name += "(copy)";
  return name;
}

TableRec* NewParametricTable(std::string name, int runs, const std::vector<int>& variables) {
  if (!CheckSize(runs, variables)) return nullptr;
  // Has to come before AddTable, after which CurrentTable would give the new table.
  if (TableRec* shown = CurrentTable(TableKind::Parametric)) DisposeUncertainty(*shown);
  TableRec& table = AddTable(MakeParametricTable(UnusedParametricName(std::move(name)), runs, variables));
  VariablesChanged(table);

  // Uses the table's final name, which may have gained "(copy)", and then lists the column
  // headers.
  std::string line = fmt::format("NewTable '{}'  Runs={} ", table.TableName, runs);
  for (const TableColumnRec& column : table.Columns) line += column.Header + ' ';
  MacroMemoAdd(line);
  return &table;
}

// Starts from blank columns in the new order and moves the matching old ones into them. With old
// columns for variables 3 and 5 and the request {7, 3}, column 1 is blank for 7, column 2 is the
// old one for 3, and 5 is dropped.
bool SetTableVariables(TableRec& table, const std::vector<int>& variables) {
  if (!CheckSize(table.Rows, variables)) return false;
  std::vector<TableColumnRec> columns = MakeParametricTable({}, table.Rows, variables).Columns;
  for (TableColumnRec& old : table.Columns) {
    const auto place = std::find(variables.begin(), variables.end(), old.VariableIndex);
    if (place != variables.end()) columns[place - variables.begin()] = std::move(old);
  }
  table.Columns = std::move(columns);
  VariablesChanged(table);
  return true;
}

}  // namespace zor
