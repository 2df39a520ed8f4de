#pragma once

// Changes to the shape of tables, and their undo. Each marks the document as changed and tells the windows.

#include <string>
#include <string_view>
#include <vector>

#include "engine/tables/table.h"

namespace zor {

inline constexpr int kMaxTableRows = 999'999;
inline constexpr int64_t kMaxTableCells = 20'000'000;
inline constexpr int kMaxLookupColumns = 1000;

// A block of cells, both ends included.
struct CellRange {
  int Left = 1;
  int Top = 1;
  int Right = 0;
  int Bottom = 0;

  int Width() const { return Right - Left + 1; }
  int Height() const { return Bottom - Top + 1; }
  bool IsEmpty() const { return Width() < 1 || Height() < 1; }
  bool IsOneCell() const { return Width() == 1 && Height() == 1; }
  bool HasRow(int row) const { return row >= Top && row <= Bottom; }
  bool HasColumn(int column) const { return column >= Left && column <= Right; }
  bool IsWholeRows(const TableRec& table) const {
    return !IsEmpty() && Left <= 1 && Right >= table.ColumnCount();
  }
  bool IsWholeColumns(const TableRec& table) const { return !IsEmpty() && Top <= 1 && Bottom >= table.Rows; }
  // The part that lies in the table's columns and in rows 1 to `last_row`.
  CellRange Within(const TableRec& table, int last_row) const;

  bool operator==(const CellRange&) const = default;
};

// The Arrays and Integral tables only show results.
inline bool IsEditable(TableKind kind) { return kind == TableKind::Parametric || kind == TableKind::Lookup; }

// One level of undo for the current table of an editable kind. Undo swaps the table with the copy, so a
// second Undo takes back the first. The copy goes when another table becomes the current one.
void MakeUndo(TableKind kind);
void Undo(TableKind kind);
void DisposeUndo(TableKind kind);
inline bool CanUndo(TableKind kind) { return TablesOf(kind).UndoCopy.has_value(); }

// What every edit ends with. Compiled equations know columns by their places, so a change of those drops
// them.
void CellsChanged(TableRec& table);
void LayoutChanged(TableRec& table);
void ColumnsChanged(TableRec& table);

// Whether a table of this size is within the limits; if not, the error is pending.
bool CheckTableSize(int64_t rows, int64_t columns);

// A positive count inserts blank rows after row `after`; a negative one deletes those of the following rows
// that exist.
bool InsertTableRows(TableRec& table, int count, int after);

// Likewise for columns. In the name of a single new column a backslash parts the name from the units.
// `format` is a style letter (A, E, F or S), and perhaps a digit.
bool InsertLookupColumns(TableRec& table, int after, int count, std::string_view name = {},
                         std::string_view format = {});

// A table that loses its last column is deleted.
void DeleteColumns(TableRec& table, int first, int last);

// Moves a column to that position.
void Reorder(TableRec& table, int column, int new_position);

// Tells the variables of the Arrays table's elements where their columns went: entry n - 1 is the new number
// of column n.
void RebindArrayVariables(const std::vector<int>& new_numbers);

// Blanks the cells, leaving the rest of their runs as it is.
void ClearSelectedCells(TableRec& table, CellRange range);
// Blanks whole rows, as if each cell were typed empty.
void ClearRows(TableRec& table, int top, int bottom);

// The Delete command. The whole table is deleted, after a question; whole rows or columns are removed; any
// other block is blanked. It can be undone while the table exists.
void Clear(TableRec& table, CellRange range);

// A line below the rows, and above them when there are several; or no longer.
void ToggleBorder(TableRec& table, int top, int bottom);
void SetRowColor(TableRec& table, int top, int bottom, int color);
void SetShowSumRow(bool show);

// The copy, with " (copy)" after its name, is the last and current table.
TableRec& DuplicateTable(const TableRec& table);
// The first of the remaining tables becomes the current one.
void DeleteSingleTable(TableKind kind, int number);
// A table that the user deleted as such, in the Delete Tables dialog or from its tab: a macro records the
// deletion of a Lookup table. One that goes with its last column records nothing.
void DeleteTableAsAsked(TableKind kind, int number);
// The moved table becomes the current one.
void MoveTable(TableKind kind, int number, int new_number);

// The Integral table has a tab for each run that it has kept, and shows one of them.
std::vector<std::string> RunTabCaptions(const TableRec& table);
void ShowIntegralRun(TableRec& table, int tab_number);

}  // namespace zor
