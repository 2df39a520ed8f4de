#include "engine/solver/block_partition.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <limits>
#include <numeric>
#include <span>

namespace zor {
namespace {

// Moves rows so that position i holds a row with an entry in column i wherever that is possible:
// depth-first augmenting paths with a look-ahead. Duff, ACM Trans. Math. Softw. 7 (1981) 315.
// A column tries its rows from the last to the first.
//
// A search reads, for each entry of a column, where its row stands and whether that position was reached,
// so both are kept with the row: the mark of a position moves to whichever row comes to stand there. The
// row keeps where the rows of the column at its position are listed too, so that a step goes from a row
// straight to the rows it may enter next. Each column lists its rows in the order they are tried, closed by
// a mark, so that neither a record nor a step needs to know where a column ends: a record of 16-bit indices
// takes 8 bytes, and more of them stay in the cache. Whether a row is assigned is asked only by the
// look-ahead, and is kept apart. A search waits on each row and position that it reads: `Index` is the
// narrowest type that holds them, so that as many of them as can be lie in the cache.
template <typename Index>
class Transversal {
 public:
  Transversal(const SparsePattern& pattern, int column_count)
      : positions_(std::max(column_count, pattern.RowCount())),
        begins_(positions_),
        row_at_(positions_),
        rows_(positions_),
        is_assigned_(positions_),
        look_ahead_(positions_),
        path_(positions_),
        reached_(positions_) {
    ListRowsOfColumns(pattern);
    std::iota(row_at_.begin(), row_at_.end(), 0);
    for (int row = 0; row < positions_; ++row) rows_[row] = RecordAt(row, -1);
    for (int column = 0; column < column_count; ++column) Assign(column);
  }

  int RowAt(int position) const { return row_at_[position]; }

 private:
  // The mark of the columns that a failed search reached: no later path can lead through them.
  static constexpr Index kDeadEnd = std::numeric_limits<Index>::max();
  static constexpr Index kEndOfColumn = -1;  // closes each column's list of rows
  static constexpr Index kLookedAtAll = -1;  // the look-ahead of a column whose rows are all assigned

  struct Row {
    int Begin = 0;  // the list of the rows of the column at its position
    Index Position = 0;
    Index ReachedBy = -1;  // the search that last reached that position, or kDeadEnd
  };

  // A path never enters a position twice, so it and the rows it reached fit in room made once. A step is
  // written only when the search goes on from a column, and holds all that moving the rows of the path
  // needs: a path thousands of rows long has left the cache by the time it reaches a free row, and reading
  // its rows back from the columns' lists and their records would miss twice a step.
  struct Step {
    int Entry;       // that of the row the search went on to; the entries after it are left to try
    Index Position;  // of the column
    Index Row;       // the row entered, which moves to `Position`
  };

  // The rows of each column from the last to the first, then kEndOfColumn; the positions past the last
  // column, where surplus rows stand, list none.
  void ListRowsOfColumns(const SparsePattern& pattern) {
    std::vector<int> next(static_cast<size_t>(positions_) + 1, 0);
    for (const int column : pattern.Columns) ++next[column + 1];
    for (int column = 0; column < positions_; ++column) {
      begins_[column] = next[column] + column;
      next[column + 1] += next[column];
    }
    rows_of_columns_.assign(pattern.Columns.size() + positions_, kEndOfColumn);
    std::copy(begins_.begin(), begins_.end(), next.begin());
    for (int row = pattern.RowCount() - 1; row >= 0; --row) {
      for (const int column : pattern.Row(row)) rows_of_columns_[next[column]++] = static_cast<Index>(row);
    }
  }

  // From the last row it entered, a search goes on to the first row in the list of that row's column whose
  // position it has not reached, or else goes back on the path to the step before and tries the next row of
  // that step's column; a step with nothing left to try leaves the path. One loop, so that the depth and the
  // lists stay in registers.
  void Assign(int target) {
    Step* const path = path_.data();
    const Index* const rows = rows_of_columns_.data();
    Row* const records = rows_.data();
    int depth = 0;
    int reached = 0;
    for (int row = row_at_[target];;) {
      Row& record = records[row];
      record.ReachedBy = static_cast<Index>(target);
      reached_[reached++] = static_cast<Index>(row);
      int position = record.Position;
      if (const int free_row = UnassignedRowIn(position, record.Begin); free_row >= 0) {
        Augment(free_row, position, target, {path, static_cast<size_t>(depth)});
        return;
      }
      int entry = record.Begin;
      for (;;) {
        for (row = rows[entry]; row != kEndOfColumn; row = rows[++entry]) {
          if (records[row].ReachedBy < target) break;
        }
        if (row != kEndOfColumn) break;
        if (depth == 0) {
          for (const Index dead : std::span(reached_).first(reached)) records[dead].ReachedBy = kDeadEnd;
          return;
        }
        const Step step = path[--depth];
        entry = step.Entry + 1;
        position = step.Position;
      }
      path[depth++] = {entry, static_cast<Index>(position), static_cast<Index>(row)};
    }
  }

  // A row once assigned stays so, and the look-ahead never has to start over.
  int UnassignedRowIn(int column, int begin) {
    Index& next = look_ahead_[column];
    if (next == kLookedAtAll) return -1;
    const Index* const rows = rows_of_columns_.data() + begin;
    for (; rows[next] != kEndOfColumn; ++next) {
      if (const int row = rows[next]; !is_assigned_[row]) return row;
    }
    next = kLookedAtAll;
    return -1;
  }

  // Each row of the path moves up to the position before it, the free row to the last position of the
  // path (that of the column it was found in), and the row that stood at the target to the free row's
  // position. Only the free row becomes assigned: assigned rows stand before the target, and the rows of
  // the path stood at reached columns, whose rows are all assigned, else the look-ahead would have found one.
  void Augment(int free_row, int last_position, int target, std::span<const Step> path) {
    const int free_position = rows_[free_row].Position;
    Place(row_at_[target], free_position, rows_[free_row].ReachedBy);
    for (const Step& step : path) Place(step.Row, step.Position, static_cast<Index>(target));
    Place(free_row, last_position, static_cast<Index>(target));
    is_assigned_[free_row] = true;
  }

  void Place(int row, int position, Index reached_by) {
    row_at_[position] = static_cast<Index>(row);
    rows_[row] = RecordAt(position, reached_by);
  }

  Row RecordAt(int position, Index reached_by) const {
    return {begins_[position], static_cast<Index>(position), reached_by};
  }

  int positions_;
  std::vector<int> begins_;             // of each position's list in rows_of_columns_
  std::vector<Index> rows_of_columns_;  // see ListRowsOfColumns
  std::vector<Index> row_at_;
  std::vector<Row> rows_;
  std::vector<char> is_assigned_;  // of each row: whether its position is
  std::vector<Index> look_ahead_;  // of each column: the next entry to look at, or kLookedAtAll
  std::vector<Step> path_;
  std::vector<Index> reached_;  // rows
};

template <typename Index>
std::vector<int> RowsAtPositions(const SparsePattern& pattern, int column_count) {
  const Transversal<Index> transversal(pattern, column_count);
  std::vector<int> rows(column_count);
  for (int position = 0; position < column_count; ++position) {
    const int row = transversal.RowAt(position);
    rows[position] = row < pattern.RowCount() ? row : BlockPartition::kNoRow;
  }
  return rows;
}

// The strongly connected components of the graph that leads from each position to the columns of its
// row, every component after those it depends on. Gabow, Inf. Process. Lett. 74 (2000) 107.
// A row's entries are followed from the last to the first.
class BlockSearch {
 public:
  BlockSearch(const SparsePattern& pattern, std::vector<int> rows)
      : pattern_(pattern), rows_(std::move(rows)), stack_index_(rows_.size(), kUnvisited) {}

  BlockPartition Run() {
    result_.BlockEnds.push_back(0);
    for (int root = 0; root < static_cast<int>(rows_.size()); ++root) {
      if (stack_index_[root] != kUnvisited) continue;
      Enter(root);
      while (!path_.empty()) Advance();
    }
    return std::move(result_);
  }

 private:
  static constexpr int kUnvisited = -1;
  static constexpr int kPlaced = INT_MAX;

  struct Step {
    int Node;
    std::span<const int> Remaining;
  };

  void Enter(int node) {
    stack_index_[node] = static_cast<int>(stack_.size());
    component_starts_.push_back(stack_index_[node]);
    stack_.push_back(node);
    const int row = rows_[node];
    path_.push_back({node, row == BlockPartition::kNoRow ? std::span<const int>() : pattern_.Row(row)});
  }

  void Advance() {
    Step& step = path_.back();
    if (step.Remaining.empty()) {
      if (component_starts_.back() == stack_index_[step.Node]) CloseBlock(step.Node);
      path_.pop_back();
      return;
    }
    const int next = step.Remaining.back();
    step.Remaining = step.Remaining.first(step.Remaining.size() - 1);
    if (stack_index_[next] == kUnvisited) return Enter(next);
    while (component_starts_.back() > stack_index_[next]) component_starts_.pop_back();
  }

  void CloseBlock(int root) {
    component_starts_.pop_back();
    Place(root);
    for (; stack_.back() != root; stack_.pop_back()) Place(stack_.back());
    stack_.pop_back();
    result_.BlockEnds.push_back(static_cast<int>(result_.Rows.size()));
  }

  void Place(int node) {
    stack_index_[node] = kPlaced;
    result_.Rows.push_back(rows_[node]);
    result_.Columns.push_back(node);
  }

  const SparsePattern& pattern_;
  std::vector<int> rows_;
  std::vector<int> stack_index_;
  std::vector<int> stack_;
  std::vector<int> component_starts_;
  std::vector<Step> path_;
  BlockPartition result_;
};

}  // namespace

BlockPartition PartitionIntoBlocks(const SparsePattern& pattern, int column_count) {
  // An equation set has at most 12,000 variables, so its indices fit in 16 bits; the marks take one value
  // more than there are positions.
  const bool is_small = std::max(column_count, pattern.RowCount()) < std::numeric_limits<int16_t>::max();
  return BlockSearch(pattern, is_small ? RowsAtPositions<int16_t>(pattern, column_count)
                                       : RowsAtPositions<int>(pattern, column_count))
      .Run();
}

}  // namespace zor
