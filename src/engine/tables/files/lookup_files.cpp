/*
 * Brings a file into the document as a Lookup table and writes tables back to files.
 * OpenLookupTable runs ReadLookupTable to the end before InstallLookupTable touches the document,
 * so a failed read changes no table. ReadContents picks the reader by the extension, then by
 * counts at the start of the text, then by the format file. Saving builds the whole contents in
 * memory first and passes them to PutDataFile, which WriteDataFile shares, so that a successful
 * write is noted in one place.
 */
#include "engine/tables/files/lookup_files.h"

#include <fmt/format.h>

#include "engine/core/errors.h"
#include "engine/core/file_search.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/separators.h"
#include "engine/core/settings.h"
#include "engine/core/text_items.h"
#include "engine/equations/problem.h"
#include "engine/platform/encoding.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"
#include "engine/tables/cells.h"
#include "engine/tables/files/binary_lookup.h"
#include "engine/tables/files/delimited_text.h"
#include "engine/tables/files/format_file.h"
#include "engine/tables/files/table_text.h"
#include "engine/tables/lookup_source.h"
#include "engine/tables/table_block.h"

namespace zor {
namespace {

// The nullopt lets a caller report and return in one statement, whatever optional it returns.
std::nullopt_t Unreadable(IOError error) {
  FailWithText(IOErrorText(error));
  return std::nullopt;
}

std::optional<FormatSpecification> LoadFormat(std::string_view format_file) {
  // Without a format file the default specification has no fields, which sends ReadContents to
  // ReadDelimitedText with the default layout.
  if (format_file.empty()) return FormatSpecification();
  const std::optional<Path> file = LocateFile(format_file);
  if (!file) {
    Fail(Msg::NotFound, "File " + std::string(format_file));
    return {};
  }
  const FileText contents = ReadDataText(*file);
  if (!contents) return Unreadable(contents.Error);
  return ReadFormatSpecification(contents.Text, format_file);
}

std::optional<TableRec> ReadContents(const Path& file, std::string_view format_file) {
  // A binary file goes straight to its own reader, and the format file is not looked at.
  if (HasExtension(file, ".LKT")) {
    const FileBytes contents = ReadFileBytes(file);
    return contents ? ReadBinaryLookup(contents.Bytes) : Unreadable(contents.Error);
  }
  const FileText contents = ReadDataText(file);
  if (!contents) return Unreadable(contents.Error);
  // Counts in the text itself win over the format file. That file is then not even looked for, so
  // a missing one raises no error.
  const auto format = LoadFormat(IsLookupText(file, contents.Text) ? std::string_view() : format_file);
  if (!format) return {};
  return format->Fields.empty() ? ReadDelimitedText(file, contents.Text, format->Layout)
                                : ReadFixedColumns(contents.Text, *format);
}

// "T [C]". The brackets are what tells a reader the units from the name.
std::string ColumnCaption(const TableRec& table, int number) {
  // HeaderFromCaption splits such a caption at " [" when the file is read again, so the blank
  // before the bracket matters.
  const TableColumnRec& column = table.Column(number);
  const std::string_view name = TrimRight(ColumnHeaderName(column));
  const std::string units = ColumnUnitsText(table, number);
  return units.empty() ? std::string(name) : fmt::format("{} [{}]", name, units);
}

std::string LookupTextHeadOf(const TableRec& table, bool with_columns) {
  // A negative number of columns announces the description lines to ReadLookupTextHead: 10 rows
  // and 3 columns give "10 -3" with them and "10 3" without.
  std::string text =
      fmt::format("{} {}{}", table.Rows, table.ColumnCount() * (with_columns ? -1 : 1), kLineEnd);
  for (int column = 1; with_columns && column <= table.ColumnCount(); ++column) {
    const NumberFormatRec format = ColumnFormat(table, column);
    // A text column is written as 'S' whatever style its format holds, since the letter alone
    // makes it a text column again. 'N' for a hidden column is read back as Auto.
    const NumberStyle style = table.Column(column).IsString ? NumberStyle::String : format.Style;
    text += fmt::format("{}{} {}{}", style == NumberStyle::Hidden ? 'N' : LetterOfStyle(style), format.Digits,
                        ColumnCaption(table, column), kLineEnd);
  }
  return text;
}

std::string TableText(const TableRec& table, bool is_csv, const SaveOptions& options) {
  // Digits must not be grouped here: where the list separator is a comma, 1,234 would fall into
  // two cells. The user's setting returns when the function ends.
  const ScopedValue ungrouped(g_settings.Options.ThousandsSeparator, false);
  const bool counted = options.LookupTextFormat && !is_csv;
  const bool transposed = options.Transpose && !counted;
  const char separator = is_csv ? g_separators.ListSeparator : '\t';

  // Row 0 stands for the captions.
  const auto item = [&](int row, int column) {
    // Captions are quoted even with StringsUnquoted, which concerns the cells of text columns
    // only.
    if (row == 0) return '\'' + ColumnCaption(table, column) + '\'';
    const bool quoted = table.Column(column).IsString && !options.StringsUnquoted;
    return quoted ? '\'' + CellText(table, row, column) + '\'' : CellText(table, row, column);
  };
  // The counted format has its captions in the head already, so its rows start at 1. Otherwise a
  // table of 5 rows with HeaderInfo has 6 rows to write, from 0 to 5.
  const int first_row = options.HeaderInfo && !counted ? 0 : 1;
  const int rows = table.Rows - first_row + 1;

  std::string text = counted ? LookupTextHeadOf(table, options.HeaderInfo) : "";
  // Transposing swaps the two limits and the arguments of item: 3 rows and 2 columns with captions
  // become 2 lines of 4 items, each beginning with its caption.
  for (int line = 0; line < (transposed ? table.ColumnCount() : rows); ++line) {
    for (int place = 0; place < (transposed ? rows : table.ColumnCount()); ++place) {
      if (place > 0) text += separator;
      text += transposed ? item(first_row + place, line + 1) : item(first_row + line, place + 1);
    }
    text += kLineEnd;
  }
  return text;
}

// Writes a file that the equations may be reading from, and has them read it again.
IOError PutDataFile(const Path& file, std::string_view contents, bool append) {
  const IOError error = append ? AppendToFile(file, contents) : ReplaceFile(file, contents);
  if (error == IOError::None) NoteFileWritten(file);
  return error;
}

}  // namespace

std::optional<TableRec> ReadLookupTable(std::string_view file_name, std::string_view format_file) {
  // The clipboard's name is never looked for on disk and ends as a file not found.
  const std::optional<Path> file = IsClipboardName(file_name) ? std::nullopt : LocateFile(file_name);
  if (!file) {
    Fail(Msg::FileNotFound, StripOuterQuotes(file_name));
    return {};
  }
  // The date is taken before the contents. If the file changes during the reading, the table keeps
  // the earlier date and does not pass for newer than it is.
  const double date = GetFileDateTime(*file);
  std::optional<TableRec> table = ReadContents(*file, format_file);
  if (!table) return {};
  table->TableName = TextFromPath(file->stem());
  table->LookupFileName = *file;
  table->LookupFileDate = date;
  return table;
}

TableRec& InstallLookupTable(TableRec table, bool keep_solution) {
  MarkDocumentChanged();
  TableRec* namesake = FindTable(TableKind::Lookup, table.TableName);
  // A table with a new name is simply added, and keep_solution plays no part.
  if (!namesake) return AddTable(std::move(table));

  *namesake = std::move(table);
  SelectTable(TableKind::Lookup, TableNumberOf(*namesake));
  NotifyTablesChanged(TableKind::Lookup, TableChange::Layout);
  // Compiled equations know the old table's columns by number.
  if (!keep_solution) ResetSolution(ResetMode::DisposeRoutines);
  return *namesake;
}

TableRec* OpenLookupTable(std::string_view file_name, std::string_view format_file, bool keep_solution) {
  std::optional<TableRec> table = ReadLookupTable(file_name, format_file);
  return table ? &InstallLookupTable(std::move(*table), keep_solution) : nullptr;
}

bool SaveLookupTable(const Path& file, const TableRec& table, const SaveOptions& options) {
  const bool binary = HasExtension(file, ".LKT");
  const bool csv = HasExtension(file, ".CSV");
  // Tested before BinaryLookupImage is built, and before the existing file is touched.
  if (binary && !IsStorable(table)) return Fail(Msg::CannotWrite, TextFromPath(file));
  const std::string contents = binary ? BinaryLookupImage(table) : TableText(table, csv, options);
  // Append counts for text only; a binary file is always replaced as a whole.
  const IOError error = PutDataFile(file, contents, options.Append && !binary);
  if (error == IOError::None) return true;
  // A bad name is reason enough; otherwise the reason comes first, and a CSV file gives it alone.
  if (error == IOError::InvalidName || (!binary && !csv && error == IOError::NotOpen))
    return Fail(Msg::CannotWrite, TextFromPath(file));
  if (csv) return FailWithText(IOErrorText(error, file));
  // Reached by a .LKT file for any error but a bad name, and by other text than CSV for errors
  // besides NotOpen as well. The reason is shown now, because the pending error only says that the
  // file cannot be written.
  ShowIOError(error, file);
  return Fail(Msg::CannotWrite, TextFromPath(file));
}

bool WriteDataFile(const Path& file, std::string_view contents, bool append) {
  // Fail leaves the error pending and yields false, so each kind of failure ends in the same
  // message.
  return PutDataFile(file, contents, append) == IOError::None || Fail(Msg::CannotWrite, TextFromPath(file));
}

}  // namespace zor
