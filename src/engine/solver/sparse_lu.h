#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

#include "engine/platform/real.h"
#include "engine/solver/pivot_order.h"
#include "engine/solver/sparse_pattern.h"

namespace zor {

// The other ways to the same factors, each the yardstick of a test of the way that the factorization takes.
struct SparseLuOptions {
  // Searches the fill-in over every entry of U, as the pruned search must find it.
  bool UnprunedFillSearch = false;
  // Finds the fill-in as the values are eliminated, a step at a time, never ahead of them for the pivots
  // that the order expects.
  bool FillFoundAsEliminated = false;
  // Subtracts U's rows an entry at a time, as a small matrix does, for the runs and stretches that a large
  // matrix subtracts by.
  bool EliminateByEntries = false;
  // Off, a processor with AVX2 subtracts as one without does.
  bool MayUseAvx2 = true;
};

// LU factors of a square sparse matrix, computed row by row in the arithmetic `Scalar` with threshold
// pivoting among the columns. Gilbert and Peierls, SIAM J. Sci. Stat. Comput. 9 (1988) 862.
//
// Every call of Factor must pass the same pattern and order: the pivots and the fill-in found once are
// used again for as long as the pivots stay acceptable.
template <typename Scalar>
class SparseLu {
 public:
  explicit SparseLu(SparseLuOptions options = {}) : options_(options) {}

  // False when a row has no pivot above 1E-20 in magnitude, or the user asked to stop.
  bool Factor(const SparsePattern& pattern, std::span<const Real> values, const PivotOrder& order);

  // After a failure: the row for which no pivot was left.
  int SingularRow() const { return singular_row_; }

  // The smallest ratio of a pivot to the largest entry of its row of the matrix.
  Scalar SmallestRelativePivot() const { return smallest_relative_pivot_; }

  // After a factorization: whether every entry of the matrix is finite in the arithmetic of the factors (a
  // finite double was a finite 80-bit number).
  bool EntriesFinite() const { return entries_finite_; }

  // Replaces a right-hand side, indexed by row, with the solution, indexed by column.
  void Solve(const PivotOrder& order, std::span<Real> vector);

  // Replaces a right-hand side, indexed by column, with the solution of the transposed system, indexed by
  // row. For the condition estimate: it takes the factors' entries one at a time.
  void SolveTransposed(const PivotOrder& order, std::span<Real> vector);

  // Solves for a right-hand side indexed by step, the order's rows in turn, and writes the solution into
  // `by_columns`, indexed by column. `by_steps` is worked in: it is left the solution, indexed by step.
  void Solve(std::span<Scalar> by_steps, std::span<Scalar> by_columns);

  // Row k lists the earlier steps whose rows of U the elimination of step k subtracts, in that order.
  const SparsePattern& LowerPattern() const { return lower_; }

 private:
  static constexpr int kNotPivoted = -1;
  // Factors in another arithmetic than Real's work in a copy of the matrix (below).
  static constexpr bool kCopiesMatrix = !std::is_same_v<Scalar, Real>;

  int StepCount() const { return static_cast<int>(pivot_columns_.size()); }
  void ReserveFactors(const SparsePattern& pattern, const PivotOrder& order);
  void PlaceColumns(const PivotOrder& order, int size);
  void DiscardFrom(int step);
  void ClearMarks(int size);
  void LayOutCopyBySteps(const SparsePattern& pattern, const PivotOrder& order);
  std::span<const Scalar> InFactorsArithmetic(const SparsePattern& pattern, std::span<const Real> values);
  Scalar Scatter(const SparsePattern& pattern, std::span<const Scalar> matrix, int step, int row);
  bool FindExpectedFill(const SparsePattern& pattern, const PivotOrder& order);
  void SizeValues();
  // In order, every slot before the step's own has pivoted at its own step, and none after it has.
  static constexpr bool kInOrder = true, kAnyOrder = false;
  template <bool kSlotsInOrder>
  bool FindFill(std::span<const int> columns);
  template <bool kSlotsInOrder>
  void AddToSearch(int step);
  template <bool kSlotsInOrder>
  void PruneAfter(int earlier, int pivot_position, int step);
  void PackSearchLists();
  void ResetSearchLists();
  void Eliminate(int step);
  void EliminateByRows(int step);
  void FindStretches(int step);
  void SubtractStretch(int entry, int length);
  struct SharedLayout;
  const SharedLayout& SharedLayoutOf(int step);
  SharedLayout LayOutShared(int step);
  void SubtractEntryByEntry(int entry);
  bool ContinuesStretch(int step) const;
  bool ChoosePivot(int step, const PivotOrder& order);
  void TakePivot(int step, std::vector<int>::iterator chosen);
  void PivotOn(int step, int slot);
  void CloseUpperRow(int step);
  // Whether Gather checks that a pivot kept from the factorization before still serves.
  static constexpr bool kChecksKeptPivot = true;
  static constexpr bool kTakesChosenPivot = false;
  template <bool kChecksPivot>
  bool Gather(int step, Scalar row_magnitude);
  void FindSolveLayout();
  void SolveInPlace(Scalar* by_steps) const;

  // A column's place in the work row.
  Scalar& At(int column) { return work_.Row[slot_of_column_[column]]; }
  const Scalar& At(int column) const { return work_.Row[slot_of_column_[column]]; }

  // Row k of L lists earlier steps in an order fit for elimination; row k of U lists the slots of its
  // columns (below), without the pivot's.
  SparsePattern lower_, upper_;
  std::vector<Scalar> lower_values_, upper_values_, pivots_;
  std::vector<int> pivot_columns_;  // by step
  std::vector<int> step_of_slot_;   // the step that pivots on the slot's column, or kNotPivoted

  // What the triangular solves read besides the factors' values, found again whenever the pattern changes.
  bool solve_layout_found_ = false;
  // Row k of U's entries by the steps that pivot on their slots, for the solves to read and write their
  // unknowns in one vector by step. Empty where every step pivots on its own slot, as the order expects:
  // U's slots are then its steps.
  std::vector<int> upper_steps_;
  // The solves take the rows two at a time, in their order (L's steps 0 and 1, 2 and 3, ...; U's last two,
  // the two before, ...), and sum them side by side for as many entries of each as the pair's number here:
  // as far as the shorter row goes, and no further than the entry where the second row reads the first's
  // unknown.
  std::vector<int> lower_together_, upper_together_;

  struct SearchStep {
    int Step;
    const int* Next;  // the slots still to search from it
    const int* End;
  };
  // The search for the fill-in follows, from each step, the slots of its row of U in their order,
  // without those that an earlier slot of the row is known to reach: by the time the search would
  // come to them they have been seen, so it finds the same steps in the same order.
  //
  // Pruning leaves some one entry in six of U in the lists. They are packed together again whenever the
  // entries pruned outnumber those kept: the search then reads a few cache lines where it would read
  // the whole of U's pattern.
  struct SearchList {
    int Start;  // in search_slots_
    int End;
  };
  std::vector<int> search_slots_;
  std::vector<SearchList> search_lists_;  // by step
  int search_slots_pruned_ = 0;           // of search_slots_, in the gaps between the lists
  // Where the last search met the slot that its step was expected to pivot on: in the list of which step,
  // at which position of search_slots_.
  struct ExpectedAt {
    int Step;
    int Position;
  };

  // The copy of the matrix in the factors' arithmetic holds the rows in the order of the steps, each entry
  // with its column's slot: a step's Scatter reads on from where the last one's stopped, where the order
  // takes the matrix's rows from all over it.
  std::vector<int> copy_row_starts_;  // by step
  std::vector<int> copy_slots_;       // by entry of the copy
  std::vector<int> copy_of_row_;      // where each row of the matrix starts in the copy

  // The work row holds each column at its slot: the step at which the order expects it to pivot. Any
  // layout gives the same arithmetic; in this one the columns that a row of U reaches lie together, where
  // by number those of a grid's separator lie a row of the grid apart.
  std::vector<int> slot_of_column_, column_of_slot_;
  // For a large matrix, each row of U sorted by slot, as runs of consecutive slots, with its values in that
  // order (laid out as upper_values_): the elimination subtracts a run at a time, without an index an entry.
  // The order within a row changes no rounding there, as a row updates each entry of the work row once. The
  // triangular solves keep U's own order: their sums follow it.
  struct Run {
    int First;
    int Length;
    bool operator==(const Run&) const = default;
  };
  bool by_runs_ = false;
  std::vector<Run> runs_;
  std::vector<int> run_starts_;  // row k's runs are those from run_starts_[k] to run_starts_[k + 1]
  std::vector<Scalar> run_values_;
  // Where row k of U is row k - 1's without its first slot, which is step k's pivot (a grid's separators
  // give long stretches of such rows), and L's row names the two in turn, they are subtracted together: the
  // work row's entries that they share are loaded once, and take each row's product in the order of L.
  std::vector<char> continues_stretch_;  // by step, 1 or 0
  // At the entry of L that starts a stretch, or a row subtracted alone, the number of rows it takes: found
  // when the step is first eliminated, as long as its row of L stands.
  std::vector<int> stretch_lengths_;
  // Four lanes of the work row, at slots of their own or, where only Slots[0] is given, side by side from it;
  // their subtrahends side by side from `At` on in each row's values. (A lane alone where a layout says so.)
  struct LaneGroup {
    int Slots[4];
    int At;
  };
  // A row of U's slots as the groups that the shared slots of a stretch ending at its step are subtracted in,
  // from shared_groups_[Start] on: Fours side by side, then Gathered, then Ones lanes alone. Laid out where
  // the processor has AVX2, the first time a stretch ends at the step, as long as its row of U stands.
  static constexpr int kNotLaidOut = -1;
  struct SharedLayout {
    int Start = kNotLaidOut;
    int Fours = 0;
    int Gathered = 0;
    int Ones = 0;
  };
  std::vector<SharedLayout> shared_layouts_;  // by step
  std::vector<LaneGroup> shared_groups_;

  // What a call of Factor or Solve works in and leaves behind. No factorization's call runs inside
  // another's, so every factorization of a kind shares it: a set of many small blocks allocates it once.
  struct WorkSpace {
    std::vector<Scalar> Row;      // the row being eliminated, by slot; all zero between steps
    std::vector<Scalar> Matrix;   // the matrix's values, where Scalar is not Real
    std::vector<Scalar> BySteps;  // a solve's unknowns
    std::vector<int> SeenInStep;  // by slot
    std::vector<int> RowSlots;    // the slots of the row being searched
    std::vector<SearchStep> Search;
    std::vector<ExpectedAt> ExpectedIn;   // the lists that held the expected slot, as the search met them
    std::vector<std::uint64_t> SlotBits;  // the slots of the row of U being closed, clear between rows
    std::vector<const Scalar*> StretchValues;  // where the shared slots' values start in each row
    std::vector<LaneGroup> GatheredLanes;
  };
  inline static WorkSpace work_;

  SparseLuOptions options_;
  int singular_row_ = 0;
  Scalar smallest_relative_pivot_ = 0;
  bool entries_finite_ = false;
};

// residuals = vector - matrix x solution, in Real, each row's products subtracted in the row's order.
void ComputeResiduals(const SparsePattern& pattern, std::span<const Real> values,
                      std::span<const Real> vector, std::span<const Real> solution,
                      std::span<Real> residuals);

// ComputeResiduals of a solution of zeros, bit for bit. Where every entry is known to be a finite number,
// each product is a zero, and the rows whose right-hand side a zero leaves as it is are taken without them.
void ComputeResidualsOfZero(const SparsePattern& pattern, std::span<const Real> values, bool entries_finite,
                            std::span<const Real> vector, std::span<Real> residuals);

// Solves the linear systems of one block's Newton iterations to the precision of Real. A large system
// is factored in double, which is several times faster, and the solution refined; when that does not
// reach full precision, or the matrix looks singular, Real decides.
class LinearSolver {
 public:
  // Replaces `vector` with the solution. The pattern must be the same in every call. False when the
  // matrix is singular or the user asked to stop.
  bool Solve(const SparsePattern& pattern, std::span<const Real> values, std::span<Real> vector);

  // After a failure: a row that depends on the others.
  int SingularRow() const { return precise_.SingularRow(); }

  // Solves for another right-hand side with the factors of the last successful Solve, without factoring.
  void SolveAgain(std::span<Real> vector);

  // With the factors of the last successful Solve, which took `values`: an estimate of the condition number
  // of the matrix in the 1-norm, once its rows and columns are scaled by their largest entries.
  Real EstimateConditionNumber(const SparsePattern& pattern, std::span<const Real> values);

 private:
  bool SolveByRefinement(const SparsePattern& pattern, std::span<const Real> values, std::span<Real> vector);

  PivotOrder order_;
  std::unique_ptr<SparseLu<double>> fast_;  // made for a large system only
  SparseLu<Real> precise_;
  bool fast_failed_ = false;
  bool solved_by_fast_ = false;  // the last successful Solve's factors are fast_'s
  // Of the refinement, kept for the next iteration: the residuals go to the double factors by step, rounded
  // as they are stored, and the corrections come back by column, in double.
  std::vector<Real> solution_;
  std::vector<double> residuals_by_step_, first_correction_, correction_;
  std::vector<int> step_of_row_;
};

}  // namespace zor
