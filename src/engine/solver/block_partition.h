#pragma once

#include <vector>

#include "engine/solver/sparse_pattern.h"

namespace zor {

// A block triangular form: rows and columns placed so that the rows of a block have entries only in
// the columns of that block and of earlier ones.
struct BlockPartition {
  static constexpr int kNoRow = -1;

  std::vector<int> Rows;       // the row at each position; kNoRow where there are too few rows
  std::vector<int> Columns;    // the column at each position
  std::vector<int> BlockEnds;  // block b (from 1) holds the positions BlockEnds[b-1] .. BlockEnds[b]-1
};

// There is one position for each column, so surplus rows are left out. The order of the entries
// within a row decides between equally good orders of the blocks, and with it the block numbers
// that a user sees.
BlockPartition PartitionIntoBlocks(const SparsePattern& pattern, int column_count);

}  // namespace zor
