// Sulfur hexafluoride. Span and Wagner, Int. J. Thermophys. 24 (2003) 41.

#include "engine/properties/realfluids/equation_forms.h"
#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/ideal_gas_part.h"
#include "engine/properties/realfluids/transport/generic_transport.h"

namespace zor {
namespace {

// Vc comes straight from a mass density, 742.15 kg/m3, so the molar mass does not enter it as it
// does for Siloxane_2. TLower is the triple point itself.
constexpr RealFluidConstants kFluid = {
    .Name = "SulfurHexafluoride",
    .OwnRow = 83,
    .GasConstant = 8.31451L,
    .MolWeight = 146.054L,
    .Tc = 318.7232L,
    .Pc = 3755,
    .Vc = 1 / 742.15L,
    .TLower = 222.38L,
    .TUpper = 750,
    .PUpper = 60000,
    .PlotTLow = 250,
    .PlotTHigh = 400,
    .TTriplePoint = 222.38L,
    .HFusion = 5024,
    .DipoleMoment = 0,
    .LJSigma = 4.112L,
    .LJEpsK = 222.1L,
};

// The form is the one that Siloxane_2 and Toluene use. Only these twelve numbers differ, and they
// must stay in the order of its terms.
constexpr auto kPowers =
    WithCoefficients(kNonpolarShortForm,
                     {1.2279403L, -3.3035623L, 1.2094019L, -0.12316L, 0.11044657L, 0.00032952153L,
                      0.27017629L, -0.062910351L, -0.3182889L, -0.099557419L, -0.036909694L, 0.019136427L});

// Fits to reference correlations.
constexpr TransportFit kGasViscosity = {
    222.38L, 750, FitForm::Cubic, 1e-12L, {306476.486L, 54790.6759L, -16.3922003L, 0.00155048146L}};
// Starts at 230 K, 7.62 K above TLower, so the coldest liquid lies outside the fit. The
// coefficients go with 1e-6, the gas's with 1e-12, so neither set can be changed without its own
// factor.
constexpr TransportFit kLiquidViscosity = {
    230, 318.7232L, FitForm::Cubic, 1e-6L, {7037.99553L, -63.6060232L, 0.201697471L, -0.00022215329L}};
constexpr TransportFit kGasConductivity = {
    200, 750, FitForm::Cubic, 1, {-0.00569984104L, 4.66743653e-5L, 7.34095025e-8L, -6.65192905e-11L}};
// The liquid's range starts 10 K higher than for the viscosity, and ends at Tc.
constexpr TransportFit kLiquidConductivity = {
    240, 318.7232L, FitForm::Cubic, 1, {0.0164208488L, 0.00100729061L, -4.33038938e-6L, 4.57476327e-9L}};

}  // namespace

std::unique_ptr<RealFluidModel> NewSulfurHexafluorideFluid() {
  // The reference values are per kilogram and become molar here: h is -37.09666672 * 146.054 =
  // -5418.12 kJ/kmol. They fix the integration constants of the constant heat capacity alone,
  // since the Planck-Einstein terms are added afterwards. Passing those terms in together with the
  // reference would call for other values.
  IdealGasTerms ideal = FromHeatCapacity(kFluid, {.Powers = {{3.9837756784L, 0}}},
                                         {.T = 273.15L,
                                          .P = 101.325L,
                                          .h = -37.09666672L * kFluid.MolWeight,
                                          .s = -0.19148923L * kFluid.MolWeight});
  // Added after the constants are settled, which stay as they are. At high temperature each term's
  // share of cp/R tends to its coefficient, so the five add 15.0164 to the 3.9838 above, 19.0002
  // in all. The negative one belongs to the fit and is no slip of sign.
  ideal.PlanckEinstein = InKelvin(kFluid, {{2.2181851L, 1114.38L},
                                           {-10.9213373L, 925.64L},
                                           {3.31024979L, 499.26L},
                                           {17.5189671L, 884.9L},
                                           {2.89035238L, 1363.93L}});
  // With Root the exponents count roots of 1 - T/Tc, so the vapour pressure's 3 stands for 1.5.
  // The liquid's constant term is 1 and the vapour has none, so both fits meet at the critical
  // density at Tc. At 0.992 Tc the cube root is 0.2 and the liquid sum 1.376. That is above 0.98
  // Tc, so SatDensity refines it by the secant, not by Newton's steps.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {ideal}, .Slopes = Derivatives::ByDifferences},
      .Residual = {.Powers = kPowers, .Slopes = Derivatives::ByDifferences},
      .SatPressure = {.Form = AncillaryForm::Wagner,
                      .Root = 2,
                      .Terms = {{-7.13417624571L, 2},
                                {2.30267603313L, 3},
                                {-2.67465005324L, 4},
                                {1.76644904503L, 5},
                                {-4.88929171474L, 8},
                                {-16.9230818417L, 13},
                                {92.9281453623L, 15}}},
      .SatLiquidDensity = {.Form = AncillaryForm::Sum,
                           .Root = 3,
                           .Terms = {{1, 0},
                                     {2.27145196243L, 1},
                                     {-5.11437526135L, 2},
                                     {22.4450926729L, 3},
                                     {-37.9404480648L, 4},
                                     {24.0640235055L, 5},
                                     {-4.64501351788L, 10},
                                     {-28.1529996663L, 20}},
                           .Refine = Refinement::Always},
      .SatVaporDensity = {.Form = AncillaryForm::Exponential,
                          .Root = 3,
                          .Terms = {{-1.81388687647L, 1},
                                    {-1.80982173953L, 2},
                                    {-7.3243316212L, 4},
                                    {4.85166253058L, 6},
                                    {-21.4379599036L, 9}},
                          .Refine = Refinement::Always},
      .SurfaceTension = SurfaceTensionFit{222.38L, kFluid.Tc, {{0.05488L, 1.289L}}},
      .Viscosity = GenericViscosity({.Gas = kGasViscosity, .Liquid = kLiquidViscosity}),
      .Conductivity = GenericConductivity({.Gas = kGasConductivity, .Liquid = kLiquidConductivity}),
  });
}

}  // namespace zor
