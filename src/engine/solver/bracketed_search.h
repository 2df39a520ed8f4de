#pragma once

#include <cstdint>
#include <optional>

#include "engine/equations/module.h"
#include "engine/solver/fallbacks.h"

namespace zor {

// The search for the one unknown of an equation once the secant search has failed: outward from the guess
// for a change of sign within the variable's limits, then Brent's method inside the bracket, which never
// leaves it. R. P. Brent, Algorithms for Minimization without Derivatives (1973), chapter 4.
//
// Points that cannot be evaluated, such as a negative argument of a square root or a temperature outside a
// fluid's range, end the search on their side only after the edge of what can be evaluated has been
// approached by halving.
class BracketedSearch {
 public:
  BracketedSearch(ModuleRec& module, EquationRec& equation, int number, int64_t solve_start);

  // True with the root in the variable and the residual in the equation. False otherwise, with the error
  // cleared unless the user stopped.
  bool Run(Real guess);

 private:
  struct Point {
    Real X;
    Real F;
  };
  // What one side of the guess has seen so far.
  struct Side {
    Real Direction;
    std::optional<Point> Evaluable;  // the outermost point that could be evaluated
    bool Closed = false;
  };

  std::optional<Point> EvaluateAt(Real x);
  bool FindBracket(Real guess);
  void Widen(Side& side, Real guess, Real distance);
  void ApproachEdge(Side& side, Real unevaluable);
  bool TakeBracket(const Point& inner, const Point& outer);
  bool Converge();
  bool Accept(const Point& point);

  ModuleRec& module_;
  EquationRec& equation_;
  const int number_;
  VariableRec& variable_;
  FallbackBudget budget_;
  Point low_{}, high_{};  // the bracket, once found: residuals of opposite sign
  bool bracketed_ = false;
};

}  // namespace zor
