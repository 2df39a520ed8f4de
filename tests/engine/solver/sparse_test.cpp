#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <numeric>
#include <random>

#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/solver/block_partition.h"
#include "engine/solver/sparse_lu.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

struct Matrix {
  SparsePattern Pattern;
  std::vector<Real> Values;

  void Add(int column, Real value) {
    Pattern.Columns.push_back(column);
    Values.push_back(value);
  }
};

// Five-point Laplacian with its columns scrambled, so that the diagonal has to be found.
Matrix Grid(int side, int scramble = 7919) {
  const int size = side * side;
  const auto column = [&](int node) { return node * scramble % size; };
  Matrix matrix;
  for (int node = 0; node < size; ++node) {
    if (node % side > 0) matrix.Add(column(node - 1), -1);
    if (node % side < side - 1) matrix.Add(column(node + 1), -1);
    matrix.Add(column(node), 4.1L);
    if (node >= side) matrix.Add(column(node - side), -1);
    if (node < size - side) matrix.Add(column(node + side), -1);
    matrix.Pattern.EndRow();
  }
  return matrix;
}

Matrix RandomMatrix(int size) {
  std::mt19937 generator(size);
  Matrix matrix;
  for (int row = 0; row < size; ++row) {
    for (int offset :
         std::set{0, 1 % size, static_cast<int>(generator() % size), static_cast<int>(generator() % size)}) {
      matrix.Add((row + offset) % size, 0.5L + generator() % 1000 / 100.0L);
    }
    matrix.Pattern.EndRow();
  }
  return matrix;
}

// The largest error in solving for x[i] = 1 + i % 5; negative when the solver gives up.
Real SolveError(LinearSolver& solver, const Matrix& matrix) {
  const SparsePattern& pattern = matrix.Pattern;
  std::vector<Real> vector(pattern.RowCount());
  for (int row = 0; row < pattern.RowCount(); ++row) {
    for (int entry = pattern.RowStarts[row]; entry < pattern.RowStarts[row + 1]; ++entry) {
      vector[row] += matrix.Values[entry] * (1 + pattern.Columns[entry] % 5);
    }
  }
  if (!solver.Solve(pattern, matrix.Values, vector)) return -1;
  Real error = 0;
  for (int column = 0; column < pattern.RowCount(); ++column)
    error = std::max(error, std::abs(vector[column] - 1 - column % 5));
  return error;
}

using SparseTest = EngineTest;

TEST_F(SparseTest, SolvesBeyondDoublePrecisionAndAfterThePivotsGoBad) {
  for (Matrix matrix :
       {Grid(3), Grid(30), RandomMatrix(1), RandomMatrix(7), RandomMatrix(60), RandomMatrix(600)}) {
    SCOPED_TRACE(matrix.Pattern.RowCount());
    LinearSolver solver;
    std::mt19937 generator;
    for (int round = 0; round < 4; ++round) {
      const Real error = SolveError(solver, matrix);
      EXPECT_GE(error, 0);
      EXPECT_LT(error, round == 0 ? 2e-15L : 1e-9L);
      for (Real& value : matrix.Values) value *= generator() % 8 == 0 ? 1e-4L : 1.1L;
      for (Real& value : matrix.Values) value += std::abs(value) < 1e-6L ? 3 : 0;
    }
  }
}

// The pruned search for the fill-in must find the steps that the full one finds, in its order: that order
// is the order of the updates, and so the rounding.
TEST_F(SparseTest, PruningTheSearchKeepsTheFactorsAndTheirRounding) {
  for (Matrix matrix : {Grid(30, 1), Grid(30), Grid(41, 1), RandomMatrix(60), RandomMatrix(600)}) {
    SCOPED_TRACE(matrix.Pattern.RowCount());
    const PivotOrder order = ChoosePivotOrder(matrix.Pattern, matrix.Values);
    SparseLu<Real> pruned, full({.UnprunedFillSearch = true});
    std::mt19937 generator;
    for (int round = 0; round < 4; ++round) {
      ASSERT_TRUE(pruned.Factor(matrix.Pattern, matrix.Values, order));
      ASSERT_TRUE(full.Factor(matrix.Pattern, matrix.Values, order));
      EXPECT_EQ(pruned.LowerPattern().RowStarts, full.LowerPattern().RowStarts);
      EXPECT_EQ(pruned.LowerPattern().Columns, full.LowerPattern().Columns);
      std::vector<Real> by_pruned(matrix.Pattern.RowCount(), 1), by_full = by_pruned;
      pruned.Solve(order, by_pruned);
      full.Solve(order, by_full);
      EXPECT_EQ(by_pruned, by_full);
      // Pivots that go bad make both start the factors again from there.
      for (Real& value : matrix.Values) value *= generator() % 8 == 0 ? 1e-4L : 1.1L;
    }
  }
}

// A first factorization finds the fill-in of the expected pivots before it eliminates; where a pivot does not
// serve, or the order expects none, it must go on as the one that finds the fill-in step by step does.
template <typename Scalar>
void ExpectTheFillFoundAheadToKeepTheFactors(const Matrix& matrix, const PivotOrder& order) {
  SparseLu<Scalar> ahead, stepwise({.FillFoundAsEliminated = true});
  const bool factored = ahead.Factor(matrix.Pattern, matrix.Values, order);
  ASSERT_EQ(stepwise.Factor(matrix.Pattern, matrix.Values, order), factored);
  if (!factored) {
    EXPECT_EQ(ahead.SingularRow(), stepwise.SingularRow());
    return;
  }
  EXPECT_EQ(ahead.LowerPattern().RowStarts, stepwise.LowerPattern().RowStarts);
  EXPECT_EQ(ahead.LowerPattern().Columns, stepwise.LowerPattern().Columns);
  EXPECT_EQ(ahead.SmallestRelativePivot(), stepwise.SmallestRelativePivot());
  std::vector<Real> by_ahead(matrix.Pattern.RowCount());
  for (int row = 0; row < std::ssize(by_ahead); ++row) by_ahead[row] = 1 + row % 7;
  std::vector<Real> by_stepwise = by_ahead;
  ahead.Solve(order, by_ahead);
  stepwise.Solve(order, by_stepwise);
  EXPECT_EQ(by_ahead, by_stepwise);
}

TEST_F(SparseTest, FindingTheFillAheadKeepsTheFactorsAndTheirRounding) {
  struct Case {
    const char* What;
    Matrix Values;
    PivotOrder Order;
  };
  std::vector<Case> cases;
  for (const Matrix& matrix : {Grid(30, 1), Grid(41), RandomMatrix(60)})
    cases.push_back({"as ordered", matrix, ChoosePivotOrder(matrix.Pattern, matrix.Values)});
  // Unsymmetric patterns whose diagonal the order counts on: the search ahead takes each of them whole.
  for (const int size : {200, 900}) {
    Matrix matrix = RandomMatrix(size);
    for (int row = 0; row < size; ++row) {
      for (int entry = matrix.Pattern.RowStarts[row]; entry < matrix.Pattern.RowStarts[row + 1]; ++entry)
        matrix.Values[entry] *= matrix.Pattern.Columns[entry] == row ? 100 : 1;
    }
    cases.push_back({"unsymmetric", matrix, ChoosePivotOrder(matrix.Pattern, matrix.Values)});
  }
  // Pivots that the order counts on turn small, or zero, and rows after them take others.
  for (const Real small : {1e-9L, 0.0L}) {
    Matrix matrix = Grid(41, 1);
    PivotOrder order = ChoosePivotOrder(matrix.Pattern, matrix.Values);
    for (const int row : {matrix.Pattern.RowCount() / 2, matrix.Pattern.RowCount() / 3})
      matrix.Values[matrix.Pattern.RowStarts[row] + 2] = small;
    cases.push_back({"small pivots", matrix, order});
  }
  // A row whose expected pivot is not in its row of the matrix: the search ahead stops there.
  {
    Matrix matrix = Grid(30);
    PivotOrder order = ChoosePivotOrder(matrix.Pattern, matrix.Values);
    std::swap(order.PreferredColumns[order.Rows[400]], order.PreferredColumns[order.Rows[401]]);
    cases.push_back({"expected pivot out of reach", matrix, order});
    // And one that an earlier step expects too, so that the slots leave the steps' order.
    order.PreferredColumns[order.Rows[300]] = order.PreferredColumns[order.Rows[100]];
    cases.push_back({"expected pivot taken", matrix, order});
  }
  // The last row repeats the first: no pivot is left for it.
  {
    Matrix matrix = Grid(20, 1);
    const auto first = matrix.Pattern.Row(0);
    matrix.Pattern.RowStarts.pop_back();
    matrix.Pattern.Columns.resize(matrix.Pattern.RowStarts.back());
    matrix.Values.resize(matrix.Pattern.RowStarts.back());
    for (int entry = 0; entry < std::ssize(first); ++entry)
      matrix.Add(matrix.Pattern.Columns[entry], matrix.Values[entry]);
    matrix.Pattern.EndRow();
    cases.push_back({"singular", matrix, ChoosePivotOrder(matrix.Pattern, matrix.Values)});
  }
  for (const Case& test : cases) {
    SCOPED_TRACE(test.What);
    SCOPED_TRACE(test.Values.Pattern.RowCount());
    ExpectTheFillFoundAheadToKeepTheFactors<double>(test.Values, test.Order);
    ExpectTheFillFoundAheadToKeepTheFactors<Real>(test.Values, test.Order);
  }
}

// Stopped while it finds the fill-in ahead, a factorization goes on from the steps found the next time.
TEST_F(SparseTest, AFactorizationStoppedAheadGoesOnFromThere) {
  const Matrix matrix = Grid(30, 1);
  const PivotOrder order = ChoosePivotOrder(matrix.Pattern, matrix.Values);
  SparseLu<double> stopped, whole;
  host_.WantsToStop = [] { return true; };
  RestartInterruptPolling();
  EXPECT_FALSE(stopped.Factor(matrix.Pattern, matrix.Values, order));
  EXPECT_TRUE(FailedWith(Msg::Cancelled));
  ClearError();
  g_run.StopRequested = false;
  host_.WantsToStop = [] { return false; };
  ASSERT_TRUE(stopped.Factor(matrix.Pattern, matrix.Values, order));
  ASSERT_TRUE(whole.Factor(matrix.Pattern, matrix.Values, order));
  EXPECT_EQ(stopped.LowerPattern().Columns, whole.LowerPattern().Columns);
  std::vector<Real> by_stopped(matrix.Pattern.RowCount(), 1), by_whole = by_stopped;
  stopped.Solve(order, by_stopped);
  whole.Solve(order, by_whole);
  EXPECT_EQ(by_stopped, by_whole);
}

// A later factorization reuses the pivots and fill-in of the one before and takes its rows in another
// layout; it must round exactly as a first factorization of the same values does, in both precisions. In
// the third round a pivot goes bad and part of the factors is found again; the fourth must then round as
// the factors of the third do when they are factored again. A large matrix subtracts runs of slots and
// stretches of rows at a time: its products and differences must be those of the same factorizations
// subtracting an entry at a time, in the same order.
template <typename Scalar>
void ExpectRefactoringToRoundAsAFirstFactorization(bool may_use_avx2 = true) {
  for (Matrix matrix : {Grid(30, 1), Grid(30), Grid(41, 1), Grid(41)}) {
    SCOPED_TRACE(matrix.Pattern.RowCount());
    const PivotOrder order = ChoosePivotOrder(matrix.Pattern, matrix.Values);
    const SparseLuOptions options{.MayUseAvx2 = may_use_avx2};
    const SparseLuOptions by_entries{.EliminateByEntries = true, .MayUseAvx2 = may_use_avx2};
    SparseLu<Scalar> again(options), first(options), entrywise(by_entries);
    std::mt19937 generator;
    for (int round = 0; round < 4; ++round) {
      SCOPED_TRACE(round);
      if (round < 3) {
        first = SparseLu<Scalar>(options);
        entrywise = SparseLu<Scalar>(by_entries);
      }
      ASSERT_TRUE(again.Factor(matrix.Pattern, matrix.Values, order));
      ASSERT_TRUE(first.Factor(matrix.Pattern, matrix.Values, order));
      ASSERT_TRUE(entrywise.Factor(matrix.Pattern, matrix.Values, order));
      EXPECT_EQ(again.LowerPattern().Columns, first.LowerPattern().Columns);
      EXPECT_EQ(again.SmallestRelativePivot(), first.SmallestRelativePivot());
      std::vector<Real> by_again(matrix.Pattern.RowCount());
      for (int row = 0; row < std::ssize(by_again); ++row) by_again[row] = 1 + row % 7;
      std::vector<Real> by_first = by_again, by_entrywise = by_again;
      again.Solve(order, by_again);
      first.Solve(order, by_first);
      entrywise.Solve(order, by_entrywise);
      EXPECT_EQ(by_again, by_first);
      EXPECT_EQ(by_again, by_entrywise);
      for (Real& value : matrix.Values) value *= 1 + static_cast<int>(generator() % 201 - 100) / 1000.0L;
      if (round == 1) matrix.Values[matrix.Pattern.RowStarts[matrix.Pattern.RowCount() / 2] + 2] = 1e-9L;
    }
  }
}

TEST_F(SparseTest, RefactoringRoundsAsAFirstFactorization) {
  ExpectRefactoringToRoundAsAFirstFactorization<double>();
  ExpectRefactoringToRoundAsAFirstFactorization<Real>();
  // The processor's widest arithmetic is taken where it has it; the other path must round alike.
  ExpectRefactoringToRoundAsAFirstFactorization<double>(false);
}

// Factors on their own, without the refinement that would hide a fault behind another round or the 80-bit
// factors: the double ones read a copy of the matrix laid out by step, and both gather U's rows by runs.
template <typename Scalar>
void ExpectTheFactorsToSolve(Real tolerance) {
  for (Matrix matrix : {Grid(9), Grid(30), Grid(41, 1), RandomMatrix(70), RandomMatrix(600)}) {
    SCOPED_TRACE(matrix.Pattern.RowCount());
    const SparsePattern& pattern = matrix.Pattern;
    std::vector<Real> vector(pattern.RowCount());
    for (int row = 0; row < pattern.RowCount(); ++row) {
      for (int entry = pattern.RowStarts[row]; entry < pattern.RowStarts[row + 1]; ++entry)
        vector[row] += matrix.Values[entry] * (1 + pattern.Columns[entry] % 5);
    }
    const PivotOrder order = ChoosePivotOrder(pattern, matrix.Values);
    SparseLu<Scalar> lu;
    ASSERT_TRUE(lu.Factor(pattern, matrix.Values, order));
    lu.Solve(order, vector);
    for (int column = 0; column < pattern.RowCount(); ++column)
      ASSERT_NEAR(vector[column], 1 + column % 5, tolerance) << column;
  }
}

TEST_F(SparseTest, TheFactorsSolve) {
  ExpectTheFactorsToSolve<double>(1e-10L);
  ExpectTheFactorsToSolve<Real>(1e-13L);
}

// The refinement as its public pieces give it: every sweep's residuals in Real, from the solution in Real,
// solved by the double factors by row. Returns the sweeps it took, or 0 where it gives up.
int RefineByPieces(const Matrix& matrix, std::vector<Real>& vector) {
  const SparsePattern& pattern = matrix.Pattern;
  const PivotOrder order = ChoosePivotOrder(pattern, matrix.Values);
  SparseLu<double> factors;
  if (!factors.Factor(pattern, matrix.Values, order) || !(factors.SmallestRelativePivot() > 1E-10)) return 0;
  const int size = pattern.RowCount();
  std::vector<Real> solution(size, 0), correction(size);
  for (int sweep = 0; sweep < 5; ++sweep) {
    if (sweep == 0) {
      ComputeResidualsOfZero(pattern, matrix.Values, factors.EntriesFinite(), vector, correction);
    } else {
      ComputeResiduals(pattern, matrix.Values, vector, solution, correction);
    }
    factors.Solve(order, correction);
    Real solution_size = 0, correction_size = 0;
    for (int column = 0; column < size; ++column) {
      solution[column] += correction[column];
      solution_size += std::abs(solution[column]);
      correction_size += std::abs(correction[column]);
    }
    if (correction_size < 1E-11L * solution_size && std::isfinite(solution_size)) {
      vector = solution;
      return sweep + 1;
    }
  }
  return 0;
}

// The five-point Laplacian of a square grid, shifted to `margin` above its smallest eigenvalue.
Matrix ShiftedLaplacian(int side, Real margin) {
  const Real diagonal = 4 * std::cos(std::numbers::pi_v<Real> / (side + 1)) + margin;
  Matrix matrix;
  for (int node = 0; node < side * side; ++node) {
    if (node >= side) matrix.Add(node - side, -1);
    if (node % side > 0) matrix.Add(node - 1, -1);
    matrix.Add(node, diagonal);
    if (node % side < side - 1) matrix.Add(node + 1, -1);
    if (node < side * side - side) matrix.Add(node + side, -1);
    matrix.Pattern.EndRow();
  }
  return matrix;
}

// The solver hands residuals and corrections to the double factors in double, and reads the first
// correction as the solution: it must give what the pieces give, to the bit, in two sweeps and in more.
// A^T x = b, in both arithmetics, where the pivots leave the order's columns and where they keep them.
TEST_F(SparseTest, TheFactorsSolveTheTransposedSystem) {
  for (const Matrix& matrix : {Grid(5, 1), Grid(12), RandomMatrix(9), RandomMatrix(80)}) {
    SCOPED_TRACE(matrix.Pattern.RowCount());
    const int size = matrix.Pattern.RowCount();
    const PivotOrder order = ChoosePivotOrder(matrix.Pattern, matrix.Values);
    const auto error_of = [&](auto& lu, Real tolerance) {
      ASSERT_TRUE(lu.Factor(matrix.Pattern, matrix.Values, order));
      std::vector<Real> x(size);
      for (int column = 0; column < size; ++column) x[column] = 1 + column % 3;
      const std::vector<Real> b = x;
      lu.SolveTransposed(order, x);
      std::vector<Real> transposed_times(size);
      for (int row = 0; row < size; ++row) {
        for (int entry = matrix.Pattern.RowStarts[row]; entry < matrix.Pattern.RowStarts[row + 1]; ++entry)
          transposed_times[matrix.Pattern.Columns[entry]] += matrix.Values[entry] * x[row];
      }
      for (int column = 0; column < size; ++column)
        EXPECT_NEAR(transposed_times[column], b[column], tolerance);
    };
    SparseLu<Real> precise;
    SparseLu<double> fast;
    error_of(precise, 1e-15L);
    error_of(fast, 1e-11L);
  }
}

// The exact condition number in the 1-norm of the matrix with its rows and then its columns scaled by
// their largest entries, the inverse's norm from its columns, each solved for alone.
Real EquilibratedCondition(const Matrix& matrix) {
  const int size = matrix.Pattern.RowCount();
  std::vector<Real> row_scale(size), column_scale(size);
  for (int row = 0; row < size; ++row) {
    for (int entry = matrix.Pattern.RowStarts[row]; entry < matrix.Pattern.RowStarts[row + 1]; ++entry)
      row_scale[row] = std::max(row_scale[row], std::abs(matrix.Values[entry]));
  }
  Matrix scaled = matrix;
  for (int row = 0; row < size; ++row) {
    for (int entry = matrix.Pattern.RowStarts[row]; entry < matrix.Pattern.RowStarts[row + 1]; ++entry) {
      scaled.Values[entry] /= row_scale[row];
      Real& largest = column_scale[matrix.Pattern.Columns[entry]];
      largest = std::max(largest, std::abs(scaled.Values[entry]));
    }
  }
  std::vector<Real> column_sums(size);
  for (int entry = 0; entry < matrix.Pattern.EntryCount(); ++entry) {
    const int column = matrix.Pattern.Columns[entry];
    scaled.Values[entry] /= column_scale[column];
    column_sums[column] += std::abs(scaled.Values[entry]);
  }
  Real inverse_norm = 0;
  LinearSolver solver;
  for (int column = 0; column < size; ++column) {
    std::vector<Real> unit(size);
    unit[column] = 1;
    EXPECT_TRUE(solver.Solve(scaled.Pattern, scaled.Values, unit));
    Real sum = 0;
    for (const Real value : unit) sum += std::abs(value);
    inverse_norm = std::max(inverse_norm, sum);
  }
  return *std::max_element(column_sums.begin(), column_sums.end()) * inverse_norm;
}

// Hager's estimate is a lower bound that is rarely far below: within a factor of 3 here, from the precise
// factors and from those in double of a system large enough for them.
TEST_F(SparseTest, TheConditionEstimateIsNearTheConditionNumber) {
  Matrix nearly_dependent;
  for (const auto& [column, value] : {std::pair{0, 1.0L}, {1, 1.0L}, {0, 1.0L}, {1, 1 + 1E-13L}, {2, 3.0L}}) {
    nearly_dependent.Add(column, value);
    if (nearly_dependent.Values.size() % 2 == 0) nearly_dependent.Pattern.EndRow();
  }
  nearly_dependent.Pattern.EndRow();
  Matrix badly_scaled = RandomMatrix(30);
  for (int entry = 0; entry < badly_scaled.Pattern.EntryCount(); ++entry)
    badly_scaled.Values[entry] *= std::pow(10.0L, badly_scaled.Pattern.Columns[entry] % 7 - 3);
  for (const Matrix& matrix : {nearly_dependent, Grid(6), RandomMatrix(12), badly_scaled, Grid(23)}) {
    SCOPED_TRACE(matrix.Pattern.RowCount());
    LinearSolver solver;
    std::vector<Real> vector(matrix.Pattern.RowCount(), 1);
    ASSERT_TRUE(solver.Solve(matrix.Pattern, matrix.Values, vector));
    const Real estimate = solver.EstimateConditionNumber(matrix.Pattern, matrix.Values);
    const Real exact = EquilibratedCondition(matrix);
    EXPECT_LE(estimate, exact * (1 + 1e-3L));
    EXPECT_GE(estimate, exact / 3);
  }
}

TEST_F(SparseTest, TheRefinementGivesWhatItsPiecesGive) {
  struct Case {
    Matrix Of;
    int Sweeps;
  };
  for (const auto& [matrix, sweeps] :
       {Case{Grid(30), 2}, Case{RandomMatrix(600), 2}, Case{ShiftedLaplacian(30, 1e-6L), 3}}) {
    SCOPED_TRACE(matrix.Pattern.RowCount());
    const int size = matrix.Pattern.RowCount();
    // Zeros of either sign among the right-hand side, whose residuals keep a zero's sign.
    std::vector<Real> vector(size);
    for (int row = 0; row < size; ++row)
      vector[row] = row % 7 == 0 ? (row % 2 == 0 ? 0.0L : -0.0L) : row % 5 + 0.5L;
    std::vector<Real> by_pieces = vector;
    ASSERT_EQ(RefineByPieces(matrix, by_pieces), sweeps);
    LinearSolver solver;
    ASSERT_TRUE(solver.Solve(matrix.Pattern, matrix.Values, vector));
    for (int column = 0; column < size; ++column)
      ASSERT_EQ(std::memcmp(&vector[column], &by_pieces[column], 10), 0) << column;
  }
}

// The refinement's first residuals skip the products with the zero solution where they cannot change a row:
// they must equal the products' own, sign of a zero and NaN included, whatever the right-hand side. The
// products are skipped only where the double factors found every entry finite.
TEST_F(SparseTest, ResidualsOfZeroAreThoseOfTheProducts) {
  constexpr Real kInfinity = std::numeric_limits<Real>::infinity();
  constexpr Real kNaN = std::numeric_limits<Real>::quiet_NaN();
  // An 80-bit pattern that no arithmetic makes: a normal exponent without the integer bit.
  Real unnormal = 1;
  reinterpret_cast<unsigned char*>(&unnormal)[7] &= 0x7f;
  // A denormal's exponent with the integer bit set, which the arithmetic gives back normalized.
  Real pseudo_denormal = 1e-4940L;
  reinterpret_cast<unsigned char*>(&pseudo_denormal)[7] |= 0x80;
  const std::vector<Real> rights{1.5L,       -2,   0,        -0.0L,           kInfinity,
                                 -kInfinity, kNaN, unnormal, pseudo_denormal, 1e-4940L};
  struct Case {
    std::vector<Real> Entries;
    bool Finite;
  };
  for (const auto& [entries, finite] :
       {Case{{3, -3, 0, -0.0L, 1e300L, 1e-4940L, pseudo_denormal}, true}, Case{{3, 1e400L}, false},
        Case{{3, kInfinity}, false}, Case{{-kInfinity, 3}, false}, Case{{kNaN}, false},
        Case{{3, unnormal}, false}}) {
    SCOPED_TRACE(testing::PrintToString(entries));
    // Each right-hand side with a row of no entries, of one plain entry, and of all the case's entries.
    Matrix matrix;
    std::vector<Real> vector;
    for (const Real right : rights) {
      for (const int count : {0, 1, static_cast<int>(entries.size())}) {
        for (int column = 0; column < count; ++column)
          matrix.Add(column, count == 1 ? -0.5L : entries[column]);
        matrix.Pattern.EndRow();
        vector.push_back(right);
      }
    }
    const int rows = matrix.Pattern.RowCount();
    // The double factors of a diagonal matrix that holds the entries tell whether they are finite.
    Matrix diagonal;
    for (int column = 0; column < std::ssize(entries); ++column) {
      diagonal.Add(column, entries[column]);
      diagonal.Pattern.EndRow();
    }
    SparseLu<double> lu;
    lu.Factor(diagonal.Pattern, diagonal.Values, ChoosePivotOrder(diagonal.Pattern, diagonal.Values));
    EXPECT_EQ(lu.EntriesFinite(), finite);

    std::vector<Real> by_products(rows), of_zero(rows);
    ComputeResiduals(matrix.Pattern, matrix.Values, vector, std::vector<Real>(rows, 0), by_products);
    ComputeResidualsOfZero(matrix.Pattern, matrix.Values, lu.EntriesFinite(), vector, of_zero);
    for (int row = 0; row < rows; ++row) {
      SCOPED_TRACE(row);
      EXPECT_EQ(std::memcmp(&by_products[row], &of_zero[row], 10), 0)
          << by_products[row] << " " << of_zero[row];
    }
  }
}

// A pivot kept from the factorization before gives way as soon as one entry of its row of U outgrows it a
// thousand times, wherever in the row that entry stands, and when it is not a number; a first factorization
// of the new values decides alike.
template <typename Scalar>
void ExpectAKeptPivotToGiveWayToOneLargerEntry() {
  constexpr Real kNaN = std::numeric_limits<Real>::quiet_NaN();
  struct Case {
    Real Pivot, Large;
  };
  // Refused just past the threshold, and far past it; refused as NaN (of the pivot, or of an entry
  // where the first factorization keeps the same pivot).
  for (const Case change : {Case{1, 1001}, Case{1, 1e300L}, Case{kNaN, 2}, Case{1, kNaN}}) {
    for (int outgrowing = 1; outgrowing <= 4; ++outgrowing) {
      SCOPED_TRACE(testing::Message() << change.Pivot << " " << change.Large << " at " << outgrowing);
      // Row 0 holds every column and pivots on column 0, the shortest, until another outgrows it; each
      // other row holds its own column.
      const auto matrix = [&](Real pivot, Real large) {
        Matrix matrix;
        for (int column = 0; column <= 4; ++column) {
          matrix.Add(column, column == 0 ? pivot : column == outgrowing ? large : 1);
        }
        matrix.Pattern.EndRow();
        for (int row = 1; row <= 4; ++row) {
          matrix.Add(row, 4);
          matrix.Pattern.EndRow();
        }
        return matrix;
      };
      const Matrix before = matrix(1, 2), after = matrix(change.Pivot, change.Large);
      const PivotOrder order = ChoosePivotOrder(before.Pattern, before.Values);
      SparseLu<Scalar> again, first;
      ASSERT_TRUE(again.Factor(before.Pattern, before.Values, order));
      const bool factored = again.Factor(after.Pattern, after.Values, order);
      ASSERT_EQ(first.Factor(after.Pattern, after.Values, order), factored);
      if (!factored) {
        EXPECT_EQ(again.SingularRow(), first.SingularRow());
        continue;
      }
      EXPECT_EQ(again.LowerPattern().Columns, first.LowerPattern().Columns);
      const Scalar again_smallest = again.SmallestRelativePivot(),
                   first_smallest = first.SmallestRelativePivot();
      EXPECT_TRUE(again_smallest == first_smallest ||
                  (std::isnan(again_smallest) && std::isnan(first_smallest)))
          << again_smallest << " " << first_smallest;
    }
  }
}

TEST_F(SparseTest, AKeptPivotGivesWayToOneLargerEntry) {
  ExpectAKeptPivotToGiveWayToOneLargerEntry<double>();
  ExpectAKeptPivotToGiveWayToOneLargerEntry<Real>();
}

TEST_F(SparseTest, EntriesBeyondTheRangeOfDouble) {
  Matrix matrix = Grid(30);
  for (int entry = 0; entry < matrix.Pattern.RowStarts[40]; ++entry) matrix.Values[entry] *= 1e400L;
  LinearSolver solver;
  EXPECT_NEAR(SolveError(solver, matrix), 0, 1e-15);
}

TEST_F(SparseTest, NamesADependentRowAndRecovers) {
  for (int side : {3, 30}) {
    Matrix matrix = Grid(side);
    const Matrix regular = matrix;
    std::fill(&matrix.Values[matrix.Pattern.RowStarts[4]], &matrix.Values[matrix.Pattern.RowStarts[5]],
              1e-25L);
    LinearSolver solver;
    EXPECT_EQ(SolveError(solver, matrix), -1);
    EXPECT_EQ(solver.SingularRow(), 4);
    EXPECT_NEAR(SolveError(solver, regular), 0, 1e-15);
  }
}

TEST_F(SparseTest, BlocksAreTriangularAndAsSmallAsPossible) {
  // Rings of three that each depend on the ring before, with the rows shuffled: far deeper than a recursive
  // search could go.
  constexpr int kSize = 300000;
  std::vector<int> nodes(kSize);
  std::iota(nodes.begin(), nodes.end(), 0);
  std::shuffle(nodes.begin(), nodes.end(), std::mt19937());
  SparsePattern pattern;
  for (int node : nodes) {
    pattern.Columns.insert(pattern.Columns.end(), {node, node % 3 == 2 ? node - 2 : node + 1});
    if (node % 3 == 2 && node + 1 < kSize) pattern.Columns.push_back(node + 1);
    pattern.EndRow();
  }

  const BlockPartition partition = PartitionIntoBlocks(pattern, kSize);
  ASSERT_EQ(partition.BlockEnds.size(), kSize / 3 + 1);
  for (int position = 0; position < kSize; ++position) {
    const int ring = kSize / 3 - 1 - position / 3;
    ASSERT_EQ(partition.Columns[position] / 3, ring);
    ASSERT_EQ(nodes[partition.Rows[position]] / 3, ring);
  }
}

// The blocks, their order and the order inside them are what a user sees as block numbers and what fixes
// the rounding of the solver, so the matching that decides them must not change: these are its results.
TEST_F(SparseTest, BlocksComeInTheirEstablishedOrder) {
  struct Case {
    std::vector<std::vector<int>> Rows;
    int ColumnCount;
    BlockPartition Expected;
  };
  const Case kCases[] = {
      // A 4 x 4 grid, its unknowns numbered as they first appear.
      {{{0, 1, 2},
        {2, 3, 0, 4},
        {4, 5, 2, 6},
        {6, 7, 4},
        {1, 0, 8, 3},
        {3, 2, 9, 1, 5},
        {5, 4, 10, 3, 7},
        {7, 6, 11, 5},
        {8, 1, 12, 9},
        {9, 3, 13, 8, 10},
        {10, 5, 14, 9, 11},
        {11, 7, 15, 10},
        {12, 8, 13},
        {13, 9, 12, 14},
        {14, 10, 13, 15},
        {15, 11, 14}},
       16,
       {{4, 8, 9, 12, 11, 10, 15, 14, 13, 0, 5, 2, 7, 3, 6, 1},
        {0, 12, 8, 13, 10, 11, 15, 14, 9, 1, 2, 5, 6, 7, 4, 3},
        {0, 16}}},
      // Three rows share two columns: one of them has none of its own.
      {{{0, 1}, {1, 0}, {0, 1}, {2, 3, 1}, {3, 4, 5}, {5, 2}},
       6,
       {{2, 1, 0, 5, 3, 4}, {0, 1, 5, 2, 3, 4}, {0, 2, 3, 4, 5, 6}}},
      // Too few rows.
      {{{5, 0}, {1, 2}, {2, 5, 3}, {4, 3}},
       6,
       {{BlockPartition::kNoRow, 0, BlockPartition::kNoRow, 3, 2, 1},
        {5, 0, 4, 3, 2, 1},
        {0, 1, 2, 3, 4, 5, 6}}},
      // Searches that turn back along their path and go on from an earlier step, and one that finds no
      // free row, whose rows no later search may enter.
      {{{2, 4}, {1, 4}, {3, 0}, {0, 6, 5}, {4, 0, 5}, {0, 2, 6}},
       7,
       {{BlockPartition::kNoRow, 5, 3, 4, 0, 1, 2}, {6, 0, 5, 4, 2, 1, 3}, {0, 1, 5, 6, 7}}},
  };
  for (const Case& test : kCases) {
    SparsePattern pattern;
    for (const std::vector<int>& row : test.Rows) {
      pattern.Columns.insert(pattern.Columns.end(), row.begin(), row.end());
      pattern.EndRow();
    }
    const BlockPartition partition = PartitionIntoBlocks(pattern, test.ColumnCount);
    EXPECT_EQ(partition.Rows, test.Expected.Rows);
    EXPECT_EQ(partition.Columns, test.Expected.Columns);
    EXPECT_EQ(partition.BlockEnds, test.Expected.BlockEnds);
  }
}

// The five-point grid of the Bratu problem as the equations give it: rows in the order of the grid, each
// with its unknowns in the order they appear in it, numbered as they first appear. Its matching walks
// augmenting paths through most of the grid.
SparsePattern BratuPattern(int side) {
  std::vector<int> column_of(static_cast<size_t>(side * side), -1);
  int columns = 0;
  SparsePattern pattern;
  for (int i = 0; i < side; ++i) {
    for (int j = 0; j < side; ++j) {
      for (const auto& [a, b] : {std::pair{i, j}, {i - 1, j}, {i + 1, j}, {i, j - 1}, {i, j + 1}}) {
        if (a < 0 || a >= side || b < 0 || b >= side) continue;
        int& column = column_of[static_cast<size_t>(a * side + b)];
        if (column < 0) column = columns++;
        pattern.Columns.push_back(column);
      }
      pattern.EndRow();
    }
  }
  return pattern;
}

// Patterns of every shape: square, with rows or columns to spare, rows with no entries, dense and sparse.
SparsePattern RandomPattern(std::mt19937& generator, int rows, int columns) {
  const int most_entries = 1 + static_cast<int>(generator() % 6);
  SparsePattern pattern;
  for (int row = 0; row < rows; ++row) {
    const int first = pattern.EntryCount();
    for (int entry = static_cast<int>(generator() % (most_entries + 1)); entry > 0; --entry) {
      const int column = static_cast<int>(generator() % columns);
      if (std::find(pattern.Columns.begin() + first, pattern.Columns.end(), column) == pattern.Columns.end())
        pattern.Columns.push_back(column);
    }
    pattern.EndRow();
  }
  return pattern;
}

// Folds a partition into a running FNV-1a hash.
void Hash(uint64_t& hash, const BlockPartition& partition) {
  for (const std::vector<int>* list : {&partition.Rows, &partition.Columns, &partition.BlockEnds}) {
    for (const int value : *list) hash = (hash ^ static_cast<uint32_t>(value)) * 0x100000001b3U;
    hash = (hash ^ 0xffU) * 0x100000001b3U;
  }
}

// The same, over many patterns at once: the hashes are those of the partitions as they have always been.
TEST_F(SparseTest, BlocksOfManyPatternsComeInTheirEstablishedOrder) {
  uint64_t hash = 0xcbf29ce484222325U;
  Hash(hash, PartitionIntoBlocks(BratuPattern(100), 100 * 100));
  EXPECT_EQ(hash, 0xe6165e3e76ff2f70U) << std::hex << hash;

  std::mt19937 generator(2718);
  for (int test = 0; test < 3000; ++test) {
    const int size = 1 + static_cast<int>(generator() % (test % 10 == 0 ? 2000 : 60));
    const int rows = std::max(1, size + static_cast<int>(generator() % 7) - 3);
    const int columns = std::max(1, size + static_cast<int>(generator() % 7) - 3);
    Hash(hash, PartitionIntoBlocks(RandomPattern(generator, rows, columns), columns));
  }
  EXPECT_EQ(hash, 0x89f7df78bd162093U) << std::hex << hash;
}

// The same where the positions outnumber what 16-bit indices hold: each pattern is padded with 33,000
// unknowns, each in an equation of its own.
TEST_F(SparseTest, BlocksOfLargePatternsComeInTheirEstablishedOrder) {
  const auto padded = [](SparsePattern pattern, int& columns) {
    for (const int last = columns + 33000; columns < last; ++columns) {
      pattern.Columns.push_back(columns);
      pattern.EndRow();
    }
    return pattern;
  };
  uint64_t hash = 0xcbf29ce484222325U;
  int columns = 100 * 100;
  const SparsePattern bratu = padded(BratuPattern(100), columns);
  Hash(hash, PartitionIntoBlocks(bratu, columns));

  std::mt19937 generator(1618);
  for (int test = 0; test < 12; ++test) {
    const int size = 1 + static_cast<int>(generator() % (test % 4 == 0 ? 2000 : 60));
    const int rows = std::max(1, size + static_cast<int>(generator() % 7) - 3);
    columns = std::max(1, size + static_cast<int>(generator() % 7) - 3);
    const SparsePattern pattern = padded(RandomPattern(generator, rows, columns), columns);
    Hash(hash, PartitionIntoBlocks(pattern, columns));
  }
  EXPECT_EQ(hash, 0xb9b1facca728a7bcU) << std::hex << hash;
}

}  // namespace
}  // namespace zor
