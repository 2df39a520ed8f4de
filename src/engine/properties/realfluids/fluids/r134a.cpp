// R134a, 1,1,1,2-tetrafluoroethane. Tillner-Roth and Baehr, J. Phys. Chem. Ref. Data 23 (1994) 657.

#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/core/errors.h"
#include "engine/core/number_format.h"
#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/transport/refrigerant_transport.h"

namespace zor {
namespace {

constexpr RealFluidConstants kFluid = {
    .Name = "R134a",
    .OwnRow = 47,
    .GasConstant = 8.3144L,
    .MolWeight = 102.032L,
    .Tc = 374.1799L,
    .Pc = 4059,
    .Vc = 1.0L / 508,
    .TLower = 169.85L,
    .TUpper = 460,
    .PUpper = 70000,
    .PlotTLow = 220,
    .PlotTHigh = 500,
    .TTriplePoint = 168.85L,
    .DipoleMoment = 2.06L,
    .LJSigma = 4.689L,
    .LJEpsK = 299.36L,
};

// clang-format off
constexpr PowerTerm kPowers[] = {
    // n             d   t      l
    { 0.05586817L,   2,  -0.5L},
    { 0.498223L,     1,  0},
    { 0.02458698L,   3,  0},
    { 0.0008570145L, 6,  0},
    { 0.0004788584L, 6,  1.5L},
    {-1.800808L,     1,  1.5L},
    { 0.2671641L,    1,  2},
    {-0.04781652L,   2,  2},
    { 0.01423987L,   5,  1,     1},
    { 0.3324062L,    2,  3,     1},
    {-0.007485907L,  2,  5,     1},
    { 0.0001017263L, 4,  1,     2},
    {-0.5184567L,    1,  5,     2},
    {-0.08692288L,   4,  5,     2},
    { 0.2057144L,    1,  6,     2},
    {-0.005000457L,  2,  10,    2},
    { 0.0004603262L, 4,  10,    2},
    {-0.003497836L,  1,  10,    3},
    { 0.006995038L,  5,  18,    3},
    {-0.01452184L,   3,  22,    3},
    {-0.0001285458L, 10, 50,    4},
};
// clang-format on

// Fits to reference correlations.
constexpr TransportFit kGasConductivity = {
    230, 475, FitForm::Cubic, 1, {-0.0121286996L, 9.5956343e-5L, -4.9646158e-8L, 5.01663413e-11L}};
constexpr HardSphereLiquid kHardSpheres = {{50.74L, -7.48L, 0}, {1.74L, 0.74L}};

std::optional<Real> R134aViscosity(const RealFluidConstants& fluid, const TransportState& state) {
  const Real rho = state.Density / 511.9L;
  if (rho > 2.97L) {
    FailWithText(
        "The R134a viscosity correlation is valid for critical densities between 0 and 2.97. The critical "
        "density for this state is " +
        FormatNumber(rho));
    return std::nullopt;
  }
  // In mPa s.
  const Real cross_section =
      std::exp(Polynomial(std::log(state.T / 299.363L), {0.355404L, -0.464337L, 0.0257353L}));
  const Real dilute =
      2.1357e-5L * std::sqrt(state.T * fluid.MolWeight) / (Squared(0.468932L) * cross_section);

  const Real tr = state.T / fluid.Tc;
  const Real close_packed = 3.16369563558749L / Polynomial(tr, {1, -0.0890173375206414L, 0.100035294666836L});
  const Real quadratic = 0.0139601414830897L / std::sqrt(tr) + 0.000356029548982822L / IntegerPower(6, tr) +
                         (0.0021110181624516L - 0.0045643501967349L) * tr * tr;
  const Real excess = Polynomial(rho, {0, -0.0206900719208074L, quadratic, -0.00351593274583689L}) +
                      0.214763319539704L * (1 / (close_packed - rho) - 1 / close_packed);
  return (dilute + excess) / 1000;
}

}  // namespace

std::unique_ptr<RealFluidModel> NewR134aFluid() {
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = -1.019535L,
                           .Tau = 9.047135L,
                           .LogTau = -1.629789L,
                           .Powers = {{-9.723916L, -0.5L}, {-3.92717L, -0.75L}}}}},
      .Residual = {.Powers = kPowers},
      .SatPressure = {.Form = AncillaryForm::Wagner,
                      .Terms = {{2.311791L, 1.5L}, {-7.686556L, 1}, {-2.039554L, 2}, {-3.583758L, 4}},
                      .Tc = 374.18L},
      .SatLiquidDensity = {.Form = AncillaryForm::Sum,
                           .Root = 3,
                           .Terms = {{518.2L, 0}, {884.13L, 1}, {485.84L, 2}, {193.29L, 10}},
                           .Scale = 1,
                           .Tc = 374.18L,
                           .Refine = Refinement::Always},
      .SatVaporDensity = {.Form = AncillaryForm::Exponential,
                          .Terms = {{-2.837294L, 1.0L / 3},
                                    {-7.875988L, 2.0L / 3},
                                    {4.478586L, 1.0L / 2},
                                    {-14.140125L, 9.0L / 4},
                                    {-52.361297L, 11.0L / 2}},
                          .Scale = 516.86L,
                          .Tc = 374.18L,
                          .Refine = Refinement::Always},
      .SurfaceTension = SurfaceTensionFit{170, 374.1L, {{0.06015L, 1.2596L}}},
      .Viscosity = R134aViscosity,
      .Conductivity = RefrigerantConductivity(kGasConductivity, kHardSpheres),
  });
}

}  // namespace zor
