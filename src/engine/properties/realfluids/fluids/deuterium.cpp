// Deuterium's ideal gas, whose heat capacity is given in three ranges of temperature, joined at 40 K and 140
// K.

#include "engine/properties/realfluids/fluids/fluids.h"

namespace zor {
namespace {

// The regions are in tau, so they need the critical temperature of deuterium.json: FluidFileTest checks that
// the two agree.
constexpr Real kTc = 38.34L;
constexpr Real kColdTau = kTc / 40;
constexpr Real kWarmTau = kTc / 140;

bool Cold(Real tau, Real) { return tau >= kColdTau; }
bool Middle(Real tau, Real) { return tau < kColdTau && tau >= kWarmTau; }
bool Warm(Real tau, Real) { return tau < kWarmTau; }

}  // namespace

Region DeuteriumRegion(std::string_view name) {
  if (name == "Cold") return Cold;
  if (name == "Middle") return Middle;
  if (name == "Warm") return Warm;
  return nullptr;
}

}  // namespace zor
