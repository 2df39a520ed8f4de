#pragma once

#include "engine/core/secant.h"
#include "engine/equations/module.h"
#include "engine/solver/limits.h"

namespace zor {

// The search for the one unknown of an equation: secant steps, halved while they make things worse.
class RootSearch {
 public:
  RootSearch(ModuleRec& module, EquationRec& equation, int number);

  // True with the root in the variable and the residual in the equation. False with an error, or without
  // one when the variable's limits leave no room to search.
  bool Run(Real start);

 private:
  bool Clamp() { return ClampToLimits(module_, number_, x_); }
  void Evaluate();
  bool TakeSecondPoint();
  void LeaveFlatRegion();
  bool Iterate();
  int HalveWhileWorse();
  bool FailToConverge() const;

  ModuleRec& module_;
  EquationRec& equation_;
  const int number_;
  VariableRec& variable_;

  Real x_ = 0;
  Real f_ = 0;
  SecantSearchState search_;  // holds the previous point
};

}  // namespace zor
