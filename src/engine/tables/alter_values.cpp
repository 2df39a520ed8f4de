/*
 * Fills or clears a range of rows in one table column and words the macro line that records it.
 * Both ways of changing cells first cut the range to the table's rows, then write through Enter
 * row by row, and report the change once at the end. The values come from a Series, which holds
 * its position and so must be asked once per row, from the first row down.
 */
#include "engine/tables/alter_values.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/notify.h"
#include "engine/tables/cells.h"
#include "engine/tables/edits.h"

namespace zor {
namespace {

using SecondMode = AlterSettings::SecondMode;
using PatternKind = AlterSettings::PatternKind;

// Yields the fill values one after another. At most one of period_ and hold_ is set from the
// pattern; the pattern is taken as one row at least, as both serve as divisors.
class Series {
 public:
  Series(const AlterSettings& fill, RowRange rows)
      : first_(fill.AlterFirstValue),
        multiplies_(fill.AlterSecondMode == SecondMode::Multiplier),
        step_(fill.AlterSecondValue) {
    const int pattern_rows = std::max(fill.AlterPatternRows, 1);
    if (fill.AlterPattern) (fill.AlterPatternKind == PatternKind::Repeat ? period_ : hold_) = pattern_rows;
    if (fill.AlterSecondMode != SecondMode::LastValue) return;
    // A pattern longer than the last row's number never reaches its last value: that value is the step.
    if (period_ > rows.Last) return;
    // With Repeat over 3 rows from 1 to 5, the step is 4 / 2 and the rows get 1, 3, 5, 1, 3, 5.
    // Holding each value for 2 rows over rows 1 to 6, from 0 to 10, gives 5 / 2 = 2 steps of 5: 0,
    // 0, 5, 5, 10, 10. A single value has no step to take, and 0 avoids the division by zero.
    const int steps = period_ > 0 ? period_ - 1 : (rows.Last - rows.First) / hold_;
    step_ = steps > 0 ? (fill.AlterSecondValue - first_) / steps : 0;
  }

  Real Next() {
    if (count_ == 0 || (period_ > 0 && count_ % period_ == 0)) {
      value_ = first_;
    } else if (count_ % hold_ == 0) {
      value_ = multiplies_ ? value_ * step_ : value_ + step_;
    }
    ++count_;
    return value_;
  }

 private:
  const Real first_;
  const bool multiplies_;
  Real step_;
  int period_ = 0;  // rows after which the series starts over, if it does
  int hold_ = 1;    // rows that get the same value
  int count_ = 0;
  Real value_ = 0;
};

// A series that outgrows the numbers leaves blanks.
void Enter(TableRec& table, int row, int column, Real value) {
  const bool has_value = std::isfinite(value) && !IsBlank(std::abs(value));
  table.Column(column).Cell(row) = has_value ? TableCell{.Value = value, .Entered = true} : TableCell{};
  if (table.Kind == TableKind::Parametric) ClearTableRun(table, row);
}

}  // namespace

RowRange RowRange::Within(const TableRec& table) const {
  return {std::max(First, 1), std::min(Last, table.Rows)};
}

void ClearColumnRuns(TableRec& table, int column, RowRange rows) {
  rows = rows.Within(table);
  for (int row = rows.First; row <= rows.Last; ++row) Enter(table, row, column, kBlankCell);
  CellsChanged(table);
}

void SetColumnRuns(TableRec& table, int column, RowRange rows, const AlterSettings& fill) {
  rows = rows.Within(table);
  const bool is_string = table.Column(column).IsString;
  // Built from the range already cut to the table: rows 1 to 20 of a 10-row table, from 0 to 9,
  // step by 1.
  Series series(fill, rows);
  for (int row = rows.First; row <= rows.Last; ++row)
    Enter(table, row, column, is_string ? fill.AlterFirstValue : series.Next());
  CellsChanged(table);
}

void RecordAlterValues(const TableRec& table, int column, RowRange rows, std::string_view change) {
  if (table.Kind != TableKind::Parametric) return;
  MacroMemoAdd(fmt::format("AlterValues  '{}'  {}  Rows={}..{}  {}", table.TableName,
                           ColumnHeaderName(table.Column(column)), rows.First, rows.Last, change));
}

std::string FillMacroText(const AlterSettings& fill, std::string_view first, std::string_view second) {
  // Indexed by the value of SecondMode, so the words must stay in the order of its enumerators.
  constexpr std::string_view kSecondWords[] = {"Last", "Inc", "Mult"};
  std::string text =
      fmt::format("First={} {}={}", first, kSecondWords[static_cast<int>(fill.AlterSecondMode)], second);
  if (!fill.AlterPattern) return text;
  return fmt::format("{} {}={}", text, fill.AlterPatternKind == PatternKind::Repeat ? "Repeat" : "Apply",
                     fill.AlterPatternRows);
}

}  // namespace zor
