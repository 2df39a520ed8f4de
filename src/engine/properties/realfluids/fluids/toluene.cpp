// Toluene. Lemmon and Span, J. Chem. Eng. Data 51 (2006) 785.

#include "engine/properties/realfluids/equation_forms.h"
#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/ideal_gas_part.h"
#include "engine/properties/realfluids/transport/generic_transport.h"

namespace zor {
namespace {

// TLower is the triple point, and Vc comes from a mass density of 291.99 kg/m3. The ideal part
// below divides by this GasConstant and Tc, so a change here reaches it too.
constexpr RealFluidConstants kFluid = {
    .Name = "Toluene",
    .OwnRow = 91,
    .GasConstant = 8.31451L,
    .MolWeight = 92.138L,
    .Tc = 591.75L,
    .Pc = 4126.3L,
    .Vc = 1 / 291.99L,
    .TLower = 178.18L,
    .TUpper = 700,
    .PUpper = 500000,
    .PlotTLow = 250,
    .PlotTHigh = 650,
    .TTriplePoint = 178.18L,
    .HFusion = 6636,
    .DipoleMoment = 0.36L,
};

constexpr auto kPowers =
    WithCoefficients(kNonpolarShortForm, {0.96464L, -2.7855L, 0.86712L, -0.1886L, 0.11804L, 0.00025181L,
                                          0.57196L, -0.029287L, -0.43351L, -0.1254L, -0.028207L, 0.014076L});

// Fits to reference correlations.
constexpr TransportFit kGasViscosity = {
    270, 600, FitForm::Cubic, 1e-12L, {1883420.51L, 11797.3254L, 21.895853L, -0.0143664601L}};
// Ends just above Tc, 591.75 K, so the whole warm end of the liquid is covered. The cold end, from
// TLower to 200 K, is not.
constexpr TransportFit kLiquidViscosity = {
    200, 592, FitForm::PowerOfTen, 1, {-8.1649L, 810.68L, 0.010454L, -1.0488e-5L}};

}  // namespace

// The ideal part is given with its integration constants ready, in kJ/kmol and kJ/kmol-K, and not
// built from a reference state. Dividing by R and by R Tc makes them the pure numbers 3.5234 and
// 1.1365. LogTau = 3 gives cv/R a constant share of 3, and cp/R one of 4.
std::unique_ptr<RealFluidModel> NewTolueneFluid() {
  // The vapour pressure's sum runs in powers of Tr, so it need not vanish at Tc: its coefficients
  // add up to 0.005119, which puts the line there about 0.5 % above Pc. The liquid's constant term
  // is 0.8877, not 1, so its fit falls to the critical density about 0.05 K below Tc. From there
  // on BelowCriticalPoint takes the critical density unrefined.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = 29.29512378L / kFluid.GasConstant,
                           .Tau = 5591.94739861L / (kFluid.GasConstant * kFluid.Tc),
                           .LogTau = 3,
                           .PlanckEinstein = InKelvin(kFluid, {{1.6994L, 190},
                                                               {8.0577L, 797},
                                                               {17.059L, 1619},
                                                               {8.4567L, 3072},
                                                               {8.6423L, 7915}})}},
                .Slopes = Derivatives::ByDifferences},
      .Residual = {.Powers = kPowers, .Slopes = Derivatives::ByDifferences},
      .SatPressure = {.Form = AncillaryForm::Wagner,
                      .Variable = AncillaryVariable::Tr,
                      .Terms = {{-10.09271L, 0}, {19.189L, 1}, {-15.36683L, 2}, {6.275659L, 3}}},
      .SatLiquidDensity = {.Form = AncillaryForm::Sum,
                           .Root = 3,
                           .Terms = {{0.8877368L, 0}, {2.609414L, 1}, {-1.185613L, 2}, {1.507491L, 3}},
                           .Refine = Refinement::BelowCriticalPoint},
      .SatVaporDensity = {.Form = AncillaryForm::Exponential,
                          .Terms = {{-0.2755946L, 0},
                                    {-18.44475L, 1},
                                    {73.68879L, 2},
                                    {-277.9159L, 3},
                                    {452.463L, 4},
                                    {-326.3568L, 5}}},
      .SurfaceTension = SurfaceTensionFit{178, 591.75L, {{0.0689L, 1.29L}}},
      .Viscosity = GenericViscosity({.Gas = kGasViscosity, .Liquid = kLiquidViscosity}),
      .Conductivity =
          HandbookConductivity({-0.00776L, 0.000044905L, 6.4514e-8L}, {-1.6735L, 0.9773L, 591.79L}),
  });
}

}  // namespace zor
