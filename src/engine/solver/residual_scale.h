#pragma once

#include <cmath>

#include "engine/core/settings.h"
#include "engine/equations/equation.h"

// How a residual is made relative to the size of its equation, for the tokens and the residual programs
// alike. Inline: both compute it at every evaluation.

namespace zor {

// The scale of an equation whose right side is 0.
inline constexpr Real kUnitScale = 1.0000000000011L;

// The scale of a residual, before any division factor, from its right side and the first term of its left.
inline Real ResidualScaleOf(Real right_side, Real first_term) {
  if (right_side != 0) return right_side;
  return first_term != 0 ? std::abs(first_term) : kUnitScale;
}

// A quotient of exactly 1 only says that the left side is 0, so the residual itself is more telling.
inline Real RelativeResidual(Real residual, Real scale) {
  constexpr Real kTinyScale = 1E-20L;
  // Compared first with a float above it, which loads no 80-bit number: nearly every scale is far larger.
  constexpr Real kAboveTinyScale = 2E-20F;
  static_assert(kAboveTinyScale > kTinyScale);
  if (std::abs(scale) <= kAboveTinyScale && std::abs(scale) <= kTinyScale &&
      (scale <= 0 || std::abs(residual / scale) <= g_settings.StopCriteria.RelResidualTol)) {
    return residual;
  }
  const Real quotient = residual / scale;
  return std::abs(quotient) == 1 ? residual : quotient;
}

}  // namespace zor
