// R142b, 1-chloro-1,1-difluoroethane. Lemmon and Span, J. Chem. Eng. Data 51 (2006) 785.

#include "engine/properties/realfluids/equation_forms.h"
#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/ideal_gas_part.h"
#include "engine/properties/realfluids/transport/generic_transport.h"

namespace zor {
namespace {

// Builds the R142b model from a twelve-coefficient Helmholtz equation, an ideal-gas part with
// vibrational terms, and separate gas and liquid transport fits. The factory gathers these into
// one MakeFluid call. kFluid also enters the conversion of the vibrational temperatures and the
// surface-tension fit, so its Tc has to stay consistent with the coefficients.
constexpr RealFluidConstants kFluid = {
    .Name = "R142b",
    .OwnRow = 101,
    .GasConstant = 8.314472L,
    .MolWeight = 100.4953L,
    .Tc = 410.26L,
    .Pc = 4055,
    .Vc = 1.0L / 446,
    .TLower = 142.72L,
    .TUpper = 470,
    .PUpper = 60000,
    .PlotTLow = 200,
    .PlotTHigh = 360,
    .TTriplePoint = 142.72L,
    .DipoleMoment = 2.14L,
    .LJSigma = 5.362L,
    .LJEpsK = 278.2L,
};

// The form supplies the exponents and this list just the coefficients, matched by position.
// Reordering the twelve numbers would attach them to the wrong powers without any compile error.
constexpr auto kPowers =
    WithCoefficients(kPolarShortForm, {1.0038L, -2.7662L, 0.42921L, 0.081363L, 0.00024174L, 0.48246L,
                                       0.75542L, -0.00743L, -0.4146L, -0.016558L, -0.10644L, -0.021704L});

// Fits to reference correlations.
constexpr TransportFit kGasViscosity = {
    260, 1000, FitForm::Cubic, 1e-12L, {-1388360.15L, 43969.7442L, -15.7119259L, 0.00351576633L}};
// Here the series is an exponent of ten, with terms in 1, 1/T, T and T squared. At 300 K it sums
// to about -3.641, giving 2.29e-4 Pa s.
constexpr TransportFit kLiquidViscosity = {
    260, 1000, FitForm::PowerOfTen, 1, {-5.95427891L, 352.892388L, 0.00827851964L, -1.49628288e-5L}};
constexpr TransportFit kGasConductivity = {
    260, 1000, FitForm::Cubic, 1, {-0.00540482406L, 3.66799396e-5L, 8.00785776e-8L, -4.82728833e-11L}};
// The third number, 519.7, is a fitted constant and not the critical temperature of 410.26 K, so
// it must not be replaced by kFluid.Tc.
constexpr TransportFit kLiquidConductivity = {
    142.72L, 390, FitForm::Critical, 1, {-2.51941026L, 1.82747396L, 519.7L}};

}  // namespace

// InKelvin lets the vibrational temperatures be listed in kelvin, where the equation needs them
// divided by Tc: 473 K becomes 473 / 410.26, about 1.153. LogTau = 3 is the constant part of cv/R,
// which makes that of cp/R equal to 4.
std::unique_ptr<RealFluidModel> NewR142bFluid() {
  // As a check on the liquid-density table, at 300 K the cube root of 1 - T/Tc is about 0.645 and
  // the terms sum to 2.48, which times the critical density of 446 gives roughly 1106 kg/m3.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = -12.6016527149L,
                           .Tau = 8.3160183265L,
                           .LogTau = 3,
                           .PlanckEinstein = InKelvin(
                               kFluid, {{5.0385L, 473}, {6.8356L, 1256}, {4.0591L, 2497}, {2.8136L, 6840}})}},
                .Slopes = Derivatives::ByDifferences},
      .Residual = {.Powers = kPowers, .Slopes = Derivatives::ByDifferences},
      .SatPressure = {.Form = AncillaryForm::Exponential,
                      .Terms = {{-9.05663337L, 1},
                                {13.8699319L, 1.5L},
                                {-28.0063659L, 2},
                                {13.830129L, 3.5L},
                                {-67.6472643L, 5.5L}}},
      .SatLiquidDensity = {.Form = AncillaryForm::Sum,
                           .Root = 3,
                           .Terms = {{1, 0},
                                     {1.91407884L, 1},
                                     {0.336516822L, 2},
                                     {0.718768166L, 4},
                                     {-1.17082294L, 8},
                                     {1.27676618L, 10}},
                           .Refine = Refinement::Always},
      .SatVaporDensity = {.Form = AncillaryForm::Exponential,
                          .Root = 3,
                          .Terms = {{-2.04993481L, 1},
                                    {5.49227335L, 3},
                                    {-53.2678122L, 4},
                                    {1663.95777L, 7},
                                    {-5274.75136L, 8},
                                    {6083.96512L, 9},
                                    {-2494.059L, 10}},
                          .Refine = Refinement::Always},
      .SurfaceTension = SurfaceTensionFit{142.72L, kFluid.Tc, {{0.05513L, 1.214L}}},
      .Viscosity = GenericViscosity({.Gas = kGasViscosity, .Liquid = kLiquidViscosity}),
      .Conductivity = GenericConductivity({.Gas = kGasConductivity, .Liquid = kLiquidConductivity}),
  });
}

}  // namespace zor
