// Nitrogen. Span, Lemmon, Jacobsen, Wagner and Yokozeki, J. Phys. Chem. Ref. Data 29 (2000) 1361.

#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/transport/air_transport.h"

namespace zor {
namespace {

// Builds the nitrogen model from compile-time tables. The residual part combines power terms with
// Gaussian terms, whose steep alpha and beta confine them to the region around the critical point.
// PowerTerm also carries the viscosity and conductivity tables, so the same columns n, d, t and l
// serve three different equations. NewNitrogenFluid passes the tables on to MakeFluid and the two
// transport functions; they have static storage and so outlive the call.
constexpr Real kMolWeight = 28.0134L;
// The critical density is molar, so Vc needs the molar mass as well: 1 / (11.1839 * 28.0134) =
// 0.0031918 m^3/kg.
constexpr RealFluidConstants kFluid = {
    .Name = "Nitrogen",
    .OwnRow = 28,
    .GasConstant = 8.31451L,
    .MolWeight = kMolWeight,
    .Tc = 126.192L,
    .Pc = 3395.8L,
    .Vc = 1 / (11.1839L * kMolWeight),
    .TLower = 63.148L,
    .TUpper = 2000,
    .PUpper = 2200000,
    .PlotTLow = 65,
    .PlotTHigh = 233.15L,
    .TTriplePoint = 63.151L,
    .HFusion = 710,
    .DipoleMoment = 0,
    .LJSigma = 3.656L,
    .LJEpsK = 98.94L,
};

// clang-format off
constexpr PowerTerm kPowers[] = {
    // n                  d  t       l
    { 0.924803575275L,    1, 0.25L},
    {-0.492448489428L,    1, 0.875L},
    { 0.661883336938L,    2, 0.5L},
    {-1.92902649201L,     2, 0.875L},
    {-0.0622469309629L,   3, 0.375L},
    { 0.349943957581L,    3, 0.75L},
    { 0.564857472498L,    1, 0.5L,   1},
    {-1.61720005987L,     1, 0.75L,  1},
    {-0.481395031883L,    1, 2,      1},
    { 0.421150636384L,    3, 1.25L,  1},
    {-0.0161962230825L,   3, 3.5L,   1},
    { 0.172100994165L,    4, 1,      1},
    { 0.00735448924933L,  6, 0.5L,   1},
    { 0.0168077305479L,   6, 3,      1},
    {-0.00107626664179L,  7, 0,      1},
    {-0.0137318088513L,   7, 2.75L,  1},
    { 0.000635466899859L, 8, 0.75L,  1},
    { 0.00304432279419L,  8, 2.5L,   1},
    {-0.0435762336045L,   1, 4,      2},
    {-0.0723174889316L,   2, 6,      2},
    { 0.0389644315272L,   3, 6,      2},
    {-0.021220136391L,    4, 3,      2},
    { 0.00408822981509L,  5, 3,      2},
    {-5.51990017984e-5L,  8, 6,      2},
    {-0.0462016716479L,   4, 16,     3},
    {-0.00300311716011L,  5, 11,     3},
    { 0.0368825891208L,   5, 15,     3},
    {-0.0025585684622L,   8, 12,     3},
    { 0.00896915264558L,  3, 12,     4},
    {-0.0044151337035L,   5, 7,      4},
    { 0.00133722924858L,  6, 4,      4},
    { 0.000264832491957L, 9, 16,     4},
};
// clang-format on

// clang-format off
constexpr GaussianTerm kGaussians[] = {
    // n                d  t  alpha beta gamma  eps
    { 19.6688194015L,   1, 0, 20,   325, 1.16L, 1},
    {-20.911560073L,    1, 1, 20,   325, 1.16L, 1},
    { 0.0167788306989L, 3, 2, 15,   300, 1.13L, 1},
    { 2627.67566274L,   2, 3, 25,   275, 1.25L, 1},
};
// clang-format on

// clang-format off
constexpr PowerTerm kViscosity[] = {
    // n         d   t      l
    { 10.72L,    2,  0.1L},
    { 0.03989L,  10, 0.25L, 1},
    { 0.001208L, 12, 3.2L,  1},
    {-7.402L,    2,  0.9L,  2},
    { 4.62L,     1,  0.3L,  3},
};
// clang-format on

// clang-format off
constexpr PowerTerm kConductivity[] = {
    // n       d   t      l
    { 2.117L,  0,  -1},
    {-3.332L,  0,  -0.7L},
    { 8.862L,  1,  0},
    { 31.11L,  2,  0.03L},
    {-73.13L,  3,  0.2L,  1},
    { 20.03L,  4,  0.8L,  2},
    {-0.7096L, 8,  0.6L,  2},
    { 0.2672L, 10, 1.9L,  2},
};
// clang-format on

}  // namespace

// The Planck-Einstein temperature is already divided by Tc, hence no InKelvin here: 26.65788 *
// 126.192 is about 3364 K. LogTau = 2.5 gives a constant cp/R of 3.5, and the powers of tau are
// small corrections. In kConductivity the two rows with d = 0 do not depend on density, so they
// remain in the dilute gas, whereas the rows of kViscosity vanish at zero density.
std::unique_ptr<RealFluidModel> NewNitrogenFluid() {
  // The forms cannot be swapped without new coefficients. At T = 0.75 Tc, or 94.64 K, the pressure
  // terms add up to -1.3989; the Wagner form multiplies this by Tc/T to get -1.8652, or about 526
  // kPa, while Exponential would give about 838 kPa. The vapor density is a Wagner form too, but
  // the liquid density is not. Fractions are written as 2.0L / 3 because 2 / 3 in integers is 0,
  // which would turn the term into a constant.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = -12.76952708L,
                           .Tau = -0.00784163L,
                           .LogTau = 2.5L,
                           .Powers = {{-0.0001934819L, -1}, {-1.247742e-5L, -2}, {6.678326e-8L, -3}},
                           .PlanckEinstein = {{1.012941L, 26.65788L}}}}},
      .Residual = {.Powers = kPowers, .Gaussians = kGaussians},
      .SatPressure =
          {.Form = AncillaryForm::Wagner,
           .Terms = {{-6.12445284L, 1}, {1.2632722L, 1.5L}, {-0.765910082L, 2.5L}, {-1.77570564L, 5}}},
      .SatLiquidDensity = {.Form = AncillaryForm::Exponential,
                           .Terms = {{1.48654237L, 0.3294L},
                                     {-0.280476066L, 2.0L / 3},
                                     {0.0894143085L, 8.0L / 3},
                                     {-0.119879866L, 35.0L / 6}},
                           .Refine = Refinement::Always},
      .SatVaporDensity = {.Form = AncillaryForm::Wagner,
                          .Terms = {{-1.70127164L, 0.34L},
                                    {-3.70402649L, 5.0L / 6},
                                    {1.29859383L, 7.0L / 6},
                                    {-0.561424977L, 13.0L / 6},
                                    {-2.68505381L, 14.0L / 3}},
                          .Refine = Refinement::Always},
      .SurfaceTension = SurfaceTensionFit{64, 125, {{0.029107L, 1.2572L}}},
      .Viscosity = LJViscosity(kViscosity),
      .Conductivity = LJConductivity(1.511L, kConductivity),
  });
}

}  // namespace zor
