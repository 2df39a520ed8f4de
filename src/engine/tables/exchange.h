#pragma once

// Blocks of cells to and from the clipboard, in the form that spreadsheets use: tabs between cells, a line
// for each row.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/tables/edits.h"

namespace zor {

struct CopyOptions {
  bool WithHeaders = false;  // a line of names and a line of units come first
  bool EFormat = false;      // numbers keep twelve digits, whatever is shown
};

// The range may include the sum row.
std::string CopiedText(const TableRec& table, CellRange range, CopyOptions options = {});

// Puts that on the clipboard, and records the command. `tab_name` is the caption of the table's tab.
void CopyTtoClip(const TableRec& table, std::string_view tab_name, CellRange range, CopyOptions options = {});

// What the first lines of the clipboard are. Headers are for Lookup tables, and the data then start in row 1.
enum class PasteMode { Data, NamesAndData, NamesUnitsAndData };

// Pastes from that cell to the right and down, after making an undo copy, and records the command. Asks
// before the table grows and before a column becomes a string column; in a batch run both are taken as
// wanted. Returns the cells that were filled. An error is left pending.
CellRange Paste(TableRec& table, int row, int column, PasteMode mode = PasteMode::Data);

// Writes the column names and the values, with six digits whatever the formats. A .CSV file has the list
// separator and any other has tabs. A failure is left pending.
bool SaveTable(const TableRec& table, const std::filesystem::path& file, bool append);

}  // namespace zor
