// Helium-4. McCarty and Arp, Adv. Cryo. Eng. 35 (1990) 1465.

#include <algorithm>
#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"

namespace zor {
namespace {

// How far a saturated density is from the critical one: 0 at the critical point, 1 at the lambda point.
Real DensityProgress(Real t, const std::array<Real, 8>& c) {
  // The floor keeps the logarithm and the negative powers below finite at and above the critical
  // temperature. There the exponent is so far below zero that the result underflows to 0, and both
  // saturated densities become the critical one.
  const Real w = std::max((5.195301L - t) / 3.018501L, 1e-6L);
  const Real root = std::cbrt(w);
  Real sum = c[0] * std::log(w);
  // The cube root's exponents run -3, -2, -1, 1, 2, 3, 4; zero is skipped since its term would be
  // 1 - 1. At the lambda point w is 1, so the logarithm and each bracket vanish and the result is
  // exp(0) = 1.
  for (int j = 1; j < 8; ++j) sum += c[j] * (1 - IntegerPower(j < 4 ? j - 4 : j - 3, root));
  return std::exp(sum);
}

// Viscosities are in micropoise here.
Real ColdViscosity(Real density, Real t) {
  // A row for each power of the density in g/cm^3, a column for each power of ln T from -1 to 3.
  constexpr Real kCoef[][5] = {
      {-0.135311743L, 1.00347841L, 1.20654649L, -0.149564551L, 0.0125208416L},
      {-47.5295259L, 87.6799309L, -42.0741589L, 8.33128289L, -0.589252385L},
      {547.309267L, -904.870586L, 431.404928L, -81.450485L, 5.37008433L},
      {-1684.39324L, 3331.0863L, -1632.19172L, 308.804413L, -20.2936367L},
  };
  const Real log_t = std::log(t);
  Real sum = 0;
  // Horner's scheme in the density, from the highest row down, with kg/m^3 turned into g/cm^3 by
  // the 1000. The row polynomials start at power 0 of ln T; the division by log_t in the return
  // shifts them to start at -1, so T must not be 1 K.
  for (size_t i = std::size(kCoef); i-- > 0;) sum = sum * density / 1000 + Polynomial(log_t, kCoef[i]);
  return std::exp(sum / log_t);
}

Real WarmViscosity(Real density, Real t) {
  const Real dilute =
      196 * RaiseToPower(t, 0.71938L) * std::exp(Polynomial(1 / t, {-4.1249L, 12.451L, -295.67L}));
  // Above 300 K the density correction stays at its 300 K value. It is a difference from nearly
  // zero density, so it fades out in thin gas and leaves the dilute term.
  const Real held_t = std::min(t, 300.0L);
  return dilute + ColdViscosity(density, held_t) - ColdViscosity(1e-6L, held_t);
}

}  // namespace

Real HeliumVaporPressure(const RealFluidConstants& fluid, Real t, Real) {
  constexpr Real kCoef[] = {-30.93285L,   392.47361L, -2328.04587L, 8111.30347L,  -17809.80901L,
                            25766.52747L, -24601.4L,  14944.65142L, -5240.36518L, 807.93168L};
  const Real tr = t / fluid.Tc;
  // At tr = 1 the first term vanishes and the coefficients sum to 12.335; exp(12.335) is about
  // 227500 Pa, or 227.5 kPa after the division. The power 1.9 requires tr of at most 1.
  return std::exp(14.53333L * RaiseToPower(1 - tr, 1.9L) + Polynomial(tr, kCoef) / tr) / 1000;
}

Real HeliumLiquidDensity(const RealFluidConstants& fluid, Real t, Real) {
  constexpr std::array<Real, 8> kCoef = {
      -34.34500882L, 0.4501470666L, -6.89546017L, 54.42223002L, -97.16273774L, 17.85061367L, 0, 0};
  return fluid.MolWeight * (17.399L + 19.1159L * DensityProgress(t, kCoef));
}

Real HeliumVaporDensity(const RealFluidConstants& fluid, Real t, Real) {
  constexpr std::array<Real, 8> kCoef = {-561.8979079L, 3.300736785L, -60.31200561L, 612.990156L,
                                         -2718.577178L, 1285.18502L,  -440.6873907L, 71.63145577L};
  return fluid.MolWeight * (17.399L - 17.104941L * DensityProgress(t, kCoef));
}

std::optional<Real> HeliumViscosity(const RealFluidConstants&, const TransportState& state) {
  if (state.T <= 100) return 1e-7L * ColdViscosity(state.Density, state.T);
  if (state.T >= 120) return 1e-7L * WarmViscosity(state.Density, state.T);
  // Both ends are evaluated at their fixed temperatures, 100 and 120 K, so the blend meets each
  // neighboring branch without a jump; 110 K gives their mean.
  return 1e-7L * std::lerp(ColdViscosity(state.Density, 100), WarmViscosity(state.Density, 120),
                           (state.T - 100) / 20);
}

// Hands and Arp, Cryogenics 21 (1981) 697, without the critical enhancement.
std::optional<Real> HeliumConductivity(const RealFluidConstants&, const TransportState& state) {
  const Real t = state.T;
  const Real rho = state.Density;
  const Real root = std::cbrt(t);
  const Real dilute =
      0.0027870034L * RaiseToPower(t, 0.7034007057L) *
      std::exp(Polynomial(1 / t, {0, 3.739232544L, -26.20316969L, 59.82252246L, -49.26397634L}));
  const Real linear =
      Polynomial(root, {0.000186297053L, -0.0001427549651L, 3.290833592e-5L, -7.275964435e-7L});
  const Real cubic = Polynomial(root, {-5.213335363e-8L, 4.492659933e-8L, -5.924416513e-9L});
  const Real logarithmic =
      Polynomial(root, {7.087321137e-6L, -6.013335678e-6L, 8.067145814e-7L}) + 3.995125013e-7L / t;
  // The list holds rising powers of rho. The squared term changes sign at 68 kg/m^3, and rho must
  // be above zero for the logarithm.
  return dilute + Polynomial(rho, {0, linear, logarithmic * std::log(rho / 68), cubic});
}

}  // namespace zor
