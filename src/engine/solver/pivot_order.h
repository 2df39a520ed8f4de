#pragma once

#include <cstdint>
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
  // The entries of L, and as many of U, that the preferred pivots make, where the order knows; else 0.
  int64_t ExpectedFill = 0;
};

PivotOrder ChoosePivotOrder(const SparsePattern& pattern, std::span<const Real> values);

}  // namespace zor
