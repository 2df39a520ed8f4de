// R123, 2,2-dichloro-1,1,1-trifluoroethane: a modified Benedict-Webb-Rubin equation.
// Younglove and McLinden, J. Phys. Chem. Ref. Data 23 (1994) 731.

#include "engine/core/arithmetic.h"
#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"

namespace zor {
namespace {

// Gives the saturated-vapour density estimate, viscosity and thermal conductivity of R123 from
// closed formulas. Both transport functions first call the range check, which accepts 253 K and
// 425 K themselves and otherwise warns without stopping the calculation.
void WarnOutsideTransportRange(const TransportState& state, std::string_view subject) {
  if (state.T >= 253 && state.T <= 425) return;
  WarnOfTemperature(state.T, "253 K <= T <= 425 K", subject, state.HelpTopic);
}

}  // namespace

// The compressibility factor z tends to 1 as pressure goes to zero. At the critical point shape is
// 1, so z equals zc and the density is 1 / Vc. Keep t at or below Tc, since 1 - tr is raised to a
// fractional power.
Real R123VaporDensity(const RealFluidConstants& fluid, Real t, Real pressure) {
  const Real tr = t / fluid.Tc;
  const Real zc = fluid.Pc * fluid.Vc / (fluid.SpecificGasConstant() * fluid.Tc);
  const Real shape = 1 + Polynomial(tr, {19.3645723L, -61.8013768L, 68.0458573L, -26.4760176L}) *
                             RaiseToPower(1 - tr, 0.355L);
  const Real z = 1 + (zc - 1) * pressure / (fluid.Pc * tr) * shape;
  return pressure / (z * fluid.SpecificGasConstant() * t);
}

std::optional<Real> R123Viscosity(const RealFluidConstants&, const TransportState& state) {
  constexpr Real kClosePacked = 1828.263L;
  WarnOutsideTransportRange(state, " for the viscosity of R123");
  const Real rho = state.Density;
  // Must come before the free-volume term below, whose denominator reaches zero at this density.
  if (rho >= kClosePacked) return NoDataForConditions("Viscosity");
  const Real dilute = Polynomial(state.T, {-2.273638L, 0.05099859L, -2.402786e-5L});
  const Real initial_slope = -0.02226486L + 5.550623e-5L * state.T;
  const Real dense = Polynomial(rho, {0, -0.1009812L, 6.161902e-5L, -8.84048e-8L}) +
                     322295.1L * (1 / (kClosePacked - rho) - 1 / kClosePacked);
  // The sum is in uPa s; at 300 K and zero density it is about 10.86.
  return 1e-6L * (dilute + initial_slope * rho + dense);
}

std::optional<Real> R123Conductivity(const RealFluidConstants&, const TransportState& state) {
  WarnOutsideTransportRange(state, " for the thermal conductivity of R123");
  const Real dilute = -4.656772L + 0.05006573L * state.T;
  return 1e-3L * (dilute + Polynomial(state.Density, {0, 0.02722289L, -2.581605e-5L, 2.626926e-8L}));
}

}  // namespace zor
