#pragma once

#include <vector>

#include "engine/properties/realfluids/helmholtz_terms.h"
#include "engine/properties/realfluids/transport/correlation.h"

// Transport of nitrogen, oxygen, argon and air, without the critical enhancement of the conductivity.
// Lemmon and Jacobsen, Int. J. Thermophys. 25 (2004) 21.
namespace zor {

// The terms are in micropascal-seconds.
TransportCorrelation LJViscosity(std::vector<PowerTerm> residual);

// The terms are in mW/m-K; those without delta belong to the dilute gas, as does the factor on its viscosity.
TransportCorrelation LJConductivity(Real viscosity_factor, std::vector<PowerTerm> terms);

}  // namespace zor
