// R125, pentafluoroethane.

#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"

namespace zor {
namespace {

constexpr RealFluidConstants kFluid = {
    .Name = "R125",
    .OwnRow = 73,
    .GasConstant = 8.314472L,
    .MolWeight = 120.022L,
    .Tc = 339.165L,
    .Pc = 3617.5L,
    .Vc = 1.0L / 568,
    .TLower = 172.52L,
    .TUpper = 500,
    .PUpper = 70000,
    .PlotTLow = 200,
    .PlotTHigh = 400,
    .TTriplePoint = 172.52L,
    .DipoleMoment = 1.5L,
    .LJSigma = 5.235L,
    .LJEpsK = 237.1L,
};

// clang-format off
constexpr PowerTerm kPowers[] = {
    // n               d  t       l
    { 1.51628822L,     1, 0.5L},
    {-1.4959805L,      1, 0.75L},
    {-1.2893965L,      1, 2.25L},
    { 1.47295195L,     2, 0.5L},
    {-2.22976436L,     2, 0.875L},
    { 1.02082011L,     2, 2},
    {-0.00961695881L,  3, 3},
    { 0.0414142522L,   4, 0.5L},
    { 0.14621749L,     3, 4,      1},
    {-0.0656486371L,   6, 2,      1},
    {-0.0918319727L,   4, 3.25L,  1},
    {-0.0290343386L,   2, 9.5L,   2},
    {-0.0174343357L,   4, 4.5L,   2},
    {-0.000877406498L, 4, 10.5L,  2},
    {-0.00510648362L,  3, 25,     3},
    { 0.00352425947L,  5, 5,      3},
    { 0.00049802285L,  7, 28,     3},
};
// clang-format on

Real R125Viscosity(const RealFluidConstants& fluid, const TransportState& state) {
  const Real t = state.T;
  const Real rho = state.Density / fluid.MolWeight;
  const Real dilute =
      2.669579e-8L * std::sqrt(fluid.MolWeight * t) / (Squared(0.515L) * NeufeldCollisionIntegral(t / 250));
  const Real exponent = RaiseToPower(rho, 0.1L) * (17.25737L - 25584.315L / (t * std::sqrt(t))) +
                        (state.Density * fluid.Vc - 1) * std::sqrt(rho) *
                            Polynomial(1 / t, {0.05567505L, -21.39703L, 24667.515L});
  return dilute + 1e-7L * std::exp(-16.674402L + 2216.9228L / t) * std::expm1(exponent);
}

Real R125Conductivity(const RealFluidConstants& fluid, const TransportState& state) {
  const Real rho = state.Density / fluid.MolWeight;
  return Polynomial(state.T, {-0.00200919L, 3.30401e-5L, 6.69723e-8L}) +
         Polynomial(rho, {0, 0.000423907L, 0.00138085L, -0.000171205L, 7.21695e-6L}) +
         state.T * Polynomial(rho, {0, 2.8267e-6L, -1.87798e-6L, 1.71075e-7L, 8.19274e-11L});
}

}  // namespace

std::unique_ptr<RealFluidModel> NewR125Fluid() {
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = 13.79478971L,
                           .Tau = 9.231669075L,
                           .LogTau = 11.990267052L,
                           .Powers = {{-27.87317349L, 0.25L}},
                           .PlanckEinstein = {{7.028445731L, 4.907126427L}, {4.58663536L, 2.080818176L}}}}},
      .Residual = {.Powers = kPowers},
      .SatPressure = {.Form = AncillaryForm::Wagner,
                      .Terms = {{-7.532934L, 1}, {1.834267L, 1.5L}, {-2.852399L, 2.5L}, {-2.046637L, 5}}},
      .SatLiquidDensity =
          {.Form = AncillaryForm::Sum,
           .Root = 3,
           .Terms = {{1, 0}, {1.830735L, 1}, {0.777434L, 2}, {6.326761L, 13}, {-6.639433L, 14}},
           .Refine = Refinement::Always},
      .SatVaporDensity =
          {.Form = AncillaryForm::Exponential,
           .Root = 3,
           .Terms = {{-1.966809L, 1}, {-9.466522L, 3}, {6.888984L, 4}, {-17.805099L, 7}, {-57.623197L, 18}},
           .Refine = Refinement::Always},
      .SurfaceTension = SurfaceTensionFit{kFluid.TLower, kFluid.Tc, {{0.0526L, 1.24L}}},
      .Viscosity = R125Viscosity,
      .Conductivity = R125Conductivity,
  });
}

}  // namespace zor
