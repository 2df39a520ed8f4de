// Carbon dioxide, R744. Span and Wagner, J. Phys. Chem. Ref. Data 25 (1996) 1509.

#include <cmath>

#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"

namespace zor {
namespace {

constexpr Real kEpsK = 251.196L;
constexpr Real kHighestTransportPressure = 100000;

// A step of unit width, from 0 to 1.
Real Logistic(Real x) { return (1 + std::tanh(x / 2)) / 2; }

}  // namespace

// The gas, blended into a free-volume form for the liquid. Vesovic and others, J. Phys. Chem. Ref. Data 19
// (1990) 763; Fenghour, Wakeham and Vesovic, J. Phys. Chem. Ref. Data 27 (1998) 31.
std::optional<Real> CO2Viscosity(const RealFluidConstants&, const TransportState& state) {
  const Real t = state.T;
  const Real rho = state.Density;
  if (state.P > kHighestTransportPressure) WarnOfPressure("P <= 100 MPa", state.HelpTopic);
  if (t < 200 || t > 1500) {
    WarnOfTemperature(t, "200 K <= T <= 1500 K", " for the viscosity of CarbonDioxide", state.HelpTopic);
  }

  const Real cross_section = std::exp(
      Polynomial(std::log(t / kEpsK), {0.235156L, -0.491266L, 0.05211155L, 0.05347906L, -0.01537102L}));
  const Real gas = 1.00697L * std::sqrt(t) / cross_section +
                   Polynomial(rho, {0, 0.0036350734L, 7.209997e-5L, 0, 0, 0, 0, 3.00306e-20L});
  const Real liquid = 1 / ((1 / rho - (7.41e-4L - 3.3e-7L * t)) * (18.56L + 0.014L * t));
  return 1e-6L * std::lerp(gas, liquid, Logistic(302 - t) * Logistic(rho - 467.689L));
}

// From the first of those papers, without its critical enhancement.
std::optional<Real> CO2Conductivity(const RealFluidConstants&, const TransportState& state) {
  const Real t = state.T;
  if (t < 200 || t > 1000) {
    WarnOfTemperature(t, "200 K <= T <= 1000 K", " for the conductivity of CarbonDioxide", state.HelpTopic);
  }
  if (state.P > kHighestTransportPressure) WarnOfPressure("P <= 100 MPa", state.HelpTopic);

  const Real vibration =
      t / 100 * Polynomial(100 / t, {0.02387869L, 4.350794L, -10.33404L, 7.98159L, -1.940558L});
  const Real internal = 0.4L * (1 + std::exp(-183.5L / t) * vibration);
  const Real cross_section =
      Polynomial(kEpsK / t, {0.4226159L, 0.6280115L, -0.5387661L, 0.6735941L, 0, 0, -0.4362677L, 0.2255388L});
  const Real dilute = 0.475598L * std::sqrt(t) * (1 + internal) / cross_section;
  return 1e-3L *
         (dilute + Polynomial(state.Density, {0, 0.02447164L, 8.705605e-5L, -6.54795e-8L, 6.594919e-11L}));
}

}  // namespace zor
