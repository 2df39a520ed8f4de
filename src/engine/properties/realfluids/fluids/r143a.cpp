// R143a, 1,1,1-trifluoroethane. Lemmon and Jacobsen, J. Phys. Chem. Ref. Data 29 (2000) 521.

#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/transport/generic_transport.h"

namespace zor {
namespace {

// Builds the R143a model from a seventeen-term Helmholtz equation, an ideal-gas part already in
// reduced form, and cubic transport fits for gas and liquid. The factory combines them with the
// saturation and surface-tension fits in one MakeFluid call. The liquid transport fits end at 340
// K, a little below the critical temperature, while the gas fits run to the model's upper limit of
// 650 K.
constexpr Real kMolWeight = 84.041L;
// Vc again comes from a molar critical density: 5.12845 * 84.041 is about 431 kg/m3.
constexpr RealFluidConstants kFluid = {
    .Name = "R143a",
    .OwnRow = 82,
    .GasConstant = 8.314472L,
    .MolWeight = kMolWeight,
    .Tc = 345.847L,
    .Pc = 3761,
    .Vc = 1 / (5.12845L * kMolWeight),
    .TLower = 161.34L,
    .TUpper = 650,
    .PUpper = 50000,
    .PlotTLow = 250,
    .PlotTHigh = 450,
    .TTriplePoint = 161.34L,
    .DipoleMoment = 2.32L,
    .LJSigma = 5.028L,
    .LJEpsK = 266.9L,
};

// clang-format off
constexpr PowerTerm kPowers[] = {
    // n             d  t       l
    { 7.7736443L,    1, 0.67L},
    {-8.70185L,      1, 0.833L},
    {-0.27779799L,   1, 1.7L},
    { 0.1460922L,    2, 1.82L},
    { 0.0089581616L, 5, 0.35L},
    {-0.20552116L,   1, 3.9L,   1},
    { 0.10653258L,   3, 0.95L,  1},
    { 0.023270816L,  5, 0,      1},
    {-0.013247542L,  7, 1.19L,  1},
    {-0.04279387L,   1, 7.2L,   2},
    { 0.36221685L,   2, 5.9L,   2},
    {-0.25671899L,   2, 7.65L,  2},
    {-0.092326113L,  3, 7.5L,   2},
    { 0.083774837L,  4, 7.45L,  2},
    { 0.017128445L,  2, 15.5L,  3},
    {-0.01725611L,   3, 22,     3},
    { 0.0049080492L, 5, 19,     3},
};
// clang-format on

// Fits to reference correlations.
constexpr TransportFit kGasViscosity = {
    200, 650, FitForm::Cubic, 1e-12L, {-186756.591L, 35952.8252L, 13.6437656L, -0.0211850038L}};
// Large terms nearly cancel here: at 300 K, 6309.9 - 17852.3 + 17532.2 - 5874.2 leaves 115.6, or
// 1.16e-4 Pa s after scaling. Rounding the coefficients to three digits would spoil the result.
constexpr TransportFit kLiquidViscosity = {
    170, 340, FitForm::Cubic, 1e-6L, {6309.89402L, -59.5077449L, 0.194802469L, -0.000217563545L}};
constexpr TransportFit kGasConductivity = {
    200, 650, FitForm::Cubic, 1, {-0.00519224287L, 4.70792055e-5L, 7.93220213e-8L, -4.43318358e-11L}};
constexpr TransportFit kLiquidConductivity = {
    170, 340, FitForm::Cubic, 1, {0.153552636L, 5.21066577e-5L, -1.69416914e-6L, 1.90267193e-9L}};

}  // namespace

// The Planck-Einstein temperatures are already divided by Tc, so they must not go through
// InKelvin: 5.1784408 * 345.847 is about 1791 K. LogTau is -1 because the heat capacity has no
// constant term and cv/R is cp/R - 1.
std::unique_ptr<RealFluidModel> NewR143aFluid() {
  // The Wagner form multiplies its sum by Tc/T before taking the exponential. At 300 K the sum is
  // -0.905, times 1.153 is -1.044, and exp(-1.044) * 3761 gives about 1324 kPa. The vapour-density
  // table sets no Root, so its exponents are used as written.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = 5.903087L,
                           .Tau = 7.307253L,
                           .LogTau = -1,
                           .Powers = {{-16.59105L, -0.33L}},
                           .PlanckEinstein = {{4.4402L, 5.1784408L}, {3.7515L, 2.3795962L}}}},
                .Slopes = Derivatives::ByDifferences},
      .Residual = {.Powers = kPowers, .Slopes = Derivatives::ByDifferences},
      .SatPressure =
          {.Form = AncillaryForm::Wagner,
           .Terms = {{-7.3526L, 1}, {1.9162L, 1.5L}, {-1.2203L, 2}, {-2.0532L, 3.5L}, {-1.7354L, 5.5L}}},
      .SatLiquidDensity = {.Form = AncillaryForm::Sum,
                           .Root = 3,
                           .Terms = {{1, 0}, {1.795L, 1}, {0.8709L, 2}, {0.3116L, 8}},
                           .Refine = Refinement::Always},
      .SatVaporDensity =
          {.Form = AncillaryForm::Exponential,
           .Terms = {{-3.072L, 0.39L}, {-8.061L, 1.333333L}, {-23.74L, 3.66666667L}, {-61.37L, 7.6666667L}},
           .Refine = Refinement::Always},
      .SurfaceTension =
          SurfaceTensionFit{
              161.34L, kFluid.Tc, {{0.045672L, 1.26L}, {0.080337L, 1.76L}, {-0.138843L, 2.26L}}},
      .Viscosity = GenericViscosity({.Gas = kGasViscosity, .Liquid = kLiquidViscosity}),
      .Conductivity = GenericConductivity({.Gas = kGasConductivity, .Liquid = kLiquidConductivity}),
  });
}

}  // namespace zor
