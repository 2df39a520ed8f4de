#pragma once

// How the table functions of the equations name a table and a column.

#include <filesystem>
#include <string_view>

#include "engine/core/tokens.h"
#include "engine/tables/table.h"

namespace zor {

inline constexpr int kParametricTableHelp = 6;
inline constexpr int kLookupTableHelp = 8;

// A table code is positive for a lookup file, and -n for the Lookup table on tab n.
inline constexpr int kParametricTableCode = -1001;
// Added to the number of the string variable, or the slot of the local, that holds a table's name. For a
// $COMMON local, whose slot is negative, it is subtracted.
inline constexpr int kTableVariableOffset = 12001;

// The column of TABLEVALUE and of the statistics is its number, or one of these plus the string number of its
// name, or plus the number of the variable that holds the name.
inline constexpr int kColumnNameOffset = 32766;
inline constexpr int kColumnVariableOffset = 65532;

// The code of the table or file of that name, or of the name that this string variable holds. A file is read
// once and kept. 0 with an error when there is none, or the file is damaged.
int FindLookupSource(std::string_view name);

// Null when there is no such table. A file looks like a Lookup table that has the file's name.
const TableRec* TableOfCode(int table_code);

// Reads a kept file again if it has changed; the disk is asked ten times a second at most. That ends the life
// of what TableOfCode gave. False, with an error, when it has become unreadable.
bool RefreshLookupFile(int table_code);

// For a file that this program has just written, perhaps too soon for its date to tell.
void NoteFileWritten(const std::filesystem::path& file);

// Forgets the files that no library has asked for, or all. The codes of those that stay do not change.
void PurgeLookupCache();
void ClearLookupCache();

// The number of the column of that name, in any case, or 0.
int FindTableColumn(std::string_view name, int table_code);

// These fail when there is no table of that kind, or none of that name.
bool RequireTable(TableKind kind);
TableRec* RequireTable(TableKind kind, std::string_view name);

// The functions that reduce a column to one value.
struct TableStatistic {
  enum Measure { Sum, Average, StandardDeviation, Minimum, Maximum };

  std::string_view Name;
  TableKind Kind;
  Measure Result;
  int HelpTopic;
};
const TableStatistic& StatisticOf(StatisticCode code);

}  // namespace zor
