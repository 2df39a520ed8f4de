#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/platform/real.h"

namespace zor {

// The 80 bits of a Real as two integers, to compare a number in memory with another without loading either
// into the FPU: an 80-bit load costs several times what two integer loads cost. The same bits are the same
// number unless they are a NaN's.
struct RealBits {
  uint64_t Significand = 0;
  uint16_t SignAndExponent = 0;

  bool operator==(const RealBits&) const = default;
  // A NaN or an infinity.
  bool IsNotFinite() const {
    constexpr uint16_t kExponentOfNotFinite = 0x7fff;
    return (SignAndExponent & kExponentOfNotFinite) == kExponentOfNotFinite;
  }
};
static_assert(std::numeric_limits<Real>::digits == 64 && sizeof(Real) >= sizeof(uint64_t) + sizeof(uint16_t));

[[gnu::always_inline]] inline RealBits BitsOf(const Real& x) {
  RealBits bits;
  std::memcpy(&bits.Significand, &x, sizeof bits.Significand);
  std::memcpy(&bits.SignAndExponent, reinterpret_cast<const unsigned char*>(&x) + sizeof bits.Significand,
              sizeof bits.SignAndExponent);
  return bits;
}

}  // namespace zor
