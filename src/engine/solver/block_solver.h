#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/errors.h"

#include "engine/core/host.h"
#include "engine/solver/equation_structure.h"
#include "engine/solver/residual_program.h"

namespace zor {

// Newton's method on the blocks of one equation set, for the duration of one solve. Derivatives are one-sided
// differences; a step is kept within the limits, and shortened while it makes the residuals grow.
class BlockSolver {
 public:
  // The time limit counts from `start_tick`.
  BlockSolver(ModuleRec& module, int64_t start_tick);

  bool SolveBlock(int number);
  bool SolveBlockRange(int first, int last);

  // For the progress display; null when no integration is running.
  void ReportIntegration(const IntegrationSlotRec* slot);

 private:
  bool SolveByNewton();
  bool Iterate();
  bool ComputeResiduals();
  bool FailEmptyRow();
  bool FindNewtonStep();
  bool FillJacobian();
  // `by_program`: RunsProgram(program), asked once for the row.
  Real NumericDerivative(int number, EquationRec& equation, const ResidualProgram& program, bool by_program);
  // Tries x0 + step and returns the step that the limits allow, 0 where they allow none.
  Real MoveBy(VariableRec& variable, Real x0, Real step) const;
  // The first step of a quotient from x0: relative, or absolute near 0.
  Real DerivativeStep(Real x0) const;
  Real RetryDerivative(VariableRec& variable, EquationRec& equation, const ResidualProgram& program, Real x0,
                       Real dx, std::optional<Real> first_residual);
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
  void HalveStep();
  bool ComputeTrialResiduals(std::optional<ErrorState>& unevaluable);
  void RandomRestart();

  // What follows a failed Newton iteration, in block_fallbacks.cpp.
  bool SolveByFallbacks(const std::vector<Real>& start);
  bool FindEvaluableStart(const std::vector<Real>& start);
  std::optional<std::vector<Real>> StartInsideFluids(const std::vector<Real>& start);
  enum class RowWeights { None, BySize };
  struct TrustRegionModel {
    std::vector<Real> Weights;    // of the equations
    std::vector<Real> Residuals;  // weighted, at the present point
    std::vector<Real> Scale;      // of the variables
    std::vector<Real> Gradient;   // of half the squared norm of the residuals
    std::optional<std::vector<Real>> Newton;
  };
  bool SolveByTrustRegion(RowWeights row_weights);
  bool RefreshModel(TrustRegionModel& model);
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
  bool IsWellConditioned();
  bool AcceptsRoot();
  bool IsOutOfTime() const;
  void WarnOfStall() const;
  bool FailSingular(int row);
  bool FailToConverge() const;
  std::string BlockName() const;
  void ReportProgress();

  ModuleRec& module_;
  const int64_t start_tick_;
  EquationBlock* block_ = nullptr;
  const IntegrationSlotRec* integration_ = nullptr;

  const ResidualPrograms* programs_ = nullptr;  // the structure's
  std::vector<Real> jacobian_;
  std::vector<Real> step_;  // the Newton step, and once it is taken the change made to each variable
  bool limit_hit_ = false;
  static constexpr Real kDerivativeStep = 1E-5L;
  Real zero_threshold_ = 1E-99L;  // a variable no larger is differenced by an absolute step
  SolveProgress progress_;
};

}  // namespace zor
