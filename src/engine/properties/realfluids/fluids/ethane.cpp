// Ethane. Buecker and Wagner, J. Phys. Chem. Ref. Data 35 (2006) 205.

#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/transport/hydrocarbon_transport.h"

namespace zor {
namespace {

// Holds ethane's equation of state, saturation curves and hydrocarbon transport coefficients, and
// joins them in NewEthaneFluid. The residual part adds Gaussian terms to the power terms to shape
// the critical region. The transport side is linked: HydrocarbonConductivity takes the viscosity
// coefficients as well as its own, so an edit to kViscosity can change both properties. That table
// has its own molecular size and energy, 0.44011 nm and 240 K, apart from the 4.443 angstrom and
// 215.7 K in kFluid, and the two pairs are not interchangeable.
constexpr RealFluidConstants kFluid = {
    .Name = "Ethane",
    .OwnRow = 48,
    .GasConstant = 8.3144L,
    .MolWeight = 30.07L,
    .Tc = 305.3221L,
    .Pc = 4872.2L,
    .Vc = 1 / 206.18L,
    .TLower = 90.348L,
    .TUpper = 675,
    .PUpper = 900000,
    .PlotTLow = 100,
    .PlotTHigh = 400,
    .TTriplePoint = 90.368L,
    .HFusion = 2860,
    .DipoleMoment = 0,
    .LJSigma = 4.443L,
    .LJEpsK = 215.7L,
};

// clang-format off
constexpr PowerTerm kPowers[] = {
    // n                    d   t      l
    { 0.83440745735241L,    1,  0.25L},
    {-1.4287360607171L,     1,  1},
    { 0.34430242210927L,    2,  0.25L},
    {-0.42096677920265L,    2,  0.75L},
    { 0.012094500886549L,   4,  0.75L},
    {-0.57976201597341L,    1,  2,     1},
    {-0.033127037870838L,   1,  4.25L, 1},
    {-0.1175165489413L,     2,  0.75L, 1},
    {-0.11160957833067L,    2,  2.25L, 1},
    { 0.062181592654406L,   3,  3,     1},
    { 0.098481795434443L,   6,  1,     1},
    {-0.098268582682358L,   6,  1.25L, 1},
    {-0.00023977831007049L, 7,  2.75L, 1},
    { 0.00069885663328821L, 9,  1,     1},
    { 1.9665987803305e-5L,  10, 2,     1},
    {-0.014586152207928L,   2,  2.5L,  2},
    { 0.046354100536781L,   4,  5.5L,  2},
    { 0.0060764622180645L,  4,  7,     2},
    {-0.0026447330147828L,  5,  0.5L,  2},
    {-0.042931872689904L,   5,  5.5L,  2},
    { 0.0029987786517263L,  6,  2.5L,  2},
    { 0.005291933517501L,   8,  4,     2},
    {-0.0010383897798198L,  9,  2,     2},
    {-0.054260348214694L,   2,  10,    3},
    {-0.21959362918493L,    3,  16,    3},
    { 0.35362456650354L,    3,  18,    3},
    {-0.12477390173714L,    3,  20,    3},
    { 0.18425693591517L,    4,  14,    3},
    {-0.16192256436754L,    4,  18,    3},
    {-0.082770876149064L,   5,  12,    3},
    { 0.050160758096437L,   5,  19,    3},
    { 0.0093614326336655L,  6,  7,     3},
    {-0.00027839186242864L, 11, 15,    3},
    { 2.3560274071481e-5L,  14, 9,     3},
    { 0.0039238329738527L,  3,  26,    4},
    {-0.00076488325813618L, 3,  28,    4},
    {-0.004994430444073L,   4,  28,    4},
    { 0.0018593386407186L,  8,  22,    4},
    {-0.00061404353331199L, 10, 13,    4},
};
// clang-format on

// clang-format off
constexpr GaussianTerm kGaussians[] = {
    // n                    d  t  alpha beta gamma  eps
    {-0.0023312179367924L,  1, 0, 15,   150, 1.05L, 1},
    { 0.002930104790876L,   1, 3, 15,   150, 1.05L, 1},
    {-0.00026912472842883L, 3, 3, 15,   150, 1.05L, 1},
    { 184.13834111814L,     3, 0, 20,   275, 1.22L, 1},
    {-10.397127984854L,     2, 3, 20,   400, 1.16L, 1},
};
// clang-format on

constexpr HydrocarbonViscosityCoef kViscosity = {
    .Sigma = 0.44011L,
    .EpsK = 240,
    .DiluteFactor = 0.146388493L,
    .InitialDensity = {2.102436247L, -1.065920192L, 1.4L, 305.33L},
    .Dense = {-19.03481042L, 15.61316986L, -14972.21136L, 1799.260494L, 0.1130374601L, -21.86440756L,
              8235.954037L},
};

// HeatCapacity and Vibration describe the ideal-gas heat capacity a second time, apart from the
// ideal part in NewEthaneFluid. Read as powers from T^-3 to T^3, the seven coefficients add up to
// 6.40 at 300 K, and the vibration term at 3000 K takes off 0.06, leaving cp/R = 6.34. The
// Planck-Einstein terms of the ideal part give the same 6.34, so a change to either description
// should be checked against the other.
constexpr HydrocarbonConductivityCoef kConductivity = {
    .Dense = {0.002863803648L, -0.459858003L, 77.72750057L, 1.38460594e-6L, 0.018740040714L, -3.009947821L,
              -0.04225741011L, 1.028764297L},
    .Internal = {1.545691277L, -0.5086287855L},
    .HeatCapacity = {-693414.06909L, 31534.834135L, -610.3375287L, 9.9507922459L, -0.028657877948L,
                     9.0922897821e-5L, -5.2750109915e-8L},
    .Vibration = {-14.243593411L, 3000},
};

}  // namespace

// Two Gaussian rows have large coefficients that are tamed by their centers. The one with 184.1 is
// centered at tau = 1.22, so at the critical point its factor is exp(-275 * 0.22^2) = 1.7e-6 and
// it contributes only about 0.0003. A small change to beta or gamma therefore matters far more
// than the same relative change to n.
std::unique_ptr<RealFluidModel> NewEthaneFluid() {
  // The Planck-Einstein exponents are already divided by Tc, so 1.4091 stands for about 430 K and
  // needs no conversion. Only the residual part asks for slopes by differences. Saturation
  // exponents are plain fractions such as 19/6, with no Root to scale them. At 200 K the pressure
  // sum is -2.037, divided by T/Tc = 0.655 it is -3.110, and the result is 4872.2 * exp(-3.110) =
  // 217 kPa.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = 9.212802589L,
                           .Tau = -4.68224855L,
                           .LogTau = 3.003039265L,
                           .PlanckEinstein = {{1.117433359L, 1.4091052332L},
                                              {3.467773215L, 4.0099170712L},
                                              {6.94194464L, 6.5967098342L},
                                              {5.970850948L, 13.9798102659L}}}}},
      .Residual = {.Powers = kPowers, .Gaussians = kGaussians, .Slopes = Derivatives::ByDifferences},
      .SatPressure = {.Form = AncillaryForm::Wagner,
                      .Terms = {{-6.48647577L, 1},
                                {1.47010078L, 1.5L},
                                {-1.66261122L, 2.5L},
                                {3.57898378L, 3.5L},
                                {-4.79105705L, 4}}},
      .SatLiquidDensity = {.Form = AncillaryForm::Exponential,
                           .Terms = {{1.56138026L, 0.329L},
                                     {-0.381552776L, 2.0L / 3},
                                     {0.078537204L, 4.0L / 3},
                                     {0.0370315089L, 19.0L / 6}},
                           .Refine = Refinement::Always},
      .SatVaporDensity = {.Form = AncillaryForm::Wagner,
                          .Terms = {{-1.89879145L, 0.346L},
                                    {-3.65459262L, 5.0L / 6},
                                    {0.850562745L, 1},
                                    {0.363965487L, 2},
                                    {-1.50005943L, 3},
                                    {-2.26690389L, 5}},
                          .Refine = Refinement::Always},
      .SurfaceTension = SurfaceTensionFit{90.1L, 303.15L, {{0.050666L, 1.2334L}}},
      .Viscosity = HydrocarbonViscosity(kViscosity),
      .Conductivity = HydrocarbonConductivity(kViscosity, kConductivity),
  });
}

}  // namespace zor
