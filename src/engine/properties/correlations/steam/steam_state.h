#pragma once

#include <optional>

#include "engine/properties/correlations/steam/steam_phases.h"

namespace zor {

// The state with these two different properties, per kilogram and in the internal units, or the error. `ice`
// chooses the solid where the inputs fit the liquid too. The last answer is remembered, since a model asks
// for several properties of one state.
std::optional<FluidState> SteamState(StateInput first, StateInput second, bool ice = false);

// A temperature at the ice point is moved to the side of the chosen phase.
Real OffIcePoint(Real t, bool ice);

Real SteamFromUser(PropertyKind kind, Real value);
Real SteamToUser(PropertyKind kind, Real value);

}  // namespace zor
