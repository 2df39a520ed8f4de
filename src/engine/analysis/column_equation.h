#pragma once

#include <string_view>

#include "engine/tables/alter_values.h"

namespace zor {

enum class ColumnEquationResult {
  Filled,
  Refused,  // the equation is faulty, and nothing has changed
  Stopped,  // at a row for which it has no value; the rows before that one are filled
};

// Fills rows of a Lookup table's column from an expression in which #2 is the value of column 2 in the same
// row, and #2[#R-1] that in the row above. It may use the main program's variables that have values. An error
// is left pending.
ColumnEquationResult ApplyColumnEquation(TableRec& table, int column, RowRange rows,
                                         std::string_view equation);

}  // namespace zor
