#include "engine/solver/pivot_order.h"

#include <amd.h>
#include <colamd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace zor {
namespace {

// Below this size the fill-in costs less than avoiding it.
constexpr int kSmallestOrderedSize = 12;

// Pairs each row with the column of its largest entry. Where nearly all rows get a column of their own,
// as in a discretised field, those entries make a good diagonal; otherwise the result is empty.
std::vector<int> DominantColumns(const SparsePattern& pattern, std::span<const Real> values) {
  const int size = pattern.RowCount();
  std::vector<int> column_of(size, PivotOrder::kAnyColumn);
  std::vector<char> taken(size);
  std::vector<int> unpaired;
  for (int row = 0; row < size; ++row) {
    const auto first = values.begin() + pattern.RowStarts[row];
    const auto last = values.begin() + pattern.RowStarts[row + 1];
    const auto largest =
        std::max_element(first, last, [](Real a, Real b) { return std::abs(a) < std::abs(b); });
    if (largest == last || taken[pattern.Columns[largest - values.begin()]]) {
      unpaired.push_back(row);
      continue;
    }
    column_of[row] = pattern.Columns[largest - values.begin()];
    taken[column_of[row]] = true;
  }
  if (std::ssize(unpaired) > size / 10) return {};

  int column = 0;
  for (int row : unpaired) {
    while (taken[column]) ++column;
    column_of[row] = column++;
  }
  return column_of;
}

// Minimum degree for pivots known in advance. Amestoy, Davis and Duff, SIAM J. Matrix Anal. Appl. 17
// (1996) 886. Leaves `order` alone when the library fails.
void OrderForPivots(const SparsePattern& pattern, const std::vector<int>& column_of, PivotOrder& order) {
  const int size = pattern.RowCount();
  std::vector<int> row_of(size);
  for (int row = 0; row < size; ++row) row_of[column_of[row]] = row;
  std::vector<int> neighbours = pattern.Columns;
  for (int& column : neighbours) column = row_of[column];

  std::vector<int> rows(size);
  std::array<double, AMD_INFO> statistics{};
  if (amd_order(size, pattern.RowStarts.data(), neighbours.data(), rows.data(), nullptr, statistics.data()) >=
      AMD_OK) {
    order.Rows = std::move(rows);
    // L can hold no more than the whole lower triangle.
    const double triangle = 0.5 * size * (size - 1.0);
    order.ExpectedFill = static_cast<int64_t>(std::clamp(statistics[AMD_LNZ], 0.0, triangle));
  }
}

// An order that bounds the fill-in whichever pivots are taken. Davis, Gilbert, Larimore and Ng, ACM
// Trans. Math. Softw. 30 (2004) 353. Leaves `rows` alone when the library fails.
void OrderForAnyPivots(const SparsePattern& pattern, std::vector<int>& rows) {
  const int size = pattern.RowCount();
  std::vector<int> workspace = pattern.Columns;
  workspace.resize(colamd_recommended(pattern.EntryCount(), size, size));
  std::vector<int> order = pattern.RowStarts;
  int statistics[COLAMD_STATS];
  if (colamd(size, size, static_cast<int>(workspace.size()), workspace.data(), order.data(), nullptr,
             statistics)) {
    rows.assign(order.begin(), order.end() - 1);
  }
}

}  // namespace

PivotOrder ChoosePivotOrder(const SparsePattern& pattern, std::span<const Real> values) {
  const int size = pattern.RowCount();
  PivotOrder order{std::vector<int>(size), std::vector<int>(size, PivotOrder::kAnyColumn),
                   std::vector<int>(size)};
  std::iota(order.Rows.begin(), order.Rows.end(), 0);
  for (int column : pattern.Columns) ++order.ColumnLengths[column];
  if (size < kSmallestOrderedSize) return order;

  if (std::vector<int> columns = DominantColumns(pattern, values); !columns.empty()) {
    OrderForPivots(pattern, columns, order);
    order.PreferredColumns = std::move(columns);
  } else {
    OrderForAnyPivots(pattern, order.Rows);
  }
  return order;
}

}  // namespace zor
