// The sizes of tables and files, and the names of Lookup columns.

#include "engine/core/errors.h"
#include "engine/core/file_search.h"
#include "engine/core/string_table.h"
#include "engine/platform/files.h"
#include "engine/platform/text.h"
#include "engine/solver/functions/functions.h"
#include "engine/tables/lookup_source.h"

namespace zor {
namespace {

// A name that is neither a table's nor a file's is no error here; a damaged file is.
const TableRec* FindLookupData(std::string_view name) {
  const int code = FindLookupSource(Trim(name));
  if (FailedWith(Msg::LookupTableOrFileNotFound)) ClearError();
  return code == kParametricTableCode ? nullptr : TableOfCode(code);
}

Real LineCount(std::string_view file_name) {
  const std::optional<Path> path = LocateFile(file_name);
  return path ? static_cast<Real>(SplitLines(ReadFileBytes(*path).Bytes).size()) : 0;
}

// A backslash parts the name from the units.
void RenameColumn(TableColumnRec& column, std::string header) {
  if (const size_t backslash = header.find('\\'); backslash != header.npos) header[backslash] = '\r';
  column.Header = std::move(header);
  NotifyTablesChanged(TableKind::Lookup, TableChange::Layout);
}

}  // namespace

Real TableSize(OneArgumentCode code, std::string_view name) {
  if (code == OneArgumentCode::NFileRows) return LineCount(name);
  const bool of_arrays = code == OneArgumentCode::NArrayRows || code == OneArgumentCode::NArrayColumns;
  const TableRec* table = of_arrays ? CurrentTable(TableKind::Arrays) : FindLookupData(name);
  if (!table) return 0;
  return code == OneArgumentCode::NArrayRows || code == OneArgumentCode::NLookupRows ? table->Rows
                                                                                     : table->ColumnCount();
}

Real LookupColumnName(Evaluation& evaluation, std::string_view table_name, int column) {
  if (evaluation.IsAssignmentTarget()) {
    // The right side may change the tables, so the column is looked for afterwards.
    evaluation.AssignThrough([name = std::string(Trim(table_name)), column](Real header) {
      TableRec* table = FindTable(TableKind::Lookup, name);
      if (!table) return void(Fail(Msg::LookupReadError));
      if (!table->HasColumn(column)) return void(Fail(Msg::ColumnOutsideTable, column, "Lookup"));
      RenameColumn(table->Column(column), NameByValue(header));
    });
    return 0;
  }
  const TableRec* table = FindLookupData(table_name);
  return table && table->HasColumn(column) ? FindOrAddName(ColumnHeaderName(table->Column(column))) : 0;
}

}  // namespace zor
