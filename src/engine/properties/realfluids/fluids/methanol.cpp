// Methanol. De Reuck and Craven, International Thermodynamic Tables of the Fluid State 12 (1993).

#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"

namespace zor {

Real MethanolVaporPressure(const RealFluidConstants& fluid, Real t, Real) {
  const Real root = std::sqrt(fluid.Tc / t - 1);
  return fluid.Pc * std::exp(t / fluid.Tc *
                             Polynomial(root, {0, 0, -8.8738823L, 2.3698322L, -10.852598L, -0.12446396L}));
}

// Of the liquid only: an Arrhenius line with a correction for pressure.
std::optional<Real> MethanolViscosity(const RealFluidConstants&, const TransportState& state) {
  if (state.Quality > 0) return NoDataForConditions("Viscosity");
  const Real s = (state.T - 298.15L) / 25;
  const Real stiffness = 1000 * (79.5L + 38.5L * s);  // kPa
  return 8.203e-6L * std::exp(1251.4L / state.T) *
         RaiseToPower((stiffness + state.P) / (stiffness + 101.3L), 0.441L + 0.239L * s);
}

}  // namespace zor
