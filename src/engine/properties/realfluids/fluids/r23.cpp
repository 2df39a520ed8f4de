// R23, trifluoromethane.

#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"

namespace zor {
namespace {

// Both properties pass from the dilute gas to a rate-process model of the liquid as the density nears a
// limit.
struct RateProcess {
  // The density at which the free share reaches zero; the model ends there.
  Real LimitDensity;  // mol/L
  Real Factor;
  Real Activation;  // J/mol
  Real Exponent;
};

// Returns nothing at or beyond the limit density, so callers must test the result. At zero density
// the weights are 1 and 0, leaving the dilute value.
std::optional<Real> Blend(std::string_view property, Real unit, Real dilute, const RateProcess& liquid,
                          const RealFluidConstants& fluid, const TransportState& state) {
  // Density in kg/m³ over g/mol gives mol/L, matching LimitDensity.
  const Real filled = state.Density / fluid.MolWeight / liquid.LimitDensity;
  const Real free = 1 - filled;
  // Must come before the divisions by free and its fractional power.
  if (free <= 0) return NoDataForConditions(property);
  const Real dense = liquid.Factor * liquid.LimitDensity / free * std::sqrt(state.T) *
                     std::exp(filled / free * liquid.Activation / (fluid.GasConstant * state.T));
  return unit *
         (dilute * RaiseToPower(free, liquid.Exponent) + dense * RaiseToPower(filled, liquid.Exponent));
}

}  // namespace

std::optional<Real> R23Viscosity(const RealFluidConstants& fluid, const TransportState& state) {
  // The two highest powers count only above epsilon/k.
  const Real x = std::log(state.T / 243.91L);
  // The cubic factor vanishes at x = 0, so the switch leaves no jump.
  const Real high_powers = x > 0 ? x * x * x * (-0.02821844L + 0.001578286L * x) : 0;
  const Real collision_integral =
      std::exp(Polynomial(x, {0.4425728L, -0.5138403L, 0.1547566L}) + high_powers);
  // At 300 K, x is 0.207 and the collision integral 1.41, giving about 15.0 µPa s.
  const Real dilute = 0.3125e24L *
                      std::sqrt(fluid.MolWeight * 1.380658e-23L * state.T / 1.8919101358112522e27L) /
                      (Squared(0.42781L) * collision_integral);
  return Blend("Viscosity", 1e-6L, dilute, {32.174L, 0.1832L, 771.23L, 1.3163L}, fluid, state);
}

std::optional<Real> R23Conductivity(const RealFluidConstants& fluid, const TransportState& state) {
  // The dilute line gives 13.56 mW/(m K) at 300 K.
  return Blend("Conductivity", 1e-3L, 0.05366L * state.T - 2.537L, {68.345L, 0.14914L, 2508.58L, 0.94215L},
               fluid, state);
}

}  // namespace zor
