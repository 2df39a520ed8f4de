#pragma once

#include "engine/platform/real.h"

// The IAPS 1985 formulations for the viscosity and the thermal conductivity of water, without their critical
// enhancements, and the IAPWS equation for its surface tension. Both steam formulations use them, each with
// its own reducing constants, so the first two take and give reduced values.
namespace zor {

// mu0 mu1
Real ReducedWaterViscosity(Real reduced_t, Real reduced_density);

// lambda0 lambda1
Real ReducedWaterConductivity(Real reduced_t, Real reduced_density);

// In N/m at t in K, and 0 from the critical point on.
Real WaterSurfaceTension(Real t);

}  // namespace zor
