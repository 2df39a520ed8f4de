#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/equations/equation.h"

// What the solver tries once its iterations have failed: a start that can be evaluated, a bracketed search
// for a single unknown, a trust region for a block. None of it runs while a solve succeeds, and a fallback
// that finds nothing leaves the first failure's message standing.

namespace zor {

// Whether an equation holds at its last evaluation: its relative residual is within the tolerance, or the
// residual itself is too small to matter. A solution is reported only where every equation holds.
bool SatisfiesEquation(const EquationRec& equation, Real tolerance);
bool SatisfiesEquation(const EquationRec& equation);  // with the tolerance of the stop criteria

// Whether the pending error is one that a fallback may try to mend: an evaluation that failed or an
// iteration that did not converge, not a stop that the user asked for.
// Inline, as a difference quotient asks it at every derivative and mostly nothing has failed.
inline bool MayFallBack() {
  return Failed() && !FailedWith(Msg::Cancelled) && !FailedWith(Msg::RecursionNotSupported) &&
         !FailedWith(Msg::CallsNestedTooDeep) && !FailedWith(Msg::TimeLimitExceeded) && !g_run.StopRequested;
}

// Whether the pending error is one that a function raises outside its domain, which a point elsewhere may
// not raise: a logarithm or square root of a non-positive number, a negative base under a fractional power,
// a division by zero.
bool IsDomainError();

// A start whose equation fails with a domain error moves away from zero by factors of 10, 100, ... up to
// 1E12 (a zero to 1, 10, ...), within the variable's limits: a guess of 1 for a temperature in kelvin or a
// pressure in pascal lies orders of magnitude below where a logarithm or a fractional power of a difference
// can be evaluated.
constexpr int kMaxOutwardPowers = 12;
inline Real MovedOutward(Real value, Real factor) { return value == 0 ? factor / 10 : value * factor; }

// The iterations, the time and Esc that one fallback may use. Each fallback has the iteration limit of the
// stop criteria to itself; the time limit counts from the start of the solve.
class FallbackBudget {
 public:
  explicit FallbackBudget(int64_t solve_start);
  FallbackBudget(int64_t solve_start, const StopCriteriaRec& criteria);

  // Counts one iteration. False once the budget is spent or the user stopped, which leaves Msg::Cancelled.
  bool Spend();

 private:
  const int64_t solve_start_;
  const StopCriteriaRec criteria_;
  int iterations_ = 0;
};

// The nearby starts tried, in this order, when the guesses themselves cannot be evaluated. Every solve of a
// document takes the same sequence. Null after the last.
class NearbyStarts {
 public:
  explicit NearbyStarts(std::span<const Real> guesses);
  std::optional<std::vector<Real>> Next();

 private:
  std::vector<Real> guesses_;
  int attempt_ = 0;
  uint64_t state_;
};

// Keeps the pending error while a fallback runs, and puts it back unless the fallback succeeded.
class FirstFailure {
 public:
  FirstFailure() : error_(g_error) { ClearError(); }
  // A user's stop wins over the first failure.
  bool Restore() {
    if (!FailedWith(Msg::Cancelled)) g_error = error_;
    return false;
  }

 private:
  ErrorState error_;
};

}  // namespace zor
