#pragma once

#include <array>

#include "engine/platform/real.h"

namespace zor {

// The powers of ten that a 64-bit mantissa holds exactly.
inline constexpr int kLargestExactPowerOfTen = 27;
inline constexpr auto kPowersOfTen = [] {
  std::array<Real, kLargestExactPowerOfTen + 1> powers{1};
  for (size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}();

// x * 10^power with a single rounding. The power must be an exact one.
constexpr Real ScaleByPowerOfTen(Real x, int power) {
  return power >= 0 ? x * kPowersOfTen[power] : x / kPowersOfTen[-power];
}

}  // namespace zor
