/*
 * Reads and writes single table cells and keeps in step what depends on them: entered flags,
 * calculated results, sums, the macro log and the views. Typed text comes in through RegisterEdit,
 * which turns it into a number for SetmyCell; there a Parametric entry wipes the calculated cells
 * of its run through ClearTableRun. The last cell of a column holds its sum, which a store adjusts
 * by the difference and FillSumAvg adds up afresh. String columns hold numbers too, as indexes
 * into the shared string table.
 */
#include "engine/tables/cells.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/core/separators.h"
#include "engine/core/settings.h"
#include "engine/core/string_table.h"
#include "engine/core/text_items.h"
#include "engine/equations/problem.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr char kPlusMinus = '\xB1';

// The sum row counts as a cell here, so code that means runs alone has to compare with Rows as
// well.
bool HasCell(const TableRec& table, int row, int column) {
  return table.HasColumn(column) && row >= 1 && row <= table.SumRow();
}

const VariableRec* ColumnVariable(const TableRec& table, int column) {
  if (table.Kind != TableKind::Parametric) return nullptr;
  return MainModule().Variables.Find(table.Column(column).VariableIndex);
}

// The entered flag is set first, since ClearTableRun spares entered cells: the other way round it
// would wipe the value just typed. A blank stored by the program clears the run's other results
// too.
void ApplyRunRules(TableRec& table, int row, TableCell& cell, StoreMode mode) {
  if (mode == StoreMode::User) cell.Entered = !IsBlank(cell.Value);
  if (mode == StoreMode::User || IsBlank(cell.Value)) ClearTableRun(table, row);
}

// Changing 3 to 5 under a sum of 10 gives 12 without a pass over the column. From or to a blank
// the sum goes blank instead, and stays so until FillSumAvg counts the cells again.
void AdjustSum(TableColumnRec& column, Real old_value, Real new_value) {
  Real& sum = column.Cells.back().Value;
  const bool unknown = column.IsString || IsBlank(old_value) || IsBlank(new_value) || IsBlank(sum);
  sum = unknown ? kBlankCell : sum - old_value + new_value;
}

// With every digit that was stored, so that a replay gives the same results.
std::string MacroValueText(const TableRec& table, int column, Real value) {
  if (IsBlank(value)) return {};
  if (table.Column(column).IsString) return fmt::format("'{}'", NameByValue(value));
  const std::string shown = FormatNumberUngrouped(ColumnFormat(table, column), value);
  return TryParseNumber(shown) == value ? shown : LocalizeDecimalPoint(fmt::format("{:.18G}", value));
}

// A Parametric store is recorded when the user made it, a Lookup store in either mode, and other
// tables not at all. The row comes before the column: with a comma as separator, 5 in row 2,
// column 3 of table T gives Lookup['T',2,3]=5.
void RecordStore(const TableRec& table, int row, int column, Real value, StoreMode mode) {
  const bool parametric = table.Kind == TableKind::Parametric;
  if (parametric ? mode != StoreMode::User : table.Kind != TableKind::Lookup) return;
  MacroMemoAdd(fmt::format("{}['{}',{}{}{}]={}", parametric ? "Parametric" : "Lookup", table.TableName, row,
                           g_separators.ListSeparator, column, MacroValueText(table, column, value)));
}

}  // namespace

bool SetmyCell(TableRec& table, int row, int column, Real value, StoreMode mode, SumUpdate sum) {
  if (!HasCell(table, row, column)) {
    PlaySignal(Signal::UnexpectedSound);
    return false;
  }
  TableCell& cell = table.Column(column).Cell(row);
  const Real old_value = std::exchange(cell.Value, value);
  if (old_value == value) return true;

  if (table.Kind == TableKind::Parametric) {
    ApplyRunRules(table, row, cell, mode);
  } else {
    cell.Entered = true;
  }
  // A store into the sum row itself is left out, or the sum would be adjusted by its own change.
  if (sum == SumUpdate::Keep && HasSumRow(table) && row <= table.Rows)
    AdjustSum(table.Column(column), old_value, value);

  MarkDocumentChanged();
  if (g_mode.MacroRecording) RecordStore(table, row, column, value, mode);
  NotifyTablesChanged(table.Kind, TableChange::Cells);
  return true;
}

Real GetMyCell(const TableRec& table, int row, int column, CellType expected) {
  if (!HasCell(table, row, column)) return kBlankCell;
  const TableColumnRec& cells = table.Column(column);
  if (expected != CellType::Any && cells.IsString != (expected == CellType::String)) {
    Fail(Msg::CellTypeMismatch);
    return kFailedValue;
  }
  const Real value = cells.Cell(row).Value;
  // String indexes run from 1 to the size of the string table, so a number outside that range
  // names no string.
  const bool is_text = value >= 1 && value <= StringTableSize();
  return expected == CellType::String && !is_text ? kUnknownString : value;
}

NumberFormatRec ColumnFormat(const TableRec& table, int column) {
  const VariableRec* variable = ColumnVariable(table, column);
  return variable ? variable->Format : table.Column(column).Format;
}

// A Lookup column keeps its brackets: the header h [kJ] gives [kJ]. Parametric units come just as
// the variable holds them.
std::string ColumnUnits(const TableRec& table, int column) {
  if (table.Kind == TableKind::Parametric) {
    const VariableRec* variable = ColumnVariable(table, column);
    return variable ? variable->Units : "?";
  }
  const std::string& header = table.Column(column).Header;
  const size_t bracket = header.find('[');
  return table.Kind == TableKind::Lookup && bracket != header.npos ? header.substr(bracket) : "";
}

std::string ColumnUnitsText(const TableRec& table, int column) {
  if (table.Kind == TableKind::Parametric) {
    const VariableRec* variable = ColumnVariable(table, column);
    return variable ? std::string(Trim(variable->Units)) : "";
  }
  const std::string& header = table.Column(column).Header;
  // Takes whatever follows the name, so units written without brackets are found as well.
  const std::string_view units =
      Trim(std::string_view(header).substr(ColumnHeaderName(table.Column(column)).size()));
  return units.starts_with('[') ? StripSquareBrackets(units) : std::string(units);
}

std::string CellText(const TableRec& table, int row, int column,
                     std::optional<NumberFormatRec> number_format) {
  if (!HasCell(table, row, column)) return {};
  const TableColumnRec& cells = table.Column(column);
  const TableCell& cell = cells.Cell(row);
  if (IsBlank(cell.Value)) return {};
  if (cells.IsString) return NameByValue(cell.Value);

  const NumberFormatRec format = ColumnFormat(table, column);
  std::string text = FormatNumber(number_format.value_or(format), cell.Value);
  if (table.Kind == TableKind::Parametric && cells.HasUncertainties && !IsBlank(cell.Uncertainty)) {
    text += kPlusMinus + FormatNumber(format, cell.Uncertainty);
  }
  return text;
}

bool RegisterEdit(TableRec& table, int row, int column, std::string_view text) {
  if (!HasCell(table, row, column)) return false;
  if (table.Column(column).IsString) {
    text = TrimLeft(text);
    return SetmyCell(table, row, column, text.empty() ? kBlankCell : FindOrAddName(text), StoreMode::User);
  }
  const std::string typed = RemoveAll(RemoveAll(text, ' '), '\0');
  // Leaving the rounded text as it is shown must not round the value.
  if (typed == CellText(table, row, column)) return true;
  // Emptied text is a blank to store; text that is no number yields no value, and the cell stays
  // as it was.
  const std::optional<Real> value = typed.empty() ? kBlankCell : TryParseNumber(typed);
  return value && SetmyCell(table, row, column, *value, StoreMode::User);
}

void ClearTableRun(TableRec& table, int row) {
  if (row < 1 || row > table.Rows) return;
  for (TableColumnRec& column : table.Columns) {
    if (column.Cell(row).Entered) continue;
    // The column's sum counted the result that goes away here, so it is blanked along with it. A
    // column whose cell was entered keeps its sum.
    column.Cell(row) = column.Cell(table.SumRow()) = TableCell{};
  }
  MarkDocumentChanged();
  NotifyTablesChanged(table.Kind, TableChange::Cells);
}

bool HasSumRow(const TableRec& table) {
  return table.Kind == TableKind::Parametric && g_settings.Options.TableSumRow;
}

void FillSumAvg(TableRec& table, int column) {
  if (!HasSumRow(table) || !table.HasColumn(column)) return;
  TableColumnRec& cells = table.Column(column);
  Real sum = 0;
  Real squares = 0;
  int counted = 0;
  // A string column skips the loop, since adding up indexes means nothing, and so ends with a
  // blank sum.
  for (int row = 1; row <= table.Rows && !cells.IsString; ++row) {
    const TableCell& cell = cells.Cell(row);
    if (IsBlank(cell.Value)) continue;
    sum += cell.Value;
    ++counted;
    if (!IsBlank(cell.Uncertainty)) squares += cell.Uncertainty * cell.Uncertainty;
  }
  // Uncertainties combine as the root of their summed squares: 3 and 4 give 5.
  cells.Cell(table.SumRow()) = {.Value = counted > 0 ? sum : kBlankCell,
                                .Uncertainty = table.ShowUncertainty ? std::sqrt(squares) : kBlankCell};
  NotifyTablesChanged(table.Kind, TableChange::Cells);
}

void FillSums(TableRec& table) {
  for (int column = 1; column <= table.ColumnCount(); ++column) FillSumAvg(table, column);
}

void DisposeUncertainty(TableRec& table) {
  table.ShowUncertainty = false;
  for (TableColumnRec& column : table.Columns) {
    if (!std::exchange(column.HasUncertainties, false)) continue;
    for (TableCell& cell : column.Cells) cell.Uncertainty = kBlankCell;
    NotifyTablesChanged(table.Kind, TableChange::Layout);
  }
}

}  // namespace zor
