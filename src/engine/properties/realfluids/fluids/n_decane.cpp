// n-Decane. Lemmon and Span, J. Chem. Eng. Data 51 (2006) 785.

#include "engine/properties/realfluids/equation_forms.h"
#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/ideal_gas_part.h"
#include "engine/properties/realfluids/transport/generic_transport.h"

namespace zor {
namespace {

// Puts together n-decane's model from a short equation of state, saturation curves and four
// transport fits, one for gas and one for liquid in both viscosity and conductivity.
// NewNDecaneFluid passes them to MakeFluid, with the constants also used to reduce the ideal-gas
// temperatures and to end the surface tension at Tc.
constexpr RealFluidConstants kFluid = {
    .Name = "n-Decane",
    .OwnRow = 102,
    .GasConstant = 8.314472L,
    .MolWeight = 142.28168L,
    .Tc = 617.7L,
    .Pc = 2103,
    .Vc = 1 / 233.34L,
    .TLower = 243.5L,
    .TUpper = 675,
    .PUpper = 800000,
    .PlotTLow = 280,
    .PlotTHigh = 650,
    .TTriplePoint = 243.5L,
    .HFusion = 28715,
    .DipoleMoment = 0,
    .LJSigma = 6.86L,
    .LJEpsK = 490.5L,
};

// The 12 coefficients follow the term order of kNonpolarShortForm. n-Heptane uses the same form,
// so a change to its exponents alters both fluids.
constexpr auto kPowers =
    WithCoefficients(kNonpolarShortForm, {1.0461L, -2.4807L, 0.74372L, -0.52579L, 0.15315L, 0.00032865L,
                                          0.84178L, 0.055424L, -0.73555L, -0.18507L, -0.020775L, 0.012335L});

// Fits to reference correlations.
constexpr TransportFit kGasViscosity = {
    278, 783, FitForm::Cubic, 1e-12L, {580368.819L, 14978.2504L, 3.08078558L, -0.00174972961L}};
// At 298.15 K the exponent of ten is about -3.074, or 8.4e-4 Pa s. The upper limit repeats Tc as a
// literal and must follow it by hand.
constexpr TransportFit kLiquidViscosity = {
    243, 617.7L, FitForm::PowerOfTen, 1, {-9.66518381L, 1117.29527L, 0.0130511841L, -1.17837071e-5L}};
// The gas fit starts at 449 K, far above TLower, so it does not cover cold vapour.
constexpr TransportFit kGasConductivity = {
    449, 678, FitForm::Cubic, 1, {0.0141815843L, -0.000106652358L, 3.57015689e-7L, -1.86013182e-10L}};
// The third number, 1853.1 K, is a fitted parameter far above Tc and must not be replaced by the
// critical temperature.
constexpr TransportFit kLiquidConductivity = {
    243.5L, 617.7L, FitForm::Critical, 1, {-5.4200823L, 4.76298219L, 1853.1L}};

}  // namespace

// InKelvin is needed because these temperatures are not yet divided by Tc: 1193 K becomes about
// 1.931.
std::unique_ptr<RealFluidModel> NewNDecaneFluid() {
  // The last pressure term has the exponent -1, so it grows without bound towards Tc. Within about
  // 1.2 K of Tc it outweighs the others and would lift the curve above Pc, hence AtMostCritical.
  // In the liquid density, {1, 0} makes the sum 1 at Tc, the critical density; at 298.15 K the sum
  // is about 3.113, or 726 kg/m3.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = 13.9361966549L,
                           .Tau = -10.5265128286L,
                           .LogTau = 18.109L,
                           .PlanckEinstein = InKelvin(
                               kFluid,
                               {{25.685L, 1193}, {28.233L, 2140}, {12.417L, 4763}, {10.035L, 10862}})}},
                .Slopes = Derivatives::ByDifferences},
      .Residual = {.Powers = kPowers, .Slopes = Derivatives::ByDifferences},
      .SatPressure = {.Form = AncillaryForm::Exponential,
                      .Terms = {{-10.0765252L, 1},
                                {12.4452132L, 1.5L},
                                {-26.9833021L, 2},
                                {5.35033766L, 3.5L},
                                {-78.3154369L, 5.5L},
                                {0.0000336718932L, -1}},
                      .AtMostCritical = true},
      .SatLiquidDensity = {.Form = AncillaryForm::Sum,
                           .Root = 3,
                           .Terms = {{1, 0},
                                     {1.94371187L, 1},
                                     {0.658780948L, 2},
                                     {0.242165984L, 4},
                                     {-0.309148898L, 8},
                                     {0.730010872L, 10}},
                           .Refine = Refinement::Always},
      .SatVaporDensity = {.Form = AncillaryForm::Exponential,
                          .Root = 3,
                          .Terms = {{-1.91626389L, 1},
                                    {-3.88155641L, 3},
                                    {-35.0787501L, 4},
                                    {1550.52827L, 7},
                                    {-5097.62599L, 8},
                                    {6052.53168L, 9},
                                    {-2553.66477L, 10}},
                          .Refine = Refinement::Always},
      .SurfaceTension = SurfaceTensionFit{243.5L, kFluid.Tc, {{0.0536L, 1.26L}}},
      .Viscosity = GenericViscosity({.Gas = kGasViscosity, .Liquid = kLiquidViscosity}),
      .Conductivity = GenericConductivity({.Gas = kGasConductivity, .Liquid = kLiquidConductivity}),
  });
}

}  // namespace zor
