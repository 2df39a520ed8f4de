#include "engine/solver/root_search.h"

#include <cmath>
#include <limits>

#include "engine/core/errors.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/equations/trace.h"
#include "engine/solver/evaluator.h"
#include "engine/solver/help_topics.h"

namespace zor {

RootSearch::RootSearch(ModuleRec& module, EquationRec& equation, int number, bool step_back,
                       const ResidualProgram* program)
    : module_(module),
      equation_(equation),
      number_(number),
      variable_(module.Variables[number]),
      step_back_(step_back),
      program_(program) {}

bool RootSearch::Run(Real start) {
  x_ = start;
  Clamp();
  // Equal limits get their own message at the second point.
  if (FailedWith(Msg::LowerBoundNotBelowUpper)) ClearError();
  Evaluate();
  if (Failed()) return false;
  search_ = {.PrevX = x_, .PrevF = f_, .PosX = variable_.LowerLimit, .NegX = variable_.UpperLimit};

  if (!TakeSecondPoint()) return false;
  LeaveFlatRegion();
  if (!Iterate()) return false;

  variable_.Value = variable_.IsString ? std::round(x_) : x_;
  equation_.Residual = f_;
  return true;
}

void RootSearch::Evaluate() {
  variable_.Value = x_;
  TraceValue(number_);
  f_ = program_ ? EvaluateResidual(equation_, *program_) : EvaluateResidual(equation_);
}

// A point that cannot be evaluated counts as worse than any other, so that the halving takes it back.
void RootSearch::EvaluateTrial() {
  Evaluate();
  if (!step_back_ || !Failed() || FailedWith(Msg::Cancelled)) return;
  if (!unevaluable_) unevaluable_ = g_error;
  ClearError();
  f_ = std::numeric_limits<Real>::infinity();
}

// A little beyond the first point, or as far before it when a limit is in the way.
bool RootSearch::TakeSecondPoint() {
  constexpr Real kNearZero = 1E-16L;
  const Real first = search_.PrevX;
  const Real small_step = 1E-4L * g_settings.StopCriteria.ChangeInVarsTol;
  const bool near_zero = std::abs(first) <= kNearZero;

  x_ = near_zero ? small_step : first * 1.001L;
  if (Clamp() && std::abs(x_ - first) <= 2 * kLimitMargin) {
    x_ = near_zero ? -small_step : first * 0.999L;
    if (Clamp()) return g_run.Calculating && Fail(Msg::EqualBounds, variable_.Name);
  }
  Evaluate();
  return true;
}

// The secant needs two different residuals. A huge constant can swallow the second point's small step.
void RootSearch::LeaveFlatRegion() {
  constexpr int kMaxExpansions = 50;
  if (!Failed() && f_ == search_.PrevF) {
    x_ = -f_ / 2;
    if (!Clamp()) Evaluate();
  }
  // A point that cannot be evaluated still tells the search that it is somewhere else.
  if (!FailedWith(Msg::Cancelled)) ClearError();

  // Each way starts from the same point: a residual that is flat above it may vary below it.
  const Real start = x_;
  for (const Real factor : {1000.0L, 0.001L}) {
    if (factor < 1 && f_ == search_.PrevF && !Failed()) x_ = start;
    for (int expansion = 0; expansion < kMaxExpansions && f_ == search_.PrevF && !Failed(); ++expansion) {
      x_ *= factor;
      Clamp();
      Evaluate();
    }
  }
}

bool RootSearch::Iterate() {
  // Only a step that was halved this often shows that a small change means the end.
  constexpr int kHalvingsOfStalledStep = 3;
  const StopCriteriaRec& criteria = g_settings.StopCriteria;

  for (int iteration = 1; !Failed(); ++iteration) {
    SecantStep(iteration, x_, f_, search_);
    Clamp();
    unevaluable_.reset();
    EvaluateTrial();
    if (Failed()) break;
    if (std::abs(search_.PrevX) > kNotSet || std::abs(x_) > kNotSet) return FailToConverge();
    const int halvings = HalveWhileWorse();
    if (IsUnevaluable()) g_error = *unevaluable_;
    if (Failed()) break;

    const bool stalled =
        std::abs(x_ - search_.PrevX) < criteria.ChangeInVarsTol && halvings >= kHalvingsOfStalledStep;
    if (iteration > 1 && (stalled || std::abs(equation_.ResidualRelative) < criteria.RelResidualTol))
      return true;
    if (iteration > criteria.MaxIterations) return FailToConverge();
  }
  return false;
}

int RootSearch::HalveWhileWorse() {
  constexpr int kMaxHalvings = 19;
  int halvings = 0;
  for (; std::abs(f_) > std::abs(search_.PrevF) && halvings < kMaxHalvings && !Failed(); ++halvings) {
    x_ = search_.PrevX + (x_ - search_.PrevX) / 2;
    EvaluateTrial();
  }
  return halvings;
}

bool RootSearch::FailToConverge() const {
  return FailWithHelp(kHelpSingleEquation, Msg::EquationNotConverged, variable_.Name);
}

}  // namespace zor
