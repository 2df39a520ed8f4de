#include "engine/solver/sparse_lu.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/solver/condition_estimate.h"

namespace zor {
namespace {

constexpr double kSmallestPivot = 1E-20;

// A pivot is chosen among the entries within this factor of the largest of their row.
constexpr double kPivotThreshold = 0.1;

// A pivot that the order counts on, or that served before, may be smaller: replacing it costs fill-in.
constexpr double kKeptPivotThreshold = 0.001;

constexpr int kStepsBetweenPolls = 64;

// The slots that a word of the map of a row of U's slots holds.
constexpr unsigned kBitsInWord = 64;

// A smaller matrix has rows of U too short for runs to pay for their upkeep.
constexpr int kSmallestSizeForRuns = 64;

// The entries that the copy of a run takes at a time. The work row and the runs' values hold one group
// less one entry past their ends, for the last group to reach into.
constexpr int kRunCopyGroup = 4;

// The order takes a large matrix's rows from all over it: the next one is fetched while a step is eliminated.
// A small one stays in the cache.
template <typename Scalar>
void PrefetchRow(const SparsePattern& pattern, std::span<const Scalar> values, int row) {
  const int start = pattern.RowStarts[row];
  const int end = pattern.RowStarts[row + 1];
  if (start == end) return;
  for (const int entry : {start, end - 1}) {
    __builtin_prefetch(values.data() + entry);
    __builtin_prefetch(pattern.Columns.data() + entry);
  }
}

}  // namespace

template <typename Scalar>
bool SparseLu<Scalar>::Factor(const SparsePattern& pattern, std::span<const Real> values,
                              const PivotOrder& order) {
  const int size = pattern.RowCount();
  if (StepCount() < size) solve_layout_found_ = false;
  if (StepCount() == 0) {
    by_runs_ = size >= kSmallestSizeForRuns && !options_.EliminateByEntries;
    PlaceColumns(order, size);
    if constexpr (kCopiesMatrix) LayOutCopyBySteps(pattern, order);
    ReserveFactors(pattern, order);
  }
  work_.Row.assign(size + kRunCopyGroup - 1, 0);
  const std::span<const Scalar> matrix = InFactorsArithmetic(pattern, values);
  step_of_slot_.resize(size, kNotPivoted);
  pivots_.resize(size);
  smallest_relative_pivot_ = 1;
  entries_finite_ = true;
  ClearMarks(size);
  if (StepCount() == 0 && !options_.FillFoundAsEliminated) {
    if (!FindExpectedFill(pattern, order)) return false;
    // The search ahead marked what each step reached: a step found again must not take them for its own.
    ClearMarks(size);
  }
  for (int step = 0; step < size; ++step) {
    if (step % kStepsBetweenPolls == kStepsBetweenPolls - 1) {
      CheckUserInterrupt();
      if (Failed()) return false;
    }
    const int row = order.Rows[step];
    if (!kCopiesMatrix && by_runs_ && step + 1 < size) PrefetchRow(pattern, matrix, order.Rows[step + 1]);
    if (step < StepCount()) {
      const Scalar row_magnitude = Scatter(pattern, matrix, step, row);
      Eliminate(step);
      const Scalar smallest_before = smallest_relative_pivot_;
      if (Gather<kChecksKeptPivot>(step, row_magnitude)) continue;
      // The pivot no longer serves: the factors are found again from this step on.
      smallest_relative_pivot_ = smallest_before;
      std::fill(work_.Row.begin(), work_.Row.end(), 0);
      DiscardFrom(step);
    }
    FindFill<kAnyOrder>(pattern.Row(row));
    SizeValues();
    const Scalar row_magnitude = Scatter(pattern, matrix, step, row);
    Eliminate(step);
    if (!ChoosePivot(step, order)) {
      DiscardFrom(step);
      singular_row_ = row;
      return false;
    }
    AddToSearch<kAnyOrder>(step);
    Gather<kTakesChosenPivot>(step, row_magnitude);
  }
  if (!solve_layout_found_) FindSolveLayout();
  return true;
}

// Finds the fill-in of the pivots that the order expects before any value is eliminated: the search has the
// caches to itself, and the elimination then goes as a refactorization does, where a pivot that does not
// serve is replaced and the fill-in found again from its step on. It stops at the first row whose expected
// pivot is not its own slot, or not in its row of U; until then each step pivots on its own slot.
//
// Stopped by the user, it leaves the steps that it has found whole, with room for their values, for the next
// factorization to go on from.
template <typename Scalar>
bool SparseLu<Scalar>::FindExpectedFill(const SparsePattern& pattern, const PivotOrder& order) {
  bool stopped = false;
  for (int step = 0; step < pattern.RowCount(); ++step) {
    if (step % kStepsBetweenPolls == kStepsBetweenPolls - 1) {
      CheckUserInterrupt();
      stopped = Failed();
      if (stopped) break;
    }
    const int row = order.Rows[step];
    const int preferred = order.PreferredColumns[row];
    if (preferred == PivotOrder::kAnyColumn || slot_of_column_[preferred] != step) break;
    if (!FindFill<kInOrder>(pattern.Row(row))) {
      lower_.RowStarts.pop_back();
      lower_.Columns.resize(lower_.RowStarts.back());
      upper_.Columns.resize(upper_.RowStarts.back());
      break;
    }
    PivotOn(step, step);
    AddToSearch<kInOrder>(step);
  }
  SizeValues();
  return !stopped;
}

// Gives the values of L and U room for their patterns, the open row's too, and the runs' values room for
// the copy of the last run to reach past them.
template <typename Scalar>
void SparseLu<Scalar>::SizeValues() {
  lower_values_.resize(lower_.Columns.size());
  upper_values_.resize(upper_.Columns.size());
  if (by_runs_) run_values_.resize(upper_.Columns.size() + kRunCopyGroup - 1);
}

// Forgets what the searches and the runs of U's rows have marked.
template <typename Scalar>
void SparseLu<Scalar>::ClearMarks(int size) {
  work_.SeenInStep.assign(size, kNotPivoted);
  if (by_runs_) work_.SlotBits.assign((static_cast<unsigned>(size) + kBitsInWord - 1) / kBitsInWord, 0);
}

// The factors grow a step at a time; held at their size from the start they are neither copied as they
// grow nor touched twice, and a small block makes one allocation for each. The fill-in is what the order
// expects, or else as much again as the matrix. (A row of U holds its pivot until the pivot is chosen: one
// more a row.)
template <typename Scalar>
void SparseLu<Scalar>::ReserveFactors(const SparsePattern& pattern, const PivotOrder& order) {
  const size_t size = pattern.RowCount();
  const size_t expected =
      order.ExpectedFill > 0 ? static_cast<size_t>(order.ExpectedFill) + size : pattern.Columns.size();
  for (std::vector<int>* columns : {&lower_.Columns, &upper_.Columns, &search_slots_})
    columns->reserve(expected);
  for (std::vector<Scalar>* factor : {&lower_values_, &upper_values_}) factor->reserve(expected);
  pivot_columns_.reserve(size);
  search_lists_.reserve(size);
  for (std::vector<int>* starts : {&lower_.RowStarts, &upper_.RowStarts}) starts->reserve(size + 1);
  if (!by_runs_) return;
  run_values_.reserve(expected);
  runs_.reserve(expected);
  run_starts_.reserve(size + 1);
  run_starts_.assign(1, 0);
  continues_stretch_.reserve(size);
  stretch_lengths_.reserve(expected);
}

// Gives each column the step at which the order expects it to pivot; the columns that no preferred pivot
// names take the steps left over, in their order.
template <typename Scalar>
void SparseLu<Scalar>::PlaceColumns(const PivotOrder& order, int size) {
  slot_of_column_.assign(size, kNotPivoted);
  const auto preferred = [&](int step) { return order.PreferredColumns[order.Rows[step]]; };
  for (int step = 0; step < size; ++step) {
    if (const int column = preferred(step);
        column != PivotOrder::kAnyColumn && slot_of_column_[column] == kNotPivoted)
      slot_of_column_[column] = step;
  }
  int column = 0;
  for (int step = 0; step < size; ++step) {
    if (const int taken = preferred(step); taken != PivotOrder::kAnyColumn && slot_of_column_[taken] == step)
      continue;
    while (slot_of_column_[column] != kNotPivoted) ++column;
    slot_of_column_[column] = step;
  }
  column_of_slot_.resize(size);
  for (column = 0; column < size; ++column) column_of_slot_[slot_of_column_[column]] = column;
}

template <typename Scalar>
void SparseLu<Scalar>::DiscardFrom(int step) {
  solve_layout_found_ = false;
  for (; StepCount() > step; pivot_columns_.pop_back())
    step_of_slot_[slot_of_column_[pivot_columns_.back()]] = kNotPivoted;
  for (SparsePattern* factor : {&lower_, &upper_}) {
    factor->RowStarts.resize(step + 1);
    factor->Columns.resize(factor->RowStarts.back());
  }
  if (by_runs_) {
    runs_.resize(run_starts_[step]);
    run_starts_.resize(step + 1);
    continues_stretch_.resize(step);
    stretch_lengths_.resize(std::min(stretch_lengths_.size(), lower_.Columns.size()));
    shared_layouts_.clear();
    shared_groups_.clear();
  }
  // What was pruned may have been reached through the steps discarded.
  ResetSearchLists();
}

// Each step's list becomes its whole row of U.
template <typename Scalar>
void SparseLu<Scalar>::ResetSearchLists() {
  search_slots_ = upper_.Columns;
  search_lists_.resize(StepCount());
  for (int step = 0; step < StepCount(); ++step)
    search_lists_[step] = {upper_.RowStarts[step], upper_.RowStarts[step + 1]};
  search_slots_pruned_ = 0;
}

template <typename Scalar>
void SparseLu<Scalar>::LayOutCopyBySteps(const SparsePattern& pattern, const PivotOrder& order) {
  // The order takes the rows from all over the matrix: the one a few steps on is fetched meanwhile.
  constexpr int kRowsAhead = 8;
  const int size = pattern.RowCount();
  copy_row_starts_.resize(size + 1);
  copy_slots_.resize(pattern.Columns.size());
  copy_of_row_.resize(size);
  int copied = 0;
  for (int step = 0; step < size; ++step) {
    if (step + kRowsAhead < size)
      __builtin_prefetch(pattern.Columns.data() + pattern.RowStarts[order.Rows[step + kRowsAhead]]);
    const int row = order.Rows[step];
    copy_row_starts_[step] = copied;
    copy_of_row_[row] = copied;
    for (const int column : pattern.Row(row)) copy_slots_[copied++] = slot_of_column_[column];
  }
  copy_row_starts_[size] = copied;
}

// The matrix in the arithmetic of the factors. 80-bit numbers converted in the order in which they lie cost
// several times less than a row at a time in the order's sequence; the rows are written where the copy
// wants them.
template <typename Scalar>
std::span<const Scalar> SparseLu<Scalar>::InFactorsArithmetic(const SparsePattern& pattern,
                                                              std::span<const Real> values) {
  if constexpr (!kCopiesMatrix) {
    return values;
  } else {
    work_.Matrix.resize(values.size());
    for (int row = 0; row < pattern.RowCount(); ++row) {
      std::copy(values.begin() + pattern.RowStarts[row], values.begin() + pattern.RowStarts[row + 1],
                work_.Matrix.begin() + copy_of_row_[row]);
    }
    return work_.Matrix;
  }
}

namespace {

// Spreads entries over the work row, each at the slot that `slot_of` gives its index, and returns the
// largest magnitude. Whether every entry is finite costs nothing here, where the refinement would read the
// whole matrix again to know it.
template <typename Scalar, typename SlotOf>
[[gnu::always_inline]] inline Scalar Spread(const Scalar* values, int start, int end, Scalar* row,
                                            SlotOf slot_of, bool& finite) {
  Scalar largest = 0;
  for (int entry = start; entry < end; ++entry) {
    const Scalar value = values[entry];
    row[slot_of(entry)] = value;
    largest = std::max(largest, std::abs(value));
    finite &= std::abs(value) <= std::numeric_limits<Scalar>::max();
  }
  return largest;
}

}  // namespace

// Spreads step's row of the matrix over the work row and returns its largest magnitude.
template <typename Scalar>
Scalar SparseLu<Scalar>::Scatter(const SparsePattern& pattern, std::span<const Scalar> matrix, int step,
                                 int row) {
  bool finite = true;
  Scalar largest = 0;
  if constexpr (kCopiesMatrix) {
    const int* const slots = copy_slots_.data();
    largest = Spread(
        matrix.data(), copy_row_starts_[step], copy_row_starts_[step + 1], work_.Row.data(),
        [slots](int entry) { return slots[entry]; }, finite);
  } else {
    const int* const columns = pattern.Columns.data();
    const int* const slot_of_column = slot_of_column_.data();
    largest = Spread(
        matrix.data(), pattern.RowStarts[row], pattern.RowStarts[row + 1], work_.Row.data(),
        [=](int entry) { return slot_of_column[columns[entry]]; }, finite);
  }
  entries_finite_ = entries_finite_ && finite;
  return largest;
}

// Appends the pattern of the next step to L and U: the earlier steps that its row reaches, and the
// columns that are still free. The search goes by slot: the marks and steps that it looks up for a row of
// U lie together.
//
// Returns whether the row of U holds the step's own slot. In order, the step pivots on it: it is left out
// of U, where it would only be taken out again.
template <typename Scalar>
template <bool kSlotsInOrder>
bool SparseLu<Scalar>::FindFill(std::span<const int> columns) {
  const int step = StepCount();
  // Held here: the stores of the search could otherwise be taken to change them.
  int* const seen = work_.SeenInStep.data();
  const int* const step_of_slot = step_of_slot_.data();
  const int* const search = search_slots_.data();
  const SearchList* const lists = search_lists_.data();
  // A step is searched from once at most: the stack holds the row and every earlier step at most.
  if (std::ssize(work_.Search) <= step) work_.Search.resize(slot_of_column_.size() + 1);
  SearchStep* const stack = work_.Search.data();
  // The row's own columns are taken as those of a step that is not one of L's.
  work_.RowSlots.resize(columns.size());
  std::transform(columns.begin(), columns.end(), work_.RowSlots.begin(),
                 [slot_of_column = slot_of_column_.data()](int column) { return slot_of_column[column]; });
  // The step being searched from is held in registers; the stack holds those that it interrupted.
  int from = kNotPivoted;
  const int* next = work_.RowSlots.data();
  const int* end = next + columns.size();
  int depth = 0;
  // The slot that the order expects this step to pivot on is left unmarked, so that the search stops at it
  // in every list that holds it: where it stands is where AddToSearch prunes, without looking for it.
  work_.ExpectedIn.clear();
  bool expected_seen = false;
  bool own_slot_found = false;
  for (;;) {
    while (next != end && seen[*next] == step) ++next;
    if (next == end) {
      if (depth == 0) break;
      lower_.Columns.push_back(from);
      const SearchStep& interrupted = stack[--depth];
      from = interrupted.Step;
      next = interrupted.Next;
      end = interrupted.End;
      continue;
    }
    const int slot = *next++;
    if (slot != step) {
      seen[slot] = step;
    } else {
      if (from != kNotPivoted) work_.ExpectedIn.push_back({from, static_cast<int>(next - 1 - search)});
      if (std::exchange(expected_seen, true)) continue;
    }
    const int earlier = kSlotsInOrder ? (slot < step ? slot : kNotPivoted) : step_of_slot[slot];
    if (earlier == kNotPivoted) {
      if (slot == step) {
        own_slot_found = true;
        if (kSlotsInOrder) continue;
      }
      upper_.Columns.push_back(slot);
    } else {
      stack[depth++] = {from, next, end};
      from = earlier;
      next = search + lists[earlier].Start;
      end = search + lists[earlier].End;
    }
  }
  std::reverse(lower_.Columns.begin() + lower_.RowStarts.back(), lower_.Columns.end());
  lower_.EndRow();
  return own_slot_found;
}

// Adds the new row of U to the search lists and prunes those of the steps that it reached.
//
// Symmetric pruning (Eisenstat and Liu, SIAM J. Matrix Anal. Appl. 14 (1993) 253), restricted so that the
// search keeps its order. When step k has reached step j and its pivot column p stands in row j of U, every
// column of row j that is still free was reached from row j while step k searched, so it is in row k of U:
// p leads to it. Such a column is dropped where it stands after p in row j: the search, which takes a row's
// columns in order, will have seen everything that p leads to before it comes to them.
template <typename Scalar>
template <bool kSlotsInOrder>
void SparseLu<Scalar>::AddToSearch(int step) {
  const int start = upper_.RowStarts[step];
  search_lists_.push_back({static_cast<int>(search_slots_.size()),
                           static_cast<int>(search_slots_.size()) + upper_.RowStarts[step + 1] - start});
  search_slots_.insert(search_slots_.end(), upper_.Columns.begin() + start, upper_.Columns.end());
  if (options_.UnprunedFillSearch) return;

  if (const int pivot_slot = slot_of_column_[pivot_columns_[step]]; pivot_slot == step) {
    // The search found the lists that hold the expected pivot; no other earlier step's list holds it.
    for (const ExpectedAt at : work_.ExpectedIn) PruneAfter<kSlotsInOrder>(at.Step, at.Position, step);
  } else {
    for (int earlier : lower_.Row(step)) {
      const auto first = search_slots_.begin() + search_lists_[earlier].Start;
      const auto last = search_slots_.begin() + search_lists_[earlier].End;
      if (const auto pivot = std::find(first, last, pivot_slot); pivot != last)
        PruneAfter<kAnyOrder>(earlier, static_cast<int>(pivot - search_slots_.begin()), step);
    }
  }
  if (search_slots_pruned_ > std::ssize(search_slots_) - search_slots_pruned_) PackSearchLists();
}

// Drops from an earlier step's list the free slots that follow the new pivot's. In order, the slots after
// the new step's are the free ones.
template <typename Scalar>
template <bool kSlotsInOrder>
void SparseLu<Scalar>::PruneAfter(int earlier, int pivot_position, int step) {
  SearchList& list = search_lists_[earlier];
  const auto last = search_slots_.begin() + list.End;
  const auto kept = std::remove_if(search_slots_.begin() + pivot_position + 1, last, [&](int slot) {
    return kSlotsInOrder ? slot > step : step_of_slot_[slot] == kNotPivoted;
  });
  search_slots_pruned_ += static_cast<int>(last - kept);
  list.End = static_cast<int>(kept - search_slots_.begin());
}

// Moves the lists together, each in its order: the search finds the same steps in the same order.
template <typename Scalar>
void SparseLu<Scalar>::PackSearchLists() {
  const auto slots = search_slots_.begin();
  int packed = 0;
  for (SearchList& list : search_lists_) {
    const int length = list.End - list.Start;
    if (list.Start != packed) std::copy(slots + list.Start, slots + list.End, slots + packed);
    list = {packed, packed + length};
    packed += length;
  }
  search_slots_.resize(packed);
  search_slots_pruned_ = 0;
}

namespace {

using Double2 = double __attribute__((vector_size(16)));
using Double4 = double __attribute__((vector_size(32)));

// The numbers that a group of lanes holds: one for a plain number.
template <typename Lanes>
constexpr int kWidthOf = 1;
template <>
constexpr int kWidthOf<Double2> = 2;

// A group of lanes that lie together in the work row, from `Slot` on, their subtrahends from `At` on in
// each row's values.
template <typename Lanes, typename Scalar>
struct LanesAt {
  int Slot;
  int At;

  void Load(const Scalar* row, Lanes& entries) const { std::memcpy(&entries, row + Slot, sizeof entries); }
  void Store(Scalar* row, const Lanes& entries) const { std::memcpy(row + Slot, &entries, sizeof entries); }
};

// row[groups] -= multipliers[i] * values[i][groups' At, ...) for each i in turn: a product and a difference
// an entry and row, each rounded as on its own. The row's entries are loaded and stored once; groups side
// by side share each row's multiplier and pointer and hide the differences' latency.
template <typename Lanes, int kGroups, typename Scalar, typename Group>
[[gnu::always_inline]] inline void SubtractLanes(Scalar* row, const Group* groups,
                                                 const Scalar* const* values, const Scalar* multipliers,
                                                 int count) {
  Lanes entries[kGroups];
#pragma GCC unroll 4
  for (int group = 0; group < kGroups; ++group) groups[group].Load(row, entries[group]);
  for (int i = 0; i < count; ++i) {
    const Scalar* const from = values[i];
#pragma GCC unroll 4
    for (int group = 0; group < kGroups; ++group) {
      Lanes subtrahend;
      std::memcpy(&subtrahend, from + groups[group].At, sizeof subtrahend);
      entries[group] -= multipliers[i] * subtrahend;
    }
  }
#pragma GCC unroll 4
  for (int group = 0; group < kGroups; ++group) groups[group].Store(row, entries[group]);
}

// The groups side by side of row[0, groups x lanes), whose subtrahends start at `at`.
template <typename Lanes, int kGroups, typename Scalar>
[[gnu::always_inline]] inline void SubtractLanes(Scalar* row, const Scalar* const* values, int at,
                                                 const Scalar* multipliers, int count) {
  constexpr int kWidth = kWidthOf<Lanes>;
  LanesAt<Lanes, Scalar> groups[kGroups];
#pragma GCC unroll 4
  for (int group = 0; group < kGroups; ++group) groups[group] = {group * kWidth, at + group * kWidth};
  SubtractLanes<Lanes, kGroups>(row, groups, values, multipliers, count);
}

// Subtracts from row[0, length) as many whole groups of lanes as it holds; returns where it stopped.
template <typename Lanes, typename Scalar>
[[gnu::always_inline]] inline int SubtractGroups(Scalar* row, int length, const Scalar* const* values, int at,
                                                 const Scalar* multipliers, int count) {
  constexpr int kWidth = kWidthOf<Lanes>;
  int k = 0;
  for (; k + 4 * kWidth <= length; k += 4 * kWidth)
    SubtractLanes<Lanes, 4>(row + k, values, at + k, multipliers, count);
  if (k + 2 * kWidth <= length) {
    SubtractLanes<Lanes, 2>(row + k, values, at + k, multipliers, count);
    k += 2 * kWidth;
  }
  if (k + kWidth <= length) {
    SubtractLanes<Lanes, 1>(row + k, values, at + k, multipliers, count);
    k += kWidth;
  }
  return k;
}

// Subtracts from the work row's runs the multiples of `count` rows whose values for those runs start at
// values[0, count), in turn, as many entries at a time as `Lanes` holds.
template <typename Lanes, typename Scalar, typename Runs>
[[gnu::always_inline]] inline void SubtractMultiplesBy(Scalar* row, const Runs& runs,
                                                       const Scalar* const* values, const Scalar* multipliers,
                                                       int count) {
  int at = 0;
  for (const auto run : runs) {
    Scalar* const first = row + run.First;
    for (int k = SubtractGroups<Lanes>(first, run.Length, values, at, multipliers, count); k < run.Length;
         ++k)
      SubtractLanes<Scalar, 1>(first + k, values, at + k, multipliers, count);
    at += run.Length;
  }
}

#ifdef __x86_64__
using DoublesAt = LanesAt<double, double>;
using FourAt = LanesAt<Double4, double>;

// Four entries of the work row at slots of their own, whose subtrahends stand side by side from `At` on:
// a run's last few entries and the next runs' first.
struct GatheredAt {
  int Slots[4];
  int At;

  void Load(const double* row, Double4& entries) const {
    entries = Double4{row[Slots[0]], row[Slots[1]], row[Slots[2]], row[Slots[3]]};
  }
  void Store(double* row, const Double4& entries) const {
#pragma GCC unroll 4
    for (int lane = 0; lane < 4; ++lane) row[Slots[lane]] = entries[lane];
  }
};

// Up to four groups, at once.
template <typename Lanes, typename Group>
[[gnu::always_inline]] inline void SubtractFewGroups(double* row, const Group* groups, int group_count,
                                                     const double* const* values, const double* multipliers,
                                                     int count) {
  switch (group_count) {
    case 4:
      return SubtractLanes<Lanes, 4>(row, groups, values, multipliers, count);
    case 3:
      return SubtractLanes<Lanes, 3>(row, groups, values, multipliers, count);
    case 2:
      return SubtractLanes<Lanes, 2>(row, groups, values, multipliers, count);
    case 1:
      return SubtractLanes<Lanes, 1>(row, groups, values, multipliers, count);
    default:
      return;
  }
}

// The groups of a kind, four at a time, each taken from its laid-out form by `make`.
template <typename Lanes, typename LaneGroup, typename Make>
[[gnu::target("avx2"), gnu::always_inline]] inline void SubtractInFours(double* row, const LaneGroup* groups,
                                                                        int group_count, Make make,
                                                                        const double* const* values,
                                                                        const double* multipliers,
                                                                        int count) {
  constexpr int kTogether = 4;
  for (int first = 0; first < group_count; first += kTogether) {
    decltype(make(groups[0])) together[kTogether];
    const int taken = std::min(kTogether, group_count - first);
    for (int k = 0; k < taken; ++k) together[k] = make(groups[first + k]);
    SubtractFewGroups<Lanes>(row, together, taken, values, multipliers, count);
  }
}

// Four doubles at a time where the processor has them: the same products and differences, and no fused
// multiply-add, which would round them differently. The groups were laid out once for the row of U
// (SharedLayout): where the runs' lengths would decide a branch an entry, the groups only count.
template <typename LaneGroup, typename SharedLayout>
[[gnu::target("avx2")]] void SubtractMultiplesAvx2(double* row, const LaneGroup* groups,
                                                   const SharedLayout& layout, const double* const* values,
                                                   const double* multipliers, int count) {
  const auto four = [](const LaneGroup& group) { return FourAt{group.Slots[0], group.At}; };
  const auto gathered = [](const LaneGroup& group) {
    return GatheredAt{{group.Slots[0], group.Slots[1], group.Slots[2], group.Slots[3]}, group.At};
  };
  const auto one = [](const LaneGroup& group) { return DoublesAt{group.Slots[0], group.At}; };
  SubtractInFours<Double4>(row, groups, layout.Fours, four, values, multipliers, count);
  groups += layout.Fours;
  SubtractInFours<Double4>(row, groups, layout.Gathered, gathered, values, multipliers, count);
  groups += layout.Gathered;
  SubtractInFours<double>(row, groups, layout.Ones, one, values, multipliers, count);
}

bool HasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}
const bool kHasAvx2 = HasAvx2();
#endif

// Where the processor has no AVX2, and for 80-bit numbers.
template <typename Scalar, typename Runs>
[[gnu::always_inline]] inline void SubtractMultiples(Scalar* row, const Runs& runs,
                                                     const Scalar* const* values, const Scalar* multipliers,
                                                     int count) {
  if constexpr (std::is_same_v<Scalar, double>) {
    SubtractMultiplesBy<Double2>(row, runs, values, multipliers, count);
  } else {
    SubtractMultiplesBy<Scalar>(row, runs, values, multipliers, count);
  }
}

// row[0, length) -= multiplier * values[0, length): a run of a row of U, for 80-bit numbers.
template <typename Scalar>
[[gnu::always_inline]] inline void SubtractMultiple(Scalar* row, const Scalar* values, int length,
                                                    Scalar multiplier) {
  for (int k = 0; k < length; ++k) row[k] -= multiplier * values[k];
}

// A row of a stretch's triangle: row[pivot + 1, end) -= multiplier * values[1, end - pivot), where `pivot` is
// the slot of the next pivot, already taken out of the row and dead there. For double, pairs are laid
// from `end` down, so that every row of the stretch, whose triangle ends at the same slot, stores the same
// pairs that the next row loads; where the count is odd, the first pair reaches back over the dead pivot,
// which the caller zeroes after. Neither an odd first slot nor an odd tail then decides a branch each row.
template <typename Scalar>
[[gnu::always_inline]] inline void SubtractTriangleRow(Scalar* row, int pivot, int end, const Scalar* values,
                                                       Scalar multiplier) {
  int k = pivot + 1;
  if constexpr (std::is_same_v<Scalar, double>) {
    for (k -= (end - k) & 1; k < end; k += 2) {
      Double2 entries, subtrahend;
      std::memcpy(&entries, row + k, sizeof entries);
      std::memcpy(&subtrahend, values + (k - pivot), sizeof subtrahend);
      entries -= multiplier * subtrahend;
      std::memcpy(row + k, &entries, sizeof entries);
    }
  }
  for (; k < end; ++k) row[k] -= multiplier * values[k - pivot];
}

// Copies a run a whole group of four at a time, the last group reaching past the run's end: most runs
// hold one to four entries, and their lengths then decide no branch. What lands past the run is copied over
// by the row's next run or, past its last, by the next row's gather; the work row and the runs' values hold
// room for it.
template <typename Scalar>
Scalar* CopyRun(const Scalar* from, int length, Scalar* to) {
  for (int k = 0; k < length; k += kRunCopyGroup)
    std::memcpy(to + k, from + k, kRunCopyGroup * sizeof(Scalar));
  return to + length;
}

}  // namespace

// Subtracts from the work row the rows of U that L's row names, in L's order: a large matrix of doubles a
// long stretch of rows at a time, one of 80-bit numbers a row at a time, a small one an entry at a time.
template <typename Scalar>
void SparseLu<Scalar>::Eliminate(int step) {
  const int end = lower_.RowStarts[step + 1];
  if constexpr (!std::is_same_v<Scalar, double>) {
    // 80-bit numbers take a row of U at a time: a stretch's several sums cannot all stay in the x87's
    // registers, and its spills cost more than the work row's loads and stores that they save.
    if (by_runs_) return EliminateByRows(step);
  }
  if (!by_runs_) {
    for (int entry = lower_.RowStarts[step]; entry < end; ++entry) SubtractEntryByEntry(entry);
    return;
  }
  // The rows of a short stretch are mostly single slots apart, and its loads of the work row too few to
  // pay for the set-up of the rows' subtraction together: they are subtracted an entry at a time.
  constexpr int kShortestSharedStretch = 5;
  if (std::ssize(stretch_lengths_) < end) FindStretches(step);
  for (int entry = lower_.RowStarts[step]; entry < end;) {
    const int length = stretch_lengths_[entry];
    if (length < kShortestSharedStretch) {
      for (const int stop = entry + length; entry < stop; ++entry) SubtractEntryByEntry(entry);
    } else {
      SubtractStretch(entry, length);
      entry += length;
    }
  }
}

// Splits into stretches the rows of L up to the step's that are not yet: each row of a refactorization would
// otherwise look again at every entry of L and its step, and mispredict where each stretch ends.
template <typename Scalar>
void SparseLu<Scalar>::FindStretches(int step) {
  const int* const lower = lower_.Columns.data();
  const char* const continues = continues_stretch_.data();
  const auto& starts = lower_.RowStarts;
  const auto found = static_cast<int>(stretch_lengths_.size());
  stretch_lengths_.resize(starts[step + 1]);
  // The first row not yet split: rows are split in order, and one that changes is discarded with the rows
  // after it.
  const auto unsplit = std::upper_bound(starts.begin(), starts.begin() + step + 1, found) - 1;
  for (auto row = static_cast<int>(unsplit - starts.begin()); row <= step; ++row) {
    const int end = starts[row + 1];
    for (int entry = starts[row]; entry < end;) {
      const int first = lower[entry];
      int length = 1;
      while (entry + length < end && lower[entry + length] == first + length && continues[first + length])
        ++length;
      stretch_lengths_[entry] = length;
      entry += length;
    }
  }
}

// Subtracts the row of U that L's entry names, an entry at a time in U's own order.
template <typename Scalar>
void SparseLu<Scalar>::SubtractEntryByEntry(int entry) {
  // Held here: the stores into the row could otherwise be taken to change them.
  Scalar* const row = work_.Row.data();
  const int* const slots = upper_.Columns.data();
  const Scalar* const values = upper_values_.data();
  const int earlier = lower_.Columns[entry];
  const Scalar multiplier =
      std::exchange(row[slot_of_column_[pivot_columns_[earlier]]], 0) / pivots_[earlier];
  lower_values_[entry] = multiplier;
  for (int k = upper_.RowStarts[earlier]; k < upper_.RowStarts[earlier + 1]; ++k)
    row[slots[k]] -= multiplier * values[k];
}

// Subtracts from the work row the rows of U that L's row names, in L's order, a row at a time and each row a
// run of consecutive slots at a time.
template <typename Scalar>
void SparseLu<Scalar>::EliminateByRows(int step) {
  Scalar* const row = work_.Row.data();
  Scalar* const multipliers = lower_values_.data();
  for (int entry = lower_.RowStarts[step]; entry < lower_.RowStarts[step + 1]; ++entry) {
    const int earlier = lower_.Columns[entry];
    const Scalar multiplier =
        std::exchange(row[slot_of_column_[pivot_columns_[earlier]]], 0) / pivots_[earlier];
    multipliers[entry] = multiplier;
    const Scalar* values = run_values_.data() + upper_.RowStarts[earlier];
    for (int run = run_starts_[earlier]; run < run_starts_[earlier + 1]; ++run) {
      SubtractMultiple(row + runs_[run].First, values, runs_[run].Length, multiplier);
      values += runs_[run].Length;
    }
  }
}

// Subtracts the rows of a stretch, named by L's entries from `entry` on. Each row's first slots are the
// pivots of the stretch's later steps, in order: they are subtracted row by row, as each multiplier needs
// the ones before. The next pivot's entry is finished in a register, where its division waits for it, and
// the later ones in the work row meanwhile. The slots that follow are the last row's, shared by all: the
// rows are subtracted from them together.
template <typename Scalar>
void SparseLu<Scalar>::SubtractStretch(int entry, int length) {
  Scalar* const row = work_.Row.data();
  Scalar* const multipliers = lower_values_.data() + entry;
  const int first = lower_.Columns[entry];
  const int last = first + length - 1;
  if (std::ssize(work_.StretchValues) < length) work_.StretchValues.resize(length);
  const auto pivot_slot = [&](int step) { return slot_of_column_[pivot_columns_[step]]; };
  Scalar next = std::exchange(row[pivot_slot(first)], 0);
  for (int i = 0; i < length; ++i) {
    const int step = first + i;
    // Held here, not read back from the multipliers: the stores into the row could be taken to change them.
    const Scalar multiplier = next / pivots_[step];
    multipliers[i] = multiplier;
    const Scalar* const values = run_values_.data() + upper_.RowStarts[step];
    const int later = length - 1 - i;
    work_.StretchValues[i] = values + later;
    if (later == 0) break;
    const int next_slot = pivot_slot(step + 1);
    next = row[next_slot] - multiplier * values[0];
    // The later pivots' slots follow each other unless a pivot was chosen off the order. (This step's own
    // pivot may then lie anywhere: it is not one of its row's slots.)
    if (pivot_slot(last) == next_slot + later - 1) {
      SubtractTriangleRow(row, next_slot, next_slot + later, values, multiplier);
    } else {
      for (int k = 1; k < later; ++k) row[pivot_slot(step + 1 + k)] -= multiplier * values[k];
    }
    row[next_slot] = 0;
  }
#ifdef __x86_64__
  if constexpr (std::is_same_v<Scalar, double>) {
    if (kHasAvx2 && options_.MayUseAvx2) {
      const SharedLayout& layout = SharedLayoutOf(last);
      return SubtractMultiplesAvx2(row, shared_groups_.data() + layout.Start, layout,
                                   work_.StretchValues.data(), multipliers, length);
    }
  }
#endif
  const std::span<const Run> shared(runs_.data() + run_starts_[last], runs_.data() + run_starts_[last + 1]);
  SubtractMultiples(row, shared, work_.StretchValues.data(), multipliers, length);
}

// The groups that the step's row of U takes as the shared slots of a stretch, laid out the first time that
// a stretch ends at it.
template <typename Scalar>
auto SparseLu<Scalar>::SharedLayoutOf(int step) -> const SharedLayout& {
  if (std::ssize(shared_layouts_) <= step) shared_layouts_.resize(StepCount());
  SharedLayout& layout = shared_layouts_[step];
  if (layout.Start == kNotLaidOut) layout = LayOutShared(step);
  return layout;
}

// Lays out the slots of the step's row of U in groups of four lanes: four side by side wherever a run has
// them; the entries that a run leaves over four at a time with the next runs' first, their subtrahends side
// by side in every row's values (a grid's shared slots are mostly runs of a few); the last few a lane each.
template <typename Scalar>
auto SparseLu<Scalar>::LayOutShared(int step) -> SharedLayout {
  std::vector<LaneGroup>& gathered = work_.GatheredLanes;
  gathered.clear();
  const auto start = static_cast<int>(shared_groups_.size());
  LaneGroup partial{};
  int filled = 0;  // of partial
  int at = 0;
  for (int run = run_starts_[step]; run < run_starts_[step + 1]; ++run) {
    const auto [first, length] = runs_[run];
    int k = 0;
    for (; filled > 0 && k < length; ++k) {
      partial.Slots[filled] = first + k;
      if (++filled < 4) continue;
      gathered.push_back(partial);
      filled = 0;
    }
    for (; k + 4 <= length; k += 4) shared_groups_.push_back({{first + k}, at + k});
    if (k < length) partial.At = at + k;
    for (; k < length; ++k) partial.Slots[filled++] = first + k;
    at += length;
  }
  const int fours = static_cast<int>(shared_groups_.size()) - start;
  shared_groups_.insert(shared_groups_.end(), gathered.begin(), gathered.end());
  for (int lane = 0; lane < filled; ++lane)
    shared_groups_.push_back({{partial.Slots[lane]}, partial.At + lane});
  return {start, fours, static_cast<int>(gathered.size()), filled};
}

// Takes the pivot out of the open row of U and closes that row.
template <typename Scalar>
bool SparseLu<Scalar>::ChoosePivot(int step, const PivotOrder& order) {
  const auto first = upper_.Columns.begin() + upper_.RowStarts[step];
  const auto last = upper_.Columns.end();
  const Scalar* const row = work_.Row.data();
  Scalar largest = 0;
  for (auto it = first; it != last; ++it) largest = std::max(largest, std::abs(row[*it]));
  const auto acceptable = [&](int slot, double threshold) {
    return std::abs(row[slot]) > kSmallestPivot && std::abs(row[slot]) >= threshold * largest;
  };
  const auto rank = [&](int slot) {
    return std::pair(order.ColumnLengths[column_of_slot_[slot]], -std::abs(row[slot]));
  };

  const int preferred = order.PreferredColumns[order.Rows[step]];
  auto chosen =
      preferred == PivotOrder::kAnyColumn ? last : std::find(first, last, slot_of_column_[preferred]);
  if (chosen == last || !acceptable(*chosen, kKeptPivotThreshold)) {
    chosen = last;
    for (auto it = first; it != last; ++it) {
      if (acceptable(*it, kPivotThreshold) && (chosen == last || rank(*it) < rank(*chosen))) chosen = it;
    }
    if (chosen == last) return false;
  }
  TakePivot(step, chosen);
  return true;
}

// Takes the pivot at `chosen` out of the open row of U and closes that row.
template <typename Scalar>
void SparseLu<Scalar>::TakePivot(int step, std::vector<int>::iterator chosen) {
  const int slot = *chosen;
  upper_.Columns.erase(chosen);
  PivotOn(step, slot);
}

// Closes the open row of U, which does not hold the slot, with the step pivoting on that slot.
template <typename Scalar>
void SparseLu<Scalar>::PivotOn(int step, int slot) {
  step_of_slot_[slot] = step;
  pivot_columns_.push_back(column_of_slot_[slot]);
  upper_.EndRow();
  CloseUpperRow(step);
}

// Lays out the new row of U as runs of consecutive slots in the order of their first slots.
template <typename Scalar>
void SparseLu<Scalar>::CloseUpperRow(int step) {
  if (!by_runs_) return;
  // With the row's slots set in a map of bits, the runs come out in order, a word of the map at a time:
  // nothing is left to sort, and the map is left clear.
  std::uint64_t* const bits = work_.SlotBits.data();
  unsigned lowest = std::numeric_limits<unsigned>::max(), highest = 0;
  for (const int slot : std::span(upper_.Columns).subspan(upper_.RowStarts[step])) {
    const auto at = static_cast<unsigned>(slot);
    bits[at / kBitsInWord] |= std::uint64_t{1} << (at % kBitsInWord);
    lowest = std::min(lowest, at);
    highest = std::max(highest, at);
  }
  // The run found last is held back: the next may go on with it past the end of a word.
  Run last{kNotPivoted, 0};
  for (unsigned word = lowest / kBitsInWord; word <= highest / kBitsInWord; ++word) {
    if (bits[word] == 0) continue;
    // Adding its lowest bit to a word clears its lowest run of ones.
    for (std::uint64_t set = std::exchange(bits[word], 0); set != 0; set &= set + (set & -set)) {
      const int begin = std::countr_zero(set);
      const int length = std::countr_one(set >> begin);
      const int first = static_cast<int>(word * kBitsInWord) + begin;
      if (first == last.First + last.Length) {
        last.Length += length;
        continue;
      }
      if (last.Length > 0) runs_.push_back(last);
      last = {first, length};
    }
  }
  if (last.Length > 0) runs_.push_back(last);
  run_starts_.push_back(static_cast<int>(runs_.size()));
  continues_stretch_.push_back(ContinuesStretch(step) ? 1 : 0);
}

template <typename Scalar>
bool SparseLu<Scalar>::ContinuesStretch(int step) const {
  if (step == 0) return false;
  const std::span<const Run> before(runs_.data() + run_starts_[step - 1], runs_.data() + run_starts_[step]);
  const std::span<const Run> now(runs_.data() + run_starts_[step], runs_.data() + run_starts_[step + 1]);
  const int pivot = slot_of_column_[pivot_columns_[step]];
  if (before.empty() || before.front().First != pivot) return false;
  // The pivot's slot either starts a run of its own or lengthens this row's first.
  const bool joined = !now.empty() && now.front().First == pivot + 1;
  if (before.front().Length != (joined ? now.front().Length + 1 : 1)) return false;
  return std::equal(before.begin() + 1, before.end(), now.begin() + (joined ? 1 : 0), now.end());
}

// Takes the pivot and its row of U out of the work row. A pivot kept from the factorization before is checked
// on the way, while each entry is at hand: it serves while no entry outgrows it the kept threshold's times,
// and a NaN, pivot or entry, fails the comparisons and so refuses it.
template <typename Scalar>
template <bool kChecksPivot>
bool SparseLu<Scalar>::Gather(int step, Scalar row_magnitude) {
  pivots_[step] = std::exchange(At(pivot_columns_[step]), 0);
  const Scalar pivot = std::abs(pivots_[step]);
  smallest_relative_pivot_ = std::min(smallest_relative_pivot_, pivot / row_magnitude);
  if (by_runs_) {
    Scalar* sorted = run_values_.data() + upper_.RowStarts[step];
    for (int run = run_starts_[step]; run < run_starts_[step + 1]; ++run) {
      sorted = CopyRun(work_.Row.data() + runs_[run].First, runs_[run].Length, sorted);
    }
  }
  bool serves = true;
  for (int entry = upper_.RowStarts[step]; entry < upper_.RowStarts[step + 1]; ++entry) {
    const Scalar value = std::exchange(work_.Row[upper_.Columns[entry]], 0);
    upper_values_[entry] = value;
    if constexpr (kChecksPivot) serves = (pivot >= kKeptPivotThreshold * std::abs(value)) && serves;
  }
  return kChecksPivot && serves && pivot > kSmallestPivot;
}

namespace {

// A triangle of the factors as the solves read it: row k's entries, from Starts[k] to Starts[k + 1], name
// earlier steps (L) or later ones (U).
template <typename Scalar>
struct Triangle {
  const int* Starts;
  const int* Steps;
  const Scalar* Values;
};

// How many entries of rows `first` and `second` a solve can sum side by side: no more than either row
// holds, and none from the entry on where the second reads the first's unknown.
template <typename Scalar>
int SummedTogether(Triangle<Scalar> triangle, int first, int second) {
  const int* const entries = triangle.Steps + triangle.Starts[second];
  const int together = std::min(triangle.Starts[first + 1] - triangle.Starts[first],
                                triangle.Starts[second + 1] - triangle.Starts[second]);
  return static_cast<int>(std::find(entries, entries + together, first) - entries);
}

// `sum` less the products of a row's entries from `from` to `end`, in the row's order.
template <typename Scalar>
[[gnu::always_inline]] inline Scalar SumOn(Triangle<Scalar> triangle, const Scalar* by_steps, int from,
                                           int end, Scalar sum) {
  for (int entry = from; entry < end; ++entry)
    sum -= triangle.Values[entry] * by_steps[triangle.Steps[entry]];
  return sum;
}

// Solves for the unknowns of rows `first` and `second`, `finish` making each of its row's sum. A row's sum
// is a chain of subtractions, each waiting on the one before: two chains side by side keep the adders
// busy where one leaves them waiting. The second row's entries from `together` on may read the first's
// unknown, and wait for it.
template <typename Scalar, typename Finish>
[[gnu::always_inline]] inline void SolvePair(Triangle<Scalar> triangle, Scalar* by_steps, int first,
                                             int second, int together, Finish finish) {
  const Scalar* const values = triangle.Values;
  const int* const steps = triangle.Steps;
  const int first_start = triangle.Starts[first];
  const int second_start = triangle.Starts[second];
  Scalar first_sum = by_steps[first];
  Scalar second_sum = by_steps[second];
  for (int k = 0; k < together; ++k) {
    first_sum -= values[first_start + k] * by_steps[steps[first_start + k]];
    second_sum -= values[second_start + k] * by_steps[steps[second_start + k]];
  }
  by_steps[first] =
      finish(first, SumOn(triangle, by_steps, first_start + together, triangle.Starts[first + 1], first_sum));
  by_steps[second] = finish(
      second, SumOn(triangle, by_steps, second_start + together, triangle.Starts[second + 1], second_sum));
}

}  // namespace

// Names U's entries by steps where some step pivots off its own slot, and pairs the rows of both triangles.
template <typename Scalar>
void SparseLu<Scalar>::FindSolveLayout() {
  const int steps = StepCount();
  upper_steps_.clear();
  bool own_slots = true;
  for (int slot = 0; slot < steps && own_slots; ++slot) own_slots = step_of_slot_[slot] == slot;
  if (!own_slots) {
    upper_steps_.resize(upper_.Columns.size());
    std::transform(upper_.Columns.begin(), upper_.Columns.end(), upper_steps_.begin(),
                   [this](int slot) { return step_of_slot_[slot]; });
  }
  const Triangle<Scalar> lower{lower_.RowStarts.data(), lower_.Columns.data(), nullptr};
  const Triangle<Scalar> upper{upper_.RowStarts.data(),
                               own_slots ? upper_.Columns.data() : upper_steps_.data(), nullptr};
  lower_together_.clear();
  upper_together_.clear();
  for (int step = 0; step + 1 < steps; step += 2)
    lower_together_.push_back(SummedTogether(lower, step, step + 1));
  for (int step = steps - 1; step >= 1; step -= 2)
    upper_together_.push_back(SummedTogether(upper, step, step - 1));
  solve_layout_found_ = true;
}

// Both triangles in one vector by step: each step's sum reads the steps before it in L, those after it in U.
template <typename Scalar>
void SparseLu<Scalar>::SolveInPlace(Scalar* by_steps) const {
  const int steps = StepCount();
  const Triangle<Scalar> lower{lower_.RowStarts.data(), lower_.Columns.data(), lower_values_.data()};
  const auto as_summed = [](int /*step*/, Scalar sum) { return sum; };
  int step = 0;
  for (; step + 1 < steps; step += 2)
    SolvePair(lower, by_steps, step, step + 1, lower_together_[step / 2], as_summed);
  if (step < steps)
    by_steps[step] = SumOn(lower, by_steps, lower.Starts[step], lower.Starts[step + 1], by_steps[step]);
  // U's rows sum in their own order, as the factors were found.
  const Triangle<Scalar> upper{upper_.RowStarts.data(),
                               upper_steps_.empty() ? upper_.Columns.data() : upper_steps_.data(),
                               upper_values_.data()};
  const Scalar* const pivots = pivots_.data();
  const auto over_pivot = [pivots](int step, Scalar sum) { return sum / pivots[step]; };
  int pair = 0;
  for (step = steps - 1; step >= 1; step -= 2)
    SolvePair(upper, by_steps, step, step - 1, upper_together_[pair++], over_pivot);
  if (step == 0)
    by_steps[0] = over_pivot(0, SumOn(upper, by_steps, upper.Starts[0], upper.Starts[1], by_steps[0]));
}

template <typename Scalar>
void SparseLu<Scalar>::Solve(const PivotOrder& order, std::span<Real> vector) {
  std::vector<Scalar>& by_steps = work_.BySteps;
  by_steps.resize(StepCount());
  for (int step = 0; step < StepCount(); ++step)
    by_steps[step] = static_cast<Scalar>(vector[order.Rows[step]]);
  SolveInPlace(by_steps.data());
  for (int step = 0; step < StepCount(); ++step) vector[pivot_columns_[step]] = by_steps[step];
}

// With P A Q = L U, the rows of A taken by the order's rows and its columns by the pivots' columns, the
// transpose solves U^T then L^T, each row of a factor scattered into the unknowns after it is known.
template <typename Scalar>
void SparseLu<Scalar>::SolveTransposed(const PivotOrder& order, std::span<Real> vector) {
  const int steps = StepCount();
  std::vector<Scalar>& by_steps = work_.BySteps;
  by_steps.resize(steps);
  for (int step = 0; step < steps; ++step) by_steps[step] = static_cast<Scalar>(vector[pivot_columns_[step]]);
  const std::vector<int>& upper_steps = upper_steps_.empty() ? upper_.Columns : upper_steps_;
  for (int step = 0; step < steps; ++step) {
    const Scalar unknown = by_steps[step] /= pivots_[step];
    for (int entry = upper_.RowStarts[step]; entry < upper_.RowStarts[step + 1]; ++entry)
      by_steps[upper_steps[entry]] -= upper_values_[entry] * unknown;
  }
  for (int step = steps - 1; step >= 0; --step) {
    const Scalar unknown = by_steps[step];
    for (int entry = lower_.RowStarts[step]; entry < lower_.RowStarts[step + 1]; ++entry)
      by_steps[lower_.Columns[entry]] -= lower_values_[entry] * unknown;
  }
  for (int step = 0; step < steps; ++step) vector[order.Rows[step]] = by_steps[step];
}

template <typename Scalar>
void SparseLu<Scalar>::Solve(std::span<Scalar> by_steps, std::span<Scalar> by_columns) {
  SolveInPlace(by_steps.data());
  for (int step = 0; step < StepCount(); ++step) by_columns[pivot_columns_[step]] = by_steps[step];
}

template class SparseLu<double>;
template class SparseLu<Real>;

namespace {

// vector - matrix x solution, in Real, each row's products subtracted in the row's order: `keep(row,
// residual)` takes each row's. A solution in double is read as the Real numbers it holds.
template <typename Unknown, typename Keep>
void EachResidual(const SparsePattern& pattern, std::span<const Real> values, std::span<const Real> vector,
                  std::span<const Unknown> solution, Keep keep) {
  for (int row = 0; row < pattern.RowCount(); ++row) {
    Real residual = vector[row];
    for (int entry = pattern.RowStarts[row]; entry < pattern.RowStarts[row + 1]; ++entry) {
      residual -= values[entry] * static_cast<Real>(solution[pattern.Columns[entry]]);
    }
    keep(row, residual);
  }
}

// Whether an 80-bit number less a zero is itself, bit for bit: finite, not zero, and in the encoding that
// the arithmetic gives back. Read from the bits: comparisons cannot tell the encodings that no arithmetic
// makes, a denormal's exponent with the integer bit set (which comes back normalized) and a normal one
// without it (which the arithmetic refuses).
bool KeepsItselfLessZero(const Real& value) {
  static_assert(std::numeric_limits<Real>::digits == 64, "the x87's 80-bit format");
  std::uint64_t significand = 0;
  std::uint16_t sign_and_exponent = 0;
  std::memcpy(&significand, &value, sizeof significand);
  std::memcpy(&sign_and_exponent, reinterpret_cast<const char*>(&value) + sizeof significand,
              sizeof sign_and_exponent);
  const int exponent = sign_and_exponent & 0x7fff;
  const bool integer_bit = (significand >> 63) != 0;
  if (exponent == 0) return significand != 0 && !integer_bit;
  return exponent != 0x7fff && integer_bit;
}

// EachResidual of a solution of zeros. A finite right-hand side other than zero less any number of zeros
// is itself. A zero's sign is what the products' zeros leave it, and a product that is not a number gives
// NaN: those rows take their products.
template <typename Keep>
void EachResidualOfZero(const SparsePattern& pattern, std::span<const Real> values, bool entries_finite,
                        std::span<const Real> vector, Keep keep) {
  for (int row = 0; row < pattern.RowCount(); ++row) {
    if (entries_finite && KeepsItselfLessZero(vector[row])) {
      keep(row, vector[row]);
      continue;
    }
    Real residual = vector[row];
    for (int entry = pattern.RowStarts[row]; entry < pattern.RowStarts[row + 1]; ++entry)
      residual -= values[entry] * Real{0};
    keep(row, residual);
  }
}

}  // namespace

void ComputeResiduals(const SparsePattern& pattern, std::span<const Real> values,
                      std::span<const Real> vector, std::span<const Real> solution,
                      std::span<Real> residuals) {
  EachResidual(pattern, values, vector, solution,
               [residuals](int row, Real residual) { residuals[row] = residual; });
}

void ComputeResidualsOfZero(const SparsePattern& pattern, std::span<const Real> values, bool entries_finite,
                            std::span<const Real> vector, std::span<Real> residuals) {
  EachResidualOfZero(pattern, values, entries_finite, vector,
                     [residuals](int row, Real residual) { residuals[row] = residual; });
}

bool LinearSolver::Solve(const SparsePattern& pattern, std::span<const Real> values, std::span<Real> vector) {
  constexpr int kSmallestFastSize = 500;

  if (order_.Rows.empty()) order_ = ChoosePivotOrder(pattern, values);
  solved_by_fast_ = false;
  if (pattern.RowCount() >= kSmallestFastSize && !fast_failed_) {
    if (SolveByRefinement(pattern, values, vector)) return solved_by_fast_ = true;
    if (Failed()) return false;
    fast_failed_ = true;
  }
  if (!precise_.Factor(pattern, values, order_)) return false;
  precise_.Solve(order_, vector);
  return true;
}

void LinearSolver::SolveAgain(std::span<Real> vector) {
  if (solved_by_fast_) {
    fast_->Solve(order_, vector);
  } else {
    precise_.Solve(order_, vector);
  }
}

// The condition of the equations does not depend on the units that an equation or a variable is written
// in, so the matrix is equilibrated first, rows and then columns by their largest entries, as LAPACK's
// expert drivers do before they estimate it. With B = R A C, B's inverse is C^-1 A^-1 R^-1.
Real LinearSolver::EstimateConditionNumber(const SparsePattern& pattern, std::span<const Real> values) {
  const int size = pattern.RowCount();
  std::vector<Real> row_scale(size, 0), column_scale(size, 0);
  for (int row = 0; row < size; ++row) {
    for (int entry = pattern.RowStarts[row]; entry < pattern.RowStarts[row + 1]; ++entry)
      row_scale[row] = std::max(row_scale[row], std::abs(values[entry]));
    row_scale[row] = row_scale[row] > 0 ? 1 / row_scale[row] : 1;
  }
  for (int row = 0; row < size; ++row) {
    for (int entry = pattern.RowStarts[row]; entry < pattern.RowStarts[row + 1]; ++entry) {
      Real& scale = column_scale[pattern.Columns[entry]];
      scale = std::max(scale, std::abs(values[entry]) * row_scale[row]);
    }
  }
  for (Real& scale : column_scale) scale = scale > 0 ? 1 / scale : 1;
  std::vector<Real> column_sums(size, 0);
  for (int row = 0; row < size; ++row) {
    for (int entry = pattern.RowStarts[row]; entry < pattern.RowStarts[row + 1]; ++entry) {
      const int column = pattern.Columns[entry];
      column_sums[column] += std::abs(values[entry]) * row_scale[row] * column_scale[column];
    }
  }
  const Real norm = column_sums.empty() ? 0 : *std::max_element(column_sums.begin(), column_sums.end());

  const auto solve = [&](std::span<Real> vector) {
    for (int row = 0; row < size; ++row) vector[row] /= row_scale[row];
    SolveAgain(vector);
    for (int column = 0; column < size; ++column) vector[column] /= column_scale[column];
  };
  const auto solve_transposed = [&](std::span<Real> vector) {
    for (int column = 0; column < size; ++column) vector[column] /= column_scale[column];
    if (solved_by_fast_) {
      fast_->SolveTransposed(order_, vector);
    } else {
      precise_.SolveTransposed(order_, vector);
    }
    for (int row = 0; row < size; ++row) vector[row] /= row_scale[row];
  };
  return norm * EstimateInverseOneNorm(size, solve, solve_transposed);
}

// Wilkinson's iterative refinement, with the residuals in Real. Leaves `vector` alone on failure.
bool LinearSolver::SolveByRefinement(const SparsePattern& pattern, std::span<const Real> values,
                                     std::span<Real> vector) {
  constexpr double kSuspectPivot = 1E-10;
  constexpr int kMaxSweeps = 5;
  // The error left after a correction is far smaller than the correction.
  constexpr Real kLastCorrection = 1E-11L;

  if (!fast_) fast_ = std::make_unique<SparseLu<double>>();
  if (!fast_->Factor(pattern, values, order_) || !(fast_->SmallestRelativePivot() > kSuspectPivot))
    return false;

  const int size = pattern.RowCount();
  if (step_of_row_.empty()) {
    step_of_row_.resize(size);
    for (int step = 0; step < size; ++step) step_of_row_[order_.Rows[step]] = step;
  }
  solution_.resize(size);
  residuals_by_step_.resize(size);
  first_correction_.resize(size);
  correction_.resize(size);
  // Rounded to double as it is stored, a residual is what the factors' own conversion would make of it.
  const auto keep = [this](int row, Real residual) {
    residuals_by_step_[step_of_row_[row]] = static_cast<double>(residual);
  };
  // Adds the correction to the solution before it; true when the correction was far smaller.
  const auto add_correction = [this, size](const auto& before) {
    Real solution_size = 0, correction_size = 0;
    for (int column = 0; column < size; ++column) {
      solution_[column] = static_cast<Real>(before[column]) + correction_[column];
      solution_size += std::abs(solution_[column]);
      correction_size += std::abs(correction_[column]);
    }
    return correction_size < kLastCorrection * solution_size && std::isfinite(solution_size);
  };

  // The first sweep's correction is its solution, and so never far smaller than it. Once a negative zero
  // is the positive one that the solution's zeros make of it, it stands for the solution bit for bit: the
  // second sweep's residuals read it in double, where an 80-bit load costs several times more.
  EachResidualOfZero(pattern, values, fast_->EntriesFinite(), vector, keep);
  fast_->Solve(residuals_by_step_, first_correction_);
  for (double& value : first_correction_) value += 0.0;
  for (int sweep = 1; sweep < kMaxSweeps; ++sweep) {
    if (sweep == 1) {
      EachResidual(pattern, values, vector, std::span<const double>(first_correction_), keep);
    } else {
      EachResidual(pattern, values, vector, std::span<const Real>(solution_), keep);
    }
    fast_->Solve(residuals_by_step_, correction_);
    if (sweep == 1 ? add_correction(first_correction_) : add_correction(solution_)) {
      std::copy(solution_.begin(), solution_.end(), vector.begin());
      return true;
    }
  }
  return false;
}

}  // namespace zor
