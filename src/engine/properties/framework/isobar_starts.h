#pragma once

// Starts for Newton's method in (T, rho) along an isobar, close enough to the state that it needs about three
// states from them, from tables that are worked out once per fluid, on the first flash that needs them, and
// kept as long as the model.

#include <optional>

#include "engine/properties/framework/newton_search.h"

namespace zor {

// Above the critical pressure an isobar crosses no dome, and h, u and s rise along it all the way: a state on
// it with one of them given is one root. The start comes from a fixed ladder of isobars from Pc up, each
// worked out at a few temperatures: from the two around p, where both bracket the value between
// temperatures at which they have a sound state; nothing elsewhere.
std::optional<TemperatureDensity> SupercriticalStart(const RealFluidModel& model, Real p, StateInput given);

// A liquid hardly feels its pressure: its u and s are nearly those of the saturated liquid at its
// temperature, and its h that u plus p v. Where the given value lies below the saturated liquid's at
// `t_sat`, the saturation temperature at p, by far more than the margin by which the flash tells a state
// far from the dome (IsFarFromDome), the start is the temperature at which the saturated liquid, so
// compressed to p, has it. From a table of the ends of the dome at the ancillary's densities, for a pure
// fluid and away from Tc; nothing elsewhere.
std::optional<TemperatureDensity> CompressedLiquidStart(const RealFluidModel& model, Real p, Real t_sat,
                                                        StateInput given);

}  // namespace zor
