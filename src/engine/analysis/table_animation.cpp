#include "engine/analysis/table_animation.h"

#include <cmath>

namespace zor {

AnimationPace PaceOfAnimation(int speed) {
  constexpr int kFastest = 12;
  constexpr int kUnhindered = 8;  // slower speeds wait, faster ones skip runs
  if (speed < 1 || speed > kFastest) speed = kUnhindered;
  if (speed < kUnhindered) {
    const double percent = 100.0 * speed / kFastest;
    return {.Delay = static_cast<int>(std::lround((5 - 2.49 * std::log10(percent)) * 500)) - 228};
  }
  // However short the table: a table of fewer than four strides used to show its last run only.
  return {.Delay = 1, .Stride = 1 << (speed - kUnhindered)};
}

}  // namespace zor
