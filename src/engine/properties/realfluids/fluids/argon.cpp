// Argon. Tegeler, Span and Wagner, J. Phys. Chem. Ref. Data 28 (1999) 779.

#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/transport/air_transport.h"

namespace zor {
namespace {

// Sets out argon's equation of state, saturation curves and transport terms as tables, which
// NewArgonFluid joins into one description for MakeFluid. The residual part is a sum of power
// terms and Gaussian terms in reduced density and reciprocal reduced temperature, so Tc and Vc
// here belong with the tables and cannot be changed alone. Power rows without an l have no
// exponential damping; rows with one are damped by exp(-delta^l). The viscosity and conductivity
// tables use the same row layout for their own sums.
constexpr RealFluidConstants kFluid = {
    .Name = "Argon",
    .OwnRow = 59,
    .GasConstant = 8.31451L,
    .MolWeight = 39.948L,
    .Tc = 150.687L,
    .Pc = 4863,
    .Vc = 1 / 535.6L,
    .TLower = 83.806L,
    .TUpper = 700,
    .PUpper = 1000000,
    .PlotTLow = 85,
    .PlotTHigh = 300,
    .TTriplePoint = 83.806L,
    .HFusion = 1120,
    .DipoleMoment = 0,
    .LJSigma = 3.35L,
    .LJEpsK = 143.2L,
};

// clang-format off
constexpr PowerTerm kPowers[] = {
    // n                    d   t      l
    { 0.088722304990011L,   1,  0},
    { 0.70514805167298L,    1,  0.25L},
    {-1.682011565409L,      1,  1},
    {-0.14909014431486L,    1,  2.75L},
    {-0.1202480460094L,     1,  4},
    {-0.12164978798599L,    2,  0},
    { 0.40035933626752L,    2,  0.25L},
    {-0.27136062699129L,    2,  0.75L},
    { 0.24211924579645L,    2,  2.75L},
    { 0.005788958318557L,   3,  0},
    {-0.041097335615341L,   3,  2},
    { 0.024710761541614L,   4,  0.75L},
    {-0.32181391750702L,    1,  3,     1},
    { 0.33230017695794L,    1,  3.5L,  1},
    { 0.031019986287345L,   3,  1,     1},
    {-0.030777086002437L,   4,  2,     1},
    { 0.093891137419581L,   4,  4,     1},
    {-0.090643210682031L,   5,  3,     1},
    {-0.00045778349276654L, 7,  0,     1},
    {-8.2659729025197e-5L,  10, 0.5L,  1},
    { 0.00013013415603147L, 10, 1,     1},
    {-0.011397840001996L,   2,  1,     2},
    {-0.024455169960535L,   2,  7,     2},
    {-0.064324067175955L,   4,  5,     2},
    { 0.058889471093674L,   4,  6,     2},
    {-0.00064933552112965L, 8,  6,     2},
    {-0.013889862158435L,   3,  10,    3},
    { 0.4048983929691L,     5,  13,    3},
    {-0.38612519594749L,    5,  14,    3},
    {-0.18817142332233L,    6,  11,    3},
    { 0.15977647596482L,    6,  14,    3},
    { 0.053985518513856L,   7,  8,     3},
    {-0.028953417958014L,   7,  14,    3},
    {-0.013025413381384L,   8,  6,     3},
    { 0.0028948696775778L,  9,  7,     3},
    {-0.0022647134304796L,  5,  24,    4},
    { 0.0017616456196368L,  6,  22,    4},
};
// clang-format on

// clang-format off
constexpr GaussianTerm kGaussians[] = {
    // n                   d  t  alpha beta gamma  eps
    { 0.0058552454482774L, 2, 3, 20,   250, 1.11L, 1},
    {-0.69251908270028L,   1, 1, 20,   375, 1.14L, 1},
    { 1.5315490030516L,    2, 0, 20,   300, 1.17L, 1},
    {-0.0027380447449783L, 3, 0, 20,   225, 1.11L, 1},
};
// clang-format on

// clang-format off
constexpr PowerTerm kViscosity[] = {
    // n         d   t      l
    { 12.19L,    1,  0.42L},
    { 13.99L,    2,  0},
    { 0.005027L, 10, 0.95L},
    {-18.93L,    5,  0.5L,  2},
    {-6.698L,    1,  0.9L,  4},
    {-3.827L,    2,  0.8L,  4},
};
// clang-format on

// clang-format off
constexpr PowerTerm kConductivity[] = {
    // n       d  t       l
    {-0.432L,  0, -0.77L},
    { 13.73L,  1, 0},
    { 10.07L,  2, 0},
    { 0.7375L, 4, 0},
    {-33.96L,  5, 0.8L,   2},
    { 20.47L,  6, 1.2L,   2},
    {-2.274L,  9, 0.8L,   2},
    {-3.973L,  1, 0.5L,   4},
};
// clang-format on

}  // namespace

// The Gaussian rows act only near the critical density, since their eps is 1 and alpha is 20. At
// 1.5 times that density the factor is exp(-20 * 0.25) = 0.0067, so they hardly touch dense liquid
// or thin gas. They sharpen the critical region, where the power terms alone are too smooth, and
// editing them mostly moves states close to Tc.
std::unique_ptr<RealFluidModel> NewArgonFluid() {
  // Argon is monatomic, so the ideal part has no vibration terms: LogTau = 1.5 gives cv/R = 1.5
  // and cp/R = 2.5. The saturation exponents are written out in full because no Root is set. The
  // Wagner form also divides its sum by T/Tc, which the Exponential form does not, so coefficients
  // cannot move between the two. At 100 K the pressure sum is -1.798, divided by 0.6636 it is
  // -2.709, and the result is 4863 * exp(-2.709) = 324 kPa.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = 8.316662434L, .Tau = -4.946511643L, .LogTau = 1.5L}}},
      .Residual = {.Powers = kPowers, .Gaussians = kGaussians},
      .SatPressure =
          {.Form = AncillaryForm::Wagner,
           .Terms = {{-5.94097847L, 1}, {1.35538882L, 1.5L}, {-0.464976071L, 2}, {-1.53990433L, 4.5L}}},
      .SatLiquidDensity = {.Form = AncillaryForm::Exponential,
                           .Terms = {{1.50042624L, 0.334L},
                                     {-0.313812895L, 0.6666666667L},
                                     {0.0864616215L, 7.0L / 3},
                                     {-0.0414775245L, 4}},
                           .Refine = Refinement::Always},
      .SatVaporDensity = {.Form = AncillaryForm::Wagner,
                          .Terms = {{-1.70695656L, 0.345L},
                                    {-4.02739448L, 5.0L / 6},
                                    {1.55177558L, 1},
                                    {-2.30683228L, 13.0L / 3}},
                          .Refine = Refinement::Always},
      .SurfaceTension = SurfaceTensionFit{90, 145, {{0.03797L, 1.2804L}}},
      .Viscosity = LJViscosity(kViscosity),
      .Conductivity = LJConductivity(0.8158L, kConductivity),
  });
}

}  // namespace zor
