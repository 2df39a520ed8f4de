// Fluorine. De Reuck, International Thermodynamic Tables of the Fluid State 11 (1990).

#include <cmath>

#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/transport/generic_transport.h"

namespace zor {

// Of the gas only, from kinetic theory and corresponding states.
std::optional<Real> FluorineViscosity(const RealFluidConstants& fluid, const TransportState& state) {
  if (state.Quality < 1) return NoDataForSubstance("Liquid viscosity");
  const Real dilute = 26.69L * std::sqrt(fluid.MolWeight * state.T) /
                      (Squared(*fluid.LJSigma) * NeufeldCollisionIntegral(state.T / *fluid.LJEpsK));
  const Real excess =
      NonpolarExcessViscosity({state.Density * fluid.Vc, fluid.Tc, fluid.Pc / 101.3L, fluid.MolWeight});
  return kMicropoise * (dilute + excess);
}

}  // namespace zor
