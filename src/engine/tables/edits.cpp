/*
 * Changes tables as a whole and by rows, columns and ranges. Edits inside a table end in one of
 * three nested calls: CellsChanged refills the sums and marks the document, LayoutChanged also
 * announces a new layout, and ColumnsChanged also renumbers columns and resets the solution for an
 * editable kind. Clear chooses between removing the table, rows, columns or contents, and takes an
 * undo copy before the last three. That copy is kept per table kind, and Undo swaps it with the
 * current table.
 */
#include "engine/tables/edits.h"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>

#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/equations/problem.h"
#include "engine/platform/text.h"
#include "engine/tables/cells.h"

namespace zor {
namespace {

constexpr int kNewColumnDigits = 3;

// Width, colour and format do not count, so an undo that changes only those or the cell values
// does not reset the solution.
bool HaveSameColumns(const TableRec& first, const TableRec& second) {
  return std::equal(first.Columns.begin(), first.Columns.end(), second.Columns.begin(), second.Columns.end(),
                    [](const TableColumnRec& a, const TableColumnRec& b) {
                      return a.Header == b.Header && a.IsString == b.IsString;
                    });
}

// A Parametric column is shown in its variable's format, so that is what an undo has to keep and restore.
void TakeFormatsFromVariables(TableRec& table) {
  for (int column = 1; column <= table.ColumnCount(); ++column) {
    table.Column(column).Format = ColumnFormat(table, column);
  }
}

void GiveFormatsToVariables(const TableRec& table) {
  if (table.Kind != TableKind::Parametric) return;
  for (const TableColumnRec& column : table.Columns) {
    if (VariableRec* variable = MainModule().Variables.Find(column.VariableIndex))
      variable->Format = column.Format;
  }
}

// Inserts `count` copies of `blank` after the first `after` entries, or erases as many.
template <typename Entry>
void Splice(std::vector<Entry>& entries, int after, int count, const Entry& blank) {
  const auto place = entries.begin() + after;
  if (count > 0) {
    entries.insert(place, count, blank);
  } else {
    // The count is zero or negative here, so subtracting it moves forward: after 3 with count -2
    // erases entries 4 and 5. Callers have to clamp it to the entries that exist.
    entries.erase(place, place - count);
  }
}

// Positions count from 1. Of A B C D, moving 1 to 3 gives B C A D, and moving 3 to 1 gives C A B
// D.
template <typename Entry>
void MoveEntry(std::vector<Entry>& entries, int from, int to) {
  const auto moved = entries.begin() + (from - 1);
  const auto target = entries.begin() + (to - 1);
  if (from < to) {
    std::rotate(moved, moved + 1, target + 1);
  } else {
    std::rotate(target, moved, moved + 1);
  }
}

// E4 gives exponential with 4 digits, and F alone gives fixed with the default count. A first
// letter other than these three leaves the style automatic.
NumberFormatRec ParseColumnFormat(std::string_view text) {
  NumberFormatRec format{NumberStyle::Auto, kNewColumnDigits};
  if (StartsWithNoCase(text, "E")) format.Style = NumberStyle::Exponential;
  if (StartsWithNoCase(text, "F")) format.Style = NumberStyle::Fixed;
  if (StartsWithNoCase(text, "S")) format.Style = NumberStyle::String;
  if (text.size() > 1 && IsDigit(text[1])) format.Digits = text[1] - '0';
  return format;
}

// Clear comes here without taking an undo copy, so the question is asked first; any answer but Ok
// leaves the table alone.
void DeleteWholeTable(const TableRec& table) {
  const Msg question = table.Kind == TableKind::Parametric ? Msg::DeleteParametricTableQuestion
                                                           : Msg::DeleteLookupTableQuestion;
  if (ShowMessageBox(MessageText(question), MessageKind::WarningOkCancel) != Answer::Ok) return;
  DeleteSingleTable(table.Kind, TableNumberOf(table));
}

}  // namespace

// A range wholly outside the table comes out with its ends crossed; callers test IsEmpty, or loop
// upwards and so do nothing.
CellRange CellRange::Within(const TableRec& table, int last_row) const {
  return {std::max(Left, 1), std::max(Top, 1), std::min(Right, table.ColumnCount()),
          std::min(Bottom, last_row)};
}

void MakeUndo(TableKind kind) {
  TableRec* table = CurrentTable(kind);
  if (!table || !IsEditable(kind)) return;
  TakeFormatsFromVariables(*table);
  TablesOf(kind).UndoCopy = *table;
}

void Undo(TableKind kind) {
  TableRec* table = CurrentTable(kind);
  if (!table || !CanUndo(kind)) return;
  TableRec& copy = *TablesOf(kind).UndoCopy;
  // The present formats go into the table first, so that the copy left after the swap can serve to
  // undo the undo.
  TakeFormatsFromVariables(*table);
  std::swap(table->Columns, copy.Columns);
  std::swap(table->Rows, copy.Rows);
  std::swap(table->RowInfo, copy.RowInfo);
  std::swap(table->FirstRun, copy.FirstRun);
  std::swap(table->LastRun, copy.LastRun);
  GiveFormatsToVariables(*table);
  HaveSameColumns(*table, copy) ? LayoutChanged(*table) : ColumnsChanged(*table);
}

void DisposeUndo(TableKind kind) { TablesOf(kind).UndoCopy.reset(); }

void CellsChanged(TableRec& table) {
  FillSums(table);
  MarkDocumentChanged();
  NotifyTablesChanged(table.Kind, TableChange::Cells);
}

void LayoutChanged(TableRec& table) {
  CellsChanged(table);
  NotifyTablesChanged(table.Kind, TableChange::Layout);
}

void ColumnsChanged(TableRec& table) {
  if (table.Kind == TableKind::Lookup || table.Kind == TableKind::Arrays) {
    // Insertions, deletions and moves leave old positions behind. Parametric and Integral columns
    // are passed over because their index names a real variable.
    for (int column = 1; column <= table.ColumnCount(); ++column) table.Column(column).VariableIndex = column;
  }
  if (IsEditable(table.Kind)) ResetSolution(ResetMode::DisposeRoutines);
  LayoutChanged(table);
}

bool CheckTableSize(int64_t rows, int64_t columns) {
  if (columns > kMaxLookupColumns) return Fail(Msg::TooManyColumns, kMaxLookupColumns, "for a Lookup Table");
  return (rows <= kMaxTableRows && rows * columns <= kMaxTableCells) || Fail(Msg::NotEnoughMemoryForProcess);
}

bool InsertTableRows(TableRec& table, int count, int after) {
  after = std::clamp(after, 0, table.Rows);
  // No more rows can go than stand after the place: with 10 rows, after 8 and count -5 this
  // becomes -2, and the sum at the end of each column stays.
  count = std::max(count, after - table.Rows);
  if (count > 0 && !CheckTableSize(int64_t{table.Rows} + count, table.ColumnCount())) return false;

  const TableCell blank{.Entered = table.Kind != TableKind::Parametric};
  for (TableColumnRec& column : table.Columns) Splice(column.Cells, after, count, blank);
  Splice(table.RowInfo, after, count, {});
  table.Rows += count;
  table.LastRun = table.Rows;
  // Taking the larger last keeps FirstRun at 1 even when no rows are left.
  table.FirstRun = std::max(1, std::min(table.FirstRun, table.Rows));
  LayoutChanged(table);
  return true;
}

bool InsertLookupColumns(TableRec& table, int after, int count, std::string_view name,
                         std::string_view format) {
  after = std::clamp(after, 0, table.ColumnCount());
  if (count <= 0) {
    // With after 2 and count -3 this deletes columns 3 to 5; the bound keeps a hugely negative
    // count from overflowing. The table itself may be gone afterwards, so it is not touched again.
    DeleteColumns(table, after + 1, after - std::max(count, -kMaxLookupColumns));
    return true;
  }
  if (!CheckTableSize(table.Rows, int64_t{table.ColumnCount()} + count)) return false;

  TableColumnRec blank = NewTableColumn(table);
  blank.Format = ParseColumnFormat(format);
  blank.IsString = blank.Format.Style == NumberStyle::String;
  Splice(table.Columns, after, count, blank);
  for (int column = after + 1; column <= after + count; ++column) {
    table.Column(column).Header = fmt::format("New {}", column);
  }
  if (count == 1 && !name.empty()) {
    std::string& header = table.Column(after + 1).Header = name;
    // The first backslash becomes the carriage return that parts name and units in a header.
    if (const size_t backslash = header.find('\\'); backslash != header.npos) header[backslash] = '\r';
  }
  ColumnsChanged(table);
  return true;
}

void DeleteColumns(TableRec& table, int first, int last) {
  const CellRange range = CellRange{first, 1, last, 1}.Within(table, 1);
  if (range.IsEmpty()) return;
  // When all columns are picked the table goes with them, and the caller must not use its
  // reference any more.
  if (range.IsWholeRows(table)) return DeleteSingleTable(table.Kind, TableNumberOf(table));
  Splice(table.Columns, range.Left - 1, -range.Width(), {});
  ColumnsChanged(table);
}

void Reorder(TableRec& table, int column, int new_position) {
  if (!table.HasColumn(column) || !table.HasColumn(new_position) || column == new_position) return;
  MoveEntry(table.Columns, column, new_position);
  if (table.Kind == TableKind::Arrays) {
    std::vector<int> new_numbers(table.Columns.size());
    std::iota(new_numbers.begin(), new_numbers.end(), 1);
    // This list leads from old number to new, so it takes the opposite move. Moving column 1 to 3
    // of 4 gives 3 1 2 4: the old first is now third, and the old second is first.
    MoveEntry(new_numbers, new_position, column);
    RebindArrayVariables(new_numbers);
  }
  ColumnsChanged(table);
}

void RebindArrayVariables(const std::vector<int>& new_numbers) {
  for (VariableRec& variable : MainModule().Variables) {
    int& column = variable.ArrayColumn;
    // Numbers outside the list, such as 0, stay as they are.
    if (column >= 1 && column <= std::ssize(new_numbers)) column = new_numbers[column - 1];
  }
}

void ClearSelectedCells(TableRec& table, CellRange range) {
  range = range.Within(table, table.Rows);
  for (int column = range.Left; column <= range.Right; ++column) {
    for (int row = range.Top; row <= range.Bottom; ++row) table.Column(column).Cell(row) = {};
  }
  CellsChanged(table);
}

// Storing as the user also clears the calculated cells of a Parametric run, and records the
// entries while a macro is being recorded. Sums are skipped per cell and filled once at the end.
void ClearRows(TableRec& table, int top, int bottom) {
  for (int row = std::max(top, 1); row <= std::min(bottom, table.Rows); ++row) {
    for (int column = 1; column <= table.ColumnCount(); ++column) {
      SetmyCell(table, row, column, kBlankCell, StoreMode::User, SumUpdate::Skip);
    }
  }
  CellsChanged(table);
}

void Clear(TableRec& table, CellRange range) {
  range = range.Within(table, table.Rows);
  if (!IsEditable(table.Kind)) return PlaySignal(Signal::UnexpectedSound);
  if (range.IsEmpty()) return;
  // A range over the whole table would pass both tests below as well, so this one has to come
  // first.
  if (range.IsWholeRows(table) && range.IsWholeColumns(table)) return DeleteWholeTable(table);

  MakeUndo(table.Kind);
  if (range.IsWholeRows(table)) {
    InsertTableRows(table, -range.Height(), range.Top - 1);
  } else if (range.IsWholeColumns(table)) {
    DeleteColumns(table, range.Left, range.Right);
  } else {
    ClearSelectedCells(table, range);
  }
}

void ToggleBorder(TableRec& table, int top, int bottom) {
  bottom = std::min(bottom, table.Rows);
  if (bottom < 1) return;
  const auto toggle = [&](int row) { table.RowInfo[row - 1].Border = !table.RowInfo[row - 1].Border; };
  toggle(bottom);
  // Rows 3 to 5 toggle the flags of rows 5 and 2; a single row, or a block that starts at the
  // first row, toggles only its bottom one.
  if (top < bottom && top > 1) toggle(top - 1);
  CellsChanged(table);
}

void SetRowColor(TableRec& table, int top, int bottom, int color) {
  for (int row = std::max(top, 1); row <= std::min(bottom, table.Rows); ++row)
    table.RowInfo[row - 1].RowColor = color;
  CellsChanged(table);
}

void SetShowSumRow(bool show) {
  g_settings.Options.TableSumRow = show;
  // FillSumAvg does nothing while the option is off, so the sums have to be filled again when it
  // comes on; LayoutChanged does that.
  for (TableRec& table : TablesOf(TableKind::Parametric).Tables) LayoutChanged(table);
}

TableRec& DuplicateTable(const TableRec& table) {
  TableRec copy = table;
  copy.TableName += " (copy)";
  copy.FirstRun = 1;
  copy.LastRun = copy.Rows;
  copy.FirstRunVariable = copy.LastRunVariable = 0;
  copy.LookupFileName.clear();
  copy.LookupFileDate = 0;
  MarkDocumentChanged();
  return AddTable(std::move(copy));
}

void DeleteSingleTable(TableKind kind, int number) {
  if (!TablesOf(kind).Tables.Has(number)) return;
  RemoveTable(kind, number);
  SelectTable(kind, 1);
  MarkDocumentChanged();
  ResetSolution(ResetMode::DisposeRoutines);
}

void DeleteTableAsAsked(TableKind kind, int number) {
  const TableRec* table = TablesOf(kind).Tables.Find(number);
  if (!table) return;
  if (kind == TableKind::Lookup) MacroMemoAdd(fmt::format("DELETELOOKUP '{}'", table->TableName));
  DeleteSingleTable(kind, number);
}

void MoveTable(TableKind kind, int number, int new_number) {
  Numbered<TableRec>& tables = TablesOf(kind).Tables;
  if (!tables.Has(number) || !tables.Has(new_number) || number == new_number) return;
  const int step = number < new_number ? 1 : -1;
  // Swapping neighbours step by step keeps the others in order: moving 1 to 3 turns 1 2 3 4 into 2
  // 3 1 4.
  for (int at = number; at != new_number; at += step) tables.Swap(at, at + step);
  // Undo puts its copy into the current table of the kind, which may be a different one after the
  // selection below.
  DisposeUndo(kind);
  SelectTable(kind, new_number);
  MarkDocumentChanged();
  ResetSolution(ResetMode::DisposeRoutines);
}

std::vector<std::string> RunTabCaptions(const TableRec& table) {
  std::vector<std::string> captions = table.RunCaptions;
  // The first column's snapshots set the number of tabs: one caption with three snapshots gives
  // that caption, Run 2 and Run 3, and spare captions are cut.
  captions.resize(table.Columns.empty() ? 0 : table.Columns.front().RunSnapshots.size());
  for (size_t at = table.RunCaptions.size(); at < captions.size(); ++at)
    captions[at] = fmt::format("Run {}", at + 1);
  return captions;
}

void ShowIntegralRun(TableRec& table, int tab_number) {
  const auto has_run = [=](const TableColumnRec& column) {
    return tab_number >= 1 && tab_number <= std::ssize(column.RunSnapshots);
  };
  if (table.Columns.empty() || !has_run(table.Columns.front())) return;
  // The first column sets the row count. A column without this run is passed over, and one with
  // fewer values is filled up with blanks.
  SetRowCount(table, static_cast<int>(table.Columns.front().RunSnapshots[tab_number - 1].size()));
  for (TableColumnRec& column : table.Columns) {
    if (!has_run(column)) continue;
    const std::vector<Real>& values = column.RunSnapshots[tab_number - 1];
    for (int row = 1; row <= table.Rows; ++row) {
      column.Cell(row).Value = row <= std::ssize(values) ? values[row - 1] : kBlankCell;
    }
  }
  NotifyTablesChanged(table.Kind, TableChange::Layout);
}

}  // namespace zor
