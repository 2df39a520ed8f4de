// Methane. Setzmann and Wagner, J. Phys. Chem. Ref. Data 20 (1991) 1061.

#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/transport/hydrocarbon_transport.h"

namespace zor {
namespace {

// Builds methane's model from a reduced equation of state, start curves for saturation, and fits
// for viscosity and conductivity that work from shared molecular data. The constants give the
// scales by which temperature and density are reduced. NewMethaneFluid joins the tables in one
// call to MakeFluid, and the viscosity table goes to both transport properties. The lower
// temperature limit lies just above the triple point, 90.7 against 90.694 K.
constexpr RealFluidConstants kFluid = {
    .Name = "Methane",
    .OwnRow = 51,
    .GasConstant = 8.3144L,
    .MolWeight = 16.043L,
    .Tc = 190.564L,
    .Pc = 4599.2L,
    .Vc = 1 / 162.66L,
    .TLower = 90.7L,
    .TUpper = 625,
    .PUpper = 100000,
    .PlotTLow = 100,
    .PlotTHigh = 300,
    .TTriplePoint = 90.694L,
    .HFusion = 940,
    .DipoleMoment = 0,
    .LJSigma = 3.758L,
    .LJEpsK = 148.6L,
};

// clang-format off
constexpr PowerTerm kPowers[] = {
    // n                d   t      l
    { 0.04367901028L,   1,  -0.5L},
    { 0.6709236199L,    1,  0.5L},
    {-1.765577859L,     1,  1},
    { 0.8582330241L,    2,  0.5L},
    {-1.206513052L,     2,  1},
    { 0.512046722L,     2,  1.5L},
    {-0.0004000010791L, 2,  4.5L},
    {-0.01247842423L,   3,  0},
    { 0.03100269701L,   4,  1},
    { 0.001754748522L,  4,  3},
    {-3.171921605e-6L,  8,  1},
    {-2.24034684e-6L,   9,  3},
    { 2.947056156e-7L,  10, 3},
    { 0.1830487909L,    1,  0,     1},
    { 0.1511883679L,    1,  1,     1},
    {-0.4289363877L,    1,  2,     1},
    { 0.06894002446L,   2,  0,     1},
    {-0.01408313996L,   4,  0,     1},
    {-0.0306305483L,    5,  2,     1},
    {-0.02969906708L,   6,  2,     1},
    {-0.01932040831L,   1,  5,     2},
    {-0.1105739959L,    2,  5,     2},
    { 0.09952548995L,   3,  5,     2},
    { 0.008548437825L,  4,  2,     2},
    {-0.06150555662L,   4,  4,     2},
    {-0.04291792423L,   3,  12,    3},
    {-0.0181320729L,    5,  8,     3},
    { 0.0344590476L,    5,  10,    3},
    {-0.00238591945L,   8,  10,    3},
    {-0.01159094939L,   2,  10,    4},
    { 0.06641693602L,   3,  14,    4},
    {-0.0237154959L,    4,  12,    4},
    {-0.03961624905L,   4,  18,    4},
    {-0.01387292044L,   4,  22,    4},
    { 0.03389489599L,   5,  18,    4},
    {-0.002927378753L,  6,  14,    4},
};
// clang-format on

// clang-format off
constexpr GaussianTerm kGaussians[] = {
    // n               d  t  alpha beta gamma  eps
    { 9.324799946e-5L, 2, 2, 20,   200, 1.07L, 1},
    {-6.287171518L,    0, 0, 40,   250, 1.11L, 1},
    { 12.71069467L,    0, 1, 40,   250, 1.11L, 1},
    {-6.423953466L,    0, 2, 40,   250, 1.11L, 1},
};
// clang-format on

constexpr HydrocarbonViscosityCoef kViscosity = {
    .Sigma = 0.3758L,
    .EpsK = 148.6L,
    .DiluteFactor = 0.106925257L,
    .InitialDensity = {0.16969859271L, -0.013337234608L, 1.4L, 168},
    .Dense = {-16.20427429L, 14.02597278L, -3916.837745L, 427.0589027L, -0.0347709909L, 21.36542674L,
              1436.802482L},
};

// HydrocarbonConductivity takes this table together with kViscosity, so an edit to the viscosity
// numbers can move the conductivity as well. HeatCapacity and Internal are separate from the
// ideal-gas terms of the model: a change to the heat capacity there does not reach these numbers
// by itself. The arrays are read by position, so their order must stay.
constexpr HydrocarbonConductivityCoef kConductivity = {
    .Dense = {0.002325800819L, -0.2477927999L, 38.80593713L, -1.579519146e-7L, 0.003717991328L,
              -0.9616989434L, -0.0301735277L, 0.4298153386L},
    .Internal = {1.346953698L, -0.3254677753L},
    .HeatCapacity = {-1804475.0507L, 77426.666393L, -1324.165875L, 15.438149595L, -0.051479005257L,
                     0.00010809172196L, -6.5501783437e-8L},
    .Vibration = {-6.7490056171L, 3000},
};

}  // namespace

// The caller owns the result. Three of the Gaussian terms have d = 0, yet they fade at zero
// density, since with alpha = 40 and eps = 1 the factor is at most exp(-40), about 4e-18. They
// share one centre, at delta = 1 and tau = 1.11, or about 171.7 K, and nearly cancel: at tau = 1
// their coefficients add up to about -0.00043. Rounding one of them would therefore spoil the
// region near the critical point.
std::unique_ptr<RealFluidModel> NewMethaneFluid() {
  // The Planck-Einstein temperatures are already divided by Tc: 3.4004324 * 190.564 is 648 K. If
  // Tc changes, they must be scaled anew. The Wagner curve has no Root, so its exponents are plain
  // powers of 1 - T/Tc; at 100 K the sum is about -2.569, times Tc/T about -4.896, which gives
  // 34.4 kPa. Exponents such as 5.0L / 6 need the floating-point literal: 5 / 6 in integers is 0,
  // and that term would no longer vanish at the critical point.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = 9.91243972L,
                           .Tau = -6.33270087L,
                           .LogTau = 3.0016L,
                           .PlanckEinstein = {{0.008449L, 3.4004324L},
                                              {4.6942L, 10.26951575L},
                                              {3.4865L, 20.43932747L},
                                              {1.6572L, 29.93744884L},
                                              {1.4115L, 79.13351945L}}}}},
      .Residual = {.Powers = kPowers, .Gaussians = kGaussians},
      .SatPressure = {.Form = AncillaryForm::Wagner,
                      .Terms = {{-6.036219L, 1}, {1.409353L, 1.5L}, {-0.4945199L, 2}, {-1.443048L, 4.5L}}},
      .SatLiquidDensity = {.Form = AncillaryForm::Exponential,
                           .Terms = {{1.9906389L, 0.354L}, {-0.78756197L, 0.5L}, {0.036976723L, 2.5L}},
                           .Refine = Refinement::BelowCriticalPoint},
      .SatVaporDensity = {.Form = AncillaryForm::Exponential,
                          .Terms = {{-1.880284L, 0.354L},
                                    {-2.8526531L, 5.0L / 6},
                                    {-3.000648L, 1.5L},
                                    {-5.251169L, 2.5L},
                                    {-13.191859L, 25.0L / 6},
                                    {-37.553961L, 47.0L / 6}},
                          .Refine = Refinement::Always},
      .SurfaceTension = SurfaceTensionFit{90.1L, 188.15L, {{0.037555L, 1.2102L}}},
      .Viscosity = HydrocarbonViscosity(kViscosity),
      .Conductivity = HydrocarbonConductivity(kViscosity, kConductivity),
  });
}

}  // namespace zor
