/*
 * Keeps the lists of tables, one for each kind, and offers the basic ways to make, find, select
 * and remove tables. MakeTable and MakeParametricTable build a table that stands alone; AddTable
 * moves it into its list and selects it. Changes to a list end in NotifyTablesChanged, which
 * counts them and tells the observers. SetRowCount and the making functions tell nobody, so that
 * is left to their callers.
 */
#include "engine/tables/table.h"

#include <algorithm>

#include "engine/equations/problem.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

// Not owned: an observer must be removed before it is destroyed.
std::vector<TableObserver*> g_observers;
uint64_t g_table_changes = 0;

// New cells count as inputs except in a Parametric table, where they start as results.
TableCell BlankCell(const TableRec& table) { return {.Entered = table.Kind != TableKind::Parametric}; }

}  // namespace

std::string_view TableKindName(TableKind kind) {
  switch (kind) {
    case TableKind::Parametric:
      return "Parametric Table";
    case TableKind::Lookup:
      return "Lookup Table";
    case TableKind::Arrays:
      return "Arrays Table";
    case TableKind::Integral:
      return "Integral Table";
  }
  return "?";
}

std::string_view TableKindWord(TableKind kind) {
  const std::string_view name = TableKindName(kind);
  return name.substr(0, name.find(' '));
}

ChildWindowTag TableKindToTag(TableKind kind) {
  switch (kind) {
    case TableKind::Parametric:
      return ChildWindowTag::Parametric;
    case TableKind::Lookup:
      return ChildWindowTag::Lookup;
    case TableKind::Arrays:
      return ChildWindowTag::Arrays;
    case TableKind::Integral:
      return ChildWindowTag::Integral;
  }
  return ChildWindowTag::None;
}

// Searches through TableKindToTag, so the two directions cannot disagree. The tag of another
// window gives nothing.
std::optional<TableKind> TagToTableKind(ChildWindowTag tag) {
  for (const TableKind kind : kTableKinds) {
    if (TableKindToTag(kind) == tag) return kind;
  }
  return {};
}

TableRec* CurrentTable(TableKind kind) {
  TableList& list = TablesOf(kind);
  return list.Tables.Find(list.CurrentTable);
}

TableRec* FindTable(TableKind kind, std::string_view name) {
  for (TableRec& table : TablesOf(kind).Tables) {
    if (EqualsNoCase(TrimRight(table.TableName), TrimRight(name))) return &table;
  }
  return nullptr;
}

int TableNumberOf(const TableRec& table) {
  const Numbered<TableRec>& tables = TablesOf(table.Kind).Tables;
  for (int number = 1; number <= tables.Count(); ++number) {
    // Compares addresses and not contents, so a copy of a listed table gives 0.
    if (&tables[number] == &table) return number;
  }
  return 0;
}

std::vector<int> RunColumnVariables() {
  std::vector<int> variables;
  if (const TableRec* table = CurrentTable(TableKind::Parametric)) {
    for (const TableColumnRec& column : table->Columns) variables.push_back(column.VariableIndex);
  }
  return variables;
}

// "Flow\rkg/s" gives "Flow", and a header without CR is given whole. The view points into the
// column's Header and is valid only while that stays unchanged.
std::string_view ColumnHeaderName(const TableColumnRec& column) {
  return std::string_view(column.Header).substr(0, column.Header.find('\r'));
}

int FindColumn(const TableRec& table, std::string_view name) {
  for (int column = 1; column <= table.ColumnCount(); ++column) {
    if (EqualsNoCase(TrimRight(ColumnHeaderName(table.Column(column))), TrimRight(name))) return column;
  }
  return 0;
}

TableColumnRec NewTableColumn(const TableRec& table) {
  TableColumnRec column;
  // One cell more than there are rows, for the sum row, which SetRowCount relies on.
  column.Cells.assign(table.SumRow(), BlankCell(table));
  if (table.Kind == TableKind::Lookup) column.Format = g_tables.LookupColumnFormat;
  return column;
}

TableRec MakeTable(TableKind kind, std::string name, int rows, int columns) {
  TableRec table{.Kind = kind, .TableName = std::move(name)};
  // Comes before the columns are made, because NewTableColumn takes their length from Rows.
  SetRowCount(table, rows);
  table.LastRun = rows;
  for (int number = 1; number <= columns; ++number) {
    TableColumnRec& column = table.Columns.emplace_back(NewTableColumn(table));
    if (kind != TableKind::Lookup) continue;
    column.Header = "Column" + std::to_string(number);
    column.VariableIndex = number;
  }
  return table;
}

TableRec MakeParametricTable(std::string name, int rows, const std::vector<int>& variables) {
  // Made without columns, since each one takes its name, format and type from its variable.
  TableRec table = MakeTable(TableKind::Parametric, std::move(name), rows, 0);
  for (const int number : variables) {
    const VariableRec& variable = MainModule().Variables[number];
    TableColumnRec& column = table.Columns.emplace_back(NewTableColumn(table));
    column.VariableIndex = number;
    column.Header = variable.Name;
    column.Format = variable.Format;
    column.IsString = variable.IsString;
  }
  return table;
}

// The sum cell is always the last, so it is set aside and put back. Going from 3 rows to 5, the 4
// cells lose the sum, grow from 3 to 6, and the last is overwritten with it; going down to 1 row
// works the same way with 2 cells.
void SetRowCount(TableRec& table, int rows) {
  for (TableColumnRec& column : table.Columns) {
    const TableCell sum = column.Cells.back();
    column.Cells.pop_back();
    column.Cells.resize(rows + 1, BlankCell(table));
    column.Cells.back() = sum;
  }
  table.RowInfo.resize(rows);
  table.Rows = rows;
}

TableRec& AddTable(TableRec table) {
  TableList& list = TablesOf(table.Kind);
  TableRec& added = list.Tables.Add(std::move(table));
  SelectTable(added.Kind, list.Tables.Count());
  return added;
}

void RemoveTable(TableKind kind, int number) {
  TableList& list = TablesOf(kind);
  if (!list.Tables.Has(number)) return;
  list.Tables.Remove(number);
  list.UndoCopy.reset();
  // Keeps the same table current when one before it goes: with tab 3 current, removing tab 1 makes
  // it tab 2. If the current one was the last, its left neighbour follows, or 0 when the list is
  // empty; otherwise the table that moves into its place becomes current.
  if (list.CurrentTable > number || !list.Tables.Has(list.CurrentTable)) --list.CurrentTable;
  NotifyTablesChanged(kind, TableChange::List);
}

void SelectTable(TableKind kind, int number) {
  TableList& list = TablesOf(kind);
  if (!list.Tables.Has(number)) return;
  // The undo copy belongs to the current table, so it goes when another is chosen. Selecting the
  // same tab again keeps it, though the observers are still told.
  if (number != list.CurrentTable) list.UndoCopy.reset();
  list.CurrentTable = number;
  NotifyTablesChanged(kind, TableChange::List);
}

void DisposeTables(TableKind kind) {
  if (TablesOf(kind).Tables.IsEmpty()) return;
  // Also drops the undo copy and sets the current number back to 0.
  TablesOf(kind) = {};
  NotifyTablesChanged(kind, TableChange::List);
}

void AddTableObserver(TableObserver* observer) {
  if (std::ranges::find(g_observers, observer) == g_observers.end()) g_observers.push_back(observer);
}

void RemoveTableObserver(TableObserver* observer) { std::erase(g_observers, observer); }

void NotifyTablesChanged(TableKind kind, TableChange change) {
  // Counted before the observers are called, so one that asks for TableChangeCount already sees
  // the new number. Observers must not add or remove observers from within the call, as the loop
  // runs over the list itself.
  ++g_table_changes;
  for (TableObserver* observer : g_observers) observer->TablesChanged(kind, change);
}

uint64_t TableChangeCount() { return g_table_changes; }

}  // namespace zor
