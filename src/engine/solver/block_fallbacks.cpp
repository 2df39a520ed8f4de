// What the block solver tries once Newton's method has failed on a block.

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <tuple>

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

// An error that a function raises outside its domain, which a point elsewhere may not raise.
bool IsDomainError() {
  constexpr Msg kDomainErrors[] = {
      Msg::DivisionByZero,   Msg::NegativeToNonIntegerPower, Msg::LogOfNonPositive,       Msg::SqrtOfNegative,
      Msg::ArcsinOutOfRange, Msg::InvalidOperationException, Msg::DivisionByZeroException};
  return std::any_of(std::begin(kDomainErrors), std::end(kDomainErrors),
                     [](Msg number) { return FailedWith(number); });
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

// Powell's dogleg in the variables scaled by `scale`: the Newton step when it lies inside the trust region,
// else the steepest-descent step to the region's edge when even the Cauchy point lies outside it, else the
// point on the edge between the two. M. J. D. Powell, "A hybrid method for nonlinear equations", in
// Numerical Methods for Nonlinear Algebraic Equations (1970); the scaled form follows Moré, Garbow and
// Hillstrom, User Guide for MINPACK-1, ANL-80-74 (1980). A missing Newton step leaves steepest descent.
std::vector<Real> DoglegStep(const std::optional<std::vector<Real>>& newton, std::span<const Real> gradient,
                             std::span<const Real> scale, const SparseMatrix& jacobian, Real radius) {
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
  // The residuals as they are, as the MINPACK method takes them, and then each relative to its size.
  const auto by_trust_region = [&](const std::vector<Real>& trust_region_start) {
    for (const RowWeights weights : {RowWeights::None, RowWeights::BySize}) {
      SetBlockValues(trust_region_start);
      if (SolveByTrustRegion(weights)) {
        const BlockOutcome outcome = CheckRoot();
        if (outcome == BlockOutcome::Done) {
          MarkSolvedBy(SolveMethod::TrustRegion);
          return true;
        }
        refuse(outcome);
      }
      if (FailedWith(Msg::Cancelled)) return false;
      ClearError();
    }
    return false;
  };
  if (by_trust_region(BlockValues())) return BlockOutcome::Done;
  if (FailedWith(Msg::Cancelled)) return leave_as_failed();

  const std::optional<std::vector<Real>> inside = StartInsideFluids(start);
  if (!inside) return leave_as_failed();
  SetBlockValues(*inside);
  if (!ComputeResiduals()) return leave_as_failed();
  const BlockOutcome outcome = by_newton();
  if (outcome == BlockOutcome::Done) return outcome;
  if (!MayFallBack(outcome)) return leave_as_failed();
  ClearError();
  return by_trust_region(*inside) ? BlockOutcome::Done : leave_as_failed();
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
// moved away from zero by factors of 10, as far as their limits allow, and the first point where that
// equation evaluates is taken; then the same for the next equation that fails, if any. A guess of 1 for a
// temperature in kelvin or a pressure in pascal lies orders of magnitude below where the logarithm or the
// fractional power of a difference can be evaluated. Leaves the values at a start whose residuals can be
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

// Multiplies the unknowns of a row by 10, 100, ... up to 1E12 (a zero becomes 1, 10, ...) until its equation
// evaluates. False when it never does, or the limits stop every unknown.
bool BlockSolver::MoveOutward(int row) {
  constexpr int kMaxPowers = 12;
  EquationRec& equation = *block_->Equations[row];
  const std::vector<Real> from = BlockValues();
  Real factor = 1;
  for (int power = 0; power < kMaxPowers; ++power) {
    factor *= 10;
    bool moved = false;
    for (const int column : block_->Pattern.Row(row)) {
      VariableRec& variable = module_.Variables[block_->Variables[column]];
      if (variable.IsString) continue;
      Real value = from[column] == 0 ? factor / 10 : from[column] * factor;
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
  if (!block_->Solver) block_->Solver = std::make_unique<LinearSolver>();
  if (block_->Solver->Solve(block_->Pattern, jacobian_, step_)) {
    model.Newton.emplace(n);
    for (size_t i = 0; i < n; ++i) (*model.Newton)[i] = -step_[i];
  } else if (FailedWith(Msg::Cancelled)) {
    return false;
  }
  ClearError();
  model.Gradient = jacobian.TransposedTimes(model.Residuals, n);
  return true;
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
bool BlockSolver::SolveByTrustRegion(RowWeights row_weights) {
  constexpr Real kFirstRadiusFactor = 100;
  constexpr Real kAcceptable = 1E-4L, kSlow = 1E-3L;
  constexpr int kSlowSteps = 10;
  const StopCriteriaRec& criteria = options_->StopCriteria;
  const size_t n = block_->Variables.size();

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
  int successes = 0, slow_steps = 0;

  while (budget.Spend()) {
    ++module_.Iterations;
    if (!fresh && !RefreshModel(model)) return false;
    fresh = true;
    if (radius == 0) {
      const Real size = ScaledNorm(model.Scale, BlockValues());
      radius = kFirstRadiusFactor * (size == 0 ? 1 : size);
    }
    const SparseMatrix jacobian(block_->Pattern, jacobian_, model.Weights);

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
    if (module_.Iterations == 1) radius = std::min(radius, step_norm);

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

    if (ratio >= kAcceptable) {
      model.Residuals = trial;
      norm = trial_norm;
      fresh = false;
      slow_steps = actual >= kSlow ? 0 : slow_steps + 1;
      ReportProgress();
      if (std::abs(module_.LargestResidual) < criteria.RelResidualTol ||
          (module_.LargestChange < criteria.ChangeInVarsTol && module_.Iterations > 10 && SatisfiesBlock()))
        return true;
    } else {
      SetBlockValues(before);
      if (!ComputeResiduals()) return false;
      // A step that left what can be evaluated says nothing about progress: the region just shrinks.
      if (evaluable) ++slow_steps;
    }
    if (slow_steps >= kSlowSteps ||
        radius <= std::numeric_limits<Real>::epsilon() * ScaledNorm(model.Scale, BlockValues()))
      return false;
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
