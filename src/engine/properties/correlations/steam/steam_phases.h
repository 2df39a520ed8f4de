#pragma once

// The phases of water and the lines between them, per kilogram and in K and kPa. Below the ice point the
// condensed phase is ice, which has correlations of its own. A function that finds no state returns nothing
// and, unless it says otherwise, sets no error: a search may have asked.

#include <optional>

#include "engine/properties/framework/fluid_state.h"

namespace zor {

inline constexpr Real kWaterMolarMass = 18.015268L;
inline constexpr Real kIcePoint = 273.15L;
inline constexpr Real kSteamTriplePoint = 273.16L;
inline constexpr Real kSteamCriticalT = 647.134L;
inline constexpr Real kSteamCriticalP = 22064;
inline constexpr Real kSteamCriticalV = 0.0031059L;
// Where the correlations of the saturation line end, a little above the critical temperature that is quoted.
inline constexpr Real kSteamDomeTop = 647.1421L;

// Hyland and Wexler, ASHRAE Transactions 89 (1983) 500.
Real SublimationPressure(Real t);

// The correlation of the saturation line, and its inverse, which sets the error where the line has no point.
// They differ from the pressure of SatStateFromT by up to 0.15 %.
Real SatPressure(Real t);
std::optional<Real> SatTemperature(Real p);

// The two phases with equal Gibbs energy. The last answer is remembered.
std::optional<Saturation> SatStateFromT(Real t);

enum class WaterPhase { Ice, Liquid, Vapor };

inline WaterPhase CondensedPhase(Real t) { return t < kIcePoint ? WaterPhase::Ice : WaterPhase::Liquid; }

// That phase, also a little beyond the line where it stops being the stable one.
std::optional<FluidState> PhaseFromTP(WaterPhase phase, Real t, Real p);
FluidState PhaseFromTV(WaterPhase phase, Real t, Real v);

// The stable phase.
std::optional<FluidState> StateFromTP(Real t, Real p);

// Whether p is so close to the saturation pressure at t that only SatStateFromT can tell its side.
bool IsNearSaturation(Real t, Real p);

}  // namespace zor
