#include "engine/solver/bracketed_search.h"

#include <cmath>
#include <limits>

#include "engine/core/errors.h"
#include "engine/core/settings.h"
#include "engine/equations/trace.h"
#include "engine/solver/evaluator.h"
#include "engine/solver/limits.h"

namespace zor {
namespace {

// The first move away from the guess, relative to its size; each further one doubles.
constexpr Real kFirstMove = 1E-2L;
constexpr Real kFarthest = 1E30L;
constexpr Real kEpsilon = std::numeric_limits<Real>::epsilon();

bool OppositeSigns(Real a, Real b) { return (a < 0) != (b < 0); }

}  // namespace

BracketedSearch::BracketedSearch(ModuleRec& module, EquationRec& equation, int number, int64_t solve_start)
    : module_(module),
      equation_(equation),
      number_(number),
      variable_(module.Variables[number]),
      budget_(solve_start) {}

bool BracketedSearch::Run(Real guess) {
  ClearError();
  ClampToLimits(module_, number_, guess);
  ClearError();
  if (!FindBracket(guess) || !Converge()) {
    if (!FailedWith(Msg::Cancelled)) ClearError();
    return false;
  }
  return true;
}

// Null when the residual cannot be evaluated there; the error is then cleared, unless the user stopped.
std::optional<BracketedSearch::Point> BracketedSearch::EvaluateAt(Real x) {
  variable_.Value = x;
  TraceValue(number_);
  const Real f = EvaluateResidual(equation_);
  equation_.Residual = f;
  if (!Failed()) return Point{x, f};
  if (!FailedWith(Msg::Cancelled)) ClearError();
  return std::nullopt;
}

// Widens both sides in turn until one holds a change of sign, reaches a limit, or meets an edge.
bool BracketedSearch::FindBracket(Real guess) {
  const Real unit = kFirstMove * std::max(std::abs(guess), Real{1});
  Side sides[] = {{.Direction = 1}, {.Direction = -1}};
  if (const std::optional<Point> centre = EvaluateAt(guess)) {
    if (Accept(*centre)) return bracketed_ = false, low_ = high_ = *centre, true;
    sides[0].Evaluable = sides[1].Evaluable = centre;
  }
  for (Real distance = unit; !bracketed_; distance *= 2) {
    if (sides[0].Closed && sides[1].Closed) return false;
    for (Side& side : sides) {
      if (side.Closed || bracketed_) continue;
      if (!budget_.Spend() || distance > kFarthest) return false;
      Widen(side, guess, distance);
    }
  }
  return true;
}

void BracketedSearch::Widen(Side& side, Real guess, Real distance) {
  Real x = guess + side.Direction * distance;
  side.Closed = ClampToLimits(module_, number_, x);
  ClearError();
  const std::optional<Point> point = EvaluateAt(x);
  if (!point) {
    if (side.Evaluable) ApproachEdge(side, x);
    return;
  }
  if (side.Evaluable && TakeBracket(*side.Evaluable, *point)) return;
  side.Evaluable = point;
}

// Halves the way from the last point that could be evaluated toward one that could not, as long as the
// halves can be evaluated and show no change of sign. The side ends there.
void BracketedSearch::ApproachEdge(Side& side, Real unevaluable) {
  // Enough to come within a millionth of a millionth of the last move.
  constexpr int kMaxHalvings = 40;
  side.Closed = true;
  Point inner = *side.Evaluable;
  for (int halving = 0; halving < kMaxHalvings && budget_.Spend(); ++halving) {
    const Real middle = inner.X + (unevaluable - inner.X) / 2;
    if (middle == inner.X || middle == unevaluable) return;
    const std::optional<Point> point = EvaluateAt(middle);
    if (!point) {
      if (Failed()) return;
      unevaluable = middle;
    } else if (TakeBracket(inner, *point)) {
      return;
    } else {
      inner = *point;
    }
  }
}

bool BracketedSearch::TakeBracket(const Point& inner, const Point& outer) {
  if (!OppositeSigns(inner.F, outer.F)) return false;
  low_ = inner;
  high_ = outer;
  return bracketed_ = true;
}

// Brent's method: b is the best point so far and c the other end of the bracket; a is the point before b.
// Inverse quadratic interpolation or the secant is taken when it falls well inside the bracket and shrinks
// it fast enough, bisection otherwise.
bool BracketedSearch::Converge() {
  if (!bracketed_) return Accept(low_);
  Point a = low_, b = high_, c = a;
  Real step = b.X - a.X, last_step = step;
  while (budget_.Spend()) {
    if (OppositeSigns(b.F, c.F) == false) {
      c = a;
      step = last_step = b.X - a.X;
    }
    if (std::abs(c.F) < std::abs(b.F)) {
      a = b;
      b = c;
      c = a;
    }
    const Real tolerance = 2 * kEpsilon * std::abs(b.X) + 1E-3L * g_settings.StopCriteria.ChangeInVarsTol;
    const Real half = (c.X - b.X) / 2;
    if (std::abs(half) <= tolerance || b.F == 0) return Accept(b);
    if (std::abs(last_step) >= tolerance && std::abs(a.F) > std::abs(b.F)) {
      Real p = 0, q = 0;
      const Real s = b.F / a.F;
      if (a.X == c.X) {
        p = 2 * half * s;
        q = 1 - s;
      } else {
        const Real r = b.F / c.F, t = a.F / c.F;
        p = s * (2 * half * t * (t - r) - (b.X - a.X) * (r - 1));
        q = (t - 1) * (r - 1) * (s - 1);
      }
      if (p > 0) q = -q;
      p = std::abs(p);
      if (2 * p < std::min(3 * half * q - std::abs(tolerance * q), std::abs(last_step * q))) {
        last_step = step;
        step = p / q;
      } else {
        step = last_step = half;
      }
    } else {
      step = last_step = half;
    }
    a = b;
    const Real next = b.X + (std::abs(step) > tolerance ? step : std::copysign(tolerance, half));
    const std::optional<Point> point = EvaluateAt(next);
    // Inside a bracket of two evaluable points, a hole is not a root.
    if (!point) return false;
    b = *point;
    if (Accept(b)) return true;
  }
  return false;
}

// Only a point that satisfies the equation is a root: a change of sign at a pole is not.
bool BracketedSearch::Accept(const Point& point) {
  if (variable_.Value != point.X && !EvaluateAt(point.X)) return false;
  if (!SatisfiesEquation(equation_)) return false;
  variable_.Value = variable_.IsString ? std::round(point.X) : point.X;
  return true;
}

}  // namespace zor
