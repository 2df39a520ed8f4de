// R125, pentafluoroethane.

#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"

namespace zor {
// Computes the viscosity and thermal conductivity of R125 from temperature and molar density in
// mol/L, each as a dilute-gas value plus terms that vanish at zero density.
std::optional<Real> R125Viscosity(const RealFluidConstants& fluid, const TransportState& state) {
  const Real t = state.T;
  const Real rho = state.Density / fluid.MolWeight;
  const Real dilute =
      2.669579e-8L * std::sqrt(fluid.MolWeight * t) / (Squared(0.515L) * NeufeldCollisionIntegral(t / 250));
  const Real exponent = RaiseToPower(rho, 0.1L) * (17.25737L - 25584.315L / (t * std::sqrt(t))) +
                        (state.Density * fluid.Vc - 1) * std::sqrt(rho) *
                            Polynomial(1 / t, {0.05567505L, -21.39703L, 24667.515L});
  // At zero density the exponent is zero and so is expm1. Using expm1 instead of exp(x) - 1 keeps
  // the digits of this small excess in a thin gas.
  return dilute + 1e-7L * std::exp(-16.674402L + 2216.9228L / t) * std::expm1(exponent);
}

std::optional<Real> R125Conductivity(const RealFluidConstants& fluid, const TransportState& state) {
  const Real rho = state.Density / fluid.MolWeight;
  // The constant, temperature-only part gives about 0.0139 W/(m K) at 300 K.
  return Polynomial(state.T, {-0.00200919L, 3.30401e-5L, 6.69723e-8L}) +
         Polynomial(rho, {0, 0.000423907L, 0.00138085L, -0.000171205L, 7.21695e-6L}) +
         state.T * Polynomial(rho, {0, 2.8267e-6L, -1.87798e-6L, 1.71075e-7L, 8.19274e-11L});
}

}  // namespace zor
