/*
 * Turns blocks of cells into lines of text and back. CopiedText clips the range and builds the
 * lines that CopyTtoClip puts on the clipboard, and SaveTable builds its file with the same
 * AppendLine. Paste goes the other way: it makes the undo copy, then hands the clipboard's lines
 * one at a time to a Paster, which writes straight into the table and keeps the block filled so
 * far, the answers to its questions and whether columns changed. A line that returns false ends
 * the paste, and what was stored by then stays.
 */
#include "engine/tables/exchange.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/core/separators.h"
#include "engine/core/settings.h"
#include "engine/core/string_table.h"
#include "engine/core/text_items.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"
#include "engine/tables/cells.h"
#include "engine/tables/column_format.h"

namespace zor {
namespace {

template <typename TextOfColumn>
void AppendLine(std::string& text, int first, int last, char separator, TextOfColumn text_of) {
  for (int column = first; column <= last; ++column) {
    if (column > first) text += separator;
    text += text_of(column);
  }
  text += kLineEnd;
}

std::string CopySource(const TableRec& table, std::string_view tab_name) {
  const std::string kind = RemoveAll(TableKindName(table.Kind), ' ');
  return table.Kind == TableKind::Arrays ? kind : fmt::format("{} '{}'", kind, tab_name);
}

// Takes the next cell off a line that has no tabs to go by.
std::string_view TakeWord(std::string_view& line) {
  size_t end = 0;
  // A blank inside single quotes does not end the word: 'New York' 5 gives 'New York', quotes
  // included, and leaves 5.
  for (bool quoted = false; end < line.size() && (quoted || line[end] != ' '); ++end) {
    if (line[end] == '\'') quoted = !quoted;
  }
  const std::string_view word = line.substr(0, end);
  line = TrimLeft(line.substr(end));
  return word;
}

// Holds the state of one paste: the next row follows from filled_, so the lines must come in their
// order in the text.
class Paster {
 public:
  // The block starts empty, with Right and Bottom one short of the start cell, so the first
  // PasteRow lands on `row` itself.
  Paster(TableRec& table, int row, int column, bool has_tabs)
      : table_(table), has_tabs_(has_tabs), filled_{column, row, column - 1, row - 1} {}

  // These return false when the paste is to end.
  bool PasteNames(std::string_view line) {
    return ForEachCell(line, false, [&](int column, const std::string& name) {
      table_.Column(column).Header = name;
      return true;
    });
  }

  // Cuts the header back to its name before adding units, so old units go even when the new cell
  // is empty. Brackets are stripped and put back, so kPa and [kPa] both end as "\r[kPa]".
  bool PasteUnits(std::string_view line) {
    return ForEachCell(line, false, [&](int column, const std::string& units) {
      std::string& header = table_.Column(column).Header;
      header.resize(ColumnHeaderName(table_.Column(column)).size());
      if (!units.empty()) header += "\r[" + StripSquareBrackets(units) + "]";
      return true;
    });
  }

  bool PasteRow(std::string_view line) {
    const int row = filled_.Bottom + 1;
    if (row > table_.Rows && !AddPastedRow()) return false;
    // Set before the cells are stored, so a row that is broken off half way still counts as
    // filled.
    filled_.Bottom = row;
    return ForEachCell(line, true,
                       [&](int column, const std::string& text) { return Store(row, column, text); });
  }

  CellRange Filled() const { return filled_; }
  bool ChangedColumns() const { return changed_columns_; }

 private:
  template <typename Visitor>
  bool ForEachCell(std::string_view line, bool is_data, Visitor visit) {
    // With tabs the line is left untrimmed, because a leading tab means an empty first cell.
    std::optional<std::string_view> rest = has_tabs_ ? line : Trim(line);
    for (int column = filled_.Left; rest; ++column) {
      // The column must exist before the next line asks whether it holds strings. When no column
      // may be added, the rest of this line is dropped but later lines go on, unless an error is
      // pending.
      if (column > table_.ColumnCount() && !AddPastedColumn()) break;
      const std::string_view cell = Trim(NextPasteCell(rest, is_data && table_.Column(column).IsString));
      filled_.Right = std::max(filled_.Right, column);
      // A cell that opens with a single quote loses all of its single quotes.
      if (!visit(column, cell.starts_with('\'') ? RemoveAll(cell, '\'') : std::string(cell))) return false;
    }
    return !Failed();
  }

  // `rest` becomes nothing after the line's last cell.
  std::string_view NextPasteCell(std::optional<std::string_view>& rest, bool is_string) const {
    std::string_view line = *rest;
    rest.reset();
    if (has_tabs_) {
      const size_t tab = line.find('\t');
      // A tab at the end of the line leaves an empty rest, not nothing, so "1\t2\t" has three
      // cells and the third is blanked.
      if (tab != line.npos) rest = line.substr(tab + 1);
      return line.substr(0, tab);
    }
    // Without tabs, an unquoted text for a string column takes the whole rest of the line, since
    // its blanks may belong to it.
    if (is_string && !line.starts_with('\'')) return line;
    const std::string_view word = TakeWord(line);
    if (!line.empty()) rest = line;
    return word;
  }

  bool Store(int row, int column, const std::string& text) {
    TableColumnRec& cells = table_.Column(column);
    // The cell is blanked first, so it stays blank when the text is empty, the question is refused
    // or the name cannot be added.
    cells.Cell(row) = {};
    if (text.empty()) return true;
    if (!cells.IsString) {
      // A copied result may have its uncertainty with it.
      if (const auto number = TryParseNumber(std::string_view(text).substr(0, text.find('\xB1')))) {
        cells.Cell(row) = {.Value = *number, .Entered = true};
        return true;
      }
      const std::string place = fmt::format("row {} column {}", row, column);
      if (!Agrees(MessageText(Msg::NonNumericPaste, "'" + text + "'", place))) return false;
      SetColumnIsString(table_, column, true);
      changed_columns_ = true;
    }
    // A string cell holds the number of its entry in the string table as its value.
    const int entry = FindOrAddName(text);
    if (Failed()) return false;
    cells.Cell(row) = {.Value = static_cast<Real>(entry), .Entered = true};
    return true;
  }

  bool AddPastedRow() {
    if (!MayAdd(may_add_rows_, "rows") || !CheckTableSize(table_.Rows + 1, table_.ColumnCount()))
      return false;
    // Compared before the row count grows. With 10 rows, a last run of 10 becomes 11, while a last
    // run of 5 stays.
    if (table_.LastRun == table_.Rows) ++table_.LastRun;
    SetRowCount(table_, table_.Rows + 1);
    return true;
  }

  bool AddPastedColumn() {
    if (table_.Kind != TableKind::Lookup || !MayAdd(may_add_columns_, "columns")) return false;
    if (!CheckTableSize(table_.Rows, table_.ColumnCount() + 1)) return false;
    // Growing the vector can move the columns, so a reference to a column taken before this call
    // must not be used after it.
    TableColumnRec& column = table_.Columns.emplace_back(NewTableColumn(table_));
    column.Header = fmt::format("Column{}", table_.ColumnCount());
    column.Format = {};
    return changed_columns_ = true;
  }

  // Asks once per paste and keeps the answer, so a long block does not repeat the question for
  // each row or column.
  static bool MayAdd(std::optional<bool>& answer, std::string_view what) {
    if (!answer) answer = Agrees(MessageText(Msg::ClipboardLargerThanTable, what));
    return *answer;
  }

  static bool Agrees(std::string_view question) {
    return g_mode.BatchMode || ShowMessageBox(question, MessageKind::WarningYesNo) == Answer::Yes;
  }

  TableRec& table_;
  // Decided for the whole text, not for each line: if there is a tab anywhere, a line without one
  // is a single cell.
  const bool has_tabs_;
  CellRange filled_;
  std::optional<bool> may_add_rows_;
  std::optional<bool> may_add_columns_;
  bool changed_columns_ = false;
};

// Row 0 in the recorded command stands for a paste with headers, as in "Paste Lookup 'T' R0 C2
// Units".
void RecordPaste(const TableRec& table, int row, int column, PasteMode mode) {
  MacroMemoAdd(fmt::format("Paste {} '{}' R{} C{}{}",
                           table.Kind == TableKind::Parametric ? "Parametric" : "Lookup", table.TableName,
                           mode == PasteMode::Data ? row : 0, column,
                           mode == PasteMode::NamesUnitsAndData ? " Units" : ""));
}

// As " 1.50000E+0000".
std::string WideScientific(Real value) {
  const std::string text = fmt::format("{: .5E}", value);
  // The cut falls after the sign of the exponent, and what follows is filled with zeros to four
  // digits: E+12 becomes E+0012.
  const size_t digits = text.find('E') + 2;
  return LocalizeDecimalPoint(fmt::format("{}{:0>4}", text.substr(0, digits), text.substr(digits)));
}

}  // namespace

std::string CopiedText(const TableRec& table, CellRange range, CopyOptions options) {
  range = range.Within(table, HasSumRow(table) ? table.SumRow() : table.Rows);
  if (range.IsEmpty()) return {};
  // Thousands separators are off while the texts are made, so that a number is not copied with
  // grouping marks in it.
  const ScopedValue ungrouped(g_settings.Options.ThousandsSeparator, false);
  std::string text;
  const auto append_line = [&](auto text_of) { AppendLine(text, range.Left, range.Right, '\t', text_of); };
  if (options.WithHeaders) {
    append_line([&](int column) { return HeaderInfo(table, column).Name; });
    append_line([&](int column) {
      const std::string units = HeaderInfo(table, column).Units;
      // The units line is written even when no column has units, so the data start on the third
      // line in either case.
      return units.empty() ? units : "[" + units + "]";
    });
  }
  const auto format = options.EFormat ? std::optional(kEFormat) : std::nullopt;
  for (int row = range.Top; row <= range.Bottom; ++row) {
    append_line([&](int column) { return CellText(table, row, column, format); });
  }
  return text;
}

void CopyTtoClip(const TableRec& table, std::string_view tab_name, CellRange range, CopyOptions options) {
  if (range.IsEmpty()) return;
  // Records the range as it was given; CopiedText clips it to the table afterwards.
  MacroMemoAdd(fmt::format("Copy {} R{} C{} R{} C{}", CopySource(table, tab_name), range.Top, range.Left,
                           range.Bottom, range.Right));
  TheHost().SetClipboardText(CopiedText(table, range, options));
}

CellRange Paste(TableRec& table, int row, int column, PasteMode mode) {
  // An error left from before would make the first line look like a failure, because the Paster
  // checks for pending errors.
  ClearError();
  const std::string text = TheHost().ClipboardText().value_or("");
  // Leaves before MakeUndo, so a paste with nothing to do does not replace the undo copy.
  if (text.empty() || !table.HasColumn(column)) return {};
  row = mode == PasteMode::Data ? std::clamp(row, 1, table.SumRow()) : 1;
  MakeUndo(table.Kind);

  Paster paster(table, row, column, Contains(text, '\t'));
  const std::vector<std::string> lines = SplitLines(text);
  for (size_t at = 0; at < lines.size(); ++at) {
    const bool is_names = at == 0 && mode != PasteMode::Data;
    const bool is_units = at == 1 && mode == PasteMode::NamesUnitsAndData;
    const auto paste = is_names ? &Paster::PasteNames : is_units ? &Paster::PasteUnits : &Paster::PasteRow;
    if (!(paster.*paste)(lines[at])) break;
  }

  RecordPaste(table, row, column, mode);
  // New names or units, an added column or a change to strings count as a change of columns; a
  // paste of plain numbers needs just the layout notice.
  paster.ChangedColumns() || mode != PasteMode::Data ? ColumnsChanged(table) : LayoutChanged(table);
  return paster.Filled();
}

bool SaveTable(const TableRec& table, const std::filesystem::path& file, bool append) {
  const char separator = HasExtension(file, ".CSV") ? g_separators.ListSeparator : '\t';
  std::string text;
  const auto append_line = [&](auto text_of) {
    AppendLine(text, 1, table.ColumnCount(), separator, text_of);
  };
  // A header may hold a carriage return between name and units, which would break the line:
  // "P\r[kPa]" is written as P[kPa].
  append_line([&](int column) { return RemoveAll(table.Column(column).Header, '\r'); });
  for (int row = 1; row <= table.Rows; ++row) {
    append_line([&](int column) {
      const TableColumnRec& cells = table.Column(column);
      return cells.IsString ? CellText(table, row, column) : WideScientific(cells.Cell(row).Value);
    });
  }
  const IOError error = append ? AppendToFile(file, text) : ReplaceFile(file, text);
  return error == IOError::None || Fail(Msg::CannotWrite, TextFromPath(file));
}

}  // namespace zor
