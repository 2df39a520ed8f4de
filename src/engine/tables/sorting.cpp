/*
 * Reorders the rows of a table by one column, and the columns of the Arrays table by name.
 * SortRows sorts pairs of value and row number and moves the cells only once the order is known.
 * Text columns first have their string numbers replaced by ranks, so the same numeric sort serves
 * both kinds.
 */
#include "engine/tables/sorting.h"

#include <algorithm>
#include <map>
#include <numeric>

#include "engine/core/string_table.h"
#include "engine/equations/variable.h"
#include "engine/tables/edits.h"

namespace zor {
namespace {

struct SortKey {
  // For a string column, the rank of the text after RankTexts.
  Real Value;
  int Row;
};

// Sinks key from the hole until no child is larger, moving larger children up on the way.
// Everything below the hole must already be a heap, and entries from size on are not touched.
void SiftDown(std::vector<SortKey>& heap, SortKey key, size_t hole, size_t size) {
  for (size_t child = 2 * hole + 1; child < size; child = 2 * hole + 1) {
    if (child + 1 < size && heap[child].Value < heap[child + 1].Value) ++child;
    if (!(key.Value < heap[child].Value)) break;
    heap[hole] = heap[child];
    hole = child;
  }
  heap[hole] = key;
}

// Not std::sort: where equal keys end must be the same with every library.
void HeapSort(std::vector<SortKey>& keys) {
  // Entries in the second half have no children, so building starts in the middle: with 5 keys the
  // roots are 1 and 0.
  for (size_t root = keys.size() / 2; root-- > 0;) SiftDown(keys, keys[root], root, keys.size());
  // The list must not be empty, or size() - 1 would wrap around; SortRows passes at least two
  // keys. Each pass puts the largest remaining key at the end, which gives ascending order.
  for (size_t size = keys.size() - 1; size > 0; --size) {
    const SortKey displaced = keys[size];
    keys[size] = keys.front();
    SiftDown(keys, displaced, 0, size);
  }
}

// Replaces the number of each text by its rank among the texts.
void RankTexts(std::vector<SortKey>& keys, const SortRequest& request) {
  // Texts that TextLess holds to be equal share one entry and so one rank: "b", "a", "b" become 2,
  // 1, 2. Blanks are left out and keep their huge value, which places them above every rank.
  std::map<std::string, int, decltype(request.TextLess)> ranks(request.TextLess);
  for (const SortKey& key : keys) {
    if (!IsBlank(key.Value)) ranks.try_emplace(NameByValue(key.Value));
  }
  int rank = 0;
  for (auto& entry : ranks) entry.second = ++rank;
  for (SortKey& key : keys) {
    if (!IsBlank(key.Value)) key.Value = ranks[NameByValue(key.Value)];
  }
}

void Permute(TableColumnRec& column, const std::vector<SortKey>& order, int first_row) {
  // The cells are gathered in a copy first, since writing in place would overwrite cells that are
  // still to be read.
  std::vector<TableCell> sorted;
  sorted.reserve(order.size());
  for (const SortKey& key : order) sorted.push_back(column.Cell(key.Row));
  std::copy(sorted.begin(), sorted.end(), column.Cells.begin() + (first_row - 1));
}

}  // namespace

void SortRows(TableRec& table, const SortRequest& request) {
  const int from = std::max(request.From, 1);
  // Capped at the last row, so the sum row never takes part. The default To of 0 leaves nothing to
  // sort.
  const int to = std::min(request.To, table.Rows);
  if (to <= from || !table.HasColumn(request.Column)) return;

  TableColumnRec& sorted = table.Column(request.Column);
  std::vector<SortKey> keys;
  for (int row = from; row <= to; ++row) keys.push_back({sorted.Cell(row).Value, row});
  if (sorted.IsString) RankTexts(keys, request);
  HeapSort(keys);
  // Blanks are the largest keys, so in descending order they come first.
  if (request.Descending) std::reverse(keys.begin(), keys.end());

  for (TableColumnRec& column : table.Columns) {
    if (request.AllColumns || &column == &sorted) Permute(column, keys, from);
  }
  CellsChanged(table);
}

// Finds the order of the old column numbers, moves the columns accordingly and records where each
// one went, so that the array variables can follow.
void SortArraysColumns(TableRec& table) {
  std::vector<int> order(table.Columns.size());
  std::iota(order.begin(), order.end(), 1);
  std::stable_sort(order.begin(), order.end(), [&](int first, int second) {
    return CompareArrayNames(ColumnHeaderName(table.Column(first)), ColumnHeaderName(table.Column(second))) <
           0;
  });

  std::vector<TableColumnRec> columns;
  std::vector<int> new_numbers(order.size());
  for (const int number : order) {
    columns.push_back(std::move(table.Column(number)));
    // The inverse of order, indexed by old number. Columns named C, A, B give order 2, 3, 1 and
    // new_numbers 3, 1, 2.
    new_numbers[number - 1] = static_cast<int>(columns.size());
  }
  table.Columns = std::move(columns);
  RebindArrayVariables(new_numbers);
  ColumnsChanged(table);
}

}  // namespace zor
