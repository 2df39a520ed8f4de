/*
 * Transposes a pattern by a counting sort: entries are counted per column, summed into row starts,
 * then dealt out.
 */
#include "engine/solver/sparse_pattern.h"

#include <numeric>

namespace zor {

SparsePattern SparsePattern::Transposed(int column_count) const {
  SparsePattern result;
  result.RowStarts.assign(column_count + 1, 0);
  for (int column : Columns) ++result.RowStarts[column + 1];
  std::partial_sum(result.RowStarts.begin(), result.RowStarts.end(), result.RowStarts.begin());

  result.Columns.resize(Columns.size());
  // Rows are visited in rising order, so each result row comes out sorted.
  std::vector<int> next = result.RowStarts;
  for (int row = 0; row < RowCount(); ++row) {
    for (int column : Row(row)) result.Columns[next[column]++] = row;
  }
  return result;
}

}  // namespace zor
