#pragma once

// The equations that Insert/Modify Array writes, between the comments {Array A} and {Array A end}.

#include <string>
#include <string_view>
#include <vector>

namespace zor {

inline constexpr int kMaxArrayGridSize = 200;

// The texts of the elements by row and column; empty for one without a value. All rows are equally long.
using ArrayCells = std::vector<std::vector<std::string>>;

// The main program's arrays, sorted.
std::vector<std::string> ArrayNames();

// The known values of an array, in a grid just large enough for its elements; no rows when it has none.
ArrayCells KnownArrayCells(std::string_view name);

struct ArrayBlock {
  std::string Name;
  ArrayCells Cells;
  bool RangeNotation = false;  // A[1..3]=[1,2,3], for which every cell must be filled
  size_t LineLength = 80;      // single equations go on to a new line beyond this
};

// Puts the block in the place of the array's earlier one, or else at the end of the equation text. Without
// any value it only removes the earlier one. A failure changes nothing.
bool InsertArrayBlock(const ArrayBlock& block);

}  // namespace zor
