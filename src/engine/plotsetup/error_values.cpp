/*
 * Turns a choice of error bars into one error per point and stores both in the curve's axis.
 * ApplyErrorBars has ReadSide work out each side into a SideValues, which leaves the curve
 * untouched, and calls Store only once nothing can refuse any more. For a table side, TableOf
 * finds the table, ColumnOf the column and TableError each cell. StoredErrorBarChoice goes the
 * other way, from the stored settings back to a choice.
 */
#include "engine/plotsetup/error_values.h"

#include <cmath>
#include <optional>

#include "engine/core/number_parse.h"
#include "engine/plot/plot_setup.h"
#include "engine/tables/cells.h"

namespace zor {
namespace {

// Any axis other than 1 is taken as y.
CurveAxis& AxisOf(PlotRec& curve, int axis) { return axis == 1 ? curve.X : curve.Y; }
const CurveAxis& AxisOf(const PlotRec& curve, int axis) { return axis == 1 ? curve.X : curve.Y; }

// The table that a side reads, and the run for an Integral table's tab.
struct SourceTable {
  // Null counts as a table with no rows, so each error read from it is 0.
  const TableRec* Table = nullptr;
  int Run = 0;
};

SourceTable TableOf(const ErrorSideChoice& side) {
  switch (side.Table) {
    case TableKind::Parametric:
    case TableKind::Lookup: {
      const Numbered<TableRec>& tables = TablesOf(side.Table).Tables;
      // A number that no table has falls back to the current table of that kind.
      return {tables.Has(side.TableNo) ? &tables[side.TableNo] : CurrentTable(side.Table), 0};
    }
    case TableKind::Integral:
      // Here TableNo picks a run inside the one table, not a table.
      return {CurrentTable(side.Table), side.TableNo};
    case TableKind::Arrays:
      return {CurrentTable(side.Table), 0};
  }
  return {};
}

int RowsOf(const SourceTable& source) { return source.Table ? RowsOfRun(*source.Table, source.Run) : 0; }

// The column that a side names: its place, or the curve's own column, whose key is a variable's number
// in Parametric and Integral tables.
const TableColumnRec* ColumnOf(const SourceTable& source, const ErrorSideChoice& side, int own_key) {
  if (!source.Table) return nullptr;
  // Place 0 is looked up by the curve's own key, other places by position; a place outside the
  // table gives null, which TableError turns into 0.
  if (side.Column == 0) return FindKeyedColumn(*source.Table, own_key);
  return source.Table->HasColumn(side.Column) ? &source.Table->Column(side.Column) : nullptr;
}

// A Parametric column that carries uncertainties gives those; a cell without a value gives 0, as does a
// row beyond the table.
Real TableError(const SourceTable& source, const TableColumnRec* column, int row, bool uncertainties) {
  if (!column || row < 1 || row > RowsOf(source)) return 0;
  if (uncertainties && source.Table->Kind == TableKind::Parametric) {
    const Real uncertainty = column->Cell(row).Uncertainty;
    // A blank uncertainty does not end the search: the cell's own value is used next.
    if (!IsBlank(uncertainty)) return uncertainty;
  }
  const Real value = ColumnValue(*column, row, source.Run);
  return IsBlank(value) ? 0 : value;
}

// What a side will write: checked, not yet stored.
struct SideValues {
  Real Value = 0;
  std::vector<Real> Errors;
};

std::optional<SideValues> ReadSide(const PlotRec& curve, int axis, const ErrorSideChoice& side,
                                   bool uncertainties) {
  const int points = curve.NPoints();
  const CurveAxis& values = AxisOf(curve, axis);
  SideValues read;
  if (side.Kind == ErrorKind::TableColumn) {
    const SourceTable source = TableOf(side);
    const TableColumnRec* column = ColumnOf(source, side, values.Column);
    // Zeros first, since the loop may stop short. With 10 points, FirstRow 3 and 8 rows, count is
    // 8: points 1 to 6 read rows 3 to 8, points 7 and 8 ask for rows 9 and 10 and get 0, and
    // points 9 and 10 keep their zeros.
    read.Errors.assign(points, 0);
    const int count = std::min(points, RowsOf(source));
    for (int j = 1; j <= count; ++j)
      read.Errors[j - 1] = TableError(source, column, curve.FirstRow + j - 1, uncertainties);
    return read;
  }
  const std::optional<Real> value = TryParseNumber(side.ValueText);
  if (!value) return std::nullopt;
  read.Value = *value;
  read.Errors.resize(points);
  // A relative 0.1 at a point of -50 gives 5; the index check guards against an axis holding fewer
  // values than the curve has points.
  for (int i = 0; i < points; ++i) {
    read.Errors[i] = side.Kind == ErrorKind::Relative && i < std::ssize(values.Values)
                         ? std::fabs(*value * values.Values[i])
                         : *value;
  }
  return read;
}

// Only the fields of the chosen kind are overwritten, so a typed value outlives a switch to a
// table column and StoredSide can show it again.
void Store(ErrorSource& into, const ErrorSideChoice& side, SideValues&& values) {
  into.Kind = side.Kind;
  if (side.Kind == ErrorKind::TableColumn) {
    into.TableKind = static_cast<int>(side.Table);
    into.TableNo = side.TableNo;
    into.Column = side.Column;
  } else {
    into.Value = values.Value;
  }
  into.Errors = std::move(values.Errors);
}

ErrorSideChoice StoredSide(const ErrorSource& source) {
  ErrorSideChoice side;
  switch (source.Kind) {
    case ErrorKind::Relative:
    case ErrorKind::TableColumn:
      side.Kind = source.Kind;
      break;
    default:
      side.Kind = ErrorKind::Absolute;
      break;
  }
  side.ValueText = FormatValue({NumberStyle::Fixed, 4}, source.Kind == side.Kind ? source.Value : 0);
  // The stored number is checked before the cast; one out of range leaves the default, Parametric.
  if (source.TableKind >= 1 && source.TableKind <= static_cast<int>(kTableKinds.size()))
    side.Table = static_cast<TableKind>(source.TableKind);
  side.TableNo = source.TableNo;
  side.Column = source.Column;
  return side;
}

}  // namespace

ErrorBarRefusal ApplyErrorBars(PlotRec& curve, int axis, const ErrorBarChoice& choice,
                               const FewerValuesQuestion& continue_with_fewer) {
  // Only the upper side may take a Parametric column's uncertainties; the lower one reads the cell
  // values.
  std::optional<SideValues> upper = ReadSide(curve, axis, choice.Upper, true);
  if (!upper) return ErrorBarRefusal::UpperValue;
  ErrorSideChoice lower_side = choice.Lower;
  std::optional<SideValues> lower;
  if (!choice.Identical) {
    lower = ReadSide(curve, axis, lower_side, false);
    if (!lower) return ErrorBarRefusal::LowerValue;
  }
  // Asked after both sides have been read, so a bad entry is reported first. A missing question
  // counts as a no.
  if (choice.Upper.Kind == ErrorKind::TableColumn && RowsOf(TableOf(choice.Upper)) < curve.NPoints() &&
      !(continue_with_fewer && continue_with_fewer()))
    return ErrorBarRefusal::Declined;

  CurveAxis& into = AxisOf(curve, axis);
  Store(into.Upper, choice.Upper, std::move(*upper));
  // A table column chosen for the upper side is also where the lower side looks first.
  if (choice.Upper.Kind == ErrorKind::TableColumn) into.Lower.Column = choice.Upper.Column;
  // Must follow the column copied above, so that a separate lower side keeps its own column.
  if (lower) Store(into.Lower, lower_side, std::move(*lower));
  curve.SymmetricErrors = choice.Identical;
  return ErrorBarRefusal::None;
}

ErrorBarChoice StoredErrorBarChoice(const PlotRec& curve, int axis) {
  const CurveAxis& values = AxisOf(curve, axis);
  return {StoredSide(values.Upper), StoredSide(values.Lower), curve.SymmetricErrors};
}

}  // namespace zor
