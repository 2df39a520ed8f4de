/*
 * Makes Lookup tables from scratch or from recorded variable traces. The user's path is
 * SuggestLookupName for a free name and NewLookupTable to add a blank table under it.
 * MakeTraceTable builds its table outside the list, fills it completely and only then installs it.
 */
#include "engine/tables/new_lookup.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/run_state.h"
#include "engine/equations/problem.h"
#include "engine/equations/trace.h"
#include "engine/platform/text.h"
#include "engine/tables/files/lookup_files.h"

namespace zor {

// With the tables "Lookup 1" and "Lookup 3" the first try is "Lookup 3", which is taken; counting
// from 1 then finds "Lookup 2".
std::string SuggestLookupName() {
  std::string name = fmt::format("Lookup {}", TablesOf(TableKind::Lookup).Tables.Count() + 1);
  for (int number = 1; FindTable(TableKind::Lookup, name); ++number) name = fmt::format("Lookup {}", number);
  return name;
}

TableRec* NewLookupTable(std::string_view name, int rows, int columns) {
  // Trimmed before the checks, so a name of blanks counts as empty and the stored name has no
  // blanks around it.
  name = Trim(name);
  if (name.empty() || FindTable(TableKind::Lookup, name)) {
    Fail(Msg::BadTableName, TableKindName(TableKind::Lookup));
    return nullptr;
  }
  MarkDocumentChanged();
  return &AddTable(MakeTable(TableKind::Lookup, std::string(name), rows, columns));
}

TableRec& MakeTraceTable() {
  const std::vector<TracedVariable>& traces = g_trace.TracedVariables;
  // The longest trace sets the number of rows; shorter ones leave blank cells below their last
  // value.
  int rows = 0;
  for (const TracedVariable& trace : traces) rows = std::max(rows, static_cast<int>(trace.Values.size()));

  TableRec table = MakeTable(TableKind::Lookup, "TRACE", rows, static_cast<int>(traces.size()) + 1);
  table.Column(1).Header = "Iteration";
  table.Column(1).Format = {NumberStyle::Fixed, 0};
  for (int row = 1; row <= rows; ++row) table.Column(1).Cell(row).Value = row;
  for (size_t at = 0; at < traces.size(); ++at) {
    const TracedVariable& trace = traces[at];
    // Columns is indexed from 0 and its first entry holds the iterations, so trace 0 goes to index
    // 1.
    TableColumnRec& column = table.Columns[at + 1];
    column.Header = MainModule().Variables[trace.Number].Name;
    // The block stands after a CR, where other headers have their units, so ColumnHeaderName still
    // gives the bare variable name.
    if (trace.Block >= 0) column.Header += fmt::format("\rBlk {}", trace.Block);
    for (size_t row = 0; row < trace.Values.size(); ++row) column.Cells[row].Value = trace.Values[row];
  }
  // In the place of the last one, so that the other tables keep their codes.
  return InstallLookupTable(std::move(table), /*keep_solution=*/true);
}

}  // namespace zor
