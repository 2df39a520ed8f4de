// What the block solver tries once Newton's method has failed on a block.

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/settings.h"
#include "engine/core/warnings.h"
#include "engine/platform/scoped_value.h"
#include "engine/solver/block_solver.h"
#include "engine/solver/evaluator.h"
#include "engine/solver/fallbacks.h"
#include "engine/solver/fluid_start.h"
#include "engine/solver/limits.h"

namespace zor {
namespace {

Real Norm(std::span<const Real> vector) {
  Real sum = 0;
  for (const Real value : vector) sum += value * value;
  return std::sqrt(sum);
}

Real Dot(std::span<const Real> a, std::span<const Real> b) {
  Real sum = 0;
  for (size_t i = 0; i < a.size(); ++i) sum += a[i] * b[i];
  return sum;
}

// The Jacobian of a block as the solver keeps it, values row after row in the places of a pattern, with each
// row weighted.
class SparseMatrix {
 public:
  SparseMatrix(const SparsePattern& pattern, std::span<const Real> values, std::span<const Real> weights)
      : pattern_(pattern), values_(values), weights_(weights) {}

  std::vector<Real> Times(std::span<const Real> vector) const {
    std::vector<Real> product(pattern_.RowCount());
    for (int row = 0, entry = 0; row < pattern_.RowCount(); ++row) {
      for (const int column : pattern_.Row(row)) product[row] += values_[entry++] * vector[column];
      product[row] *= weights_[row];
    }
    return product;
  }

  std::vector<Real> TransposedTimes(std::span<const Real> vector, size_t column_count) const {
    std::vector<Real> product(column_count);
    for (int row = 0, entry = 0; row < pattern_.RowCount(); ++row) {
      for (const int column : pattern_.Row(row))
        product[column] += values_[entry++] * weights_[row] * vector[row];
    }
    return product;
  }

  std::vector<Real> ColumnNorms(size_t column_count) const {
    std::vector<Real> squares(column_count);
    for (int row = 0, entry = 0; row < pattern_.RowCount(); ++row) {
      for (const int column : pattern_.Row(row)) {
        const Real value = values_[entry++] * weights_[row];
        squares[column] += value * value;
      }
    }
    for (Real& square : squares) square = std::sqrt(square);
    return squares;
  }

 private:
  const SparsePattern& pattern_;
  std::span<const Real> values_;
  std::span<const Real> weights_;
};

// The weighted Jacobian of the last evaluation with the rank-one changes u v^T made to it since, which each
// `Update` holds as its U and V.
template <typename Update>
class UpdatedJacobian {
 public:
  UpdatedJacobian(const SparseMatrix& matrix, std::span<const Update> updates)
      : matrix_(matrix), updates_(updates) {}

  std::vector<Real> Times(std::span<const Real> vector) const {
    std::vector<Real> product = matrix_.Times(vector);
    for (const Update& update : updates_) AddMultiple(product, update.U, Dot(update.V, vector));
    return product;
  }

  std::vector<Real> TransposedTimes(std::span<const Real> vector, size_t column_count) const {
    std::vector<Real> product = matrix_.TransposedTimes(vector, column_count);
    for (const Update& update : updates_) AddMultiple(product, update.V, Dot(update.U, vector));
    return product;
  }

 private:
  static void AddMultiple(std::vector<Real>& sum, std::span<const Real> vector, Real factor) {
    for (size_t i = 0; i < sum.size(); ++i) sum[i] += factor * vector[i];
  }

  const SparseMatrix& matrix_;
  std::span<const Update> updates_;
};

// Powell's dogleg in the variables scaled by `scale`: the Newton step when it lies inside the trust region,
// else the steepest-descent step to the region's edge when even the Cauchy point lies outside it, else the
// point on the edge between the two. M. J. D. Powell, "A hybrid method for nonlinear equations", in
// Numerical Methods for Nonlinear Algebraic Equations (1970); the scaled form follows Moré, Garbow and
// Hillstrom, User Guide for MINPACK-1, ANL-80-74 (1980). A missing Newton step leaves steepest descent.
template <typename Jacobian>
std::vector<Real> DoglegStep(const std::optional<std::vector<Real>>& newton, std::span<const Real> gradient,
                             std::span<const Real> scale, const Jacobian& jacobian, Real radius) {
  const size_t n = gradient.size();
  std::vector<Real> scaled_newton(n);
  if (newton) {
    for (size_t i = 0; i < n; ++i) scaled_newton[i] = scale[i] * (*newton)[i];
    if (Norm(scaled_newton) <= radius) return *newton;
  }
  // The gradient of half the squared residual norm in the scaled variables, and the length of the step
  // along it that minimises the linear model.
  std::vector<Real> scaled_gradient(n), direction(n);
  for (size_t i = 0; i < n; ++i) {
    scaled_gradient[i] = gradient[i] / scale[i];
    direction[i] = scaled_gradient[i] / scale[i];
  }
  const Real gradient_norm = Norm(scaled_gradient);
  std::vector<Real> step(n);
  if (gradient_norm == 0) return newton ? *newton : step;
  const Real curvature = Norm(jacobian.Times(direction));
  const Real cauchy_length =
      curvature == 0 ? radius : gradient_norm * gradient_norm / (curvature * curvature) * gradient_norm;
  if (!newton || cauchy_length >= radius) {
    const Real length = std::min(cauchy_length, radius);
    for (size_t i = 0; i < n; ++i) step[i] = -length / gradient_norm * scaled_gradient[i] / scale[i];
    return step;
  }
  // On the way from the Cauchy point c to the Newton point, where |c + t (newton - c)| = radius.
  std::vector<Real> cauchy(n), between(n);
  for (size_t i = 0; i < n; ++i) {
    cauchy[i] = -cauchy_length / gradient_norm * scaled_gradient[i];
    between[i] = scaled_newton[i] - cauchy[i];
  }
  const Real a = Dot(between, between), b = Dot(cauchy, between);
  const Real c = Dot(cauchy, cauchy) - radius * radius;
  const Real t = (-b + std::sqrt(b * b - a * c)) / a;
  for (size_t i = 0; i < n; ++i) step[i] = (cauchy[i] + t * between[i]) / scale[i];
  return step;
}

}  // namespace

// Whether a fallback may try to mend what ended Newton's method: not a stop, a time limit or a call too deep.
bool BlockSolver::MayFallBack(BlockOutcome outcome) const {
  if (!options_->Fallbacks || outcome == BlockOutcome::Done) return false;
  if (outcome == BlockOutcome::Failed) return zor::MayFallBack();
  return outcome != BlockOutcome::TimeLimit && !g_run.StopRequested;
}

// A failure leaves the block as Newton's method left it, with the outcome `first` that it had, unless a
// fallback found a root that its Jacobian refuses: that outcome outweighs the first.
// Multiplying an equation by its divisor, which helps Newton's method, gives it false roots where the
// divisor is 0, so the fallbacks solve the equations as they are written.
BlockOutcome BlockSolver::SolveByFallbacks(const std::vector<Real>& start, BlockOutcome first) {
  // An evaluation's error is pending, and is put back; the others are outcomes alone.
  FirstFailure first_error;
  const int first_singular_row = singular_row_;
  const ScopedValue plain_residuals(g_run.PlainResiduals, true);
  const Snapshot failed = TakeSnapshot();
  std::optional<BlockOutcome> refused;
  int refused_row = 0;
  const auto refuse = [&](BlockOutcome outcome) {
    if (outcome != BlockOutcome::Singular && outcome != BlockOutcome::IllConditioned) return;
    refused = outcome;
    refused_row = singular_row_;
  };
  const auto leave_as_failed = [&] {
    Restore(failed);
    if (FailedWith(Msg::Cancelled)) return BlockOutcome::Failed;
    if (refused && first != BlockOutcome::Done) {
      ClearError();
      singular_row_ = refused_row;
      return *refused;
    }
    first_error.Restore();
    singular_row_ = first_singular_row;
    return first;
  };
  // Newton's method from another start; its failure's message gives way to the first failure's, but for a
  // root that it found ill-conditioned.
  const auto by_newton = [&] {
    const BlockOutcome outcome = SolveByNewton();
    if (outcome == BlockOutcome::IllConditioned) refused = outcome;
    return outcome;
  };

  SetBlockValues(start);
  if (!ComputeResiduals()) {
    const bool outside_domain = IsDomainError();
    if (!zor::MayFallBack() ||
        !(FindEvaluableStart(start) || (outside_domain && FindStartInsideDomain(start))))
      return leave_as_failed();
    const std::vector<Real> evaluable = BlockValues();
    const BlockOutcome outcome = by_newton();
    if (outcome == BlockOutcome::Done) return outcome;
    if (!MayFallBack(outcome)) return leave_as_failed();
    ClearError();
    SetBlockValues(evaluable);
  }
  // The residuals as they are, as the MINPACK method takes them, and then each relative to its size, with a
  // Jacobian evaluated at every step.
  constexpr std::pair<RowWeights, JacobianRule> kFirstPasses[] = {
      {RowWeights::None, JacobianRule::AfterEveryStep},
      {RowWeights::BySize, JacobianRule::AfterEveryStep},
  };
  // MINPACK's method itself, whose Broyden updates take another path, comes last from each start, so that
  // what the others find stays as they find it.
  constexpr std::pair<RowWeights, JacobianRule> kLastPasses[] = {{RowWeights::None, JacobianRule::Broyden}};
  const auto by_trust_region = [&](const std::vector<Real>& trust_region_start,
                                   std::span<const std::pair<RowWeights, JacobianRule>> passes) {
    for (const auto& [weights, rule] : passes) {
      SetBlockValues(trust_region_start);
      if (SolveByTrustRegion(weights, rule)) {
        const BlockOutcome outcome = CheckRoot();
        if (outcome == BlockOutcome::Done) {
          MarkSolvedBy(SolveMethod::TrustRegion);
          return true;
        }
        if (rule == JacobianRule::AfterEveryStep || !refused) refuse(outcome);
      }
      if (FailedWith(Msg::Cancelled)) return false;
      ClearError();
    }
    return false;
  };
  const bool minpack_alone = options_->MinpackMethodAlone;
  const std::vector<Real> first_start = BlockValues();
  if (!minpack_alone && by_trust_region(first_start, kFirstPasses)) return BlockOutcome::Done;
  if (FailedWith(Msg::Cancelled)) return leave_as_failed();

  const std::optional<std::vector<Real>> inside = minpack_alone ? std::nullopt : StartInsideFluids(start);
  bool inside_evaluable = false;
  if (inside) {
    SetBlockValues(*inside);
    inside_evaluable = ComputeResiduals();
    if (inside_evaluable) {
      const BlockOutcome outcome = by_newton();
      if (outcome == BlockOutcome::Done) return outcome;
      if (!MayFallBack(outcome)) return leave_as_failed();
      ClearError();
      if (by_trust_region(*inside, kFirstPasses)) return BlockOutcome::Done;
      if (FailedWith(Msg::Cancelled)) return leave_as_failed();
    }
    ClearError();
  }
  if (by_trust_region(first_start, kLastPasses)) return BlockOutcome::Done;
  if (FailedWith(Msg::Cancelled)) return leave_as_failed();
  return inside_evaluable && by_trust_region(*inside, kLastPasses) ? BlockOutcome::Done : leave_as_failed();
}

// Newton's method stopped where its variables no longer moved, with residuals above the tolerance: the
// block counts as converged, with its warning, and the solve then reports it as constrained. A fallback that
// satisfies every equation replaces that point; otherwise the block stays exactly as Newton's method left it.
[[gnu::noinline, gnu::cold]] BlockOutcome BlockSolver::SolveStalledByFallbacks(
    const std::vector<Real>& start) {
  const Snapshot stalled = TakeSnapshot();
  const size_t warnings = g_warnings.Lines.size();
  const Real condition = block_->ConditionNumber;

  const BlockOutcome outcome = SolveByFallbacks(start, BlockOutcome::Done);
  if (FailedWith(Msg::Cancelled)) return BlockOutcome::Failed;
  if (outcome == BlockOutcome::Done && SatisfiesBlock()) return outcome;
  ClearError();
  Restore(stalled);
  g_warnings.Lines.resize(warnings);
  block_->ConditionNumber = condition;
  MarkSolvedBy(SolveMethod::Iteration);
  return BlockOutcome::Done;
}

BlockSolver::Snapshot BlockSolver::TakeSnapshot() const {
  Snapshot snapshot{.Values = BlockValues(),
                    .Iterations = module_.Iterations,
                    .LargestResidual = module_.LargestResidual,
                    .LargestChange = module_.LargestChange,
                    .LargestChangeVariable = module_.LargestChangeVariable};
  for (const EquationRec* equation : block_->Equations) {
    snapshot.Residuals.emplace_back(equation ? equation->Residual : 0,
                                    equation ? equation->ResidualRelative : 0);
  }
  return snapshot;
}

void BlockSolver::Restore(const Snapshot& snapshot) {
  SetBlockValues(snapshot.Values);
  for (size_t row = 0; row < block_->Equations.size(); ++row) {
    if (EquationRec* equation = block_->Equations[row])
      std::tie(equation->Residual, equation->ResidualRelative) = snapshot.Residuals[row];
  }
  module_.Iterations = snapshot.Iterations;
  module_.LargestResidual = snapshot.LargestResidual;
  module_.LargestChange = snapshot.LargestChange;
  module_.LargestChangeVariable = snapshot.LargestChangeVariable;
  ReportProgress();
}

// The start with each unknown that is the temperature of a property call, and lies outside its fluid's
// range, moved inside it. Null when there is none.
std::optional<std::vector<Real>> BlockSolver::StartInsideFluids(const std::vector<Real>& start) {
  SetBlockValues(start);
  std::vector<Real> inside = start;
  bool moved = false;
  for (size_t column = 0; column < block_->Variables.size(); ++column) {
    for (EquationRec* equation : block_->Equations) {
      if (!equation) continue;
      const int number = block_->Variables[column];
      if (const auto fluid = FluidRangeOfUnknown::Find(module_, *equation, number, start[column])) {
        inside[column] = fluid->StartInside();
        ClampToLimits(module_, number, inside[column]);
        ClearError();
        moved = true;
        break;
      }
    }
  }
  return moved ? std::optional(std::move(inside)) : std::nullopt;
}

// Leaves the values at the first start whose residuals can be evaluated.
bool BlockSolver::FindEvaluableStart(const std::vector<Real>& start) {
  NearbyStarts starts(start);
  while (const std::optional<std::vector<Real>> values = starts.Next()) {
    ClearError();
    SetBlockValues(*values);
    if (ComputeResiduals()) return true;
    if (!zor::MayFallBack()) return false;
  }
  return false;
}

// Where neither the start nor a point near it can be evaluated: the unknowns of the equation that fails are
// moved outward (`MovedOutward`), and the first point where that equation evaluates is taken; then the
// same for the next equation that fails, if any. Leaves the values at a start whose residuals can be
// evaluated, or fails.
bool BlockSolver::FindStartInsideDomain(const std::vector<Real>& start) {
  constexpr int kMaxRounds = 4;
  SetBlockValues(start);
  for (int round = 0; round < kMaxRounds; ++round) {
    ClearError();
    if (ComputeResiduals()) return true;
    if (!IsDomainError()) return false;
    const auto failing = std::find(block_->Equations.begin(), block_->Equations.end(), module_.LastEquation);
    if (failing == block_->Equations.end() ||
        !MoveOutward(static_cast<int>(failing - block_->Equations.begin())))
      return false;
  }
  ClearError();
  return ComputeResiduals();
}

// Moves the unknowns of a row outward until its equation evaluates. False when it never does, or the limits
// stop every unknown.
bool BlockSolver::MoveOutward(int row) {
  EquationRec& equation = *block_->Equations[row];
  const std::vector<Real> from = BlockValues();
  Real factor = 1;
  for (int power = 0; power < kMaxOutwardPowers; ++power) {
    factor *= 10;
    bool moved = false;
    for (const int column : block_->Pattern.Row(row)) {
      VariableRec& variable = module_.Variables[block_->Variables[column]];
      if (variable.IsString) continue;
      Real value = MovedOutward(from[column], factor);
      ClampToLimits(module_, variable, value);
      moved |= value != variable.Value;
      variable.Value = value;
    }
    if (!moved) return false;
    ClearError();
    equation.Residual = EvaluateResidual(equation, Program(row));
    if (!Failed()) return true;
    if (!IsDomainError()) return false;
  }
  return false;
}

namespace {

// The scaled length of a vector of the block's variables.
Real ScaledNorm(std::span<const Real> scale, std::span<const Real> vector) {
  Real sum = 0;
  for (size_t i = 0; i < vector.size(); ++i) sum += scale[i] * vector[i] * scale[i] * vector[i];
  return std::sqrt(sum);
}

// The MINPACK rule for the radius after a step whose actual reduction was `ratio` times the predicted
// one: halved after a poor step, twice the step after a good or second success in a row, and twice the
// step whenever the model predicted within a tenth.
void UpdateRadius(Real ratio, Real step_norm, Real& radius, int& successes) {
  constexpr Real kPoor = 0.1L, kGood = 0.5L, kAccurate = 0.1L;
  if (ratio < kPoor) {
    successes = 0;
    radius /= 2;
    return;
  }
  ++successes;
  if (ratio >= kGood || successes > 1) radius = std::max(radius, 2 * step_norm);
  if (std::abs(ratio - 1) <= kAccurate) radius = 2 * step_norm;
}

// 1 - (|after| / |before|)^2, the share of the squared norm that a step removes.
Real Reduction(Real before, Real after) { return before == 0 ? 0 : 1 - (after / before) * (after / before); }

}  // namespace

// Refreshes the linear model at the present point: the Jacobian, the scaling by the largest column norms
// seen so far, the Newton step (none where the Jacobian is singular) and the gradient.
bool BlockSolver::RefreshModel(TrustRegionModel& model) {
  if (!FillJacobian()) return false;
  const SparseMatrix jacobian(block_->Pattern, jacobian_, model.Weights);
  const size_t n = block_->Variables.size();
  const std::vector<Real> norms = jacobian.ColumnNorms(n);
  model.Scale.resize(n, 0);
  for (size_t i = 0; i < n; ++i)
    model.Scale[i] = std::max(model.Scale[i], norms[i] == 0 ? Real{1} : norms[i]);

  // The weights cancel from the Newton step.
  step_.clear();
  for (size_t row = 0; row < model.Residuals.size(); ++row)
    step_.push_back(model.Residuals[row] / model.Weights[row]);
  model.Newton.reset();
  model.Updates.clear();
  if (!block_->Solver) block_->Solver = std::make_unique<LinearSolver>();
  model.Factored = block_->Solver->Solve(block_->Pattern, jacobian_, step_);
  if (model.Factored) {
    model.Newton.emplace(n);
    for (size_t i = 0; i < n; ++i) (*model.Newton)[i] = -step_[i];
  } else if (FailedWith(Msg::Cancelled)) {
    return false;
  }
  ClearError();
  model.Gradient = jacobian.TransposedTimes(model.Residuals, n);
  return true;
}

// The solution x of J x = b for the weighted Jacobian J with its updates, by the Sherman-Morrison formula
// from the factors of the evaluated one: x = x0 - z (v^T x0) / (1 + v^T z) for each update in turn.
std::vector<Real> BlockSolver::SolveUpdated(const TrustRegionModel& model, std::span<const Real> vector) {
  // The weights cancel from the evaluated Jacobian's solution, as in RefreshModel.
  std::vector<Real> solution(vector.size());
  for (size_t row = 0; row < vector.size(); ++row) solution[row] = vector[row] / model.Weights[row];
  block_->Solver->SolveAgain(solution);
  for (const RankOne& update : model.Updates) {
    const Real factor = Dot(update.V, solution) / update.Denominator;
    for (size_t i = 0; i < solution.size(); ++i) solution[i] -= factor * update.Z[i];
  }
  return solution;
}

// Broyden's update after the step `step`, whose scaled length was `step_norm`, to residuals `residuals`
// where the model predicted `predicted`: J + (f(x + p) - f(x) - J p) (D^2 p)^T / |D p|^2, which makes the
// Jacobian take the step to the change that it made, as MINPACK's hybrid method does with its QR factors.
// The model's Newton step and gradient then follow the updated Jacobian from the present point; where the
// updated Jacobian is singular it has no Newton step until the next evaluation.
void BlockSolver::UpdateModel(TrustRegionModel& model, std::span<const Real> step, Real step_norm,
                              std::span<const Real> residuals, std::span<const Real> predicted) {
  const size_t n = step.size();
  RankOne update{.U = std::vector<Real>(residuals.size()), .V = std::vector<Real>(n)};
  for (size_t row = 0; row < residuals.size(); ++row)
    update.U[row] = (residuals[row] - predicted[row]) / step_norm;
  for (size_t i = 0; i < n; ++i) update.V[i] = model.Scale[i] * (model.Scale[i] * step[i] / step_norm);
  const bool regular = model.Factored && model.Newton;
  if (regular) {
    update.Z = SolveUpdated(model, update.U);
    update.Denominator = 1 + Dot(update.V, update.Z);
  }
  model.Updates.push_back(std::move(update));
  const RankOne& added = model.Updates.back();
  const SparseMatrix matrix(block_->Pattern, jacobian_, model.Weights);
  model.Gradient = UpdatedJacobian<RankOne>(matrix, model.Updates).TransposedTimes(model.Residuals, n);
  // A denominator that the rounding of its terms could have made is taken for 0.
  const Real rounding = 16 * std::numeric_limits<Real>::epsilon() * (1 + Norm(added.V) * Norm(added.Z));
  if (!regular || !(std::abs(added.Denominator) > rounding)) {
    model.Newton.reset();
    return;
  }
  std::vector<Real> newton = SolveUpdated(model, model.Residuals);
  for (Real& value : newton) value = -value;
  model.Newton = std::move(newton);
}

// The residuals of the block's equations at their last evaluation, weighted.
std::vector<Real> BlockSolver::WeightedResiduals(const TrustRegionModel& model) const {
  std::vector<Real> values;
  for (size_t row = 0; row < block_->Equations.size(); ++row) {
    const EquationRec* equation = block_->Equations[row];
    values.push_back(equation ? model.Weights[row] * equation->Residual : 0);
  }
  return values;
}

// Powell's hybrid method: dogleg steps within a trust region whose radius follows how well the linear model
// predicted the last step, with the same Jacobian, limits and linear solver as Newton's method. The
// radius and scaling rules are those of the MINPACK report: variables scaled by the largest column norms of
// the Jacobian seen so far, a first radius of 100 times the scaled size of the start, and the rule of
// UpdateRadius. A step is taken when it reduces the residuals by at least 1/10,000 of what the model
// predicted; ten steps in a row that remove less than a thousandth end the search, as there. Only the stop
// criteria of Newton's method end it with a solution.
// By `rule`, the Jacobian is evaluated after every step taken, or as in MINPACK's hybrj: evaluated after two
// steps in a row that removed less than a tenth of what was predicted, and otherwise updated by Broyden's
// formula after every step, taken or not; there, five evaluations in a row after whose first steps the
// residuals did not fall by a tenth also end the search, as does a step too small to change the variables.
bool BlockSolver::SolveByTrustRegion(RowWeights row_weights, JacobianRule rule) {
  constexpr Real kFirstRadiusFactor = 100;
  constexpr Real kAcceptable = 1E-4L, kSlow = 1E-3L, kPoorAfterJacobian = 0.1L;
  constexpr int kSlowSteps = 10, kPoorJacobians = 5, kPoorStepsBeforeJacobian = 2;
  // Updates held at once, counted in their entries: beyond it the Jacobian is evaluated afresh.
  constexpr size_t kMaxUpdateEntries = size_t{1} << 20;
  constexpr Real kEpsilon = std::numeric_limits<Real>::epsilon();
  const StopCriteriaRec& criteria = options_->StopCriteria;
  const size_t n = block_->Variables.size();
  const bool broyden = rule == JacobianRule::Broyden;

  FallbackBudget budget(options_->StartTick, criteria);
  module_.Iterations = 0;
  module_.LargestChange = 0;
  if (!ComputeResiduals()) return false;
  // Weighted, each equation counts by its residual relative to its size at the start, as the stop criteria
  // judge it: an energy balance in kJ would otherwise drown an entropy balance in kJ/K.
  TrustRegionModel model;
  for (const EquationRec* equation : block_->Equations) {
    const Real size = equation ? std::abs(equation->ResidualScale) : 0;
    const bool weighted = row_weights == RowWeights::BySize && std::isfinite(size) && size > 0;
    model.Weights.push_back(weighted ? 1 / size : 1);
  }
  model.Residuals = WeightedResiduals(model);
  Real norm = Norm(model.Residuals);
  Real radius = 0;
  bool fresh = false;
  int successes = 0, slow_steps = 0, poor_steps = 0, poor_jacobians = 0, taken = 0;

  while (budget.Spend()) {
    ++module_.Iterations;
    const bool evaluated = !fresh;
    if (!fresh && !RefreshModel(model)) return false;
    fresh = true;
    if (radius == 0) {
      const Real size = ScaledNorm(model.Scale, BlockValues());
      radius = kFirstRadiusFactor * (size == 0 ? 1 : size);
    }
    const SparseMatrix matrix(block_->Pattern, jacobian_, model.Weights);
    const UpdatedJacobian<RankOne> jacobian(matrix, model.Updates);

    // MoveVariable keeps the step within the limits and leaves the step actually made.
    const std::vector<Real> proposed =
        DoglegStep(model.Newton, model.Gradient, model.Scale, jacobian, radius);
    const std::vector<Real> before = BlockValues();
    limit_hit_ = false;
    module_.LargestChange = 0;
    step_.assign(n, 0);
    for (size_t i = 0; i < n; ++i) MoveVariable(static_cast<int>(i), before[i] + proposed[i]);
    const std::vector<Real> made = step_;
    const Real step_norm = ScaledNorm(model.Scale, made);
    if (broyden ? taken == 0 : module_.Iterations == 1) radius = std::min(radius, step_norm);

    std::optional<ErrorState> unevaluable;
    const bool evaluable = ComputeTrialResiduals(unevaluable);
    if (Failed()) return false;
    const std::vector<Real> trial = WeightedResiduals(model);
    const Real trial_norm = evaluable ? Norm(trial) : std::numeric_limits<Real>::infinity();
    std::vector<Real> linear = jacobian.Times(made);
    for (size_t i = 0; i < linear.size(); ++i) linear[i] += model.Residuals[i];
    const Real actual = trial_norm < norm ? Reduction(norm, trial_norm) : -1;
    const Real predicted = Reduction(norm, Norm(linear));
    const Real ratio = predicted > 0 ? actual / predicted : 0;
    UpdateRadius(ratio, step_norm, radius, successes);
    poor_steps = successes == 0 ? poor_steps + 1 : 0;

    if (ratio >= kAcceptable) {
      ++taken;
      model.Residuals = trial;
      norm = trial_norm;
      if (!broyden) fresh = false;
      slow_steps = actual >= kSlow ? 0 : slow_steps + 1;
      ReportProgress();
      if (std::abs(module_.LargestResidual) < criteria.RelResidualTol ||
          (module_.LargestChange < criteria.ChangeInVarsTol && module_.Iterations > 10 && SatisfiesBlock()))
        return true;
    } else {
      SetBlockValues(before);
      if (!ComputeResiduals()) return false;
      // A step that left what can be evaluated says nothing about progress: the region just shrinks.
      if (evaluable || broyden) ++slow_steps;
    }
    const Real size = ScaledNorm(model.Scale, BlockValues());
    if (slow_steps >= kSlowSteps || radius <= kEpsilon * size) return false;
    if (!broyden) continue;

    if (evaluated) ++poor_jacobians;
    if (actual >= kPoorAfterJacobian) poor_jacobians = 0;
    if (poor_jacobians >= kPoorJacobians ||
        kPoorAfterJacobian * std::max(kPoorAfterJacobian * radius, step_norm) <= kEpsilon * size)
      return false;
    // Exactly the second poor step in a row: after that the evaluated Jacobian is updated as before.
    if (poor_steps == kPoorStepsBeforeJacobian || (model.Updates.size() + 1) * n > kMaxUpdateEntries) {
      fresh = false;
    } else if (evaluable && step_norm > 0) {
      UpdateModel(model, made, step_norm, trial, linear);
    }
  }
  return false;
}

std::vector<Real> BlockSolver::BlockValues() const {
  std::vector<Real> values;
  values.reserve(block_->Variables.size());
  for (size_t place = 0; place < block_->Variables.size(); ++place) {
    module_.Variables.PrefetchAhead(block_->Variables, place);
    values.push_back(module_.Variables[block_->Variables[place]].Value);
  }
  return values;
}

void BlockSolver::SetBlockValues(const std::vector<Real>& values) {
  for (size_t column = 0; column < values.size(); ++column) {
    const int number = block_->Variables[column];
    Real value = values[column];
    ClampToLimits(module_, number, value);
    module_.Variables[number].Value = value;
  }
}

void BlockSolver::MarkSolvedBy(SolveMethod method) {
  for (size_t row = 0; row < block_->Equations.size(); ++row) {
    PrefetchAhead(block_->Equations, row);
    if (EquationRec* equation = block_->Equations[row]) equation->SolvedBy = method;
  }
}

bool BlockSolver::SatisfiesBlock() const {
  return std::all_of(block_->Equations.begin(), block_->Equations.end(), [this](const EquationRec* equation) {
    return !equation || SatisfiesEquation(*equation, options_->StopCriteria.RelResidualTol);
  });
}

}  // namespace zor
