#pragma once

// How the table functions of the equations name a table and a column.

#include <string_view>

namespace zor {

struct TableRec;

// A table code is positive for a lookup file, and -n for the Lookup table on tab n.
inline constexpr int kParametricTableCode = -1001;
// Added to the number of the string variable, or the slot of the local, that holds a table's name. For a
// $COMMON local, whose slot is negative, it is subtracted.
inline constexpr int kTableVariableOffset = 12001;

// The column of TABLEVALUE and of the statistics is its number, or one of these plus the string number of its
// name, or plus the number of the variable that holds the name.
inline constexpr int kColumnNameOffset = 32766;
inline constexpr int kColumnVariableOffset = 65532;

// The code of the table of that name, or of the name that this string variable holds. 0 with an error when
// there is none.
int FindLookupSource(std::string_view name);

// Null when there is no such table.
const TableRec* TableOfCode(int table_code);

// The number of the column of that name, in any case, or 0.
int FindTableColumn(std::string_view name, int table_code);

}  // namespace zor
