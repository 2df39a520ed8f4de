/*
 * Keeps the column numbers stored in curves and their error bars on the same table columns while
 * those columns are rearranged: the constructor copies the headers, and the destructor looks each
 * stored number up in that copy and rewrites it.
 */
#include "engine/plot/table_columns.h"

#include "engine/platform/text.h"
#include "engine/plot/plot.h"

namespace zor {

CurvesFollowColumns::CurvesFollowColumns(const TableRec& table)
    : table_(table), kind_(table.Kind), table_count_(TablesOf(kind_).Tables.Count()) {
  // For other kinds the copy stays empty, so Follow returns at its range check.
  if (table.Kind != TableKind::Lookup && table.Kind != TableKind::Arrays) return;
  for (const TableColumnRec& column : table.Columns) old_headers_.push_back(column.Header);
}

CurvesFollowColumns::~CurvesFollowColumns() {
  // Once the number of tables has changed, table_ may refer to a table that is gone, so this test
  // uses only the copied kind_.
  if (TablesOf(kind_).Tables.Count() != table_count_) return;
  const int kind = static_cast<int>(kind_);
  const auto is_of_table = [&](int source, int table_number) {
    return source == kind && (table_.Kind == TableKind::Arrays || table_number == TableNumberOf(table_));
  };
  for (MPRRec& plot : g_plots.PlotList) {
    for (PlotRec& curve : plot.Curves) {
      for (ErrorSource* errors : {&curve.X.Upper, &curve.X.Lower, &curve.Y.Upper, &curve.Y.Lower}) {
        if (is_of_table(errors->TableKind, errors->TableNo)) Follow(errors->Column);
      }
      if (!is_of_table(curve.Source, curve.TableNo)) continue;
      Follow(curve.X.Column, curve.X.ColumnName);
      Follow(curve.Y.Column, curve.Y.ColumnName);
      Follow(curve.ZColumn, curve.ZColumnName);
    }
  }
}

void CurvesFollowColumns::Follow(int& column, std::string_view name) const {
  if (column < 1 || column > std::ssize(old_headers_)) return;
  const std::string& header = old_headers_[column - 1];
  // A curve whose column was deleted finds it again when an undo brings it back.
  const int named = name.empty() ? 0 : FindColumn(table_, name);
  // The number was already out of step with the curve's name before the change, so the name
  // decides.
  if (named > 0 && !EqualsNoCase(header.substr(0, header.find('\r')), name)) {
    column = named;
    return;
  }
  // Checked before the search so that, among equal headers, a column that stayed put is not
  // swapped for the first match.
  if (table_.HasColumn(column) && table_.Column(column).Header == header) return;
  // With headers A, B, C and A deleted, 3 becomes 2; a header no longer found leaves the number
  // alone.
  for (int number = 1; number <= table_.ColumnCount(); ++number) {
    if (table_.Column(number).Header != header) continue;
    column = number;
    return;
  }
}

}  // namespace zor
