// R41, fluoromethane. Lemmon and Span, J. Chem. Eng. Data 51 (2006) 785.

#include "engine/properties/realfluids/equation_forms.h"
#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/ideal_gas_part.h"
#include "engine/properties/realfluids/transport/generic_transport.h"

namespace zor {
namespace {

// Sets up R41 as a polar short-form equation with an ideal-gas part that also carries one power of
// tau. Transport fits for gas and liquid sit beside it, the liquid ones in other functional forms
// than the gas ones. The factory gathers these with the saturation and surface tension curves, and
// MakeFluid turns them into the model. Several ranges repeat the triple-point or critical
// temperature as plain numbers, so a change to kFluid does not reach them.
constexpr RealFluidConstants kFluid = {
    .Name = "R41",
    .OwnRow = 99,
    .GasConstant = 8.314472L,
    .MolWeight = 34.03292L,
    .Tc = 317.28L,
    .Pc = 5897,
    .Vc = 1 / 316.51L,
    .TLower = 129.82L,
    .TUpper = 425,
    .PUpper = 70000,
    .PlotTLow = 140,
    .PlotTHigh = 400,
    .TTriplePoint = 129.82L,
    .DipoleMoment = 1.85L,
    .LJSigma = 4.123L,
    .LJEpsK = 244.88L,
};

// Twelve values fill the twelve places of the shared form in order; the signs belong to the
// coefficients.
constexpr auto kPowers =
    WithCoefficients(kPolarShortForm, {0.85316L, -2.6366L, 0.69129L, 0.054681L, 0.00012796L, -0.37093L,
                                       0.3392L, -0.0017413L, -0.095417L, -0.078852L, -0.030729L, -0.011497L});

// Fits to reference correlations.
constexpr TransportFit kGasViscosity = {
    129.82L, 1000, FitForm::Cubic, 1e-12L, {-366759.277L, 39332.3668L, -3.79452944L, -0.005446274L}};
// The fit is a power of ten with exponent A + B/T + C T + D T². At 300 K that is -10.208 + 2.041 +
// 8.330 - 4.290 = -4.127, or about 7.5e-5 Pa s, so the factor stays 1.
constexpr TransportFit kLiquidViscosity = {
    129.82L, 317.28L, FitForm::PowerOfTen, 1, {-10.2075919L, 612.272689L, 0.0277658073L, -4.76721288e-5L}};
// The range runs to 1000 K, well past TUpper; at 300 K the cubic gives about 0.0175 W/(m K).
constexpr TransportFit kGasConductivity = {
    129.82L, 1000, FitForm::Cubic, 1, {0.00288539822L, 1.23125328e-5L, 1.38380267e-7L, -5.83437004e-11L}};
// The last number, 380.7, is a constant of the fit and lies above Tc; putting kFluid.Tc in its
// place would change the curve.
constexpr TransportFit kLiquidConductivity = {
    129.82L, 317.28L, FitForm::Critical, 1, {-2.17658792L, 1.93132247L, 380.7L}};

}  // namespace

// The tau power stands for a heat capacity term linear in T. Integrating 0.00016937 T twice in tau
// gives the factor -Tc/2 and the exponent -1, so the coefficient is about -0.02687. At 300 K the
// term adds 0.051 to cp/R.
std::unique_ptr<RealFluidModel> NewR41Fluid() {
  // Saturation densities use powers of the cube root of 1 - T/Tc, whereas the pressure terms use 1
  // - T/Tc directly, so exponents cannot be carried from one curve to another.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = -4.867644116L,
                           .Tau = 4.2527951258L,
                           .LogTau = 3,
                           .Powers = {{-0.00016937L / 2 * kFluid.Tc, -1}},
                           .PlanckEinstein = InKelvin(kFluid, {{5.6936L, 1841}, {2.9351L, 4232}})}},
                .Slopes = Derivatives::ByDifferences},
      .Residual = {.Powers = kPowers, .Slopes = Derivatives::ByDifferences},
      .SatPressure = {.Form = AncillaryForm::Exponential,
                      .Terms = {{-7.8675378L, 1},
                                {7.09581799L, 1.5L},
                                {-17.1739286L, 2},
                                {2.62165558L, 3.5L},
                                {-49.3748584L, 5.5L}}},
      .SatLiquidDensity = {.Form = AncillaryForm::Sum,
                           .Root = 3,
                           .Terms = {{1, 0},
                                     {1.59940896L, 1},
                                     {1.26785128L, 2},
                                     {-0.41465468L, 4},
                                     {1.17341833L, 8},
                                     {-0.753048817L, 10}},
                           .Refine = Refinement::Always},
      .SatVaporDensity = {.Form = AncillaryForm::Exponential,
                          .Root = 3,
                          .Terms = {{-1.54483135L, 1},
                                    {-30.5165631L, 3},
                                    {68.2098311L, 4},
                                    {-648.168867L, 7},
                                    {1249.42594L, 8},
                                    {-688.413902L, 9}},
                          .Refine = Refinement::Always},
      .SurfaceTension = SurfaceTensionFit{129.82L, kFluid.Tc, {{0.0633L, 1.26L}}},
      .Viscosity = GenericViscosity({.Gas = kGasViscosity, .Liquid = kLiquidViscosity}),
      .Conductivity = GenericConductivity({.Gas = kGasConductivity, .Liquid = kLiquidConductivity}),
  });
}

}  // namespace zor
