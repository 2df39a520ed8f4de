// n-Heptane. Span and Wagner, Int. J. Thermophys. 24 (2003) 41.

#include "engine/properties/realfluids/equation_forms.h"
#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/ideal_gas_part.h"
#include "engine/properties/realfluids/transport/generic_transport.h"

namespace zor {
namespace {

// Gives n-heptane's constants, equation of state, saturation curves and transport fits, and joins
// them in NewNHeptaneFluid through one call to MakeFluid. The molar mass stands first because the
// constants use it twice, as itself and in the critical volume. The finished constants then serve
// the ideal-gas part, both to reduce temperatures and to convert its reference values. Transport
// does not depend on the equation's coefficients: it comes from fits in temperature, split into
// gas and liquid.
constexpr Real kMolWeight = 100.202L;
// Vc comes from a critical density in mol/L: 2.315323 * 100.202 is about 232 kg/m3, so Vc is about
// 0.00431 m3/kg. The gas constant, 8.31451, differs from the one used for n-decane, although both
// share the same equation form; it goes with the coefficients below and should change only with
// them.
constexpr RealFluidConstants kFluid = {
    .Name = "n-Heptane",
    .OwnRow = 84,
    .GasConstant = 8.31451L,
    .MolWeight = kMolWeight,
    .Tc = 540.13L,
    .Pc = 2727,
    .Vc = 1 / (2.315323L * kMolWeight),
    .TLower = 182.55L,
    .TUpper = 750,
    .PUpper = 100000,
    .PlotTLow = 250,
    .PlotTHigh = 650,
    .TTriplePoint = 182.55L,
    .HFusion = 14040,
    .DipoleMoment = 0,
    .LJSigma = 6.495L,
    .LJEpsK = 400,
};

// The 12 coefficients are matched by position with the terms of kNonpolarShortForm, which holds
// the exponents. Keep both the count and the order.
constexpr auto kPowers =
    WithCoefficients(kNonpolarShortForm, {1.0543748L, -2.6500682L, 0.81730048L, -0.30451391L, 0.12253869L,
                                          0.00027266473L, 0.49865826L, -0.00071432815L, -0.54236896L,
                                          -0.13801822L, -0.0061595287L, 0.0004860251L});

// Fits to reference correlations.
constexpr TransportFit kGasViscosity = {
    250, 600, FitForm::Cubic, 1e-12L, {1531852.36L, 9132.99202L, 22.6502015L, -0.0158991036L}};
// A power law with two numbers: 97111.35 * T^-3.384031 is about 4.0e-4 Pa s at 300 K. The range,
// 230 to 500 K, is narrower at both ends than the liquid's, which runs from 182.55 K to Tc.
constexpr TransportFit kLiquidViscosity = {230, 500, FitForm::Power, 1, {97111.35L, -3.384031L}};
// Valid for the gas from 360 K, though the viscosity fit of the gas starts at 250 K, so the two
// properties do not share a range.
constexpr TransportFit kGasConductivity = {
    360, 750, FitForm::Cubic, 1, {-0.000759236111L, -7.8045446e-6L, 2.02991404e-7L, -1.02702969e-10L}};
// The upper limit is Tc written as a literal. Unlike the surface tension, which reads kFluid.Tc,
// it will not follow a change to the constants.
constexpr TransportFit kLiquidConductivity = {
    260, 540.13L, FitForm::Cubic, 1, {0.237814551L, -0.000480508746L, 3.3864925e-7L, -9.71752079e-11L}};

}  // namespace

// The caller owns the model. Slopes of both the ideal and the residual part are asked for by
// differences, so smoothness of the terms matters as well as their values.
std::unique_ptr<RealFluidModel> NewNHeptaneFluid() {
  // The reference h and s are per kilogram and are multiplied by the molar mass to become molar:
  // -4372.696 becomes about -438153 kJ/kmol. In the vapour density, the terms with exponents 20 to
  // 24 hardly count near Tc but reach thousands at the cold end: at 182.55 K the one with 20 is
  // about 5920. They nearly cancel one another, so keep every digit. LogTr multiplies ln(T/Tc),
  // which is zero at Tc, so the curve still ends at the critical density.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {FromIndefiniteIntegral(
                    kFluid,
                    HyperbolicHeatCapacity{
                        4, {13.7266L, 169.789L}, {30.4707L, 836.195L}, {43.5561L, 1760.46L}},
                    {.T = 273.15L,
                     .P = 101.325L,
                     .h = -4372.69646518L * kFluid.MolWeight,
                     .s = -3.55179166L * kFluid.MolWeight})},
                .Slopes = Derivatives::ByDifferences},
      .Residual = {.Powers = kPowers, .Slopes = Derivatives::ByDifferences},
      .SatPressure = {.Form = AncillaryForm::Wagner,
                      .Root = 2,
                      .Terms = {{-6.37119688002L, 2},
                                {-17.5806424579L, 3},
                                {131.746888849L, 4},
                                {-538.17742893L, 5},
                                {1371.95327589L, 6},
                                {-2208.54557025L, 7},
                                {2103.38181155L, 8},
                                {-964.052878201L, 9},
                                {118.621183564L, 11},
                                {-6.22728283612L, 24}}},
      .SatLiquidDensity = {.Form = AncillaryForm::Sum,
                           .Root = 3,
                           .Terms = {{1, 0},
                                     {8.07737729715L, 1},
                                     {-61.0415288339L, 2},
                                     {254.902894424L, 3},
                                     {-555.809008053L, 4},
                                     {677.321321684L, 5},
                                     {-438.810354259L, 6},
                                     {118.724343223L, 7},
                                     {-3.59356361374L, 23},
                                     {3.5427592401L, 24}},
                           .Refine = Refinement::Always},
      .SatVaporDensity = {.Form = AncillaryForm::Exponential,
                          .Root = 3,
                          .Terms = {{-4.47713400585L, 1},
                                    {-901.328036589L, 4},
                                    {1929.16029121L, 5},
                                    {-1631.16760296L, 6},
                                    {903.848403773L, 10},
                                    {-8177.21112079L, 16},
                                    {92576.3678247L, 20},
                                    {-397846.401542L, 22},
                                    {485018.917193L, 23},
                                    {-172626.252549L, 24}},
                          .LogTr = -157.539643798L,
                          .Refine = Refinement::Always},
      .SurfaceTension =
          SurfaceTensionFit{
              182.55L, kFluid.Tc, {{0.0541778L, 1.25L}, {-0.00075856L, 2.25L}, {0.0039897L, 3.25L}}},
      .Viscosity = GenericViscosity({.Gas = kGasViscosity, .Liquid = kLiquidViscosity}),
      .Conductivity = GenericConductivity({.Gas = kGasConductivity, .Liquid = kLiquidConductivity}),
  });
}

}  // namespace zor
