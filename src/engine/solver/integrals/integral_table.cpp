/*
 * Fills the Integral table while an integration runs, and interpolates in it for INTEGRALVALUE.
 * The writer's constructor sizes the table, StorePoint follows each solved point, and Finish cuts
 * off the unused rows. With an output step the rows are evenly spaced and interpolated between the
 * last two points; without one, each point that advances gets a row of its own. The slot links
 * writing and reading: TableRows tells how many rows are filled, and Current how far the
 * integration has come.
 */
#include "engine/solver/integrals/integral_table.h"

#include <algorithm>
#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/number_format.h"
#include "engine/core/warnings.h"
#include "engine/equations/problem.h"
#include "engine/solver/solver_hooks.h"

namespace zor {
namespace {

constexpr int kRowsAtATime = 1000;
constexpr Real kMaxCells = 2E7L;

// The share of an output interval that counts as rounding.
constexpr Real kRowTolerance = 1E-5L;

// An output step gives the exact number: a range of 1 in steps of 0.3 needs ceil(3.33) + 1 = 5
// rows, the last one at the end. Without it the number is a first guess, which StorePoint extends
// when needed.
Real PlannedRows(const IntegrationSlotRec& slot) {
  const Real range = std::abs(slot.End - slot.Start);
  // Taking off the tolerance keeps a ratio of 4.000001 from adding a sixth row.
  if (slot.OutputStep != 0) return std::ceil(range / std::abs(slot.OutputStep) - kRowTolerance) + 1;
  if (slot.Step == 0) return 0;
  return std::min<Real>(std::round(range / std::abs(slot.Step)) + 1, kRowsAtATime);
}

bool Resize(TableRec& table, Real rows) {
  // The product is tested as a Real, before the conversion to int, so a huge number of rows fails
  // instead of overflowing. The table is then left as it was.
  if (rows * table.ColumnCount() > kMaxCells) return Fail(Msg::NotEnoughMemoryForProcess);
  SetRowCount(table, static_cast<int>(rows));
  NotifyTablesChanged(TableKind::Integral, TableChange::Layout);
  return true;
}

IntegrationSlotRec* TabulatedSlot() {
  for (IntegrationSlotRec& slot : MainModule().IntegrationSlots) {
    if (!slot.OutputVariables.empty()) return &slot;
  }
  return nullptr;
}

}  // namespace

TableRec* IntegralTableOf(const IntegrationSlotRec& slot) {
  TableRec* table = slot.OutputVariables.empty() ? nullptr : CurrentTable(TableKind::Integral);
  // The table is matched by its number of columns, one for each output variable.
  return table && table->Columns.size() == slot.OutputVariables.size() ? table : nullptr;
}

IntegralTableWriter::IntegralTableWriter(const ModuleRec& module, IntegrationSlotRec& slot)
    : module_(module),
      slot_(slot),
      table_(IntegralTableOf(slot)),
      direction_(slot.End < slot.Start ? -1 : 1) {
  slot.TableRows = 0;
  if (!table_ || !Resize(*table_, std::max<Real>(PlannedRows(slot), 2))) return;
  for (TableColumnRec& column : table_->Columns) {
    std::fill(column.Cells.begin(), column.Cells.end(), TableCell());
    // Row 1 gets the present values without being counted as filled, so INTEGRALVALUE has an
    // answer before the first point is stored.
    column.Cell(1).Value = module.Variables[column.VariableIndex].Value;
  }
}

void IntegralTableWriter::StorePoint() {
  if (!table_) return;
  // The direction makes this hold for falling limits too. A point that does not advance replaces
  // current_ and leaves previous_ as the start of the repeated step.
  const bool advances = current_.empty() || direction_ * (slot_.Current - current_.front()) > 0;
  if (advances) previous_.swap(current_);
  current_.clear();
  for (int number : slot_.OutputVariables) current_.push_back(module_.Variables[number].Value);

  // The first point has no predecessor to interpolate from; it goes straight into row 1.
  if (slot_.OutputStep != 0 && !previous_.empty()) {
    StoreInterpolatedRows();
  } else {
    // A repeated step writes over the same row, since only an advance raises the count.
    if (advances && ++slot_.TableRows > table_->Rows && !Resize(*table_, table_->Rows + kRowsAtATime)) return;
    StoreRow(slot_.TableRows, 1);
  }
  NotifyTablesChanged(TableKind::Integral, TableChange::Cells);
}

Real IntegralTableWriter::RowPoint(int row) const {
  // The last row lies at the upper limit even if the spacing does not fit: 0 to 1 by 0.3 gives 0,
  // 0.3, 0.6, 0.9 and 1.
  return row == table_->Rows ? slot_.End : slot_.Start + direction_ * (row - 1) * std::abs(slot_.OutputStep);
}

void IntegralTableWriter::StoreInterpolatedRows() {
  const Real tolerance = kRowTolerance * std::abs(slot_.OutputStep);
  const auto is_reached = [&](int row, Real x) { return direction_ * (RowPoint(row) - x) <= tolerance; };
  const Real from = previous_.front();
  const Real to = current_.front();

  // A repeated step may have stored rows beyond the previous point. The count first goes back to
  // the last row which that point reached, and the rows after it are written again.
  int& row = slot_.TableRows;
  while (row > 1 && !is_reached(row, from)) --row;
  while (row < table_->Rows && is_reached(row + 1, to) && !Failed()) {
    ++row;
    // Between points at 0.2 and 0.4, a row at 0.25 gets the weight 0.25.
    StoreRow(row, (RowPoint(row) - from) / (to - from));
    if (g_solver_hooks.IntegralRowStored) {
      const VariableRec& variable = module_.Variables[slot_.Variable];
      g_solver_hooks.IntegralRowStored(row, FormatNumber(variable.Format, RowPoint(row)));
    }
  }
}

// The weight is 0 at the previous point and 1 at the current one.
void IntegralTableWriter::StoreRow(int row, Real weight) {
  for (size_t at = 0; at < current_.size(); ++at) {
    TableColumnRec& column = table_->Columns[at];
    Real value = current_[at];
    // Strings cannot be interpolated, so they keep the value of the current point.
    if (weight != 1 && !column.IsString) value = previous_[at] + weight * (value - previous_[at]);
    column.Cell(row) = {.Value = value, .Entered = true};
  }
}

void IntegralTableWriter::Finish() {
  // An integration that stops early leaves planned rows unfilled; these go.
  if (table_ && slot_.TableRows < table_->Rows) Resize(*table_, slot_.TableRows);
}

Real IntegralTableValue(Real t, int variable) {
  const IntegrationSlotRec* slot = TabulatedSlot();
  const TableRec* table = slot ? IntegralTableOf(*slot) : nullptr;
  if (!table) return Fail(Msg::IntegralValueNeedsTable);
  const VariableRec* wanted = MainModule().Variables.Find(variable);
  const auto column =
      std::find_if(table->Columns.begin(), table->Columns.end(),
                   [&](const TableColumnRec& candidate) { return candidate.VariableIndex == variable; });
  if (column == table->Columns.end()) return Fail(Msg::NotInIntegralTable, wanted ? wanted->Name : "");

  const int rows = std::min(slot->TableRows, table->Rows);
  // No row is filled yet, so the answer is the value put into row 1 at the start, or 0 if that is
  // blank.
  if (rows < 1) return table->Rows < 1 || IsBlank(column->Cell(1).Value) ? 0 : column->Cell(1).Value;

  const Real direction = slot->End < slot->Start ? -1 : 1;
  // Before the start, the value at the start is used.
  if (direction * (t - slot->Start) < 0) t = slot->Start;
  // Beyond the point reached so far nothing is known; the user is warned and gets the value at
  // that point.
  if (direction * (t - slot->Current) > 0) {
    const VariableRec& integration_variable = MainModule().Variables[slot->Variable];
    AddWarning(MessageText(Msg::IntegralValueUndetermined, wanted->Name, integration_variable.Name,
                           FormatNumber(integration_variable.Format, t)));
    t = slot->Current;
  }

  const std::vector<TableCell>& points = table->Columns.front().Cells;
  const auto beyond =
      std::partition_point(points.begin() + 1, points.begin() + rows,
                           [&](const TableCell& point) { return direction * (point.Value - t) <= 0; });
  // The number of filled rows at or before t, at least 1. Cells counts from 0 and Cell() from 1,
  // so points[row - 1] and Cell(row) are the same row. With rows at 0, 0.5 and 1 and t = 0.7, row
  // is 2 and the values at 0.5 and 1 are used.
  const int row = static_cast<int>(beyond - points.begin());
  const Real x0 = points[row - 1].Value;
  const Real y0 = column->Cell(row).Value;
  // After the last filled row, the interpolation runs on to the present point and the variable's
  // present value.
  const Real x1 = row < rows ? points[row].Value : slot->Current;
  const Real y1 = row < rows ? column->Cell(row + 1).Value : wanted->Value;
  // The two points coincide when the last row lies at the present point; this avoids a division by
  // zero.
  return x1 == x0 ? y0 : y0 + (y1 - y0) * (t - x0) / (x1 - x0);
}

}  // namespace zor
