/*
 * Builds a lookup table in memory, cell by cell, and returns its binary file image.
 */
#include "tests/support/material_tables.h"

#include "engine/core/string_table.h"
#include "engine/tables/files/binary_lookup.h"

namespace zor {

std::string MaterialTable(const std::vector<std::string>& headers, int rows) {
  TableRec table = MakeTable(TableKind::Lookup, "", rows, static_cast<int>(headers.size()));
  for (size_t at = 0; at < headers.size(); ++at) {
    TableColumnRec& column = table.Columns[at];
    column.Header = headers[at];
    column.IsString = headers[at] == "Name";
    if (column.IsString) column.Format.Style = NumberStyle::String;
    // Rows count from 1 and columns from 0, so row 2 of the third column holds 202. A text cell
    // keeps the result of FindOrAddName as its value.
    for (int row = 1; row <= rows; ++row)
      column.Cell(row).Value = column.IsString ? FindOrAddName("a grade of some length") : 100.0L * row + at;
  }
  return BinaryLookupImage(table);
}

}  // namespace zor
