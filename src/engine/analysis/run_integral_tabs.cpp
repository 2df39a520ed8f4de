/*
 * Copies the rows an integral table holds after each run into a snapshot, and turns the snapshots
 * into per-run column values when the runs are over. The table and its row count are not held here
 * but reached through the main module's integration slots. SetUpTable follows a compile, BeginRun
 * and TakeSnapshot enclose each run, and Finish only reads what they gathered.
 */
#include "engine/analysis/run_integral_tabs.h"

#include <algorithm>

#include "engine/equations/problem.h"
#include "engine/language/directives/directive_state.h"
#include "engine/language/directives/integral_table.h"
#include "engine/solver/integrals/integral_table.h"
#include "engine/tables/table.h"

namespace zor {
namespace {

IntegrationSlotRec* TabulatedSlot() {
  for (IntegrationSlotRec& slot : MainModule().IntegrationSlots) {
    if (IntegralTableOf(slot)) return &slot;
  }
  return nullptr;
}

}  // namespace

void RunIntegralTabs::SetUpTable() {
  const std::string& directive = g_directives.IntegralTableText;
  // A directive that gave no table is not carried out again while its text stays the same, even
  // after another compile.
  if (directive == fruitless_directive_) return;
  DoIntegralTable(directive);
  if (!TabulatedSlot()) fruitless_directive_ = directive;
}

void RunIntegralTabs::BeginRun() const {
  if (IntegrationSlotRec* slot = TabulatedSlot()) slot->TableRows = 0;
}

void RunIntegralTabs::TakeSnapshot(int run) {
  const IntegrationSlotRec* slot = TabulatedSlot();
  if (!slot || slot->TableRows == 0) return;
  const TableRec& table = *IntegralTableOf(*slot);
  // The slot may count more rows than the table has: 120 counted in a table of 100 copies 100.
  Snapshot& snapshot = snapshots_.emplace_back(Snapshot{run, std::min(slot->TableRows, table.Rows)});
  for (const TableColumnRec& column : table.Columns) {
    std::vector<Real>& values = snapshot.ValuesByVariable[column.VariableIndex];
    values.resize(snapshot.Rows);
    for (int row = 1; row <= snapshot.Rows; ++row) values[row - 1] = column.Cell(row).Value;
  }
}

void RunIntegralTabs::Finish() const {
  TableRec* table = CurrentTable(TableKind::Integral);
  if (!table || snapshots_.empty()) return DisposeTables(TableKind::Integral);
  int rows = 0;
  for (const Snapshot& snapshot : snapshots_) {
    rows = std::max(rows, snapshot.Rows);
    table->RunCaptions.push_back("Run " + std::to_string(snapshot.Run));
  }
  SetRowCount(*table, rows);
  table->FirstRun = snapshots_.front().Run;
  for (TableColumnRec& column : table->Columns) {
    for (const Snapshot& snapshot : snapshots_) {
      const auto found = snapshot.ValuesByVariable.find(column.VariableIndex);
      // Each snapshot adds an entry, even where it lacks the column, so that RunSnapshots stays in
      // step with RunCaptions. With runs of 5 and 8 rows, the first gets three blanks at its end.
      std::vector<Real>& values = column.RunSnapshots.emplace_back();
      if (found != snapshot.ValuesByVariable.end()) values = found->second;
      values.resize(rows, kBlankCell);
    }
    for (int row = 1; row <= rows; ++row) column.Cell(row).Value = column.RunSnapshots.back()[row - 1];
  }
  NotifyTablesChanged(TableKind::Integral, TableChange::List);
}

}  // namespace zor
