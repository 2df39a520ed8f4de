#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/errors.h"

#include "engine/core/host.h"
#include "engine/core/settings.h"
#include "engine/platform/clock.h"
#include "engine/solver/equation_structure.h"
#include "engine/solver/residual_program.h"

namespace zor {

// What a block solver is told when it is made.
struct BlockSolverOptions {
  StopCriteriaRec StopCriteria;
  int64_t StartTick = TickCount();  // the time limit counts from here
  bool EnhancedConvergence = true;  // equations may be multiplied by their divisors, and once more without
  bool Fallbacks = true;            // what a block tries once Newton's method has failed on it
  int ConditionNumberLimit = 12;    // as a power of ten
  bool ShowWarnings = true;
  // For tests of the fallbacks: a block goes straight to MINPACK's method from its start, with neither
  // Newton's method nor another fallback before it.
  bool MinpackMethodAlone = false;

  // The stop criteria and switches of the preferences, for a solve that started at `start_tick`.
  static BlockSolverOptions FromSettings(int64_t start_tick);
};

// How an attempt on a block ended. Only SolveBlock turns a failure into its message: an evaluation that
// failed, or a stop, has left its own message pending, and the rest have none until then.
enum class [[nodiscard]] BlockOutcome{
    Done,            // converged, or the step asked for was made
    Singular,        // no pivot for a row of the Jacobian: SingularRow()
    IllConditioned,  // at the root found: the block's ConditionNumber
    IterationLimit, TimeLimit,
    Diverged,  // ended within its limits without converging
    Failed,    // the error that is pending
};

// Newton's method on the blocks of one equation set, for the duration of one solve. Derivatives are one-sided
// differences; a step is kept within the limits, and shortened while it makes the residuals grow.
class BlockSolver {
 public:
  BlockSolver(ModuleRec& module, const BlockSolverOptions& options);
  // With the options of the settings, for a solve that started at `start_tick`.
  BlockSolver(ModuleRec& module, int64_t start_tick);

  // Solves a block and raises the message of a failure.
  bool SolveBlock(int number);
  bool SolveBlockRange(int first, int last);
  // Solves a block, leaving the message of a failure to the caller.
  BlockOutcome AttemptBlock(int number);
  // Raises the message of a failed attempt on the block of the last attempt; true for Done.
  bool Report(BlockOutcome outcome);

  // After a Singular outcome: the row of the block for which no pivot was left.
  int SingularRow() const { return singular_row_; }

  // For the progress display; null when no integration is running.
  void ReportIntegration(const IntegrationSlotRec* slot);

 private:
  [[gnu::always_inline]] inline BlockOutcome Attempt(int number);
  BlockOutcome SolveByNewton();
  BlockOutcome Iterate();
  bool ComputeResiduals();
  bool FailEmptyRow();
  BlockOutcome FindNewtonStep();
  bool FillJacobian();
  // `by_program`: RunsProgram(program), asked once for the row.
  Real NumericDerivative(int number, EquationRec& equation, const ResidualProgram& program, bool by_program);
  // Tries x0 + step and returns the step that the limits allow, 0 where they allow none.
  Real MoveBy(VariableRec& variable, Real x0, Real step) const;
  // The first step of a quotient from x0: relative, or absolute near 0.
  Real DerivativeStep(Real x0) const;
  Real RetryDerivative(VariableRec& variable, EquationRec& equation, const ResidualProgram& program, Real x0,
                       Real dx, std::optional<Real> first_residual);
  Real RoundedAwayDerivative(VariableRec& variable, EquationRec& equation, const ResidualProgram& program,
                             Real x0, Real dx);
  void TakeStep();
  struct LargestChange {
    Real Change = 0;
    int Variable = 0;
  };
  // Subtracts from each variable its entry of the step, or half of it, as far as the limits allow, and keeps
  // the change made in its place.
  enum class Fraction { Whole, Half };
  void SubtractStep(Fraction fraction);
  // Moves a variable of the block to `value`, or as near as its limits allow, and records the change.
  void MoveVariable(int column, Real value);
  [[gnu::always_inline]] inline void MoveVariable(int column, Real value, LargestChange& largest);
  BlockOutcome HalveStep();
  bool ComputeTrialResiduals(std::optional<ErrorState>& unevaluable);
  BlockOutcome RandomRestart();

  // What follows a failed Newton iteration, in block_fallbacks.cpp.
  bool MayFallBack(BlockOutcome outcome) const;
  BlockOutcome SolveByFallbacks(const std::vector<Real>& start, BlockOutcome first);
  BlockOutcome SolveStalledByFallbacks(const std::vector<Real>& start);
  // Where a block's solve stood, to be put back when a fallback finds nothing better.
  struct Snapshot {
    std::vector<Real> Values;
    std::vector<std::pair<Real, Real>> Residuals;  // each equation's, and relative
    int Iterations = 0;
    Real LargestResidual = 0;
    Real LargestChange = 0;
    int LargestChangeVariable = 0;
  };
  Snapshot TakeSnapshot() const;
  void Restore(const Snapshot& snapshot);
  bool FindEvaluableStart(const std::vector<Real>& start);
  bool FindStartInsideDomain(const std::vector<Real>& start);
  bool MoveOutward(int row);
  std::optional<std::vector<Real>> StartInsideFluids(const std::vector<Real>& start);
  enum class RowWeights { None, BySize };
  // When the trust region evaluates the Jacobian: after every step that it takes, or, as MINPACK's hybrid
  // method does, once at the start and again only after two poor steps in a row, with Broyden's rank-one
  // updates in between.
  enum class JacobianRule { AfterEveryStep, Broyden };
  // A rank-one change u v^T of the weighted Jacobian, with what the Sherman-Morrison formula keeps of it:
  // z, the solution for u with the matrix before the change, and 1 + v^T z.
  struct RankOne {
    std::vector<Real> U, V, Z;
    Real Denominator = 1;
  };
  struct TrustRegionModel {
    std::vector<Real> Weights;    // of the equations
    std::vector<Real> Residuals;  // weighted, at the present point
    std::vector<Real> Scale;      // of the variables
    std::vector<Real> Gradient;   // of half the squared norm of the residuals
    std::optional<std::vector<Real>> Newton;
    std::vector<RankOne> Updates;  // since the Jacobian was evaluated
    bool Factored = false;         // the evaluated Jacobian has its factors
  };
  bool SolveByTrustRegion(RowWeights row_weights, JacobianRule rule = JacobianRule::AfterEveryStep);
  bool RefreshModel(TrustRegionModel& model);
  std::vector<Real> SolveUpdated(const TrustRegionModel& model, std::span<const Real> vector);
  void UpdateModel(TrustRegionModel& model, std::span<const Real> step, Real step_norm,
                   std::span<const Real> residuals, std::span<const Real> predicted);
  std::vector<Real> WeightedResiduals(const TrustRegionModel& model) const;
  std::vector<Real> BlockValues() const;
  void SetBlockValues(const std::vector<Real>& values);
  void MarkSolvedBy(SolveMethod method);
  bool SatisfiesBlock() const;

  const ResidualProgram& Program(int row) const { return programs_->Of(block_->FirstProgram + row); }
  // Asks for the records of the variables that the row kRecordsAhead rows on holds. A row's neighbours in a
  // grid lie a grid row away, so the variable that a row is the first to reach would otherwise be waited
  // for at its first difference quotient. Not for the residual passes: a set that calls sets nests them
  // hundreds deep, and this makes their frame larger.
  template <size_t kLines>
  [[gnu::always_inline]] void PrefetchColumnsAhead(int row) const {
    const int ahead = row + static_cast<int>(kRecordsAhead);
    if (ahead >= block_->Pattern.RowCount()) return;
    for (int column : block_->Pattern.Row(ahead))
      module_.Variables.Prefetch<kLines>(block_->Variables[column]);
  }
  bool HasConverged() const;
  BlockOutcome CheckConditioning();
  BlockOutcome CheckRoot();
  bool IsOutOfTime() const;
  void WarnOfStall() const;
  bool FailSingular(int row);
  std::string BlockName() const;
  void ReportProgress();

  ModuleRec& module_;
  // Held apart: a set that calls sets nests its solvers hundreds deep on the stack.
  const std::unique_ptr<const BlockSolverOptions> options_;
  EquationBlock* block_ = nullptr;
  const IntegrationSlotRec* integration_ = nullptr;

  const ResidualPrograms* programs_ = nullptr;  // the structure's
  std::vector<Real> jacobian_;
  std::vector<Real> step_;  // the Newton step, and once it is taken the change made to each variable
  bool limit_hit_ = false;
  int singular_row_ = 0;
  static constexpr Real kDerivativeStep = 1E-5L;
  Real zero_threshold_ = 1E-99L;  // a variable no larger is differenced by an absolute step
  SolveProgress progress_;
};

}  // namespace zor
