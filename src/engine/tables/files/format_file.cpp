/*
 * Turns the lines of a format file into a FormatSpecification, and cuts a text with fixed columns
 * by it. ReadFormatSpecification offers a line to ReadSetting until the first field is read; a
 * line that is no setting, and any line after that field, has to pass ReadField. A specification
 * that ends without fields describes a delimited file, and ReadFixedColumns can make no table from
 * it. A fault comes back as an empty result with the error pending.
 */
#include "engine/tables/files/format_file.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/number_parse.h"
#include "engine/core/string_table.h"
#include "engine/equations/variable.h"
#include "engine/platform/text.h"
#include "engine/tables/files/table_text.h"

namespace zor {
namespace {

// Blanks before the name are passed over, and nothing after them means a blank as the separator.
// The words are found anywhere in the text; without one the first character counts, so "SEPARATOR
// ;" gives ';'.
char SeparatorNamed(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  if (text.empty() || ContainsNoCase(text, "SPACE")) return ' ';
  if (ContainsNoCase(text, "TAB")) return '\t';
  return ContainsNoCase(text, "COMMA") ? ',' : text.front();
}

// False for a line that is no setting, or a faulty one.
bool ReadSetting(std::string_view line, TextLayout& layout) {
  constexpr std::string_view kSkip = "SKIP";
  constexpr std::string_view kSeparator = "SEPARATOR";
  if (StartsWithNoCase(line, kSkip)) {
    // An unreadable count sets SkipRows to 0 and returns false, so the line goes on to ReadField
    // like any other. A negative count is accepted as 0.
    const std::optional<int> count = ParsePlainInteger(line.substr(kSkip.size()));
    layout.SkipRows = std::max(count.value_or(0), 0);
    return count.has_value();
  }
  if (StartsWithNoCase(line, kSeparator)) {
    layout.Separator = SeparatorNamed(line.substr(kSeparator.size()));
  } else if (StartsWithNoCase(line, "ALLOWSTRINGS")) {
    layout.AllowStrings = true;
  } else if (StartsWithNoCase(line, "READHEADER")) {
    layout.ReadHeaders = true;
  } else if (StartsWithNoCase(line, "READUNIT")) {
    layout.ReadUnits = true;
  } else {
    return StartsWithNoCase(line, "FIXLFCR");  // any line end is read as it is
  }
  return true;
}

// "1-10", the format, the name and the units, with tabs between them.
std::optional<FixedField> ReadField(std::string_view line, int number) {
  std::vector<std::string> parts = Split(line, '\t');
  const size_t dash = parts[0].find('-');
  if (parts.size() < 3 || dash == std::string::npos) return {};
  const std::optional<int> start = ParsePlainInteger(parts[0].substr(0, dash));
  const std::optional<int> end = ParsePlainInteger(parts[0].substr(dash + 1));
  if (!start || !end) return {};

  // Units may be left out: a line of three parts gets an empty fourth, and parts beyond the fourth
  // are dropped.
  parts.resize(4);
  // The two added blanks make code[0] and code[1] exist even for an empty format. "F2" is Fixed
  // with 2 digits, "F" has 0.
  const std::string code = std::string(Trim(parts[1])) + "  ";
  const std::string_view name = Trim(parts[2]).substr(0, kMaxNameLength);
  const std::string_view units = Trim(parts[3]).substr(0, kMaxUnitsLength);
  // TextOfField subtracts 1 from Start and uses End as a length, so neither may go below these
  // limits.
  FixedField field = {.Start = std::max(*start, 1),
                      .End = std::max(*end, 0),
                      .Format = {StyleOfLetter(code[0]), IsDigit(code[1]) ? code[1] - '0' : 0},
                      .Header = name.empty() ? fmt::format("Col {}", number) : std::string(name)};
  if (!units.empty()) field.Header.append("\r").append(units);
  return field;
}

// The end is cut first, while positions still count from the start of the line: 3-5 of "ABCDEFGH"
// leaves "ABCDE", then "CDE". A line that stops before the field gives an empty text.
std::string_view TextOfField(std::string_view line, const FixedField& field) {
  line = line.substr(0, field.End);
  return line.substr(std::min<size_t>(field.Start - 1, line.size()));
}

}  // namespace

std::optional<FormatSpecification> ReadFormatSpecification(std::string_view text,
                                                           std::string_view file_name) {
  FormatSpecification specification;
  for (const std::string& written : SplitLines(text)) {
    const std::string_view line = TrimLeft(written);
    if (line.empty() || line.starts_with('/')) continue;
    if (specification.Fields.empty() && ReadSetting(line, specification.Layout)) continue;
    const int number = static_cast<int>(specification.Fields.size()) + 1;
    std::optional<FixedField> field = ReadField(line, number);
    if (!field) {
      Fail(Msg::SyntaxErrorInLine, number, file_name, line);
      return {};
    }
    specification.Fields.push_back(std::move(*field));
  }
  return specification;
}

std::optional<TableRec> ReadFixedColumns(std::string_view text, const FormatSpecification& specification) {
  const std::vector<std::string> lines = SplitLines(text);
  // Skipping more lines than there are leaves no data, which MakeTableFor then refuses.
  const Lines data = Lines(lines).subspan(std::min(specification.Layout.LinesBeforeData(), lines.size()));
  std::optional<TableRec> table = MakeTableFor(data, std::ssize(data), std::ssize(specification.Fields));
  for (int number = 1; table && number <= table->ColumnCount(); ++number) {
    const FixedField& field = specification.Fields[number - 1];
    TableColumnRec& column = table->Column(number);
    column.Header = field.Header;
    // Must come before the cells are filled, because it sets the IsString by which they are read.
    SetColumnFormat(column, field.Format);
    for (int row = 1; row <= table->Rows; ++row) {
      const std::string_view cell = TextOfField(data[row - 1], field);
      column.Cell(row).Value =
          column.IsString ? FindOrAddName(cell) : NumberInFile(cell).value_or(kBlankCell);
    }
  }
  if (Failed()) return {};
  return table;
}

}  // namespace zor
