#pragma once

#include "engine/platform/real.h"

namespace zor {

// What one root search remembers. A residual of 0 means that its side of the bracket has no point yet.
// The first step draws its secant through (PrevX, PrevF), so the caller seeds those.
struct SecantSearchState {
  Real PrevX = 0;
  Real PrevF = 0;
  Real PosX = 0;
  Real PosF = 0;
  Real NegX = 0;
  Real NegF = 0;
  bool Bisecting = false;
};

// One step of a secant search that falls back on halving its bracket. `iteration` counts from 1 and f is
// the residual at x. Afterwards x is the next argument to try. A fallback also sets f to the residual at the
// better end of the bracket, which is 0 while the positive side is empty: test for convergence before the
// step, not after it. Polls for a user interrupt.
void SecantStep(int iteration, Real& x, Real& f, SecantSearchState& state);

}  // namespace zor
