#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/properties/framework/real_fluid_model.h"

// What the viscosity and conductivity correlations have in common.
namespace zor {

// In Pa s or W/m-K; nothing, with the error set, where there is no value.
using TransportCorrelation =
    std::function<std::optional<Real>(const RealFluidConstants&, const TransportState&)>;

inline bool IsLiquid(const TransportState& state) { return state.Quality < 0.5L; }

// These set the error for the named property.
std::nullopt_t NoDataForSubstance(std::string_view property);
std::nullopt_t NoDataForConditions(std::string_view property);

// Refuses what a correlation gives beyond its poles and zeros.
std::optional<Real> CheckedTransportValue(std::string_view property, std::optional<Real> value);

// `range` is the allowed range in words; `subject` is empty or reads " for ...". Silent in a Jacobian pass.
void WarnOfTemperature(Real t, std::string_view range, std::string_view subject, int help_topic);
void WarnOfPressure(std::string_view range, int help_topic);

// A temperature as those warnings quote it.
std::string FormatLimit(Real t);

// Of the Lennard-Jones potential, at kT/epsilon. Neufeld, Janzen and Aziz, J. Chem. Phys. 57 (1972) 1100.
Real NeufeldCollisionIntegral(Real reduced_t);

}  // namespace zor
