#pragma once

#include <optional>

#include "engine/properties/framework/fluid_state.h"

namespace zor {

// The state that has the two given properties, in any order and of different kinds from Temperature to
// Quality. Where two states have them, as (T, h) of a compressed liquid, it is the two-phase or else the less
// extreme one. Inputs that are impossible as such set the error. No state and no error means that the search
// did not converge. The last few states of each fluid are remembered.
std::optional<FluidState> Flash(const RealFluidModel& model, StateInput first, StateInput second);

}  // namespace zor
