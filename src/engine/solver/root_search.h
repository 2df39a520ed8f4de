#pragma once

#include <cmath>
#include <optional>

#include "engine/core/errors.h"
#include "engine/core/secant.h"
#include "engine/equations/module.h"
#include "engine/solver/limits.h"
#include "engine/solver/residual_program.h"

namespace zor {

// The search for the one unknown of an equation: secant steps, halved while they make things worse.
class RootSearch {
 public:
  // With `step_back`, a trial point that cannot be evaluated is halved back toward the point before it, as
  // one that makes the residual grow is; a Check does without. The equation's `program`, if given, gives
  // the residuals that its tokens would, faster.
  RootSearch(ModuleRec& module, EquationRec& equation, int number, bool step_back = false,
             const ResidualProgram* program = nullptr);

  // True with the root in the variable and the residual in the equation. False with an error, or without
  // one when the variable's limits leave no room to search.
  bool Run(Real start);

 private:
  bool Clamp() { return ClampToLimits(module_, number_, x_); }
  void Evaluate();
  void EvaluateTrial();
  bool IsUnevaluable() const { return unevaluable_.has_value() && std::isinf(f_); }
  bool TakeSecondPoint();
  void LeaveFlatRegion();
  bool Iterate();
  int HalveWhileWorse();
  bool FailToConverge() const;

  ModuleRec& module_;
  EquationRec& equation_;
  const int number_;
  VariableRec& variable_;
  const bool step_back_;
  const ResidualProgram* const program_;
  std::optional<ErrorState> unevaluable_;  // why the first trial point of this step could not be evaluated

  Real x_ = 0;
  Real f_ = 0;
  SecantSearchState search_;  // holds the previous point
};

}  // namespace zor
