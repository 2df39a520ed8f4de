#pragma once

// The area under a curve, and what the binding of a curve to a table must check before it accepts rows.

#include <optional>
#include <string>

#include "engine/plot/plot.h"
#include "engine/tables/table.h"

namespace zor {

// The integral of y over x, the points taken in their stored order: Simpson's rule over each pair of
// equal steps, the three-eighths rule over three that are left over, a trapezoid over a single step. A
// decreasing x gives a negative area; fewer than two points give 0.
Real CurveIntegral(const PlotRec& curve);

// The integral as plot texts show it: four significant digits, "?" when it is no number.
std::string CurveIntegralText(const PlotRec& curve);

// What rows `first` to `last` of a column hold. Rows are numbered from `first_row_number`: 1, or the
// lowest index of the Arrays table. `run` >= 1 reads that run of an Integral table.
struct ColumnRowsScan {
  std::optional<int> FirstBlankRow;  // in the table's numbering
  int ValueCount = 0;                // the cells that hold a value
};
ColumnRowsScan ScanColumnRows(const TableColumnRec& column, int first, int last, int first_row_number = 1,
                              int run = 0);

}  // namespace zor
