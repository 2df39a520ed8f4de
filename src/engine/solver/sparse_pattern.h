#pragma once

#include <span>
#include <vector>

namespace zor {

// Where a sparse matrix has entries, row after row. Rows and columns count from 0. Values are kept
// beside it, in a vector parallel to `Columns`.
struct SparsePattern {
  std::vector<int> RowStarts{0};
  std::vector<int> Columns;

  int RowCount() const { return static_cast<int>(RowStarts.size()) - 1; }
  int EntryCount() const { return static_cast<int>(Columns.size()); }
  std::span<const int> Row(int row) const {
    return {Columns.data() + RowStarts[row], Columns.data() + RowStarts[row + 1]};
  }

  // Closes the row whose entries have been appended to `Columns`.
  void EndRow() { RowStarts.push_back(EntryCount()); }
};

}  // namespace zor
