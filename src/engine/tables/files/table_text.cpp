/*
 * Holds the rules that the readers of text tables share: how a number, a caption and a format
 * letter are understood, and how large a table a text may ask for. In the lookup text format,
 * ReadCounts takes the first line and ReadLookupTextHead turns its counts into a blank table,
 * using MakeTableFor for the size and DescribeColumn for the column lines. The caller then fills
 * the cells, starting at LineCount. MissingRows decides whether a text shorter than its counts is
 * an error.
 */
#include "engine/tables/files/table_text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/errors.h"
#include "engine/core/number_parse.h"
#include "engine/core/warnings.h"
#include "engine/platform/encoding.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr int kDefaultDigits = 3;
constexpr int kMaxDigits = 99;
constexpr int kMaxColumns = 32767;  // what a document can store

// A cell takes at least its separator, except that a row may stop short.
constexpr int64_t kCellsPerCharacter = 8;
// Lets a very short text still announce a modest table.
constexpr int64_t kCellsOfAnyFile = 4096;

// The line must not be empty. "F12 T [C]" has its code end at 3, giving 12 digits and the caption
// "T [C]"; a code without digits gets the default, and an empty caption leaves the header as it
// was.
void DescribeColumn(TableColumnRec& column, std::string_view line) {
  const size_t code_end = std::min(line.find_first_not_of("0123456789", 1), line.size());
  const int digits = ParsePlainInteger(line.substr(1, code_end - 1)).value_or(kDefaultDigits);
  SetColumnFormat(column, {StyleOfLetter(ToUpper(line[0])), std::min(digits, kMaxDigits)});

  // The code has two characters even where the second is no digit.
  const std::string_view caption = Trim(line.substr(std::min(std::max<size_t>(code_end, 2), line.size())));
  if (!caption.empty()) column.Header = HeaderFromCaption(caption);
}

std::nullopt_t Unreadable() {
  Fail(Msg::LookupReadError);
  return std::nullopt;
}

}  // namespace

FileText ReadDataText(const Path& file) {
  FileText contents = ReadFileText(file);
  // Only a warning: the text is still returned and read.
  if (!contents.Unstorable.empty()) {
    AddWarning(
        fmt::format("{} has characters that cannot be stored.  Each was read as \"?\".", TextFromPath(file)));
  }
  return contents;
}

std::optional<Real> NumberInFile(std::string_view text) {
  // The plain form goes first, so that a decimal point is understood whatever separators the user
  // has set.
  if (const std::optional<Real> plain = ParsePlainNumber(text)) return plain;
  // Not by its first letters, as in an edit box: "Inflow" is a column's name.
  const std::string_view word = text.substr(text.starts_with('-') ? 1 : 0);
  if (EqualsNoCase(word, "INF") || EqualsNoCase(word, "INFINITY")) return TextToNumber(text);
  return TryParseNumber(text);
}

std::string HeaderFromCaption(std::string_view caption) {
  // The blank is what marks units: "X[1] [m]" splits at the second bracket into "X[1]" and "[m]",
  // with a "\r" between them.
  const size_t blank = caption.find(" [");
  if (blank == caption.npos) return std::string(caption);
  return fmt::format("{}\r{}", Trim(caption.substr(0, blank)), caption.substr(blank + 1));
}

NumberStyle StyleOfLetter(char letter) {
  // Only capitals match, which is why DescribeColumn raises its letter first.
  if (letter == 'F') return NumberStyle::Fixed;
  if (letter == 'E') return NumberStyle::Exponential;
  return letter == 'S' ? NumberStyle::String : NumberStyle::Auto;
}

char LetterOfStyle(NumberStyle style) {
  if (style == NumberStyle::Fixed) return 'F';
  if (style == NumberStyle::Exponential) return 'E';
  return style == NumberStyle::String ? 'S' : 'A';
}

void SetColumnFormat(TableColumnRec& column, NumberFormatRec format) {
  // Style and IsString have to agree, since IsString tells whether a cell's value stands for a
  // text or a number. Set them together through here.
  column.Format = format;
  column.IsString = format.Style == NumberStyle::String;
}

std::optional<TableRec> MakeTableFor(Lines lines, int64_t rows, int64_t columns, MissingRows missing) {
  int64_t characters = 0;
  // The 1 stands for the line end, so that empty lines count too. 100 lines of 9 characters make
  // 1000, which allows 4096 + 8 * 1000 = 12096 cells: 120 columns pass, 121 do not.
  for (const std::string& line : lines) characters += std::ssize(line) + 1;
  const bool too_few_lines = missing == MissingRows::Refused && rows > std::ssize(lines);
  // The columns are limited before the product is formed, which keeps it within 64 bits for any
  // count read as an int.
  if (rows < 1 || too_few_lines || columns < 1 || columns > kMaxColumns ||
      rows * columns > kCellsOfAnyFile + kCellsPerCharacter * characters) {
    return Unreadable();
  }
  return MakeTable(TableKind::Lookup, {}, static_cast<int>(rows), static_cast<int>(columns));
}

std::optional<TableCounts> ReadCounts(std::string_view first_line) {
  const std::string_view line = Trim(first_line);
  const size_t gap = line.find_first_of(" \t");
  if (gap == line.npos) return {};
  const std::optional<int> rows = ParsePlainInteger(line.substr(0, gap));
  // The whole remainder must be one integer, so a caller that allows a remark after the counts has
  // to cut it off first.
  const std::optional<int> columns = ParsePlainInteger(line.substr(gap));
  if (!rows || !columns) return {};
  return TableCounts{*rows, *columns};
}

std::optional<LookupTextHead> ReadLookupTextHead(Lines lines, TableCounts counts, MissingRows missing) {
  // Widened before abs, because the lowest int has no positive counterpart.
  const int64_t columns = std::abs(int64_t{counts.Columns});
  const int64_t head = 1 + (counts.Columns < 0 ? columns : 0);
  if (head > std::ssize(lines) && missing == MissingRows::Refused) return Unreadable();
  const Lines data = lines.subspan(std::min(head, std::ssize(lines)));
  // With counts of "-1 -2" and 10 lines, the head takes 3 lines and the other 7 become the rows.
  // Zero rows are not counted anew but refused.
  std::optional<TableRec> table =
      MakeTableFor(data, counts.Rows < 0 ? std::ssize(data) : counts.Rows, columns, missing);
  if (!table) return {};

  for (int column = 1; column < head; ++column) {
    const std::string_view line = column < std::ssize(lines) ? Trim(lines[column]) : std::string_view();
    if (line.empty() && missing == MissingRows::Refused) return Unreadable();
    // Columns described so far keep their formats and names, and Ended tells the caller to read no
    // rows.
    if (line.empty()) return LookupTextHead{std::move(*table), static_cast<int>(head), /*Ended=*/true};
    DescribeColumn(table->Column(column), line);
  }
  return LookupTextHead{std::move(*table), static_cast<int>(head)};
}

}  // namespace zor
