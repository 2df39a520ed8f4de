// n-Nonane. Lemmon and Span, J. Chem. Eng. Data 51 (2006) 785.

#include "engine/properties/realfluids/equation_forms.h"
#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/ideal_gas_part.h"
#include "engine/properties/realfluids/transport/generic_transport.h"

namespace zor {
namespace {

// Builds the n-nonane model from tables fixed at compile time. kFluid supplies the critical
// constants that scale the rest: the equation of state works in tau = Tc / T and delta = density *
// Vc. NewNNonaneFluid passes ideal-gas, residual, saturation and transport data to MakeFluid in
// one struct, and no state is kept between calls. Changing Tc or Vc therefore shifts the
// properties reduced by them, not just the critical point.
constexpr RealFluidConstants kFluid = {
    .Name = "n-Nonane",
    .OwnRow = 100,
    .GasConstant = 8.314472L,
    .MolWeight = 128.2551L,
    .Tc = 594.55L,
    .Pc = 2281,
    .Vc = 1 / 232.14L,
    .TLower = 220,
    .TUpper = 600,
    .PUpper = 800000,
    .PlotTLow = 240,
    .PlotTHigh = 540,
    .TTriplePoint = 219.7L,
    .HFusion = 15468,
    .DipoleMoment = 0,
    .LJSigma = 6.638L,
    .LJEpsK = 472.1L,
};

// The exponents come from the shared form and the twelve coefficients pair with its terms by
// position, so swapping two still compiles but gives a different equation.
constexpr auto kPowers =
    WithCoefficients(kNonpolarShortForm, {1.1151L, -2.702L, 0.83416L, -0.38828L, 0.1376L, 0.00028185L,
                                          0.62037L, 0.015847L, -0.61726L, -0.15043L, -0.012982L, 0.0044325L});

// Fits to reference correlations.
constexpr TransportFit kGasViscosity = {
    273, 773, FitForm::Cubic, 1e-12L, {759500.252L, 14109.1701L, 6.53763817L, -0.00418264303L}};
// The exponent of ten is A + B/T + C*T + D*T^2. At 300 K it is -3.197, which gives about 6.4e-4 Pa
// s.
constexpr TransportFit kLiquidViscosity = {
    220, 594, FitForm::PowerOfTen, 1, {-11.5730153L, 1282.30944L, 0.0189304372L, -1.75316437e-5L}};
constexpr TransportFit kGasConductivity = {
    449, 678, FitForm::Cubic, 1, {0.0157393191L, -0.000117703969L, 4.06705024e-7L, -2.34042558e-10L}};
constexpr TransportFit kLiquidConductivity = {
    219.7L, 594.55L, FitForm::Critical, 1, {-1.7865L, 1.1033L, 595.65L}};

}  // namespace

// LogTau is the constant part of cp/R less one, so 16.349 stands for 17.349. The Planck-Einstein
// temperatures are in kelvin and need InKelvin to become multiples of tau: 1221 / 594.55 = 2.054.
std::unique_ptr<RealFluidModel> NewNNonaneFluid() {
  // With Root = 3 the liquid exponents apply to the cube root of 1 - T/Tc. At T = 0.875 Tc that
  // root is 0.5 and the terms add up to 2.169, times 232.14 gives about 504 kg/m^3. The {1, 0}
  // term makes the sum 1 at Tc.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = 10.7927224829L,
                           .Tau = -8.2418318753L,
                           .LogTau = 16.349L,
                           .PlanckEinstein = InKelvin(
                               kFluid,
                               {{24.926L, 1221}, {24.842L, 2244}, {11.188L, 5008}, {17.483L, 11724}})}},
                .Slopes = Derivatives::ByDifferences},
      .Residual = {.Powers = kPowers, .Slopes = Derivatives::ByDifferences},
      .SatPressure = {.Form = AncillaryForm::Exponential,
                      .Terms = {{-10.505866L, 1},
                                {16.4018404L, 1.5L},
                                {-33.0326185L, 2},
                                {14.2890695L, 3.5L},
                                {-84.9033086L, 5.5L}}},
      .SatLiquidDensity = {.Form = AncillaryForm::Sum,
                           .Root = 3,
                           .Terms = {{1, 0},
                                     {1.84984016L, 1},
                                     {1.17937792L, 2},
                                     {-0.943843618L, 4},
                                     {2.65187124L, 8},
                                     {-1.75748577L, 10}},
                           .Refine = Refinement::Always},
      .SatVaporDensity = {.Form = AncillaryForm::Exponential,
                          .Root = 3,
                          .Terms = {{-1.98692695L, 1},
                                    {3.4049584L, 3},
                                    {-60.2893991L, 4},
                                    {2091.97237L, 7},
                                    {-6659.17106L, 8},
                                    {7695.99634L, 9},
                                    {-3160.29828L, 10}},
                          .Refine = Refinement::Always},
      .SurfaceTension = SurfaceTensionFit{219.7L, kFluid.Tc, {{0.0539L, 1.26L}}},
      .Viscosity = GenericViscosity({.Gas = kGasViscosity, .Liquid = kLiquidViscosity}),
      .Conductivity = GenericConductivity({.Gas = kGasConductivity, .Liquid = kLiquidConductivity}),
  });
}

}  // namespace zor
