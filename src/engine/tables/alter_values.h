#pragma once

// Filling a range of rows of one column. What is filled in counts as entered, and every run of a Parametric
// table that is touched loses its results. Rows that the table does not have are left out.

#include <string>
#include <string_view>

#include "engine/tables/table.h"

namespace zor {

struct RowRange {
  int First = 1;
  int Last = 0;

  RowRange Within(const TableRec& table) const;
};

void ClearColumnRuns(TableRec& table, int column, RowRange rows);

// Each value is reached from the one before it, by adding or multiplying, so rounding errors add up as they
// would by hand. A string column gets the first value, the number of a text, in every row.
void SetColumnRuns(TableRec& table, int column, RowRange rows, const AlterSettings& fill);

// Records the AlterValues line of a Parametric table; `change` is "Clear " or what FillMacroText gives.
void RecordAlterValues(const TableRec& table, int column, RowRange rows, std::string_view change);
// "First=0 Last=10", with the two values as they were typed.
std::string FillMacroText(const AlterSettings& fill, std::string_view first, std::string_view second);

}  // namespace zor
