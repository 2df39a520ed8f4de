/*
 * Resolves a curve's binding to a table and two columns, then walks the bound rows to count or
 * read the points. Counting and reading share the same lookup and the same row walk, so the count
 * foretells how many points a read gives. A read gathers its points before it touches the curve,
 * and a failed one leaves the curve alone. The way back copies a curve's points into a new Lookup
 * table and announces it.
 */
#include "engine/plotsetup/curve_binding.h"

#include <algorithm>

#include "engine/platform/text.h"
#include "engine/plot/plot_setup.h"

namespace zor {
namespace {

// Borrowed pointers into the table, good only while the table and its columns stay where they are.
// Run stays 0 except for the Integral table.
struct BoundData {
  const TableRec* Table = nullptr;
  int Run = 0;
  const TableColumnRec* X = nullptr;
  const TableColumnRec* Y = nullptr;
};

// Checked before a source is cast to TableKind: the kinds count from 1, so 0 names no table.
bool IsTableSource(int source) { return source >= 1 && source <= static_cast<int>(kTableKinds.size()); }

// Only the header is trimmed, so a name with blanks around it finds nothing. Of equal headers the
// first wins.
const TableColumnRec* ColumnNamed(const TableRec& table, const std::string& name) {
  const auto found = std::ranges::find_if(
      table.Columns, [&](const TableColumnRec& column) { return Trim(ColumnHeaderName(column)) == name; });
  return found == table.Columns.end() ? nullptr : &*found;
}

std::optional<BoundData> FindData(const CurveBinding& binding) {
  if (!IsTableSource(binding.Source)) return std::nullopt;
  const auto kind = static_cast<TableKind>(binding.Source);
  BoundData data;
  if (kind == TableKind::Parametric || kind == TableKind::Lookup) {
    const Numbered<TableRec>& tables = TablesOf(kind).Tables;
    // A number that no longer names a table falls back on the current one of that kind, which may
    // be null and is caught below.
    data.Table = tables.Has(binding.TableNo) ? &tables[binding.TableNo] : CurrentTable(kind);
  } else {
    data.Table = CurrentTable(kind);
    if (kind == TableKind::Integral) data.Run = binding.TableNo;
  }
  if (!data.Table) return std::nullopt;
  if (kind == TableKind::Arrays) {
    // A solve makes the Arrays table anew, so its columns are known by their headers.
    data.X = ColumnNamed(*data.Table, binding.XName);
    data.Y = ColumnNamed(*data.Table, binding.YName);
  } else {
    data.X = FindKeyedColumn(*data.Table, binding.XColumn);
    data.Y = FindKeyedColumn(*data.Table, binding.YColumn);
  }
  if (!data.X || !data.Y) return std::nullopt;
  return data;
}

// The rows that give points, in order.
template <typename Visit>
void ForEachPoint(const CurveBinding& binding, const BoundData& data, Visit visit) {
  // The bound rows are cut to those the run has: rows 0 to 20 of a 12-row table visit 1 to 12. A
  // last row below the first visits none.
  const int last = std::min(binding.LastRow, RowsOfRun(*data.Table, data.Run));
  for (int row = std::max(binding.FirstRow, 1); row <= last; ++row) {
    const Real x = ColumnValue(*data.X, row, data.Run);
    const Real y = ColumnValue(*data.Y, row, data.Run);
    // One blank cell drops the whole row, which keeps x and y paired.
    if (!IsBlank(x) && !IsBlank(y)) visit(row, x, y);
  }
}

// A string axis stands for its rows.
Real AxisValue(const CurveAxis& axis, int row, Real value) {
  // The point of row 7 lies at 7 whatever its cell holds, though a blank cell has already dropped
  // the row.
  return axis.LabelFormat.Style == NumberStyle::String ? row : value;
}

void DropErrors(CurveAxis& axis) {
  axis.ErrorBars = false;
  axis.Upper.Errors.clear();
  axis.Upper.Kind = ErrorKind::Uncertainties;
  axis.Lower.Errors.clear();
  axis.Lower.Kind = ErrorKind::Uncertainties;
}

}  // namespace

CurveBinding BindingOf(const PlotRec& curve) {
  return {.Source = curve.Source,
          .TableNo = curve.TableNo,
          .Table = curve.Table,
          .FirstRow = curve.FirstRow,
          .LastRow = curve.LastRow,
          .CompleteRowsOnly = curve.CompleteRowsOnly,
          .XColumn = curve.X.Column,
          .YColumn = curve.Y.Column,
          .XName = curve.X.ColumnName,
          .YName = curve.Y.ColumnName};
}

bool TableWindowExists(int source) {
  return IsTableSource(source) && CurrentTable(static_cast<TableKind>(source)) != nullptr;
}

int BoundPointCount(const CurveBinding& binding) {
  const std::optional<BoundData> data = FindData(binding);
  if (!data) return 0;
  int count = 0;
  ForEachPoint(binding, *data, [&](int, Real, Real) { ++count; });
  return count;
}

bool ReadBoundCurve(PlotRec& curve, const CurveBinding& binding) {
  const std::optional<BoundData> data = FindData(binding);
  if (!data) return false;
  std::vector<Real> xs;
  std::vector<Real> ys;
  ForEachPoint(binding, *data, [&](int row, Real x, Real y) {
    xs.push_back(AxisValue(curve.X, row, x));
    ys.push_back(AxisValue(curve.Y, row, y));
  });
  // Last way out without a change: everything below writes to the curve.
  if (xs.empty()) return false;

  // Must be worked out before the rows and values below are overwritten. Ten points moved from
  // rows 1-10 to 11-20 still lose their errors, while a change of columns alone keeps them if the
  // count holds.
  const bool same_points = std::ssize(xs) == curve.NPoints() && binding.FirstRow == curve.FirstRow &&
                           binding.LastRow == curve.LastRow;
  if (!same_points) {
    DropErrors(curve.X);
    DropErrors(curve.Y);
  }
  curve.Source = binding.Source;
  curve.FirstRow = binding.FirstRow;
  curve.LastRow = binding.LastRow;
  curve.CompleteRowsOnly = binding.CompleteRowsOnly;
  const auto kind = static_cast<TableKind>(binding.Source);
  // For the Arrays table the curve keeps the number it had.
  if (kind != TableKind::Arrays) curve.TableNo = binding.TableNo;
  if (kind == TableKind::Parametric || kind == TableKind::Lookup) {
    curve.Table = data->Table;
    curve.TableName = data->Table->TableName;
  } else {
    curve.Table = nullptr;
  }
  curve.X.Column = binding.XColumn;
  curve.Y.Column = binding.YColumn;
  curve.X.ColumnName = binding.XName;
  curve.Y.ColumnName = binding.YName;
  curve.X.Values = std::move(xs);
  curve.Y.Values = std::move(ys);
  return true;
}

// The name is checked before anything is built, so a refusal adds no table and sends no notice.
bool CurveToLookupTable(const PlotRec& curve, const std::string& name) {
  if (FindTable(TableKind::Lookup, name)) return false;
  const int points = curve.NPoints();
  TableRec table = MakeTable(TableKind::Lookup, name, points, 2);
  const auto fill = [&](TableColumnRec& column, const CurveAxis& axis, const char* blank_name) {
    column.Header = Trim(axis.ColumnName).empty() ? blank_name : axis.ColumnName;
    // The table has a row for each point; an axis with fewer values leaves its last cells as
    // MakeTable made them.
    for (int i = 0; i < points && i < std::ssize(axis.Values); ++i) column.Cells[i].Value = axis.Values[i];
  };
  fill(table.Column(1), curve.X, "X");
  fill(table.Column(2), curve.Y, "Y");
  // Added before the notice goes out, so that listeners find the table in place.
  AddTable(std::move(table));
  NotifyTablesChanged(TableKind::Lookup, TableChange::List);
  return true;
}

}  // namespace zor
