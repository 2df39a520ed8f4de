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

// The items of a table's rows, row after row, all in one array: a file may hold many short rows.
class RowItems {
 public:
  explicit RowItems(const TableRec& table)
      : columns_(static_cast<size_t>(table.ColumnCount())), rows_(static_cast<size_t>(table.Rows)) {
    items_.reserve(columns_ * rows_);
  }
  void Add(std::string_view item) { items_.push_back(item); }
  std::string_view At(int row, int column) const {
    return items_[(static_cast<size_t>(row) - 1) * columns_ + static_cast<size_t>(column) - 1];
  }
  int Rows() const { return static_cast<int>(rows_); }

 private:
  size_t columns_;
  size_t rows_;
  std::vector<std::string_view> items_;
};

// A bad item stops its row and the rows after it are still read, so the error that stands is the last.
bool StoreItems(TableRec& table, const RowItems& rows, const Path& file) {
  for (int column = 1; column <= table.ColumnCount(); ++column) {
    bool quoted = false;
    for (int row = 1; row <= rows.Rows() && !quoted; ++row) quoted = rows.At(row, column).starts_with('\'');
    if (quoted)
      SetColumnFormat(table.Column(column), {NumberStyle::String, table.Column(column).Format.Digits});
  }
  for (int row = 1; row <= rows.Rows(); ++row) {
    for (int column = 1; column <= table.ColumnCount(); ++column) {
      const std::string_view item = rows.At(row, column);
      if (item.empty()) continue;
      if (item.starts_with('\'') && (item.size() == 1 || !item.ends_with('\''))) {
        Fail(Msg::MissingSingleQuote);
        break;
      }
      TableColumnRec& cells = table.Column(column);
      const std::optional<Real> value =
          cells.IsString ? FindOrAddName(StripOuterQuotes(item)) : NumberInFile(item);
      if (!value) {
        Fail(Msg::FileReadError, fmt::format("in row {}", row), TextFromPath(file));
        break;
      }
      cells.Cell(row).Value = *value;
    }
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

// A column keeps 30 characters of the name that a file gives it, and as many of its units.
void CutCaption(std::string& header) {
  constexpr size_t kKept = 30;
  const size_t units = header.find("\r[");
  const size_t name_end = std::min(units, header.size());
  if (units != header.npos) {
    const size_t first = units + 2;
    const size_t length = std::min(header.find(']', first), header.size()) - first;
    if (length > kKept) header.erase(first + kKept, length - kKept);
  }
  if (name_end > kKept) header.erase(kKept, name_end - kKept);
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
  std::optional<LookupTextHead> head = ReadLookupTextHead(lines, counts, MissingRows::Blank);
  if (!head) return {};
  TableRec& table = head->Table;
  for (int column = 1; column <= table.ColumnCount(); ++column) {
    SplitOffUnits(table.Column(column).Header);
    CutCaption(table.Column(column).Header);
  }
  if (head->Ended) return std::move(table);

  // Past the end of the file every item is empty, and so a blank cell.
  RowItems rows(table);
  ItemScanner scanner(lines.subspan(std::min<size_t>(head->LineCount, lines.size())));
  for (int row = 1; row <= rows.Rows(); ++row) {
    for (int column = 1; column <= table.ColumnCount(); ++column)
      rows.Add(scanner.Next(/*may_change_line=*/table.ColumnCount() > 1));
    scanner.NextLine();
  }
  if (!StoreItems(table, rows, file)) return {};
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

// The first line gives the columns. A separator that ends it begins one only when a later line has a value
// there, as a row whose last cell is blank is written.
int64_t CsvColumnCount(Lines lines, char separator) {
  if (lines.empty()) return 0;
  const std::string_view first = lines.front();
  const int64_t separators = std::count(first.begin(), first.end(), separator);
  if (!first.ends_with(separator)) return separators + 1;
  const bool last_used = std::any_of(lines.begin() + 1, lines.end(), [&](std::string_view line) {
    for (int64_t skipped = 0; skipped < separators && !line.empty(); ++skipped) {
      const size_t at = line.find(separator);
      line = at == line.npos ? std::string_view() : line.substr(at + 1);
    }
    return !Trim(line.substr(0, line.find(separator))).empty();
  });
  return last_used ? separators + 1 : separators;
}

// Numbers alone, with a decimal point whatever the locale.
std::optional<TableRec> ParseCsv(Lines lines, const Path& file) {
  while (!lines.empty() && Trim(lines.back()).empty()) lines = lines.first(lines.size() - 1);
  const std::string_view first = lines.empty() ? std::string_view() : lines.front();
  // A tab that begins the line is a blank before the first value, not a separator.
  const char separator = first.find('\t', 1) != first.npos ? '\t' : ',';
  std::optional<TableRec> table = MakeTableFor(lines, std::ssize(lines), CsvColumnCount(lines, separator));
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
