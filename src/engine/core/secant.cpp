#include "engine/core/secant.h"

#include <cmath>
#include <optional>

#include "engine/core/notify.h"
#include "engine/core/sentinels.h"

namespace zor {
namespace {

void UpdateBracket(int iteration, Real x, Real f, SecantSearchState& state) {
  if (iteration == 1) state.Bisecting = false;
  // Halving that makes things worse shows that the bracket holds a pole, or that the function has changed.
  const bool worse = f > 0 ? f > state.PosF : f < state.NegF;
  if (iteration == 1 || (state.Bisecting && worse)) state.PosF = state.NegF = 0;
  (f >= 0 ? state.PosX : state.NegX) = x;
  (f >= 0 ? state.PosF : state.NegF) = f;
}

bool IsBracketed(const SecantSearchState& state) { return state.PosF != 0 && state.NegF != 0; }

// Nothing when there is no secant or it leaves the bracket.
std::optional<Real> SecantRoot(Real x, Real f, const SecantSearchState& state) {
  if (x == state.PrevX || f == state.PrevF) return std::nullopt;
  const Real root = x - f / ((f - state.PrevF) / (x - state.PrevX));
  if (!std::isfinite(root)) return std::nullopt;
  if (!IsBracketed(state)) return root;
  const Real position = (state.PosX - root) / (state.PosX - state.NegX);
  return position >= 0 && position <= 1 ? std::optional(root) : std::nullopt;
}

Real Midpoint(Real x, const SecantSearchState& state) {
  const Real middle = (state.PosX + state.NegX) / 2;
  return IsBracketed(state) && std::abs(middle) <= kInfinity ? middle : x;
}

void MoveToBetterEnd(Real& x, Real& f, const SecantSearchState& state) {
  if (state.NegF == 0) return;
  const bool positive = state.PosF < std::abs(state.NegF);
  x = positive ? state.PosX : state.NegX;
  f = positive ? state.PosF : state.NegF;
}

}  // namespace

void SecantStep(int iteration, Real& x, Real& f, SecantSearchState& state) {
  CheckUserInterrupt();
  UpdateBracket(iteration, x, f, state);

  const std::optional<Real> secant = SecantRoot(x, f, state);
  const Real next = secant ? *secant : Midpoint(x, state);
  state.Bisecting = !secant;
  if (state.Bisecting) MoveToBetterEnd(x, f, state);

  state.PrevX = x;
  state.PrevF = f;
  x = next;
}

}  // namespace zor
