#include "engine/solver/block_solver.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/number_format.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/core/warnings.h"
#include "engine/equations/trace.h"
#include "engine/equations/variables.h"
#include "engine/platform/clock.h"
#include "engine/platform/scoped_value.h"
#include "engine/solver/evaluator.h"
#include "engine/solver/fallbacks.h"
#include "engine/solver/help_topics.h"
#include "engine/solver/limits.h"
#include "engine/solver/random.h"

namespace zor {
namespace {

bool IsWholeRightSide(const EquationRec& equation, int number) {
  int last_pushed = 0;
  ForEachToken(equation, [&](Token token, int operand) {
    if (token != Token::Equals) last_pushed = token == Token::PushVariable ? operand : 0;
  });
  return last_pushed == number;
}

// Puts a value back at the end of the scope. It keeps the value's bytes rather than the value: no x87
// register survives a call, and a long double stored to memory and loaded again at once waits for the store,
// where a copy of its bytes does not.
class [[nodiscard]] RestoreOnExit {
 public:
  explicit RestoreOnExit(Real& value) : value_(value) { std::memcpy(bytes_, &value, sizeof(Real)); }
  ~RestoreOnExit() { std::memcpy(&value_, bytes_, sizeof(Real)); }
  RestoreOnExit(const RestoreOnExit&) = delete;
  RestoreOnExit& operator=(const RestoreOnExit&) = delete;

  // The value as it was.
  Real Saved() const {
    Real saved = 0;
    std::memcpy(&saved, bytes_, sizeof(Real));
    return saved;
  }

 private:
  Real& value_;
  alignas(Real) unsigned char bytes_[sizeof(Real)];
};

}  // namespace

BlockSolverOptions BlockSolverOptions::FromSettings(int64_t start_tick) {
  return {.StopCriteria = g_settings.StopCriteria,
          .StartTick = start_tick,
          .EnhancedConvergence = !g_settings.Options.NoEnhancedConvergence,
          .Fallbacks = true,
          .ConditionNumberLimit = g_settings.Options.ConditionNumberLimit,
          .ShowWarnings = g_settings.Options.ShowWarnings};
}

BlockSolver::BlockSolver(ModuleRec& module, int64_t start_tick)
    : BlockSolver(module, BlockSolverOptions::FromSettings(start_tick)) {}

BlockSolver::BlockSolver(ModuleRec& module, const BlockSolverOptions& options)
    : module_(module), options_(std::make_unique<const BlockSolverOptions>(options)) {
  progress_.EquationCount = module.IsMain() ? CountEquations(module) : 0;
  progress_.BlockCount = CountBlocks(module);
}

bool BlockSolver::SolveBlockRange(int first, int last) {
  for (int number = first; number <= last; ++number) {
    if (!SolveBlock(number)) return false;
  }
  return true;
}

// The attempt is inlined into SolveBlock: a set that calls sets nests the blocks' solves hundreds deep, and
// every frame on the way counts.
BlockOutcome BlockSolver::Attempt(int number) {
  module_.CurrentBlock = number;
  block_ = &module_.Structure->Block(number);
  // Linked guesses and limits have their values only now that the earlier blocks are solved.
  for (size_t place = 0; place < block_->Variables.size(); ++place) {
    module_.Variables.PrefetchAhead<2, kRecordsAheadOfQuickWalk>(block_->Variables, place);
    if (!CheckGuessLimits(module_, block_->Variables[place], false)) return BlockOutcome::Failed;
  }
  programs_ = &module_.Structure->ProgramsFor(module_);
  module_.Structure->Residuals.resize(block_->Equations.size());
  const std::vector<Real> start = BlockValues();
  MarkSolvedBy(SolveMethod::Iteration);
  if (options_->MinpackMethodAlone) return SolveByFallbacks(start, BlockOutcome::Diverged);
  const BlockOutcome outcome = SolveByNewton();
  if (outcome == BlockOutcome::Done)
    return !options_->Fallbacks || SatisfiesBlock() ? outcome : SolveStalledByFallbacks(start);
  // Another start would only find the same root again where it is ill-conditioned.
  if (outcome == BlockOutcome::IllConditioned || !MayFallBack(outcome)) return outcome;
  return SolveByFallbacks(start, outcome);
}

BlockOutcome BlockSolver::AttemptBlock(int number) { return Attempt(number); }

bool BlockSolver::SolveBlock(int number) {
  const BlockOutcome outcome = Attempt(number);
  return outcome == BlockOutcome::Done || Report(outcome);
}

[[gnu::cold]] bool BlockSolver::Report(BlockOutcome outcome) {
  switch (outcome) {
    case BlockOutcome::Done:
      return true;
    case BlockOutcome::Singular:
      return FailSingular(singular_row_);
    case BlockOutcome::IllConditioned:
      module_.LastEquation = nullptr;
      return Fail(Msg::IllConditionedBlock, BlockName(), FormatNumber(block_->ConditionNumber));
    case BlockOutcome::IterationLimit:
      return FailWithHelp(kHelpIterationLimit, Msg::IterationLimitExceeded, BlockName(),
                          MessageText(Msg::PossibleCauses), options_->StopCriteria.MaxIterations);
    case BlockOutcome::TimeLimit:
      return Fail(Msg::TimeLimitExceeded);
    case BlockOutcome::Diverged:
      return Fail(Msg::SolutionDiverged);
    case BlockOutcome::Failed:
      break;
  }
  return false;
}

BlockOutcome BlockSolver::SolveByNewton() {
  BlockOutcome outcome = Iterate();
  // Multiplying an equation by its divisor usually helps, but it can also lead the search astray.
  if (outcome == BlockOutcome::IterationLimit && options_->EnhancedConvergence && !g_run.PlainResiduals) {
    const ScopedValue retry(g_run.PlainResiduals, true);
    outcome = Iterate();
  }
  return outcome == BlockOutcome::Done ? CheckConditioning() : outcome;
}

BlockOutcome BlockSolver::Iterate() {
  // After each restart, more of the small variables count as zero.
  constexpr Real kRestartThresholds[] = {1E-16L, 1E-6L};

  module_.Iterations = 0;
  module_.LargestChange = 0;
  if (!ComputeResiduals()) return BlockOutcome::Failed;
  ReportProgress();
  size_t restarts = 0;
  do {
    ++module_.Iterations;
    BlockOutcome outcome = FindNewtonStep();
    // A single equation without a derivative has nothing to restart.
    if (outcome == BlockOutcome::Singular && block_->Equations.size() > 1 &&
        restarts < std::size(kRestartThresholds)) {
      zero_threshold_ = kRestartThresholds[restarts++];
      ++module_.Iterations;
      outcome = RandomRestart();
    }
    if (outcome == BlockOutcome::Done) {
      TakeStep();
      if (!Failed()) outcome = HalveStep();
    }
    if (Failed()) outcome = BlockOutcome::Failed;
    ReportProgress();
    if (outcome != BlockOutcome::Done) return outcome;
    if (HasConverged()) {
      WarnOfStall();
      return BlockOutcome::Done;
    }
  } while (module_.Iterations <= options_->StopCriteria.MaxIterations && !IsOutOfTime());
  if (module_.Iterations > options_->StopCriteria.MaxIterations) return BlockOutcome::IterationLimit;
  return IsOutOfTime() ? BlockOutcome::TimeLimit : BlockOutcome::Diverged;
}

bool BlockSolver::ComputeResiduals() {
  module_.LargestResidual = 0;
  for (int row = 0; row < block_->Pattern.RowCount(); ++row) {
    // The evaluation writes the residual's scale and relative value, in the equation's second line, and
    // this pass reads the relative value back at once: a line that is not there yet holds the pass up at
    // every row once the equations no longer fit in the cache. A row's equation holds the variable of the
    // same column, and mostly its neighbours.
    PrefetchAhead<2>(block_->Equations, row);
    module_.Variables.PrefetchAhead(block_->Variables, row);
    if (block_->Pattern.Row(row).empty()) return FailEmptyRow();
    EquationRec& equation = *block_->Equations[row];
    module_.Structure->Residuals[row] = equation.Residual = EvaluateResidual(equation, Program(row));
    if (Failed()) return false;
    if (std::abs(equation.ResidualRelative) > std::abs(module_.LargestResidual)) {
      module_.LargestResidual = equation.ResidualRelative;
    }
  }
  return true;
}

// Out of line, with its message's arguments: a set that calls sets nests the residual passes hundreds deep.
[[gnu::cold, gnu::noinline]] bool BlockSolver::FailEmptyRow() {
  module_.LastEquation = nullptr;
  return FailWithHelp(kHelpSingularEquations, Msg::InconsistentEquationSetCheck, module_.CurrentBlock);
}

BlockOutcome BlockSolver::FindNewtonStep() {
  if (!FillJacobian()) return BlockOutcome::Failed;
  const std::vector<Real>& residuals = module_.Structure->Residuals;
  step_.assign(residuals.begin(), residuals.end());
  if (!block_->Solver) block_->Solver = std::make_unique<LinearSolver>();
  if (block_->Solver->Solve(block_->Pattern, jacobian_, step_)) return BlockOutcome::Done;
  if (Failed()) return BlockOutcome::Failed;
  singular_row_ = block_->Solver->SingularRow();
  return BlockOutcome::Singular;
}

bool BlockSolver::FillJacobian() {
  const ScopedValue differencing(g_run.JacobianPass, true);
  // Sized once and written in place: a push_back would hold each 80-bit derivative in memory across its
  // check of the capacity.
  jacobian_.resize(static_cast<size_t>(block_->Pattern.EntryCount()));
  Real* entry = jacobian_.data();
  for (int row = 0; row < block_->Pattern.RowCount(); ++row) {
    // Esc stops a large Jacobian between its rows, whatever its evaluations poll.
    CheckUserInterrupt();
    if (Failed()) return false;
    PrefetchAhead(block_->Equations, row);
    PrefetchColumnsAhead<2>(row);
    EquationRec& equation = *block_->Equations[row];
    const ResidualProgram& program = Program(row);
    // Holds for the whole row: each column's evaluation that fails ends the Jacobian.
    const bool by_program = !program.IsEmpty() && RunsProgram(program);
    for (int column : block_->Pattern.Row(row)) {
      *entry++ = NumericDerivative(block_->Variables[column], equation, program, by_program);
      if (Failed()) {
        jacobian_.resize(static_cast<size_t>(entry - jacobian_.data()));
        return false;
      }
    }
  }
  return true;
}

Real BlockSolver::MoveBy(VariableRec& variable, Real x0, Real step) const {
  Real x = x0 + step;
  ClampToLimits(module_, variable, x);
  variable.Value = x;
  return std::abs(x - x0) > 2 * kLimitMargin || x == x0 + step ? x - x0 : 0;
}

Real BlockSolver::DerivativeStep(Real x0) const {
  return std::abs(x0) > zero_threshold_ ? x0 * kDerivativeStep : kDerivativeStep;
}

// Nearly every quotient is one step to the side, well within the limits, and one evaluation. All else, a
// step near a limit, the other side, larger steps and a failed evaluation, is left to MoveBy and
// RetryDerivative, so that this frame stays small. Past its first call the variable's value is taken from
// `restore`, so that x0 stays in a register until then.
Real BlockSolver::NumericDerivative(int number, EquationRec& equation, const ResidualProgram& program,
                                    bool by_program) {
  VariableRec& variable = module_.Variables[number];
  if (variable.IsString) return IsWholeRightSide(equation, number) ? -1 : 1;
  const Real x0 = variable.Value;
  const RestoreOnExit restore(variable.Value);
  const Real step = DerivativeStep(x0);
  // Strictly within the limits, neither clamped nor at equal limits, MoveBy would take the step as it is.
  const Real x = x0 + step;
  Real dx = 0;
  if (variable.LowerLimitLink == 0 && variable.UpperLimitLink == 0 && IsStrictlyWithinLimits(variable, x)) {
    variable.Value = x;
    dx = x - x0;
  } else {
    // Linked limits are evaluated and equal limits fail here, which the row's answer did not foresee.
    by_program = false;
    dx = MoveBy(variable, x0, step);
    if (dx == 0) return RetryDerivative(variable, equation, program, restore.Saved(), dx, std::nullopt);
  }
  const Real residual = by_program ? RunProgram(equation, program) : EvaluateResidual(equation, program);
  if (Failed()) return RetryDerivative(variable, equation, program, restore.Saved(), dx, residual);
  // The evaluation sets the equation's scale and relative residual, never its residual.
  const Real derivative = (residual - equation.Residual) / dx;
  if (derivative == 0) return RetryDerivative(variable, equation, program, restore.Saved(), dx, residual);
  return derivative;
}

// Goes on from NumericDerivative's first step `dx` from `x0`, and from its evaluation when it had one: the
// variable still has the value of that step, and NumericDerivative puts its own value back.
[[gnu::cold]] Real BlockSolver::RetryDerivative(VariableRec& variable, EquationRec& equation,
                                                const ResidualProgram& program, Real x0, Real dx,
                                                std::optional<Real> first_residual) {
  constexpr int kMaxEnlargements = 6;
  const Real step = DerivativeStep(x0);
  const Real f0 = equation.Residual;
  bool other_side = dx == 0;
  if (other_side) dx = MoveBy(variable, x0, -step);
  // A residual that does not move may only have rounded the step away. Asked only then: the integral terms
  // lie in a cache line of the equation that nothing else here reads.
  const auto may_enlarge = [&] { return std::abs(f0) > zero_threshold_ && equation.IntegralTerms.empty(); };
  for (int enlargements = 0; dx != 0; dx = MoveBy(variable, x0, 10 * dx)) {
    Real residual =
        first_residual ? *std::exchange(first_residual, std::nullopt) : EvaluateResidual(equation, program);
    // At the edge of what can be evaluated, the other side may still be inside.
    if (options_->Fallbacks && zor::MayFallBack() && enlargements == 0 && !std::exchange(other_side, true)) {
      const ErrorState error = std::exchange(g_error, ErrorState());
      if (const Real back = MoveBy(variable, x0, -step); back != 0) {
        dx = back;
        residual = EvaluateResidual(equation, program);
      } else {
        g_error = error;
      }
    }
    const Real derivative = (residual - f0) / dx;
    if (Failed() || derivative != 0 || !may_enlarge()) return derivative;
    if (++enlargements > kMaxEnlargements) return RoundedAwayDerivative(variable, equation, program, x0, dx);
  }
  return 1;
}

// The residual did not move with a step a million times the first, which may only say that the residual
// is so large that its rounding swallows any change the step makes: x + y = 2E25 from x = 1 rounds to a
// multiple of about 2E6, and the equations of a root beyond 1E20 are not solved from a guess of 1 without
// this. The step then grows from where the residual's rounding could first show a change, by factors of 10
// and until it is as large as the residual itself. Anywhere else, and where the larger steps cannot be
// evaluated, the quotient stays 0, as it was.
[[gnu::cold, gnu::noinline]] Real BlockSolver::RoundedAwayDerivative(VariableRec& variable,
                                                                     EquationRec& equation,
                                                                     const ResidualProgram& program, Real x0,
                                                                     Real dx) {
  // A few units in the last place of the residual: the smallest change that rounding cannot hide.
  constexpr Real kRoundingUnits = 16 * std::numeric_limits<Real>::epsilon();
  const Real f0 = equation.Residual;
  const Real largest = std::abs(f0);
  const Real visible = kRoundingUnits * largest;
  if (!(std::abs(dx) < visible)) return 0;
  for (dx = MoveBy(variable, x0, std::copysign(visible, dx)); dx != 0 && std::abs(dx) <= largest;
       dx = MoveBy(variable, x0, 10 * dx)) {
    const Real residual = EvaluateResidual(equation, program);
    if (Failed()) {
      if (!FailedWith(Msg::Cancelled)) ClearError();
      return 0;
    }
    if (const Real derivative = (residual - f0) / dx; derivative != 0) return derivative;
  }
  return 0;
}

void BlockSolver::TakeStep() {
  limit_hit_ = false;
  module_.LargestChange = 0;
  SubtractStep(Fraction::Whole);
}

// The moves are inlined and the largest change is held in a register for the whole walk: a call would pass
// each 80-bit value through memory, and the set's record would be read at every variable.
void BlockSolver::SubtractStep(Fraction fraction) {
  LargestChange largest{module_.LargestChange, module_.LargestChangeVariable};
  for (int column = 0; column < std::ssize(step_); ++column) {
    module_.Variables.PrefetchAhead<2>(block_->Variables, column);
    const Real back = fraction == Fraction::Whole ? step_[column] : step_[column] / 2;
    MoveVariable(column, module_.Variables[block_->Variables[column]].Value - back, largest);
  }
  module_.LargestChange = largest.Change;
  module_.LargestChangeVariable = largest.Variable;
}

void BlockSolver::MoveVariable(int column, Real value) {
  LargestChange largest{module_.LargestChange, module_.LargestChangeVariable};
  MoveVariable(column, value, largest);
  module_.LargestChange = largest.Change;
  module_.LargestChangeVariable = largest.Variable;
}

void BlockSolver::MoveVariable(int column, Real value, LargestChange& largest) {
  const int number = block_->Variables[column];
  VariableRec& variable = module_.Variables[number];
  limit_hit_ |= ClampToLimits(module_, variable, value);
  const Real change = value - variable.Value;
  step_[column] = change;
  variable.Value = value;
  TraceValue(number);
  if (std::abs(change) > largest.Change) {
    largest.Change = std::abs(change);
    largest.Variable = number;
  }
}

// Each pass takes back half of the change before it, so the points tried lie at 1/2, 3/4, 5/8 ... of the
// step. A point that cannot be evaluated is taken back like one whose residuals grow.
BlockOutcome BlockSolver::HalveStep() {
  constexpr int kMaxHalvings = 7;
  const Real before = std::abs(module_.LargestResidual);
  std::optional<ErrorState> unevaluable;
  bool evaluable = ComputeTrialResiduals(unevaluable);
  if (Failed()) return BlockOutcome::Failed;
  if (evaluable && before <= options_->StopCriteria.RelResidualTol) return BlockOutcome::Done;

  for (int pass = 0;
       pass < kMaxHalvings && (!evaluable || limit_hit_ || std::abs(module_.LargestResidual) > before);
       ++pass) {
    CheckUserCancel();
    module_.LargestChange = 0;
    module_.LargestChangeVariable = 0;
    SubtractStep(Fraction::Half);
    limit_hit_ = false;
    evaluable = ComputeTrialResiduals(unevaluable);
    if (Failed()) return BlockOutcome::Failed;
  }
  if (evaluable) return BlockOutcome::Done;
  // Only when no halving helps does the first point's error stand.
  g_error = *unevaluable;
  return BlockOutcome::Failed;
}

// False when the residuals cannot be evaluated, with the first such error kept and the pending one
// cleared; a stop that the user asked for stays pending.
bool BlockSolver::ComputeTrialResiduals(std::optional<ErrorState>& unevaluable) {
  if (ComputeResiduals() || !options_->Fallbacks || !zor::MayFallBack()) return true;
  if (!unevaluable) unevaluable = g_error;
  ClearError();
  return false;
}

// Looks for a region where the Jacobian is regular, which two random points in a row must show.
BlockOutcome BlockSolver::RandomRestart() {
  constexpr int kMaxTries = 11;
  BlockOutcome outcome = BlockOutcome::Singular;
  for (int tries = 0, successes = 0; tries < kMaxTries && successes < 2 && !FailedWith(Msg::Cancelled);
       ++tries) {
    ClearError();
    step_.resize(block_->Variables.size());
    for (int column = 0; column < std::ssize(step_); ++column) {
      const VariableRec& variable = module_.Variables[block_->Variables[column]];
      const bool bounded =
          std::abs(variable.LowerLimit) < kInfinity && std::abs(variable.UpperLimit) < kInfinity;
      const Real random = NextRestartRandom();
      MoveVariable(column, bounded
                               ? variable.LowerLimit + random * (variable.UpperLimit - variable.LowerLimit)
                               : variable.Guess * (0.25L + 0.5L * random));
    }
    outcome = ComputeResiduals() ? FindNewtonStep() : BlockOutcome::Failed;
    successes = outcome == BlockOutcome::Done ? successes + 1 : 0;
  }
  return Failed() ? BlockOutcome::Failed : outcome;
}

bool BlockSolver::HasConverged() const {
  constexpr int kIterationsBeforeStall = 10;
  const StopCriteriaRec& criteria = options_->StopCriteria;
  return std::abs(module_.LargestResidual) < criteria.RelResidualTol ||
         (module_.LargestChange < criteria.ChangeInVarsTol && module_.Iterations > kIterationsBeforeStall);
}

// Judged by the factors of the last Newton step, taken at the last point or the one before it.
BlockOutcome BlockSolver::CheckConditioning() {
  block_->ConditionNumber = 1;
  if (block_->Variables.size() < 2 || !block_->Solver) return BlockOutcome::Done;
  const Real condition = block_->Solver->EstimateConditionNumber(block_->Pattern, jacobian_);
  block_->ConditionNumber = condition;
  return condition <= std::pow(Real{10}, options_->ConditionNumberLimit) ? BlockOutcome::Done
                                                                         : BlockOutcome::IllConditioned;
}

// A root that a fallback found counts only where Newton's method could have found it: where the block's
// Jacobian is regular and well-conditioned. Otherwise it is one point of many, or of none, near a singular
// set of equations, and the block ends with the message that says so.
// The Jacobian's evaluations leave their relative residuals in the equations, which the last pass puts back.
BlockOutcome BlockSolver::CheckRoot() {
  if (!ComputeResiduals()) return BlockOutcome::Failed;
  if (const BlockOutcome outcome = FindNewtonStep(); outcome != BlockOutcome::Done) return outcome;
  return ComputeResiduals() ? CheckConditioning() : BlockOutcome::Failed;
}

bool BlockSolver::IsOutOfTime() const {
  return TickCount() - options_->StartTick > int64_t{1000} * options_->StopCriteria.TimeLimitSeconds;
}

// The variables have stopped moving although the residuals are still large.
void BlockSolver::WarnOfStall() const {
  const StopCriteriaRec& criteria = options_->StopCriteria;
  const Real change = module_.LargestChange;
  if (!options_->ShowWarnings || change == 0 || change >= 0.01L * criteria.ChangeInVarsTol ||
      std::abs(module_.LargestResidual) <= criteria.RelResidualTol) {
    return;
  }
  if (module_.LargestChangeVariable == 0) {
    AddWarning(MessageText(Msg::ResidualUnaffected, BlockName()));
    return;
  }
  if (integration_ && integration_->Current <= integration_->Start + integration_->Step) return;
  const std::string& name = module_.Variables[module_.LargestChangeVariable].Name;
  AddWarning(MessageText(Msg::ChangeInVariablesSmall, name + " (" + FormatNumber(change) + ")",
                         FormatNumber(criteria.ChangeInVarsTol)));
}

bool BlockSolver::FailSingular(int row) {
  module_.LastEquation = block_->Equations[row];
  if (block_->Equations.size() > 1)
    return FailWithHelp(kHelpSingularEquations, Msg::InconsistencyInBlock, BlockName());
  return FailWithHelp(kHelpSingularEquations, Msg::SingularEquation,
                      module_.IsMain() ? " " : " in " + module_.Name);
}

std::string BlockSolver::BlockName() const {
  return std::to_string(module_.CurrentBlock) + (module_.IsMain() ? "" : " in " + module_.Name);
}

void BlockSolver::ReportIntegration(const IntegrationSlotRec* slot) {
  if (slot != integration_)
    progress_.IntegrationVariable = slot ? module_.Variables[slot->Variable].Name : "";
  integration_ = slot;
}

void BlockSolver::ReportProgress() {
  if (!module_.IsMain()) return;
  progress_.Block = module_.CurrentBlock;
  progress_.Iteration = module_.Iterations;
  progress_.LargestResidual = module_.LargestResidual;
  progress_.LargestChange = module_.LargestChange;
  progress_.IntegrationValue = integration_ ? integration_->Current : 0;
  TheHost().ShowSolveProgress(progress_);
}

}  // namespace zor
