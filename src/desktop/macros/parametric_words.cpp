/*
 * Carries out the macro commands that create, fill, clear and solve parametric tables and that
 * store single cells. The handlers read their text through Arguments and test for a pending error
 * before they change a table. AddParametricWords enters them among the macro words, which must
 * happen before a macro can name them.
 */
#include "desktop/macros/parametric_words.h"

#include <fmt/format.h>

#include <algorithm>

#include "desktop/macros/macro_arguments.h"
#include "desktop/macros/macro_words.h"
#include "desktop/tables/new_table_dialog.h"
#include "desktop/tables/table_solve.h"
#include "engine/analysis/table_run.h"
#include "engine/core/errors.h"
#include "engine/core/number_parse.h"
#include "engine/core/separators.h"
#include "engine/core/string_table.h"
#include "engine/core/text_items.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/platform/text.h"
#include "engine/tables/alter_values.h"
#include "engine/tables/cells.h"
#include "engine/tables/parametric_table.h"

namespace zor {
namespace {

// Rows=2..5, which must begin within the table and is cut at its end.
RowRange TakeRows(Arguments& arguments, const TableRec& table, RowRange rows) {
  // Without Rows= the caller's default comes back as it was.
  if (!arguments.TakeKey("Rows")) return rows;
  rows.First = arguments.Count();
  arguments.Expect("..");
  rows.Last = arguments.Count();
  // In a table of 10 rows, 8..12 passes and is cut to 8..10, while 11..12 and 5..2 are refused. A
  // count that could not be read arrives as 0 and lands here too, but keeps its own message.
  if (rows.First < 1 || rows.First > std::min(rows.Last, table.Rows)) {
    if (!Failed())
      Fail(Msg::NotFound, fmt::format("The range {}..{} of {}", rows.First, rows.Last, table.TableName));
  }
  return rows.Within(table);
}

void NewTableCommand(std::string_view text) {
  Arguments arguments("NewTable", text);
  const std::string name(Trim(arguments.Quoted()));
  const int runs = arguments.TakeKey("Runs") ? arguments.Count() : 0;
  // Something must follow the number of runs, so a table without variables is refused.
  if (name.empty() || runs < 1 || arguments.AtEnd()) arguments.Refuse();
  if (Failed() || !CompileForVariableList()) return;

  std::vector<int> variables;
  while (!arguments.AtEnd()) {
    const std::string_view variable = arguments.Item();
    const int number = FindVariable(MainModule(), variable);
    if (number == 0) return void(Fail(Msg::NotFound, "Variable " + std::string(variable)));
    // A variable named twice gets one place, that of its first mention.
    if (std::find(variables.begin(), variables.end(), number) == variables.end()) variables.push_back(number);
  }
  NewParametricTable(name, runs, variables);
}

// Reads First= and then one of Inc=, Mult= or Last=, with Apply= or Repeat= and a number of rows
// as an option. A refusal does not end the reading; the caller's Finish sees the error and leaves
// the table alone.
AlterSettings ReadFill(Arguments& arguments, bool is_string) {
  using Mode = AlterSettings::SecondMode;
  AlterSettings fill;
  if (!arguments.TakeKey("First")) arguments.Refuse();
  // A text column takes just First=, in quotes. Its cells hold the number that FindOrAddName gives
  // for the text.
  if (is_string) return {.AlterFirstValue = static_cast<Real>(FindOrAddName(arguments.Quoted()))};

  fill.AlterFirstValue = arguments.Number();
  if (arguments.TakeKey("Inc")) {
    fill.AlterSecondMode = Mode::Increment;
  } else if (arguments.TakeKey("Mult")) {
    fill.AlterSecondMode = Mode::Multiplier;
  } else if (!arguments.TakeKey("Last")) {
    arguments.Refuse();
  }
  fill.AlterSecondValue = arguments.Number();

  const bool applies = arguments.TakeKey("Apply");
  // Repeat is looked for only when Apply is absent. Either one switches the pattern on; Repeat
  // keeps the default kind.
  fill.AlterPattern = applies || arguments.TakeKey("Repeat");
  if (applies) fill.AlterPatternKind = AlterSettings::PatternKind::Apply;
  if (fill.AlterPattern) fill.AlterPatternRows = arguments.Count();
  return fill;
}

void AlterValuesCommand(std::string_view text) {
  Arguments arguments("AlterValues", text);
  TableRec* table = arguments.Table(TableKind::Parametric);
  if (!table) return;
  const std::string_view name = arguments.Item();
  const int column = FindColumn(*table, name);
  if (column == 0) return void(Fail(Msg::ColumnNotFoundIn, name, table->TableName));
  const RowRange rows = TakeRows(arguments, *table, {1, table->Rows});

  if (arguments.TakeWord("Clear")) {
    // Finish also refuses text left over, so a mistyped ending stops the command before a cell is
    // cleared.
    if (arguments.Finish()) ClearColumnRuns(*table, column, rows);
    return;
  }
  const AlterSettings fill = ReadFill(arguments, table->Column(column).IsString);
  if (arguments.Finish()) SetColumnRuns(*table, column, rows, fill);
}

void SolveTableCommand(std::string_view text) {
  Arguments arguments("SolveTable", text);
  TableRec* table = arguments.Table(TableKind::Parametric);
  if (!table) return;
  // Without Rows= the runs are those that the table remembers. A range given here is stored in the
  // table below and so becomes the default of the next SolveTable.
  const RowRange runs = TakeRows(arguments, *table, {table->FirstRun, table->LastRun});
  if (!arguments.Finish()) return;
  // DoSolveTable takes no arguments, so the table is selected and its runs are set before it is
  // called.
  SelectTable(TableKind::Parametric, TableNumberOf(*table));
  table->FirstRun = runs.First;
  table->LastRun = runs.Last;
  if (!CalculateTables([] { return DoSolveTable(); })) Fail(Msg::Cancelled);  // the reason has been logged
}

// ['Table 1',3,2]=1.5
void StoreCell(TableKind kind, std::string_view word, std::string_view text) {
  Arguments arguments(word, text);
  const auto index = [&] {
    // A comma is accepted whatever the list separator is set to.
    if (!arguments.Take(",")) arguments.Expect({&g_separators.ListSeparator, 1});
    return arguments.Count();
  };
  arguments.Expect("[");
  TableRec* table = arguments.Table(kind);
  // Two statements, as both calls take from the same text: the row has to be read before the
  // column.
  const int row = index();
  const int column = index();
  arguments.Expect("]");
  arguments.Expect("=");
  // After a failure `table` may be null, so this has to come before its rows are looked at.
  if (Failed()) return;
  if (row < 1 || row > table->Rows || !table->HasColumn(column))
    return void(Fail(Msg::NotFound, fmt::format("Row {} in column {} of {}", row, column, table->TableName)));

  const std::string_view entry = arguments.Rest();
  // Nothing after the equals sign blanks the cell.
  std::optional<Real> value = kBlankCell;
  if (!entry.empty())
    value = table->Column(column).IsString ? FindOrAddName(StripOuterQuotes(entry)) : TextToNumber(entry);
  // The line is understood; what it stores is not a number, and the message says where.
  if (!value)
    return void(
        Fail(Msg::NonNumericCell, fmt::format("{}", row), fmt::format("{}", column), table->TableName));
  SetmyCell(*table, row, column, *value, StoreMode::User);
}

// The function keeps the pointer `word`, not a copy of its text, so it needs a string that lasts
// as long as the entry, such as a literal.
MacroWord CellWord(TableKind kind, const char* word) {
  return {word, [=](std::string_view text) { StoreCell(kind, word, text); }};
}

}  // namespace

void AddParametricWords() {
  AddMacroWord({"NewTable", NewTableCommand});
  AddMacroWord({"AlterValues", AlterValuesCommand});
  AddMacroWord({"SolveTable", SolveTableCommand});
  AddMacroWord(CellWord(TableKind::Parametric, "Parametric"));
  AddMacroWord(CellWord(TableKind::Lookup, "Lookup"));
}

}  // namespace zor
