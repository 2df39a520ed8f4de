/*
 * Works out how many rows and columns the shown array elements of the main program take up, and
 * replaces the Arrays table only if its size differs. The first subscript gives the row, and the
 * name with that subscript turned into i gives the column.
 */
#include "engine/language/arrays_size.h"

#include <algorithm>
#include <limits>
#include <set>

#include "engine/core/number_parse.h"
#include "engine/core/separators.h"
#include "engine/equations/problem.h"
#include "engine/tables/table.h"

namespace zor {
namespace {

constexpr int64_t kMaxArrayRows = 32766;

}  // namespace

void SizeArraysTable() {
  const ModuleRec& main = MainModule();
  const char subscript_ends[] = {']', g_separators.ListSeparator, '\0'};
  std::set<std::string> columns;  // X[3,2] belongs to the column X[i,2]
  int first = std::numeric_limits<int>::max();
  int last = std::numeric_limits<int>::min();
  for (const int number : main.DisplayOrder) {
    const VariableRec& variable = main.Variables[number];
    std::string name = variable.UpperName;
    const size_t open = name.find('[');
    if (open == name.npos || name.starts_with('@') || variable.ShowInSolution <= kDisplayHidden) continue;
    // In X[3,2], with a comma as separator, open is 1 and the end is 3, so the length is 1 and the
    // row 3.
    const size_t length = name.find_first_of(subscript_ends, open) - open - 1;
    const std::optional<int> row = ParsePlainInteger(name.substr(open + 1, length));
    if (!row) continue;
    first = std::min(first, *row);
    last = std::max(last, *row);
    columns.insert(name.replace(open + 1, length, "i"));
  }

  const int column_count = static_cast<int>(columns.size());
  // Rows 3 to 7 make 5. Without elements, first is above last, and the 64-bit difference is far
  // below zero, where an int would overflow; the clamp makes it 0.
  const int row_count = static_cast<int>(std::clamp(int64_t{last} - first + 1, int64_t{0}, kMaxArrayRows));
  const TableRec* present = CurrentTable(TableKind::Arrays);
  if (present && present->Rows == row_count && present->ColumnCount() == column_count) return;
  DisposeTables(TableKind::Arrays);
  if (column_count > 0) AddTable(MakeTable(TableKind::Arrays, "", row_count, column_count));
}

}  // namespace zor
