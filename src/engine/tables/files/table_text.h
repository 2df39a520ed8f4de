#pragma once

// What the readers of tables in text files have in common.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/files.h"
#include "engine/tables/table.h"

namespace zor {

using Lines = std::span<const std::string>;

// As ReadFileText, and warns of characters that cannot be stored.
FileText ReadDataText(const Path& file);

// A decimal point is taken under either convention.
std::optional<Real> NumberInFile(std::string_view text);

// "T [C]" becomes the header of a column T with those units. A subscript, as in "X[1]", stays in the name.
std::string HeaderFromCaption(std::string_view caption);

// The style of "F", "E" or "S"; Auto for any other letter.
NumberStyle StyleOfLetter(char letter);
char LetterOfStyle(NumberStyle style);

void SetColumnFormat(TableColumnRec& column, NumberFormatRec format);

// What becomes of rows that a file announces and lacks: a file opened in a window must bear its counts out,
// while the equations read what a lookup file has and take the rest as blank cells.
enum class MissingRows { Refused, Blank };

// A blank Lookup table for these lines. Nothing, with an error, when it would be empty, or so much larger
// than the lines that the counts must be wrong.
std::optional<TableRec> MakeTableFor(Lines lines, int64_t rows, int64_t columns,
                                     MissingRows missing = MissingRows::Refused);

// The lookup text format begins with the counts of rows and columns. A negative number of rows leaves the
// counting to the reader; a negative number of columns announces a line for each, such as "F2 T [C]".
struct TableCounts {
  int Rows = 0;
  int Columns = 0;
};
std::optional<TableCounts> ReadCounts(std::string_view first_line);

struct LookupTextHead {
  TableRec Table;  // still blank
  int LineCount = 0;
  bool Ended = false;  // an empty line among the descriptions of the columns ended the file
};
// Nothing, with an error, when the lines do not bear the counts out. With missing rows blank, an empty or
// missing description line ends the file instead.
std::optional<LookupTextHead> ReadLookupTextHead(Lines lines, TableCounts counts,
                                                 MissingRows missing = MissingRows::Refused);

}  // namespace zor
