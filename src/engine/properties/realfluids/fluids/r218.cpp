// R218, octafluoropropane. Lemmon and Span, J. Chem. Eng. Data 51 (2006) 785.

#include "engine/properties/realfluids/equation_forms.h"
#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/ideal_gas_part.h"
#include "engine/properties/realfluids/transport/generic_transport.h"

namespace zor {
namespace {

// Builds the R218 model from a short Helmholtz equation, an ideal-gas part with three vibrational
// terms, and gas and liquid transport fits. The factory joins these with the saturation and
// surface-tension fits in one MakeFluid call. The model's lower limit is 130 K, slightly above the
// triple point. Tc is used to reduce the vibrational temperatures and to end the surface-tension
// fit.
constexpr RealFluidConstants kFluid = {
    .Name = "R218",
    .OwnRow = 97,
    .GasConstant = 8.314472L,
    .MolWeight = 188.02L,
    .Tc = 345.02L,
    .Pc = 2640,
    .Vc = 1 / 627.98L,
    .TLower = 130,
    .TUpper = 440,
    .PUpper = 20000,
    .PlotTLow = 150,
    .PlotTHigh = 400,
    .TTriplePoint = 125.45L,
    .DipoleMoment = 0.14L,
    .LJSigma = 5.8L,
    .LJEpsK = 266.35L,
};

// Coefficients are paired by position with the exponents of kPolarShortForm, so their order is
// part of the equation.
constexpr auto kPowers =
    WithCoefficients(kPolarShortForm, {1.327L, -3.8433L, 0.922L, 0.1136L, 0.00036195L, 1.1001L, 1.1896L,
                                       -0.025147L, -0.65923L, -0.027969L, -0.1833L, -0.02163L});

// Fits to reference correlations.
constexpr TransportFit kGasViscosity = {
    135, 440, FitForm::Cubic, 1e-12L, {829173.666L, 29345.4069L, 52.9509875L, -0.0687672787L}};
// The upper limit is the critical temperature, repeated as a literal; if Tc changes, this and the
// liquid conductivity limit need the same change. At 300 K the exponent is about -3.803, giving
// 1.57e-4 Pa s.
constexpr TransportFit kLiquidViscosity = {
    135, 345.02L, FitForm::PowerOfTen, 1, {-9.55118803L, 679.678026L, 0.0230400291L, -3.81023083e-5L}};
constexpr TransportFit kGasConductivity = {
    135, 440, FitForm::Cubic, 1, {0.000691492602L, -8.90634818e-6L, 1.85263047e-7L, -8.69720275e-11L}};
// This range starts at 130 K, as the model does, whereas the two viscosity fits and the gas
// conductivity start at 135 K. At 300 K the cubic gives about 0.0437 W/(m K).
constexpr TransportFit kLiquidConductivity = {
    130, 345.02L, FitForm::Cubic, 1, {0.0155770995L, 0.00128387808L, -6.35465603e-6L, 7.95753841e-9L}};

}  // namespace

// Vibrational temperatures are given in kelvin and reduced by InKelvin: 326 / 345.02 is about
// 0.945. Typing in an already reduced value would divide by Tc twice.
std::unique_ptr<RealFluidModel> NewR218Fluid() {
  // The surface tension is 0.04307 * (1 - T/Tc)^1.22 in N/m, which falls to zero at Tc. At 300 K,
  // 1 - T/Tc is 0.1305 and the result is about 0.0036.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = -15.6587335175L,
                           .Tau = 11.4531412796L,
                           .LogTau = 3,
                           .PlanckEinstein =
                               InKelvin(kFluid, {{7.2198L, 326}, {7.2692L, 595}, {11.599L, 1489}})}},
                .Slopes = Derivatives::ByDifferences},
      .Residual = {.Powers = kPowers, .Slopes = Derivatives::ByDifferences},
      .SatPressure = {.Form = AncillaryForm::Exponential,
                      .Terms = {{-9.53251972L, 1},
                                {14.2142445L, 1.5L},
                                {-28.8935771L, 2},
                                {12.2172709L, 3.5L},
                                {-71.9950504L, 5.5L}}},
      .SatLiquidDensity =
          {.Form = AncillaryForm::Sum,
           .Root = 3,
           .Terms = {{1, 0}, {1.72024049L, 1}, {0.846300289L, 2}, {-0.266688522L, 8}, {0.785255547L, 10}},
           .Refine = Refinement::Always},
      .SatVaporDensity = {.Form = AncillaryForm::Exponential,
                          .Root = 3,
                          .Terms = {{-0.509927194L, 1},
                                    {-62.4842084L, 3},
                                    {147.38358L, 4},
                                    {-1217.04969L, 7},
                                    {2260.87318L, 8},
                                    {-1195.86921L, 9}},
                          .Refine = Refinement::Always},
      .SurfaceTension = SurfaceTensionFit{130, kFluid.Tc, {{0.04307L, 1.22L}}},
      .Viscosity = GenericViscosity({.Gas = kGasViscosity, .Liquid = kLiquidViscosity}),
      .Conductivity = GenericConductivity({.Gas = kGasConductivity, .Liquid = kLiquidConductivity}),
  });
}

}  // namespace zor
