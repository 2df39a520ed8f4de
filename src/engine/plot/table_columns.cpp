#include "engine/plot/table_columns.h"

#include "engine/plot/plot.h"

namespace zor {

CurvesFollowColumns::CurvesFollowColumns(const TableRec& table) : table_(table) {
  if (table.Kind != TableKind::Lookup && table.Kind != TableKind::Arrays) return;
  for (const TableColumnRec& column : table.Columns) old_headers_.push_back(column.Header);
}

CurvesFollowColumns::~CurvesFollowColumns() {
  const int kind = static_cast<int>(table_.Kind);
  const auto is_of_table = [&](int source, int table_number) {
    return source == kind && (table_.Kind == TableKind::Arrays || table_number == TableNumberOf(table_));
  };
  for (MPRRec& plot : g_plots.PlotList) {
    for (PlotRec& curve : plot.Curves) {
      for (ErrorSource* errors : {&curve.X.Upper, &curve.X.Lower, &curve.Y.Upper, &curve.Y.Lower}) {
        if (is_of_table(errors->TableKind, errors->TableNo)) Follow(errors->Column);
      }
      if (!is_of_table(curve.Source, curve.TableNo)) continue;
      for (int* column : {&curve.X.Column, &curve.Y.Column, &curve.ZColumn}) Follow(*column);
    }
  }
}

void CurvesFollowColumns::Follow(int& column) const {
  if (column < 1 || column > std::ssize(old_headers_)) return;
  const std::string& header = old_headers_[column - 1];
  if (table_.HasColumn(column) && table_.Column(column).Header == header) return;
  for (int number = 1; number <= table_.ColumnCount(); ++number) {
    if (table_.Column(number).Header != header) continue;
    column = number;
    return;
  }
}

}  // namespace zor
