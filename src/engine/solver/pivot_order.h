#pragma once

#include <span>
#include <vector>

#include "engine/platform/real.h"
#include "engine/solver/sparse_pattern.h"

namespace zor {

// How to eliminate a square matrix with little fill-in.
struct PivotOrder {
  static constexpr int kAnyColumn = -1;

  std::vector<int> Rows;              // the row eliminated at each step
  std::vector<int> PreferredColumns;  // by row: the pivot that the order counts on, or kAnyColumn
  std::vector<int> ColumnLengths;     // by column: its number of entries
};

PivotOrder ChoosePivotOrder(const SparsePattern& pattern, std::span<const Real> values);

}  // namespace zor
