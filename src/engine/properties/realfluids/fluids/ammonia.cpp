// Ammonia, R717. Tillner-Roth, Harms-Watzenberg and Baehr, DKV-Tagungsbericht 20 (1993) 167.

#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"

namespace zor {
namespace {

constexpr RealFluidConstants kFluid = {
    .Name = "Ammonia",
    .OwnRow = 50,
    .GasConstant = 8.3144L,
    .MolWeight = 17.03L,
    .Tc = 405.4L,
    .Pc = 11333,
    .Vc = 1.0L / 225,
    .TLower = 195.495L,
    .TUpper = 700,
    .PUpper = 100000,
    .PlotTLow = 220,
    .PlotTHigh = 550,
    .TTriplePoint = 195.5L,
    .HFusion = 5660,
    .DipoleMoment = 1.5L,
    .LJSigma = 2.9L,
    .LJEpsK = 558.3L,
};

// clang-format off
constexpr PowerTerm kPowers[] = {
    // n             d   t      l
    { 0.04554431L,   2,  -0.5L},
    { 0.7238548L,    1,  0.5L},
    { 0.0122947L,    4,  1},
    {-1.858814L,     1,  1.5L},
    { 2.141882e-11L, 15, 3},
    {-0.0143002L,    3,  0,     1},
    { 0.3441324L,    3,  3,     1},
    {-0.2873571L,    1,  4,     1},
    { 2.352589e-5L,  8,  4,     1},
    {-0.03497111L,   2,  5,     1},
    { 0.02397852L,   1,  3,     2},
    { 0.001831117L,  8,  5,     2},
    {-0.04085375L,   1,  6,     2},
    { 0.2379275L,    2,  8,     2},
    {-0.03548972L,   3,  8,     2},
    {-0.1823729L,    2,  10,    2},
    { 0.02281556L,   4,  10,    2},
    {-0.006663444L,  3,  5,     3},
    {-0.008847486L,  1,  7.5L,  3},
    { 0.002272635L,  2,  15,    3},
    {-0.0005588655L, 4,  30,    3},
};
// clang-format on

Real VaporPressure(const RealFluidConstants& fluid, Real t, Real) {
  return fluid.Pc * std::exp(Polynomial(t, {14.23649L, -0.02202347L, 2.162013e-5L}) - 3592.871L / t +
                             0.2515515L * RaiseToPower(1 - t / fluid.Tc, 1.5L));
}

// Fenghour, Wakeham, Vesovic, Watson, Millat and Vogel, J. Phys. Chem. Ref. Data 24 (1995) 1649.
Real AmmoniaViscosity(const RealFluidConstants& fluid, const TransportState& state) {
  constexpr Real kSigma = 0.2957L;  // nm
  constexpr Real kLogCrossSection[] = {4.9931822L, -0.61122364L, 0, 0.18535124L, -0.11160946L};
  constexpr Real kSecondVirial[] = {-1.7999496L, 46.692621L,  -534.60794L, 3360.4074L,  -13019.164L,
                                    33414.23L,   -58711.743L, 71426.686L,  -59834.012L, 33652.741L,
                                    -12027.35L,  2434.8205L,  -208.07957L};

  const Real x = 386 / state.T;
  const Real rho = state.Density / fluid.MolWeight;
  const Real dilute = 100 * 0.021357L * std::sqrt(fluid.MolWeight * state.T) /
                      (Squared(kSigma) * std::exp(Polynomial(-std::log(x), kLogCrossSection)));
  const Real virial = 0.6022137L * IntegerPower(3, kSigma) * Polynomial(std::sqrt(x), kSecondVirial);
  const Real b2 = Polynomial(x, {0, 0, 0.219664285L, 0, -0.083651107L});
  const Real b3 = Polynomial(x, {0.0017366936L, -0.0064250359L});
  const Real b4 = Polynomial(x, {0, 0, 0.000167668649L, -0.000149710093L, 7.7012274e-5L});
  return 1e-6L * Polynomial(rho, {dilute, dilute * virial, b2, b3, b4});
}

Real AmmoniaConductivity(const RealFluidConstants&, const TransportState& state) {
  return Polynomial(state.T, {0.03589L, -1.75e-4L, 4.551e-7L, 1.685e-10L, -4.828e-13L}) +
         Polynomial(state.Density, {0, 1.6207e-4L, 1.2038e-6L, -2.3139e-9L, 3.2749e-12L});
}

}  // namespace

std::unique_ptr<RealFluidModel> NewAmmoniaFluid() {
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = -15.81502L,
                           .Tau = 4.255726L,
                           .LogTau = -1,
                           .Powers = {{11.47433985L, 1.0L / 3}, {-1.296211L, -1.5L}, {0.5706757L, -1.75L}}}}},
      .Residual = {.Powers = kPowers},
      .SatPressure = {.Formula = VaporPressure},
      .SatLiquidDensity = {.Form = AncillaryForm::Sum,
                           .Root = 3,
                           .Terms = {{224.7745L, 0}, {470.4293L, 1}, {110.8694L, 2}, {115.0308L, 3}},
                           .Scale = 1,
                           .Refine = Refinement::Always},
      .SatVaporDensity = {.Form = AncillaryForm::Compressibility,
                          .Root = 3,
                          .Terms = {{0.3785464L, 0}, {-0.8049173L, 1}, {4.48494L, 2}, {-3.132017L, 3}},
                          .Refine = Refinement::Always},
      .SurfaceTension = SurfaceTensionFit{195.4L, 405.6L, {{0.100098L, 1.222L}}},
      .Viscosity = AmmoniaViscosity,
      .Conductivity = AmmoniaConductivity,
  });
}

}  // namespace zor
