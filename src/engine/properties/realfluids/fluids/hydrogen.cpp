// Normal hydrogen. Leachman, Jacobsen, Penoncello and Lemmon, J. Phys. Chem. Ref. Data 38 (2009) 721.

#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/transport/generic_transport.h"

namespace zor {
namespace {

// Sets up normal hydrogen for the general Helmholtz-energy model. The residual part combines power
// terms with Gaussian terms, which are bell-shaped in reduced density and temperature, and the two
// tables are one fit that has to be kept whole. NewHydrogenFluid passes them to MakeFluid with the
// ideal part, the saturation lines and the transport fits. Reduced quantities rest on the critical
// point in kFluid, so its values belong to the coefficients.
constexpr Real kMolWeight = 2.01594L;
// The molar critical density times the molar mass gives 15.508 * 2.01594 = 31.263 kg/m^3, so Vc is
// about 0.03199 m^3/kg. The lower limit equals the triple point, so the equation covers the liquid
// from its freezing end.
constexpr RealFluidConstants kFluid = {
    .Name = "Hydrogen",
    .OwnRow = 65,
    .GasConstant = 8.31434L,
    .MolWeight = kMolWeight,
    .Tc = 33.145L,
    .Pc = 1296.4L,
    .Vc = 1 / (15.508L * kMolWeight),
    .TLower = 13.957L,
    .TUpper = 1000,
    .PUpper = 2000000,
    .PlotTLow = 15,
    .PlotTHigh = 50,
    .TTriplePoint = 13.957L,
    .HFusion = 120,
    .DipoleMoment = 0,
    .LJSigma = 2.827L,
    .LJEpsK = 59.7L,
};

// clang-format off
constexpr PowerTerm kPowers[] = {
    // n         d  t        l
    {-6.93643L,  1, 0.6844L},
    { 0.01L,     4, 1},
    { 2.1101L,   1, 0.989L},
    { 4.52059L,  1, 0.489L},
    { 0.732564L, 2, 0.803L},
    {-1.34086L,  2, 1.1444L},
    { 0.130985L, 3, 1.409L},
    {-0.777414L, 1, 1.754L,  1},
    { 0.351944L, 3, 1.311L,  1},
};
// clang-format on

// clang-format off
constexpr GaussianTerm kGaussians[] = {
    // n          d  t       alpha   beta     gamma    eps
    {-0.0211716L, 2, 4.187L, 1.685L, 0.171L,  0.7164L, 1.506L},
    { 0.0226312L, 1, 5.646L, 0.489L, 0.2245L, 1.3444L, 0.156L},
    { 0.032187L,  3, 0.791L, 0.103L, 0.1304L, 1.4517L, 1.736L},
    {-0.0231752L, 1, 7.249L, 2.506L, 0.2785L, 0.7204L, 0.67L},
    { 0.0557346L, 1, 2.986L, 1.607L, 0.3967L, 1.5445L, 1.662L},
};
// clang-format on

// Fits to reference correlations.
constexpr TransportFit kGasViscosity = {
    18, 1000, FitForm::Cubic, 1e-12L, {208355.373L, 42702.5769L, -51.8887138L, 0.0314614348L}};
// At 20 K the cubic gives 104.55 - 187.45 + 127.71 - 30.91 = 13.90, which the factor 1e-6 turns
// into 1.39e-5 Pa s. The range ends at 32 K, just below the critical 33.145 K.
constexpr TransportFit kLiquidViscosity = {
    14, 32, FitForm::Cubic, 1e-6L, {104.550763L, -9.37269376L, 0.31928263L, -0.00386361904L}};
constexpr TransportFit kGasConductivity = {
    14, 1000, FitForm::Cubic, 1, {0.000636105401L, 0.00077610878L, -6.64250584e-7L, 3.67223023e-10L}};
constexpr TransportFit kLiquidConductivity = {
    14, 32, FitForm::Cubic, 1, {0.0594230837L, 0.00372326592L, -5.73822611e-5L, -9.1339931e-7L}};

}  // namespace

std::unique_ptr<RealFluidModel> NewHydrogenFluid() {
  // LogTau = 1.5 accounts for translation alone. Rotation and vibration are left to the
  // Planck-Einstein terms, whose fractional and partly negative weights show a fit and not single
  // modes, so they make sense only as a set. The density sums use the cube root of 1 - T/Tc: at 20
  // K that root is 0.7347, the liquid sum is 2.280, and the density is 2.280 * 31.263, about 71.3
  // kg/m^3. The surface tension carries its own critical temperature, 33.2 K, which goes with its
  // coefficients.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = -1.4579856475L,
                           .Tau = 1.888076782L,
                           .LogTau = 1.5L,
                           .PlanckEinstein = {{1.616L, 16.0205159149L},
                                              {-0.4117L, 22.6580178006L},
                                              {-0.792L, 60.0090511389L},
                                              {0.758L, 74.9434303817L},
                                              {1.217L, 206.9392065168L}}}},
                .Slopes = Derivatives::ByDifferences},
      .Residual = {.Powers = kPowers, .Gaussians = kGaussians, .Slopes = Derivatives::ByDifferences},
      .SatPressure = {.Form = AncillaryForm::Wagner,
                      .Terms = {{-4.89789L, 1}, {0.988558L, 1.5L}, {0.349689L, 2}, {0.499356L, 2.85L}}},
      .SatLiquidDensity = {.Form = AncillaryForm::Sum,
                           .Root = 3,
                           .Terms = {{0.973225562L, 0},
                                     {1.09127083L, 1},
                                     {4.04453506L, 2},
                                     {-12.3837358L, 3},
                                     {20.5053534L, 4},
                                     {-16.4671914L, 5},
                                     {4.9783632L, 6}}},
      .SatVaporDensity = {.Form = AncillaryForm::Sum,
                          .Root = 3,
                          .Terms = {{1.02510517L, 0},
                                    {-1.06608177L, 1},
                                    {-4.1552886L, 2},
                                    {14.7014337L, 3},
                                    {-26.5006503L, 4},
                                    {24.9283518L, 5},
                                    {-8.93667121L, 6}}},
      .SurfaceTension =
          SurfaceTensionFit{13.95L, 33.2L, {{0.0064906L, 1.25L}, {0.00051694L, 2.25L}, {-0.0026287L, 3.25L}}},
      .Viscosity = GenericViscosity({.Gas = kGasViscosity, .Liquid = kLiquidViscosity}),
      .Conductivity = GenericConductivity({.Gas = kGasConductivity, .Liquid = kLiquidConductivity}),
  });
}

}  // namespace zor
