// n-Dodecane. Lemmon and Huber, Energy Fuels 18 (2004) 960; transport from Huber, Laesecke and Perkins,
// Energy Fuels 18 (2004) 968.

#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/ideal_gas_part.h"

namespace zor {
namespace {

constexpr Real kMolWeight = 170.33484L;
constexpr RealFluidConstants kFluid = {
    .Name = "n-Dodecane",
    .OwnRow = 89,
    .GasConstant = 8.314472L,
    .MolWeight = kMolWeight,
    .Tc = 658.1L,
    .Pc = 1817,
    .Vc = 0.751879699248L / kMolWeight,
    .TLower = 263.6L,
    .TUpper = 800,
    .PUpper = 700000,
    .PlotTLow = 270,
    .PlotTHigh = 700,
    .TTriplePoint = 263.6L,
    .HFusion = 36820,
    .DipoleMoment = 0,
    .LJSigma = 7.356L,
    .LJEpsK = 522.6L,
};

// clang-format off
constexpr PowerTerm kPowers[] = {
    // n            d  t      l
    { 1.38031L,     1, 0.32L},
    {-2.85352L,     1, 1.23L},
    { 0.288897L,    1, 1.5L},
    {-0.165993L,    2, 1.4L},
    { 0.0923993L,   3, 0.07L},
    { 0.000282772L, 7, 0.8L},
    { 0.956627L,    2, 2.16L, 1},
    { 0.0353076L,   5, 1.1L,  1},
    {-0.445008L,    1, 4.1L,  2},
    {-0.118911L,    4, 5.6L,  2},
    {-0.0366475L,   3, 14.5L, 3},
    { 0.0184223L,   4, 12,    3},
};
// clang-format on

// In micropascal-seconds, with the first effect of the density in mol/L.
Real DodecaneDiluteGasViscosity(Real molar_density, Real t) {
  constexpr Real kSigma = 0.735639L;  // nm
  constexpr Monomial kSecondVirial[] = {{-19.572881L, 0},     {219.73999L, -0.25L}, {-1015.3226L, -0.5L},
                                        {2471.0125L, -0.75L}, {-3375.1717L, -1},    {2491.6597L, -1.25L},
                                        {-787.26086L, -1.5L}, {14.085455L, -2.5L},  {-0.34664158L, -5.5L}};
  const Real reduced_t = t / 522.592L;
  const Real collision_integral =
      std::exp(Polynomial(std::log(reduced_t), {0.382987L, -0.56105L, 0.0313962L}));
  const Real dilute = 0.021357L * std::sqrt(kFluid.MolWeight * t) / (Squared(kSigma) * collision_integral);
  return dilute *
         (1 + 0.6022137L * IntegerPower(3, kSigma) * SumOfPowers(reduced_t, kSecondVirial) * molar_density);
}

std::optional<Real> DodecaneViscosity(const RealFluidConstants& fluid, const TransportState& state) {
  const Real tau = fluid.Tc / state.T;
  const Real delta = state.Density * fluid.Vc;
  const Real close_packed = 2.32661L + 2.23089L / std::sqrt(tau);
  if (delta >= close_packed) return NoDataForConditions("Viscosity");

  const Real series =
      tau * delta * delta *
      (Polynomial(tau, {-0.0471703L, 0.0298429L}) + delta * Polynomial(tau, {0.00827816L, -0.0134156L}));
  const Real free_volume = 0.503109L * delta * (1 / (close_packed - delta) - 1 / close_packed);
  return 1e-3L * (series + free_volume) +
         1e-6L * DodecaneDiluteGasViscosity(state.Density / fluid.MolWeight, state.T);
}

Real DodecaneConductivity(const RealFluidConstants& fluid, const TransportState& state) {
  const Real tr = state.T / fluid.Tc;
  const Real delta = state.Density * fluid.Vc;
  return Polynomial(tr, {0.00436343L, -0.0264054L, 0.0922394L, -0.0291756L}) +
         Polynomial(delta, {0, 0.0693347L, -0.0331695L, 0.00676165L}) +
         tr * Polynomial(delta, {0, -0.0280792L, 0.00173922L, 0.00309558L});
}

}  // namespace

std::unique_ptr<RealFluidModel> NewNDodecaneFluid() {
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = -5.26408884L,
                           .Tau = -0.261482703L,
                           .LogTau = 23.085L - 1,
                           .PlanckEinstein = InKelvin(
                               kFluid,
                               {{37.776L, 1280}, {29.369L, 2399}, {12.461L, 5700}, {7.7733L, 13869}})}},
                .Slopes = Derivatives::ByDifferences},
      .Residual = {.Powers = kPowers, .Slopes = Derivatives::ByDifferences},
      .SatPressure = {.Form = AncillaryForm::Wagner,
                      .Root = 2,
                      .Terms = {{0.08482288L, 0},
                                {-1.589759L, 1},
                                {1.867645L, 2},
                                {-31.99315L, 3},
                                {51.8547L, 4},
                                {-34.92149L, 5}}},
      .SatLiquidDensity = {.Form = AncillaryForm::Sum,
                           .Root = 3,
                           .Terms = {{217.9131L, 0}, {523.2632L, 1}, {-39.63661L, 2}, {230.4463L, 3}},
                           .Scale = 1,
                           .Refine = Refinement::Always},
      .SatVaporDensity =
          {.Form = AncillaryForm::Exponential,
           .Root = 3,
           .Terms = {{0.9424839L, 0}, {-16.4278L, 1}, {71.87494L, 2}, {-96.47689L, 3}, {128.289L, 4}},
           .LogTr = 66.10872L},
      .SurfaceTension =
          SurfaceTensionFit{263.6L, 658.1L, {{0.0351971L, 1.25L}, {0.0629282L, 2.25L}, {-0.0556479L, 3.25L}}},
      .Viscosity = DodecaneViscosity,
      .Conductivity = DodecaneConductivity,
  });
}

}  // namespace zor
