/*
 * Builds viscosity and conductivity correlations as callables that own their term lists. Each call
 * adds a dilute-gas value, which depends on temperature alone, to a sum of terms in Tc/T and
 * density times Vc, then scales the total to SI units. The fluid must hold its Lennard-Jones
 * constants, since they are dereferenced on each call.
 */
#include "engine/properties/realfluids/transport/air_transport.h"

#include <cmath>
#include <span>
#include <utility>

namespace zor {
namespace {

// In micropascal-seconds.
Real LJDiluteViscosity(const RealFluidConstants& fluid, Real t) {
  const Real collision_integral =
      std::exp(Polynomial(std::log(t / *fluid.LJEpsK), {0.431L, -0.4623L, 0.08406L, 0.005341L, -0.00331L}));
  return 0.0266958L * std::sqrt(fluid.MolWeight * t) / (collision_integral * Squared(*fluid.LJSigma / 10));
}

Real SumOfTerms(std::span<const PowerTerm> terms, const RealFluidConstants& fluid,
                const TransportState& state) {
  PowersOf tau_to(fluid.Tc / state.T);
  PowersOf delta_to(state.Density * fluid.Vc);
  Real sum = 0;
  for (const PowerTerm& term : terms) {
    // A term with l = 0 has no exponential; sending delta^0 = 1 through it would scale the term by
    // exp(-1), about 0.37.
    sum += term.n * tau_to(term.t) * delta_to(term.d) * (term.l == 0 ? 1 : std::exp(-delta_to(term.l)));
  }
  return sum;
}

}  // namespace

TransportCorrelation LJViscosity(std::vector<PowerTerm> residual) {
  return [residual = std::move(residual)](const RealFluidConstants& fluid, const TransportState& state) {
    return 1e-6L * (LJDiluteViscosity(fluid, state.T) + SumOfTerms(residual, fluid, state));
  };
}

TransportCorrelation LJConductivity(Real viscosity_factor, std::vector<PowerTerm> terms) {
  return [viscosity_factor, terms = std::move(terms)](const RealFluidConstants& fluid,
                                                      const TransportState& state) {
    return 1e-3L * (viscosity_factor * LJDiluteViscosity(fluid, state.T) + SumOfTerms(terms, fluid, state));
  };
}

}  // namespace zor
