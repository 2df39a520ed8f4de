/*
 * Walks the points once and gathers neighbouring steps of equal width, so that each group is added
 * by the rule that fits its length. At most three steps wait at a time; a change of width, or the
 * end of the points, adds them and starts a new group. A separate scan counts the filled cells in
 * a range of table rows.
 */
#include "engine/plot/curve_integral.h"

#include <cmath>

#include "engine/plot/plot_setup.h"

namespace zor {
namespace {

// Steps within this share of each other count as equal.
constexpr Real kEqualStepShare = 1E-6L;

}  // namespace

Real CurveIntegral(const PlotRec& curve) {
  const std::vector<Real>& x = curve.X.Values;
  const std::vector<Real>& y = curve.Y.Values;
  const int n = std::min(curve.NPoints(), static_cast<int>(y.size()));
  if (n < 2) return 0;
  Real sum = 0;
  Real h = x[1] - x[0];
  int pending = 1;  // steps of width h that end at point i - 1 and are not yet added
  // The pass at i == n has no step left: its zero never counts as equal to h, even when h is 0, so
  // the waiting steps are added.
  for (int i = 2; i <= n; ++i) {
    const Real next = i < n ? x[i] - x[i - 1] : 0;
    if (std::fabs(next - h) < kEqualStepShare * std::fabs(h)) {
      if (pending == 3) {
        // With five evenly spaced points, i = 4 adds points 0 to 2 here, and the closing pass adds
        // 2 to 4.
        sum += 2 * h * (y[i - 4] + 4 * y[i - 3] + y[i - 2]) / 6;
        pending = 2;
      } else {
        ++pending;
      }
    } else {
      switch (pending) {
        case 1:
          sum += h * (y[i - 2] + y[i - 1]) / 2;
          break;
        case 2:
          sum += 2 * h * (y[i - 3] + 4 * y[i - 2] + y[i - 1]) / 6;
          break;
        default:
          sum += 3 * h * (y[i - 4] + 3 * y[i - 3] + 3 * y[i - 2] + y[i - 1]) / 8;
          break;
      }
      pending = 1;
    }
    h = next;
  }
  return sum;
}

std::string CurveIntegralText(const PlotRec& curve) {
  const Real sum = CurveIntegral(curve);
  return std::isfinite(sum) ? FormatNumber(sum, kSignificantDigits) : "?";
}

ColumnRowsScan ScanColumnRows(const TableColumnRec& column, int first, int last, int first_row_number,
                              int run) {
  ColumnRowsScan scan;
  for (int row = first; row <= last; ++row) {
    // Cells count from 1: with a first row number of 0, row 0 is cell 1.
    if (!IsBlank(ColumnValue(column, row - first_row_number + 1, run))) {
      ++scan.ValueCount;
    } else if (!scan.FirstBlankRow) {
      scan.FirstBlankRow = row;
    }
  }
  return scan;
}

}  // namespace zor
