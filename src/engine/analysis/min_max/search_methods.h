#pragma once

// The five ways of finding the minimum of a function of up to ten bounded variables. They know nothing of
// equations: the Min/Max commands give them a function that solves the problem at each point.

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "engine/platform/real.h"

namespace zor {

// The function to be minimised, which counts its calls and remembers the best point it was called at.
class Objective {
 public:
  // The value at a point, or nothing when the search is to end at once (Esc, or an error that stops it).
  // A point at which the value cannot be found is best given as +infinity: worse than any other.
  using Function = std::function<std::optional<Real>(std::span<const Real>)>;

  Objective(Function function, int max_calls);

  // +infinity once the search has ended.
  Real operator()(std::span<const Real> point);

  bool Ended() const { return stopped_ || CallLimitReached(); }
  bool Stopped() const { return stopped_; }
  bool CallLimitReached() const { return calls_ >= max_calls_; }
  int Calls() const { return calls_; }
  bool HasBest() const { return !best_point_.empty(); }
  const std::vector<Real>& BestPoint() const { return best_point_; }
  Real BestValue() const { return best_value_; }

 private:
  Function function_;
  int max_calls_;
  int calls_ = 0;
  bool stopped_ = false;
  std::vector<Real> best_point_;
  Real best_value_ = 0;
};

struct SearchBounds {
  std::vector<Real> Lower;
  std::vector<Real> Upper;

  size_t Size() const { return Lower.size(); }
  bool IsFinite(size_t variable) const;
  // The point moved inside the box.
  std::vector<Real> Project(std::vector<Real> point) const;
};

struct SearchOutcome {
  int Iterations = 0;
  bool Converged = false;  // otherwise the call limit or a stop ended it
};

// Both the change of the objective, relative to its size, and that of each variable, relative to its size or
// to a tiny part of its bounds' span, are within `tolerance`.
bool HasSettled(Real old_value, Real new_value, std::span<const Real> old_point,
                std::span<const Real> new_point, const SearchBounds& bounds, Real tolerance);

// Kiefer's golden-section search over finite bounds.
SearchOutcome GoldenSection(Objective& objective, Real lower, Real upper, Real tolerance);

// Brent's parabolic interpolation with its golden-section safeguard. Open bounds are narrowed first, by
// stepping downhill from `start` until the function rises.
SearchOutcome QuadraticApproximations(Objective& objective, Real lower, Real upper, Real start,
                                      Real tolerance);

// The Nelder-Mead simplex, with the coefficients and tie rules of Lagarias, Reeds, Wright and Wright (1998).
// Points outside the bounds are moved onto them.
SearchOutcome DirectSearch(Objective& objective, const SearchBounds& bounds, std::span<const Real> start,
                           Real tolerance);

// BFGS with an Armijo backtracking line search; the bounds are kept by projection. The gradients are central
// differences, but forward ones, at half the calls, while the gradient is large enough not to feel their
// error.
SearchOutcome VariableMetric(Objective& objective, const SearchBounds& bounds, std::span<const Real> start,
                             Real tolerance);

struct GeneticSettings {
  int Individuals = 32;
  int Generations = 128;
  int MutationRate = 2;  // from 1 to 8: the largest rate is this many 32nds
};

// A real-coded genetic search with elitism and a mutation rate that rises while the population is alike and
// falls while it is spread out (after Charbonneau 1995). Needs finite bounds. The same call gives the same
// result: its random numbers start from a fixed seed.
SearchOutcome Genetic(Objective& objective, const SearchBounds& bounds, const GeneticSettings& settings);

}  // namespace zor
