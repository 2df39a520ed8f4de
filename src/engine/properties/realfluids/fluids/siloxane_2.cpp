// Octamethylcyclotetrasiloxane, D4.
// Colonna, Nannan, Guardone and Lemmon, Fluid Phase Equilib. 244 (2006) 193.

#include "engine/properties/realfluids/equation_forms.h"
#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/ideal_gas_part.h"
#include "engine/properties/realfluids/transport/generic_transport.h"

namespace zor {
namespace {

// Two fields need it: MolWeight, and Vc, whose critical density is molar. 1.03512231 kmol/m3 times
// 296.61576 kg/kmol is 307.034 kg/m3, so Vc is 0.00325697 m3/kg.
constexpr Real kMolWeight = 296.61576L;
// Tc and Vc also reduce the equation of state, which HelmholtzFluid enters with tau = Tc / T and
// delta = density * Vc. Rounding either one moves every property, not the critical point alone.
constexpr RealFluidConstants kFluid = {
    .Name = "Siloxane_2",
    .OwnRow = 106,
    .GasConstant = 8.314472L,
    .MolWeight = kMolWeight,
    .Tc = 586.49127187L,
    .Pc = 1332,
    .Vc = 1 / (1.03512231L * kMolWeight),
    .TLower = 290.26L,
    .TUpper = 673,
    .PUpper = 30000,
    .PlotTLow = 300,
    .PlotTHigh = 600,
    .TTriplePoint = 290.25L,
    .HFusion = 18000,
    .DipoleMoment = 0.66L,
};

// The coefficients carry no labels: their order alone ties each one to its term of the shared
// form.
constexpr auto kPowers = WithCoefficients(
    kNonpolarShortForm, {1.05392408L, -2.22981918L, 0.77573923L, -0.6937405L, 0.18721557L, 0.0004219333L,
                         0.70301835L, 0.047851888L, -0.8025348L, -0.18968872L, -0.022211781L, 0.0060103354L});

// Fits to reference correlations.
constexpr TransportFit kGasViscosity = {
    290.8L, 1000, FitForm::Cubic, 1e-12L, {-1415577.07L, 25444.936L, 0.968633918L, -0.00504856919L}};
// The upper limit is Tc rounded up in the seventh decimal, so Tc itself still lies within the fit.
constexpr TransportFit kLiquidViscosity = {290.25L,
                                           586.4912719L,
                                           FitForm::PowerOfTen,
                                           1,
                                           {-7.45004688L, 1029.40791L, 0.00601621156L, -5.06258307e-6L}};
constexpr TransportFit kGasConductivity = {
    448, 1000, FitForm::Cubic, 1, {-0.00295959063L, 1.81067884e-5L, 1.02785484e-7L, -5.32947953e-11L}};
// Ends at 557 K, some 29 K short of Tc.
constexpr TransportFit kLiquidConductivity = {
    290.25L, 557, FitForm::Critical, 1, {-2.89605543L, 2.20578955L, 864.7L}};

// The ideal gas at the critical density, for which the internal energy is given.
constexpr Real kReferenceT = 298.15L;
// An ideal gas at density 1 / Vc has P = R T / (M Vc), here 2566 kPa. Its molar h exceeds u by R T
// = 2478.96 kJ/kmol, which makes h 55530.75. A new kReferenceT would need a new energy as well.
constexpr IdealGasReference kReference = {
    .T = kReferenceT,
    .P = kFluid.GasConstant * kReferenceT / (kFluid.MolWeight * kFluid.Vc),
    .h = 53051.78943L + kFluid.GasConstant * kReferenceT};

}  // namespace

std::unique_ptr<RealFluidModel> NewSiloxane2Fluid() {
  // Slopes by differences make HasExactSlopes false and send CaloricAfterStep to the full Caloric.
  // The heat capacity is a cubic in T, in kJ/kmol-K: at 298.15 K it comes to 327.2.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {FromHeatCapacity(
                    kFluid,
                    {.Unit = HeatCapacityUnit::PerKilomole,
                     .Powers = {{-18.256L, 0}, {1.4272L, 1}, {-0.0009902L, 2}, {3.0e-7L, 3}}},
                    kReference)},
                .Slopes = Derivatives::ByDifferences},
      .Residual = {.Powers = kPowers, .Slopes = Derivatives::ByDifferences},
      .SatPressure = {.Form = AncillaryForm::Wagner,
                      .Terms = {{-8.8952L, 1}, {2.5694L, 1.5L}, {-6.3275L, 2.5L}, {-3.5483L, 5}}},
      .SatLiquidDensity = {.Formula = RackettDensity, .Refine = Refinement::Always},
      .SatVaporDensity = {.Form = AncillaryForm::Compressibility,
                          .Root = 3,
                          .Terms = {{0.263617923L, 0},
                                    {0.478724446L, 1},
                                    {1.22938282L, 2},
                                    {0.722332185L, 3},
                                    {-1.97796875L, 4}}},
      .SurfaceTension = SurfaceTensionFit{290.8L, kFluid.Tc, {{0.04293L, 1.2097L}}},
      .Viscosity = GenericViscosity({.Gas = kGasViscosity, .Liquid = kLiquidViscosity}),
      .Conductivity = GenericConductivity({.Gas = kGasConductivity, .Liquid = kLiquidConductivity}),
  });
}

}  // namespace zor
