// Ammonia, R717. Tillner-Roth, Harms-Watzenberg and Baehr, DKV-Tagungsbericht 20 (1993) 167.

#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"

namespace zor {
// Gives ammonia's vapor pressure, viscosity and conductivity as closed formulas in temperature and
// density. The three functions keep no state and do not call each other. The vapor pressure holds
// only up to Tc, as the 1.5 power of 1 - T/Tc has no real value beyond it.
Real AmmoniaVaporPressure(const RealFluidConstants& fluid, Real t, Real) {
  return fluid.Pc * std::exp(Polynomial(t, {14.23649L, -0.02202347L, 2.162013e-5L}) - 3592.871L / t +
                             0.2515515L * RaiseToPower(1 - t / fluid.Tc, 1.5L));
}

// Fenghour, Wakeham, Vesovic, Watson, Millat and Vogel, J. Phys. Chem. Ref. Data 24 (1995) 1649.
std::optional<Real> AmmoniaViscosity(const RealFluidConstants& fluid, const TransportState& state) {
  constexpr Real kSigma = 0.2957L;  // nm
  constexpr Real kLogCrossSection[] = {4.9931822L, -0.61122364L, 0, 0.18535124L, -0.11160946L};
  constexpr Real kSecondVirial[] = {-1.7999496L, 46.692621L,  -534.60794L, 3360.4074L,  -13019.164L,
                                    33414.23L,   -58711.743L, 71426.686L,  -59834.012L, 33652.741L,
                                    -12027.35L,  2434.8205L,  -208.07957L};

  const Real x = 386 / state.T;
  // Turns kg/m3 into mol/L, the unit the virial and the higher coefficients expect.
  const Real rho = state.Density / fluid.MolWeight;
  // The low-density limit in micropascal seconds, about 10.2 at 300 K. Since x is 386 / T, -log(x)
  // is the log of the reduced temperature.
  const Real dilute = 100 * 0.021357L * std::sqrt(fluid.MolWeight * state.T) /
                      (Squared(kSigma) * std::exp(Polynomial(-std::log(x), kLogCrossSection)));
  // Avogadro's number times sigma cubed, with sigma in nm, gives L/mol, which cancels the unit of
  // rho.
  const Real virial = 0.6022137L * IntegerPower(3, kSigma) * Polynomial(std::sqrt(x), kSecondVirial);
  const Real b2 = Polynomial(x, {0, 0, 0.219664285L, 0, -0.083651107L});
  const Real b3 = Polynomial(x, {0.0017366936L, -0.0064250359L});
  const Real b4 = Polynomial(x, {0, 0, 0.000167668649L, -0.000149710093L, 7.7012274e-5L});
  return 1e-6L * Polynomial(rho, {dilute, dilute * virial, b2, b3, b4});
}

std::optional<Real> AmmoniaConductivity(const RealFluidConstants&, const TransportState& state) {
  // The density sum has no constant term, so the first sum alone is the dilute gas: 0.0250 W/(m K)
  // at 300 K.
  return Polynomial(state.T, {0.03589L, -1.75e-4L, 4.551e-7L, 1.685e-10L, -4.828e-13L}) +
         Polynomial(state.Density, {0, 1.6207e-4L, 1.2038e-6L, -2.3139e-9L, 3.2749e-12L});
}

}  // namespace zor
