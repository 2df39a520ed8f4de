// R32, difluoromethane. Tillner-Roth and Yokozeki, J. Phys. Chem. Ref. Data 26 (1997) 1273.

#include <cmath>

#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/transport/refrigerant_transport.h"

namespace zor {
namespace {

constexpr RealFluidConstants kFluid = {
    .Name = "R32",
    .OwnRow = 37,
    .GasConstant = 8.3144L,
    .MolWeight = 52.024L,
    .Tc = 351.255L,
    .Pc = 5784,
    .Vc = 1.0L / 424,
    .TLower = 136.34L,
    .TUpper = 435,
    .PUpper = 70000,
    .PlotTLow = 140,
    .PlotTHigh = 400,
    .TTriplePoint = 136.34L,
    .HFusion = 4059,
    .DipoleMoment = 2,
    .LJSigma = 4.098L,
    .LJEpsK = 289.65L,
};

// clang-format off
constexpr PowerTerm kPowers[] = {
    // n              d  t       l
    { 1.046634L,      1, 0.25L},
    {-0.5451165L,     2, 1},
    {-0.002448595L,   5, -0.25L},
    {-0.04877002L,    1, -1},
    { 0.03520158L,    1, 2},
    { 0.00162275L,    3, 2},
    { 0.00002377225L, 8, 0.75L},
    { 0.029149L,      4, 0.25L},
    { 0.003386203L,   4, 18,     4},
    {-0.004202444L,   4, 26,     3},
    { 0.0004782025L,  8, -1,     1},
    {-0.005504323L,   3, 25,     4},
    {-0.02418396L,    5, 1.75L,  1},
    { 0.4209034L,     1, 4,      2},
    {-0.4616537L,     1, 5,      2},
    {-1.200513L,      3, 1,      1},
    {-2.59155L,       1, 1.5L,   1},
    {-1.400145L,      2, 1,      1},
    { 0.8263017L,     3, 0.5L,   1},
};
// clang-format on

// Fits to reference correlations.
constexpr TransportFit kGasViscosity = {
    190, 350, FitForm::Cubic, 1e-12L, {2125367.2L, 14057.6469L, 114.562878L, -0.146504498L}};
constexpr TransportFit kGasConductivity = {
    190, 350, FitForm::Cubic, 1, {0.00808507331L, -2.621188e-5L, 1.01403889e-7L, 1.21880752e-10L}};
constexpr HardSphereLiquid kHardSpheres = {{33.07L, -18.61L, 9.26L}, {1.75L, 0.44L}};

// In the cold the ideal gas is the better start.
Real VaporDensity(const RealFluidConstants& fluid, Real t, Real pressure) {
  constexpr Monomial kTerms[] = {{-1.969L, 1}, {-2.0222L, 2}, {-6.7409L, 4}, {-27.479L, 11}};
  if (t <= 220) return pressure * fluid.MolWeight / (8.314471L * t);
  return 424 * std::exp(SumOfPowers(std::cbrt(1 - t / fluid.Tc), kTerms));
}

}  // namespace

std::unique_ptr<RealFluidModel> NewR32Fluid() {
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = -8.258096L,
                           .Tau = 6.353098L,
                           .LogTau = 3.004486L,
                           .PlanckEinstein = {{1.160761L, 2.2718538L},
                                              {2.645151L, 11.914421L},
                                              {5.794987L, 5.1415638L},
                                              {1.129475L, 32.768217L}}}}},
      .Residual = {.Powers = kPowers},
      .SatPressure = {.Form = AncillaryForm::Wagner,
                      .Terms = {{-7.44892L, 1}, {1.6886L, 1.5L}, {-1.908L, 2.5L}, {-2.81L, 5}},
                      .Scale = 5781.16L},
      .SatLiquidDensity =
          {.Form = AncillaryForm::Sum,
           .Terms = {{424, 0}, {434.55L, 0.25L}, {-777.49L, 1}, {1296.53L, 2.0L / 3}, {366.84L, 5.0L / 3}},
           .Scale = 1,
           .Refine = Refinement::Always},
      .SatVaporDensity = {.Formula = VaporDensity, .Refine = Refinement::Always},
      .SurfaceTension = SurfaceTensionFit{kFluid.TLower, kFluid.Tc, {{0.07216L, 1.252L}}},
      .Viscosity = RefrigerantViscosity(kGasViscosity, kHardSpheres),
      .Conductivity = RefrigerantConductivity(kGasConductivity, kHardSpheres),
  });
}

}  // namespace zor
