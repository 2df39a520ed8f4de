#pragma once

// Loading a file into a Lookup table, and saving any table as a file that can be loaded again.
// docs/data-files.md describes the forms.

#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/tables/table.h"

namespace zor {

inline constexpr std::string_view kLookupFileFilter =
    "ZOR Lookup files (*.lkt);;Text Lookup files (*.txt);;CSV data files (*.csv);;All types (*)";

// Makes the file a Lookup table of the file's name, in the place of a table that has that name already.
// `format_file`, which may be empty, describes a text file's layout. Replacing a table resets the solution,
// unless `keep_solution`. Null, with the error pending and the tables as they were, when it cannot be read.
TableRec* OpenLookupTable(std::string_view file_name, std::string_view format_file = {},
                          bool keep_solution = false);

// The two halves of that, for a caller that names the table itself.
std::optional<TableRec> ReadLookupTable(std::string_view file_name, std::string_view format_file = {});
TableRec& InstallLookupTable(TableRec table, bool keep_solution);

// How a table is written as text. A binary file needs none of this.
struct SaveOptions {
  bool LookupTextFormat = false;  // the first line counts the rows and columns; never in a .CSV file
  bool HeaderInfo = false;        // the names and units of the columns
  bool Transpose = false;         // a line for each column; never in the lookup text format
  bool Append = false;
  bool StringsUnquoted = false;
};

// The extension chooses the form: .LKT is binary, .CSV has the list separator and any other has tabs.
// A failure is left pending, and leaves an existing file as it was; its reason may be shown first.
bool SaveLookupTable(const std::filesystem::path& file, const TableRec& table,
                     const SaveOptions& options = {});

// Writes a file that the equations may be reading from, and has them read it again.
bool WriteDataFile(const std::filesystem::path& file, std::string_view contents, bool append);

}  // namespace zor
