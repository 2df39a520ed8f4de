// Acetone. Lemmon and Span, J. Chem. Eng. Data 51 (2006) 785.

#include "engine/properties/realfluids/equation_forms.h"
#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/ideal_gas_part.h"
#include "engine/properties/realfluids/transport/generic_transport.h"

namespace zor {
namespace {

// Builds acetone's model from constant data and one factory function. NewAcetoneFluid passes the
// constants, residual terms and four transport fits to MakeFluid, along with the ideal-gas part
// and the saturation-line fits. These share the critical point in kFluid: Tc scales temperature,
// Pc pressure and Vc density, so a change to one of them shifts the curves built on it.
constexpr Real kMolWeight = 58.07914L;
// The critical density is 4.7 mol/L, so Vc in m3/kg is one over 4.7 times the molar mass: 1 /
// 272.97 = 0.003663. Pressures are in kPa.
constexpr RealFluidConstants kFluid = {
    .Name = "Acetone",
    .OwnRow = 107,
    .GasConstant = 8.314472L,
    .MolWeight = kMolWeight,
    .Tc = 508.1L,
    .Pc = 4700,
    .Vc = 1 / (4.7L * kMolWeight),
    .TLower = 178.5L,
    .TUpper = 550,
    .PUpper = 700000,
    .PlotTLow = 280,
    .PlotTHigh = 510,
    .TTriplePoint = 178.5L,
    .HFusion = 5691,
    .DipoleMoment = 2.88L,
    .LJSigma = 4.6L,
    .LJEpsK = 560.2L,
};

// Coefficients pair by position with the exponents of the shared form, so their order must not
// change.
constexpr auto kPowers =
    WithCoefficients(kPolarShortForm, {0.90041L, -2.1267L, -0.083409L, 0.065683L, 0.00016527L, -0.039663L,
                                       0.72085L, 0.0092318L, -0.17217L, -0.14961L, -0.076124L, -0.018166L});

// Fits to reference correlations.
constexpr TransportFit kGasViscosity = {
    298, 650, FitForm::Cubic, 1e-12L, {2173489.13L, 7517.93944L, 45.5820175L, -0.0356418119L}};
// The exponent is a + b/T + cT + dT^2. At 300 K it comes to -3.513, and ten to that power is
// 3.07e-4 Pa s.
constexpr TransportFit kLiquidViscosity = {
    223, 508.1L, FitForm::PowerOfTen, 1, {-7.23043317L, 591.952121L, 0.00896347762L, -1.04947239e-5L}};
constexpr TransportFit kGasConductivity = {
    273, 572, FitForm::Cubic, 1, {0.00751602394L, -4.92934897e-5L, 2.47810629e-7L, -1.14661924e-10L}};
constexpr TransportFit kLiquidConductivity = {
    178.5L, 483, FitForm::Critical, 1, {-2.1502195L, 1.59546766L, 643.6L}};

}  // namespace

std::unique_ptr<RealFluidModel> NewAcetoneFluid() {
  // The vapor pressure's last term grows as one over 1 - T/Tc: negligible at 300 K, but without
  // bound at Tc, which is why the result is held to at most Pc. Root = 3 puts the density
  // exponents in thirds, so an entry of 4 means 4/3. The liquid sum starts from {1, 0}, which
  // makes it meet the critical density at Tc.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = -9.4883659997L,
                           .Tau = 7.1422719708L,
                           .LogTau = 3,
                           .PlanckEinstein =
                               InKelvin(kFluid, {{3.7072L, 310}, {7.0675L, 3480}, {11.012L, 1576}})}},
                .Slopes = Derivatives::ByDifferences},
      .Residual = {.Powers = kPowers, .Slopes = Derivatives::ByDifferences},
      .SatPressure = {.Form = AncillaryForm::Exponential,
                      .Terms = {{-9.749559L, 1},
                                {15.43842L, 1.5L},
                                {-30.72368L, 2},
                                {15.6914L, 3.5L},
                                {-72.81602L, 5.5L},
                                {0.0000001990941L, -1}},
                      .AtMostCritical = true},
      .SatLiquidDensity =
          {.Form = AncillaryForm::Sum,
           .Root = 3,
           .Terms =
               {{1, 0}, {2.015342L, 1}, {0.1718567L, 2}, {1.322591L, 4}, {-2.794928L, 8}, {2.591093L, 10}},
           .Refine = Refinement::Always},
      .SatVaporDensity = {.Form = AncillaryForm::Exponential,
                          .Root = 3,
                          .Terms = {{-2.651191L, 1},
                                    {26.70135L, 3},
                                    {-118.1185L, 4},
                                    {2585.906L, 7},
                                    {-7690.54L, 8},
                                    {8435.292L, 9},
                                    {-3313.765L, 10}},
                          .Refine = Refinement::Always},
      .SurfaceTension = SurfaceTensionFit{178.5L, kFluid.Tc, {{0.0622L, 1.124L}}},
      .Viscosity = GenericViscosity({.Gas = kGasViscosity, .Liquid = kLiquidViscosity}),
      .Conductivity = GenericConductivity({.Gas = kGasConductivity, .Liquid = kLiquidConductivity}),
  });
}

}  // namespace zor
