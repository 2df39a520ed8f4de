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
// row keeps the entries of the column at its position too, so that a step goes from a row straight to the
// rows it may enter next, with no wait on the column's starts in between. Whether a row is assigned is
// asked only by the look-ahead, and is kept apart. A search waits on each row and position that it reads:
// `Index` is the narrowest type that holds them, so that as many of them as can be lie in the cache.
template <typename Index>
class Transversal {
 public:
  Transversal(const SparsePattern& pattern, int column_count)
      : Transversal(pattern.Transposed(column_count), std::max(column_count, pattern.RowCount()),
                    column_count) {}

  int RowAt(int position) const { return row_at_[position]; }

 private:
  // The mark of the columns that a failed search reached: no later path can lead through them.
  static constexpr Index kDeadEnd = std::numeric_limits<Index>::max();

  struct Row {
    int First = 0;  // the entries of the column at its position: First .. End - 1
    int End = 0;
    Index Position = 0;
    Index ReachedBy = -1;  // the search that last reached that position, or kDeadEnd
  };

  // A path never enters a position twice, so it and the rows it reached fit in room made once. A step is
  // what the search comes back to: the entries of its column that are left to try. The step being tried is
  // written there only when the search goes on from it, and the rows and columns of the path are found
  // again from the steps only once it reaches a free row, so that a step costs one small write and no
  // read back.
  struct Step {
    int First;  // the column's first entry
    int Entry;  // one past the next entry to try; on the path, that of the row the search went on to
  };

  Transversal(SparsePattern columns, int positions, int column_count)
      : starts_(std::move(columns.RowStarts)),
        rows_of_columns_(columns.Columns.begin(), columns.Columns.end()),
        row_at_(positions),
        rows_(positions),
        is_assigned_(positions),
        look_ahead_(starts_.begin() + 1, starts_.end()),
        path_(positions),
        reached_(positions) {
    // The positions past the last column, where surplus rows stand, have no entries.
    starts_.resize(static_cast<size_t>(positions) + 1, starts_.back());
    std::iota(row_at_.begin(), row_at_.end(), 0);
    for (int row = 0; row < positions; ++row) rows_[row] = RecordAt(row, -1);
    for (int column = 0; column < column_count; ++column) Assign(column);
  }

  void Assign(int target) {
    Step* const path = path_.data();
    int depth = 0;
    int reached = 0;
    for (int row = row_at_[target]; row >= 0;) {
      Row& record = rows_[row];
      record.ReachedBy = static_cast<Index>(target);
      reached_[reached++] = static_cast<Index>(row);
      const Step step = {record.First, record.End};
      if (const int free_row = UnassignedRowIn(record.Position, step.First); free_row >= 0) {
        Augment(free_row, target, {path, static_cast<size_t>(depth)});
        return;
      }
      row = NextRow(step, path, depth, target);
    }
    for (const Index row : std::span(reached_).first(reached)) rows_[row].ReachedBy = kDeadEnd;
  }

  // A row once assigned stays so, and the look-ahead never has to start over.
  int UnassignedRowIn(int column, int first) {
    const Index* const rows = rows_of_columns_.data();
    for (int& entry = look_ahead_[column]; entry > first; --entry) {
      const int row = rows[entry - 1];
      if (!is_assigned_[row]) return row;
    }
    return -1;
  }

  // The row whose position the search enters next, from the step just taken or else from those before it,
  // which go back on the path; steps with nothing left to try leave it.
  int NextRow(Step step, Step* path, int& depth, int target) {
    const Index* const rows = rows_of_columns_.data();
    const Row* const records = rows_.data();
    for (;;) {
      while (step.Entry > step.First) {
        const int row = rows[--step.Entry];
        if (records[row].ReachedBy < target) {
          path[depth++] = step;
          return row;
        }
      }
      if (depth == 0) return -1;
      step = path[--depth];
    }
  }

  // Each row of the path moves up to the position before it, the free row to the last position of the
  // path, and the row that stood at the target to the free row's position. Each step of `path` leads to the
  // next row of the path.
  void Augment(int free_row, int target, std::span<const Step> path) {
    const Index* const rows = rows_of_columns_.data();
    const int free_position = rows_[free_row].Position;
    Place(row_at_[target], free_position, rows_[free_row].ReachedBy, false);
    int previous = target;
    for (const Step& step : path) {
      const int row = rows[step.Entry];
      const int column = rows_[row].Position;
      Place(row, previous, static_cast<Index>(target), true);
      previous = column;
    }
    Place(free_row, previous, static_cast<Index>(target), true);
  }

  void Place(int row, int position, Index reached_by, bool assigned) {
    row_at_[position] = static_cast<Index>(row);
    rows_[row] = RecordAt(position, reached_by);
    is_assigned_[row] = assigned;
  }

  Row RecordAt(int position, Index reached_by) const {
    return {starts_[position], starts_[position + 1], static_cast<Index>(position), reached_by};
  }

  std::vector<int> starts_;             // of each position's entries in rows_of_columns_
  std::vector<Index> rows_of_columns_;  // for each column the rows with an entry in it, ascending
  std::vector<Index> row_at_;
  std::vector<Row> rows_;
  std::vector<char> is_assigned_;  // of each row: whether its position is
  std::vector<int> look_ahead_;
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
