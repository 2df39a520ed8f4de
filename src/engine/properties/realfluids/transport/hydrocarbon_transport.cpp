/*
 * Builds transport correlations as closures that hold copies of their coefficients, so a
 * correlation outlives the structs it was made from. The fluid's constants and the state arrive at
 * each evaluation. DiluteViscosity serves both the viscosity and the first conductivity, which is
 * why that conductivity takes the viscosity coefficients too. The alkane conductivity shares none
 * of this and works in reduced temperature and density.
 */
#include "engine/properties/realfluids/transport/hydrocarbon_transport.h"

#include <algorithm>
#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/properties/realfluids/series.h"

namespace zor {
namespace {

// The inverse of the collision integral, in the powers -3 to 5 of the cube root of kT/epsilon.
constexpr Real kInverseCollisionIntegral[] = {-3.0328138281L, 16.918880086L, -37.189364917L,
                                              41.288861858L,  -24.61592114L, 8.948843096L,
                                              -1.8739245042L, 0.209661014L,  -0.009657044L};

// Propane's C2 is negative, which puts a pole 0.8 K either side of Tc. The floor holds the enhancement at
// the value that it has about 2 K from Tc; the butanes never reach it.
constexpr Real kLeastCriticalDistance = 0.003L;

// In micropascal-seconds.
Real DiluteViscosity(const HydrocarbonViscosityCoef& coef, Real t) {
  const Real reduced_t = t / coef.EpsK;
  // The polynomial gives powers 0 to 8 of the cube root; dividing by reduced_t, the cube of its
  // argument, shifts them to -3 to 5.
  const Real inverse_integral = Polynomial(std::cbrt(reduced_t), kInverseCollisionIntegral) / reduced_t;
  return coef.DiluteFactor * std::sqrt(t) * inverse_integral / Squared(coef.Sigma);
}

Real IdealHeatCapacityOverR(const HydrocarbonConductivityCoef& coef, Real t) {
  const Real u = coef.Vibration[1] / t;
  const Real e = std::exp(-u);
  // Dividing by t^3 turns powers 0 to 6 into T^-3 to T^3. Writing the vibration with exp(-u) lets
  // it fade to zero at low temperature, where exp(u) would grow without bound.
  return Polynomial(t, coef.HeatCapacity) / (t * t * t) + coef.Vibration[0] * e * Squared(u / (1 - e));
}

}  // namespace

TransportCorrelation HydrocarbonViscosity(const HydrocarbonViscosityCoef& coef) {
  return [coef](const RealFluidConstants& fluid, const TransportState& state) {
    const auto& [a, b, c, f] = coef.InitialDensity;
    const auto& [j1, j2, j3, j4, j5, j6, j7] = coef.Dense;
    const Real t = state.T;
    const Real rho = state.Density / fluid.MolWeight;
    const Real initial_slope = a + b * Squared(c - std::log(t / f));
    // Both terms vanish at zero density, so expm1 returns 0 and only the dilute value remains;
    // expm1 also keeps its digits when the exponent is small.
    const Real exponent = RaiseToPower(rho, 0.1L) * (j2 + j3 / (t * std::sqrt(t))) +
                          (state.Density * fluid.Vc - 1) * std::sqrt(rho) * Polynomial(1 / t, {j5, j6, j7});
    const Real dense = std::exp(j1 + j4 / t) * std::expm1(exponent);
    return 1e-6L * (DiluteViscosity(coef, t) + initial_slope * rho + dense);
  };
}

TransportCorrelation HydrocarbonConductivity(const HydrocarbonViscosityCoef& viscosity,
                                             const HydrocarbonConductivityCoef& coef) {
  return [viscosity, coef](const RealFluidConstants& fluid, const TransportState& state) {
    const auto& [c1, c2, c3, c4, c5, c6, c7, c8] = coef.Dense;
    const Real t = state.T;
    const Real rho = state.Density / fluid.MolWeight;
    // 2.5 is cp/R of a monatomic gas, so just the internal modes count here.
    const Real internal =
        (IdealHeatCapacityOverR(coef, t) - 2.5L) * Polynomial(viscosity.EpsK / t, coef.Internal);
    // Micropascal-seconds times kJ/kg-K need the factor 0.001 to give W/m-K.
    const Real dilute =
        0.001L * DiluteViscosity(viscosity, t) * fluid.SpecificGasConstant() * (3.75L + internal);
    const Real slope = Polynomial(1 / t, {c1, c2, c3}) + rho * Polynomial(1 / t, {c4, c5, c6});
    return dilute + rho * slope / (1 + rho * (c7 + c8 / t));
  };
}

TransportCorrelation AlkaneConductivity(const AlkaneConductivityCoef& coef) {
  return [coef](const RealFluidConstants& fluid, const TransportState& state) {
    const auto& [c1, c2, c3] = coef.Critical;
    const Real tr = state.T / fluid.Tc;
    const Real rho = state.Density * fluid.Vc;
    // The outer rho raises the powers 0 to 4 to 1 to 5, leaving the dilute polynomial at zero
    // density.
    const Real background =
        Polynomial(tr, coef.Dilute) + rho * (Polynomial(rho, coef.B1) + tr * Polynomial(rho, coef.B2));
    if (rho < 1) return background;
    const Real distance = std::max(c2 + std::abs(tr - 1), kLeastCriticalDistance);
    return background + c1 / distance * std::exp(-Squared(c3 * (rho - 1)));
  };
}

}  // namespace zor
