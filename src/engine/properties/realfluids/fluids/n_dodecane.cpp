// n-Dodecane. Lemmon and Huber, Energy Fuels 18 (2004) 960; transport from Huber, Laesecke and Perkins,
// Energy Fuels 18 (2004) 968.

#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"

namespace zor {
namespace {

// In micropascal-seconds, with the first effect of the density in mol/L.
Real DodecaneDiluteGasViscosity(const RealFluidConstants& fluid, Real molar_density, Real t) {
  constexpr Real kSigma = 0.735639L;  // nm
  // Pairs of coefficient and exponent of the reduced temperature; the sum is a virial coefficient
  // still to be multiplied by the volume kSigma cubed.
  constexpr Monomial kSecondVirial[] = {{-19.572881L, 0},     {219.73999L, -0.25L}, {-1015.3226L, -0.5L},
                                        {2471.0125L, -0.75L}, {-3375.1717L, -1},    {2491.6597L, -1.25L},
                                        {-787.26086L, -1.5L}, {14.085455L, -2.5L},  {-0.34664158L, -5.5L}};
  const Real reduced_t = t / 522.592L;
  // The polynomial is in the logarithm of reduced_t, so at 522.592 K just its constant remains and
  // the integral is exp(0.382987), about 1.467.
  const Real collision_integral =
      std::exp(Polynomial(std::log(reduced_t), {0.382987L, -0.56105L, 0.0313962L}));
  const Real dilute = 0.021357L * std::sqrt(fluid.MolWeight * t) / (Squared(kSigma) * collision_integral);
  // The factor 0.6022137 turns nm3 per molecule into L/mol, which cancels the mol/L of the
  // density.
  return dilute *
         (1 + 0.6022137L * IntegerPower(3, kSigma) * SumOfPowers(reduced_t, kSecondVirial) * molar_density);
}

}  // namespace

std::optional<Real> DodecaneViscosity(const RealFluidConstants& fluid, const TransportState& state) {
  const Real tau = fluid.Tc / state.T;
  const Real delta = state.Density * fluid.Vc;
  const Real close_packed = 2.32661L + 2.23089L / std::sqrt(tau);
  // The free-volume term has a pole at this density and turns negative beyond it, so the check
  // must come before the division.
  if (delta >= close_packed) return NoDataForConditions("Viscosity");

  const Real series =
      tau * delta * delta *
      (Polynomial(tau, {-0.0471703L, 0.0298429L}) + delta * Polynomial(tau, {0.00827816L, -0.0134156L}));
  // Subtracting 1 / close_packed removes the part linear in delta, leaving the first density
  // effect to the dilute-gas function.
  const Real free_volume = 0.503109L * delta * (1 / (close_packed - delta) - 1 / close_packed);
  // The dense part is in mPa s and the dilute part in micropascal-seconds; the factors bring both
  // to Pa s.
  return 1e-3L * (series + free_volume) +
         1e-6L * DodecaneDiluteGasViscosity(fluid, state.Density / fluid.MolWeight, state.T);
}

std::optional<Real> DodecaneConductivity(const RealFluidConstants& fluid, const TransportState& state) {
  const Real tr = state.T / fluid.Tc;
  const Real delta = state.Density * fluid.Vc;
  // The leading zeros make both density sums vanish for a thin gas.
  return Polynomial(tr, {0.00436343L, -0.0264054L, 0.0922394L, -0.0291756L}) +
         Polynomial(delta, {0, 0.0693347L, -0.0331695L, 0.00676165L}) +
         tr * Polynomial(delta, {0, -0.0280792L, 0.00173922L, 0.00309558L});
}

}  // namespace zor
