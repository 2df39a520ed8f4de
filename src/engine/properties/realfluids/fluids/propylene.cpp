// Propylene.

#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/transport/generic_transport.h"

namespace zor {
namespace {

// Builds the propylene model from compile-time tables and keeps the residual terms in full. The
// first three rows of kPowers have d = 0 and are repeated with opposite sign and l = 2. A pair
// therefore adds up to n * tau^t * (1 - exp(-delta^2)), which vanishes at zero density as a
// residual part must; alone, either row would leave a false contribution in the ideal gas. Change
// both rows of a pair together. NewPropyleneFluid passes the tables to MakeFluid.
constexpr RealFluidConstants kFluid = {
    .Name = "Propylene",
    .OwnRow = 61,
    .GasConstant = 8.31434L,
    .MolWeight = 42.0804L,
    .Tc = 365.5699L,
    .Pc = 4664.6L,
    .Vc = 1 / 223.388L,
    .TLower = 100,
    .TUpper = 600,
    .PUpper = 200000,
    .PlotTLow = 150,
    .PlotTHigh = 450,
    .TTriplePoint = 87.95L,
    .HFusion = 3000,
    .DipoleMoment = 0.4L,
    .LJSigma = 4.678L,
    .LJEpsK = 298.9L,
};

// clang-format off
constexpr PowerTerm kPowers[] = {
    // n                 d   t   l
    { 0.63192268146L,    0,  3},
    { 0.102655250604L,   0,  4},
    {-0.0070798923L,     0,  5},
    {-0.63192268146L,    0,  3,  2},
    {-0.102655250604L,   0,  4,  2},
    { 0.0070798923L,     0,  5,  2},
    { 0.18624829L,       1,  1},
    {-1.292611017L,      1,  2},
    {-0.05410160974L,    1,  3},
    { 0.5069017035L,     2,  0},
    {-1.0606146125L,     2,  1},
    { 0.763136083L,      2,  2},
    {-0.0850733053L,     3,  2},
    { 0.438262575L,      3,  3},
    { 0.02316495716L,    4,  0},
    { 0.025503741325L,   4,  1},
    {-0.57327581L,       4,  3},
    {-0.01141334722L,    4,  -1},
    { 0.2502895522L,     5,  3},
    {-0.0468392547833L,  6,  3},
    { 0.00325228355714L, 7,  3},
    {-0.63192268146L,    2,  3,  2},
    {-0.102655250604L,   2,  4,  2},
    {-0.11049992895L,    2,  5,  2},
    {-0.31596134073L,    4,  3,  2},
    {-0.051327625302L,   4,  4,  2},
    {-0.04918627871L,    6,  3,  2},
    {-0.017109208434L,   6,  4,  2},
    {-0.01492467645L,    8,  3,  2},
    {-0.0042773021085L,  8,  4,  2},
    {-0.0008554604217L,  10, 4,  2},
    {-0.00014257673695L, 12, 4,  2},
};
// clang-format on

// Fits to reference correlations.
constexpr TransportFit kGasViscosity = {
    225, 575, FitForm::Cubic, 1e-12L, {-407806.357L, 29311.1916L, 6.8634839L, -0.0147725398L}};
// A cubic in 1/T, in micropascal seconds before scaling. At 250 K the terms are 196.2 - 386.9 +
// 237.6 + 83.5 = 130.3, or 1.30e-4 Pa s.
constexpr TransportFit kLiquidViscosity = {
    100, 325, FitForm::InverseCubic, 1e-6L, {196.2013L, -96733.38L, 14849900, 1304392000}};
constexpr TransportFit kGasConductivity = {
    200, 600, FitForm::Cubic, 1, {0.00210593793L, -1.12197485e-5L, 2.48903944e-7L, -1.28494301e-10L}};
// Just two coefficients are given, so the cubic is a straight line: 0.24719 - 0.00048824 * 300 =
// 0.1007 W/(m K) at 300 K.
constexpr TransportFit kLiquidConductivity = {100, 360, FitForm::Cubic, 1, {0.24719L, -0.00048824L}};

}  // namespace

// The parts of the ideal-gas equation have no meaning one by one: LogTau and the Planck-Einstein
// coefficient are both negative here. Only the total counts, and at 300 K the logarithm, powers
// and Planck-Einstein term together give a cp/R of about 7.78. Dropping or replacing one term
// breaks that balance.
std::unique_ptr<RealFluidModel> NewPropyleneFluid() {
  // Root differs between the fits: 2 for pressure, 3 for the densities. The pressure exponents 2,
  // 3, 8 and 9 thus mean 1, 1.5, 4 and 4.5, and the liquid exponent 1.5 means 0.5. At T = 0.75 Tc,
  // or 274.18 K, single liquid terms reach 142.6 but add up to 0.888, and exp of that times
  // 223.388 is about 543 kg/m^3. An error of 0.1 percent in that one term would shift the density
  // by about 14 percent.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = 14.2649076L,
                           .Tau = -3.948176L,
                           .LogTau = -0.34408619L,
                           .Powers = {{-8.1082769999989L, -1},
                                      {0.81634388333326L, -2},
                                      {-0.06848788999998L, -3},
                                      {0.0029157403999959L, -4},
                                      {-0.012626259499984L, 2}},
                           .PlanckEinstein = {{-4.703242L, 1.6844944L}}}},
                .Slopes = Derivatives::ByDifferences},
      .Residual = {.Powers = kPowers, .Slopes = Derivatives::ByDifferences},
      .SatPressure =
          {.Form = AncillaryForm::Wagner,
           .Root = 2,
           .Terms = {{-6.553517503L, 2}, {0.9576459287L, 3}, {-4.747026377L, 8}, {1.931420851L, 9}}},
      .SatLiquidDensity = {.Form = AncillaryForm::Exponential,
                           .Root = 3,
                           .Terms = {{-6.74466759L, 1.5L},
                                     {104.1706604L, 2},
                                     {-361.0992136L, 2.5L},
                                     {570.3992324L, 3},
                                     {-439.5392123L, 3.5L},
                                     {135.5081768L, 4},
                                     {-1.323118818L, 6.5L}},
                           .Refine = Refinement::Always},
      .SatVaporDensity = {.Form = AncillaryForm::Exponential,
                          .Root = 3,
                          .Terms = {{-1.45595914978L, 1},
                                    {21.80914996L, 4},
                                    {-13.1075005899L, 5},
                                    {-39.1454518373L, 20},
                                    {-113.910069526L, 50}},
                          .LogTr = 14.1732778102L,
                          .Refine = Refinement::Always},
      .SurfaceTension = SurfaceTensionFit{kFluid.TLower, kFluid.Tc, {{0.052169L, 1.1847L}}},
      .Viscosity = GenericViscosity({.Gas = kGasViscosity, .Liquid = kLiquidViscosity}),
      .Conductivity = GenericConductivity({.Gas = kGasConductivity, .Liquid = kLiquidConductivity}),
  });
}

}  // namespace zor
