#pragma once

// Above the critical pressure an isobar crosses no dome, and h, u and s rise along it all the way: a state on
// it with one of them given is one root, which Newton's method in (T, rho) reaches in a few steps from a
// start close to it. The starts come from the isobars of a few pressures, a fixed ladder of them from Pc up,
// each worked out at a few temperatures on the first flash that needs it and kept as long as the model.

#include <optional>

#include "engine/properties/framework/newton_search.h"

namespace zor {

// A start close to the state at p >= Pc with the given h, u or s, between the two isobars of the ladder
// around p: nothing where they do not both bracket the value between temperatures at which they have a
// sound state.
std::optional<TemperatureDensity> SupercriticalStart(const RealFluidModel& model, Real p, StateInput given);

}  // namespace zor
