// Parahydrogen. Leachman, Jacobsen, Penoncello and Lemmon, J. Phys. Chem. Ref. Data 38 (2009) 721.

#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/transport/generic_transport.h"

namespace zor {
namespace {

constexpr Real kMolWeight = 2.01594L;
constexpr RealFluidConstants kFluid = {
    .Name = "ParaHydrogen",
    .OwnRow = 104,
    .GasConstant = 8.314472L,
    .MolWeight = kMolWeight,
    .Tc = 32.938L,
    .Pc = 1285.8L,
    .Vc = 1 / (15.538L * kMolWeight),
    .TLower = 13.8033L,
    .TUpper = 1000,
    .PUpper = 2000000,
    .PlotTLow = 15,
    .PlotTHigh = 50,
    .TTriplePoint = 13.8033L,
    .HFusion = 120,
    .DipoleMoment = 0,
    .LJSigma = 2.827L,
    .LJEpsK = 59.7L,
};

// clang-format off
constexpr PowerTerm kPowers[] = {
    // n         d  t        l
    {-7.33375L,  1, 0.6855L},
    { 0.01L,     4, 1},
    { 2.60375L,  1, 1},
    { 4.66279L,  1, 0.489L},
    { 0.68239L,  2, 0.774L},
    {-1.47078L,  2, 1.133L},
    { 0.135801L, 3, 1.386L},
    {-1.05327L,  1, 1.619L,  1},
    { 0.328239L, 3, 1.162L,  1},
};
// clang-format on

// clang-format off
constexpr GaussianTerm kGaussians[] = {
    // n          d  t       alpha    beta     gamma    eps
    {-0.0577833L, 2, 3.96L,  1.7437L, 0.194L,  0.8048L, 1.5487L},
    { 0.0449743L, 1, 5.276L, 0.5516L, 0.2019L, 1.5248L, 0.1785L},
    { 0.0703464L, 3, 0.99L,  0.0634L, 0.0301L, 0.6648L, 1.28L},
    {-0.0401766L, 1, 6.791L, 2.1341L, 0.2383L, 0.6832L, 0.6319L},
    { 0.11951L,   1, 3.19L,  1.777L,  0.3253L, 1.493L,  1.7104L},
};
// clang-format on

// In micropoise, with the density in g/cm^3.
Real ParaHydrogenViscosity(const RealFluidConstants&, const TransportState& state) {
  const Real t = state.T;
  const Real rho = state.Density / 1000;
  const Real dilute = 8.5558L * t * std::sqrt(t) / (t + 19.55L) * (t + 650.39L) / (t + 1175.9L);
  const Real r = rho / 0.07L;
  const Real log_factor = 5.7694L + 65 * rho * std::sqrt(rho) - 0.000006L * std::exp(127.2L * rho);
  const Real activation =
      10 + 7.2L * (IntegerPower(6, r) - r * std::sqrt(r)) - 17.63L * std::exp(-58.75L * r * r * r);
  return 1e-7L * (dilute + rho * std::exp(log_factor + activation / t));
}

}  // namespace

std::unique_ptr<RealFluidModel> NewParaHydrogenFluid() {
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = -1.4485891134L,
                           .Tau = 1.884521239L,
                           .LogTau = 1.5L,
                           .PlanckEinstein = {{4.30256L, 15.1496751472L},
                                              {13.0289L, 25.0925982148L},
                                              {-47.7365L, 29.4735563787L},
                                              {50.0013L, 35.4059141417L},
                                              {-18.6261L, 40.724998482L},
                                              {0.993973L, 163.7925799988L},
                                              {0.536078L, 309.2173173842L}}}},
                .Slopes = Derivatives::ByDifferences},
      .Residual = {.Powers = kPowers, .Gaussians = kGaussians, .Slopes = Derivatives::ByDifferences},
      .SatPressure = {.Form = AncillaryForm::Wagner,
                      .Terms = {{-4.87767L, 1}, {1.03359L, 1.5L}, {0.82668L, 2.65L}, {-0.129412L, 7.4L}}},
      .SatLiquidDensity = {.Form = AncillaryForm::Sum,
                           .Root = 3,
                           .Terms = {{0.928519585L, 0},
                                     {1.84356238L, 1},
                                     {-0.726958163L, 2},
                                     {1.80896997L, 3},
                                     {-1.14218534L, 4}}},
      .SatVaporDensity = {.Form = AncillaryForm::Sum,
                          .Root = 3,
                          .Terms = {{1.05271881L, 0},
                                    {-1.64036754L, 1},
                                    {0.0755177589L, 2},
                                    {-0.255238129L, 3},
                                    {0.861219545L, 4}}},
      .SurfaceTension = SurfaceTensionFit{13.8L, 32.97L, {{0.005328L, 1.065L}}},
      .Viscosity = ParaHydrogenViscosity,
      .Conductivity = GenericConductivity({}),
  });
}

}  // namespace zor
