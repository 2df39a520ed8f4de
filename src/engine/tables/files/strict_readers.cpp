#include "engine/tables/files/strict_readers.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/number_parse.h"
#include "engine/core/separators.h"
#include "engine/core/string_table.h"
#include "engine/core/text_items.h"
#include "engine/platform/encoding.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"
#include "engine/tables/files/binary_lookup.h"
#include "engine/tables/files/table_text.h"

namespace zor {
namespace {

// The items of the lookup text format. A row may go on over several lines, so a blank cell has to be marked,
// by a tab.
class ItemScanner {
 public:
  explicit ItemScanner(Lines lines) : lines_(lines) {}

  bool AtEnd() const { return line_ >= lines_.size(); }

  std::string_view Next(bool may_change_line) {
    SkipGap();
    while (may_change_line && !after_tab_ && !AtEnd() && Rest().empty()) {
      NextLine();
      SkipGap();
    }
    const std::string_view rest = Rest();
    size_t length = 0;
    for (bool quoted = false; length < rest.size() && (quoted || !EndsItem(rest[length])); ++length) {
      // An apostrophe inside a text does not close it.
      const bool last = length + 1 == rest.size() || EndsItem(rest[length + 1]);
      if (rest[length] == '\'') quoted = !quoted || !last;
    }
    after_tab_ = length < rest.size() && rest[length] == '\t';
    position_ += std::min(length + 1, rest.size());
    return rest.substr(0, length);
  }

  void NextLine() {
    ++line_;
    position_ = 0;
    after_tab_ = false;
  }

 private:
  static bool IsGap(char c) { return c == ' ' || c == g_separators.ListSeparator; }
  static bool EndsItem(char c) { return c == '\t' || IsGap(c); }

  std::string_view Rest() const { return AtEnd() ? "" : std::string_view(lines_[line_]).substr(position_); }

  void SkipGap() {
    while (!Rest().empty() && IsGap(Rest().front())) ++position_;
  }

  Lines lines_;
  size_t line_ = 0;
  size_t position_ = 0;
  bool after_tab_ = false;
};

bool StoreItems(TableColumnRec& column, std::span<const std::string_view> items, const Path& file) {
  if (std::any_of(items.begin(), items.end(), [](std::string_view item) { return item.starts_with('\''); })) {
    SetColumnFormat(column, {NumberStyle::String, column.Format.Digits});
  }
  for (int row = 1; row <= std::ssize(items); ++row) {
    const std::string_view item = items[row - 1];
    if (item.empty()) continue;
    if (item.starts_with('\'') && (item.size() == 1 || !item.ends_with('\'')))
      return Fail(Msg::MissingSingleQuote);
    const std::optional<Real> value =
        column.IsString ? FindOrAddName(StripOuterQuotes(item)) : NumberInFile(item);
    if (!value) return Fail(Msg::FileReadError, fmt::format("in row {}", row), TextFromPath(file));
    column.Cell(row).Value = *value;
  }
  return !Failed();
}

// Here the units need no blank before them.
void SplitOffUnits(std::string& header) {
  const size_t bracket = header.rfind('[');
  if (bracket == header.npos || Contains(header, '\r')) return;
  const bool subscript = header.find_first_not_of("0123456789,;-]", bracket + 1) == header.npos;
  if (!subscript) header.insert(bracket, 1, '\r');
}

// Whatever follows the two counts on their line is a remark.
std::string_view WithoutRemark(std::string_view first_line) {
  constexpr std::string_view kGap = " \t";
  const std::string_view line = Trim(first_line);
  const size_t second = line.find_first_not_of(kGap, line.find_first_of(kGap));
  return line.substr(0, line.find_first_of(kGap, second));
}

std::optional<TableRec> ParseLookupText(Lines lines, const Path& file) {
  // Missing counts are as good as counts of nothing.
  const TableCounts counts =
      ReadCounts(lines.empty() ? "" : WithoutRemark(lines.front())).value_or(TableCounts{});
  std::optional<LookupTextHead> head = ReadLookupTextHead(lines, counts);
  if (!head) return {};
  TableRec& table = head->Table;

  std::vector<std::vector<std::string_view>> items(table.ColumnCount());
  ItemScanner scanner(lines.subspan(head->LineCount));
  for (int row = 1; row <= table.Rows; ++row) {
    for (auto& column : items) column.push_back(scanner.Next(/*may_change_line=*/items.size() > 1));
    if (scanner.AtEnd() && counts.Rows > 0) Fail(Msg::LookupReadError);
    scanner.NextLine();
  }
  for (int column = 1; column <= table.ColumnCount() && !Failed(); ++column) {
    SplitOffUnits(table.Column(column).Header);
    StoreItems(table.Column(column), items[column - 1], file);
  }
  if (Failed()) return {};
  return std::move(table);
}

bool FailIllegalCharacter(std::string_view value, const Path& file) {
  const ScopedValue plain(g_separators, Separators{.GroupSeparator = '\0'});
  return Fail(Msg::IllegalCharacterInFile, std::max(ParseNumber(value).Code, 1), value, TextFromPath(file));
}

bool ReadCsvRow(TableRec& table, int row, std::string_view line, char separator, const Path& file) {
  for (int column = 1; column <= table.ColumnCount(); ++column) {
    const bool last = column == table.ColumnCount();
    if (last && line.ends_with(separator)) line.remove_suffix(1);
    const size_t end = last ? line.size() : line.find(separator);
    if (end == line.npos) return Fail(Msg::LookupReadError);
    const std::string_view text = Trim(line.substr(0, end));
    const std::optional<Real> value = text.empty() ? kBlankCell : ParsePlainNumber(text);
    if (!value) return FailIllegalCharacter(text, file);
    table.Column(column).Cell(row).Value = *value;
    line.remove_prefix(last ? end : end + 1);
  }
  return true;
}

// Numbers alone, with a decimal point whatever the locale.
std::optional<TableRec> ParseCsv(Lines lines, const Path& file) {
  while (!lines.empty() && Trim(lines.back()).empty()) lines = lines.first(lines.size() - 1);
  const std::string_view first = lines.empty() ? std::string_view() : lines.front();
  const char separator = Contains(first, '\t') ? '\t' : ',';
  // A separator that ends every line begins no column.
  const bool closed = std::all_of(lines.begin(), lines.end(),
                                  [&](const std::string& line) { return line.ends_with(separator); });
  std::optional<TableRec> table = MakeTableFor(
      lines, std::ssize(lines), std::count(first.begin(), first.end(), separator) + (closed ? 0 : 1));
  for (int row = 1; table && row <= table->Rows; ++row) {
    if (!ReadCsvRow(*table, row, lines[row - 1], separator, file)) return {};
  }
  return table;
}

}  // namespace

std::optional<TableRec> ParseLookupFile(const Path& file, std::string_view contents) {
  if (HasExtension(file, ".LKT")) return ReadBinaryLookup(contents);
  const std::vector<std::string> lines = SplitLines(contents);
  return HasExtension(file, ".CSV") ? ParseCsv(lines, file) : ParseLookupText(lines, file);
}

}  // namespace zor
