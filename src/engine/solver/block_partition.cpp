#include "engine/solver/block_partition.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace zor {
namespace {

// Moves rows so that position i holds a row with an entry in column i wherever that is possible:
// depth-first augmenting paths with a look-ahead. Duff, ACM Trans. Math. Softw. 7 (1981) 315.
// A column tries its rows from the last to the first.
class Transversal {
 public:
  Transversal(const SparsePattern& pattern, int column_count)
      : columns_(pattern.Transposed(column_count)),
        row_at_(std::max(column_count, pattern.RowCount())),
        assigned_(row_at_.size()),
        look_ahead_(columns_.RowStarts.begin() + 1, columns_.RowStarts.end()),
        visited_by_(column_count, -1) {
    std::iota(row_at_.begin(), row_at_.end(), 0);
    position_of_ = row_at_;
    for (int column = 0; column < column_count; ++column) Assign(column);
  }

  int RowAt(int position) const { return row_at_[position]; }

 private:
  // The mark of the columns that a failed search reached: no later path can lead through them.
  static constexpr int kDeadEnd = INT_MAX;

  struct Step {
    int Column;
    int Entry;  // one past the next entry to try
  };

  void Assign(int target) {
    path_.clear();
    reached_.clear();
    for (int column = target; column >= 0; column = NextColumn(target)) {
      visited_by_[column] = target;
      reached_.push_back(column);
      path_.push_back({column, columns_.RowStarts[column + 1]});
      if (const int free_position = UnassignedPositionIn(column); free_position >= 0) {
        Augment(free_position, target);
        return;
      }
    }
    for (int column : reached_) visited_by_[column] = kDeadEnd;
  }

  // An assigned row stays assigned, so the look-ahead never has to start over.
  int UnassignedPositionIn(int column) {
    for (int& entry = look_ahead_[column]; entry > columns_.RowStarts[column]; --entry) {
      const int position = position_of_[columns_.Columns[entry - 1]];
      if (!assigned_[position]) return position;
    }
    return -1;
  }

  int NextColumn(int target) {
    for (; !path_.empty(); path_.pop_back()) {
      Step& step = path_.back();
      while (step.Entry > columns_.RowStarts[step.Column]) {
        const int column = position_of_[columns_.Columns[--step.Entry]];
        if (visited_by_[column] < target) return column;
      }
    }
    return -1;
  }

  void Augment(int free_position, int target) {
    SwapRows(free_position, target);
    for (; path_.size() > 1; path_.pop_back()) SwapRows(path_.back().Column, target);
    assigned_[target] = true;
  }

  void SwapRows(int a, int b) {
    std::swap(row_at_[a], row_at_[b]);
    position_of_[row_at_[a]] = a;
    position_of_[row_at_[b]] = b;
  }

  SparsePattern columns_;
  std::vector<int> row_at_;
  std::vector<int> position_of_;
  std::vector<char> assigned_;
  std::vector<int> look_ahead_;
  std::vector<int> visited_by_;
  std::vector<Step> path_;
  std::vector<int> reached_;
};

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
  const Transversal transversal(pattern, column_count);
  std::vector<int> rows(column_count);
  for (int position = 0; position < column_count; ++position) {
    const int row = transversal.RowAt(position);
    rows[position] = row < pattern.RowCount() ? row : BlockPartition::kNoRow;
  }
  return BlockSearch(pattern, std::move(rows)).Run();
}

}  // namespace zor
