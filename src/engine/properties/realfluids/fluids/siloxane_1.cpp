// Hexamethyldisiloxane, MM.
// Colonna, Nannan, Guardone and Lemmon, Fluid Phase Equilib. 244 (2006) 193.

#include "engine/properties/realfluids/equation_forms.h"
#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/ideal_gas_part.h"
#include "engine/properties/realfluids/transport/generic_transport.h"

namespace zor {
namespace {

// Builds the model of hexamethyldisiloxane from the nonpolar short form and a heat capacity
// polynomial fixed by a reference state. That state is computed from the fluid's constants, so
// kFluid has to be defined before it. The factory adds the saturation curves and transport fits
// and hands everything to MakeFluid.
constexpr Real kMolWeight = 162.37752L;
// No Lennard-Jones values are set here, so those fields keep their defaults.
constexpr RealFluidConstants kFluid = {
    .Name = "Siloxane_1",
    .OwnRow = 105,
    .GasConstant = 8.314472L,
    .MolWeight = kMolWeight,
    .Tc = 518.69997204L,
    .Pc = 1939.39L,
    .Vc = 1 / (1.87467076L * kMolWeight),
    .TLower = 273,
    .TUpper = 673,
    .PUpper = 30000,
    .PlotTLow = 300,
    .PlotTHigh = 600,
    .TTriplePoint = 204.93L,
    .HFusion = 11920,
    .DipoleMoment = 0.66L,
};

constexpr auto kPowers = WithCoefficients(
    kNonpolarShortForm, {1.01686012L, -2.19713029L, 0.75443188L, -0.68003426L, 0.19082162L, 0.0010530133L,
                         0.6284595L, 0.030903042L, -0.83948727L, -0.20262381L, -0.035131597L, 0.025902341L});

// Fits to reference correlations.
constexpr TransportFit kGasViscosity = {
    205, 1000, FitForm::Cubic, 1e-12L, {-293135.078L, 23109.8984L, -0.332408435L, -0.00255593633L}};
// A power of ten in Pa s: at 300 K the exponent is -3.317, giving 4.8e-4.
constexpr TransportFit kLiquidViscosity = {
    240, 519, FitForm::PowerOfTen, 1, {-6.3863L, 574.18L, 0.0067648L, -9.7088e-6L}};
// The range starts at 374 K, far above TLower; at 400 K the cubic gives about 0.0206 W/(m K).
constexpr TransportFit kGasConductivity = {
    374, 1000, FitForm::Cubic, 1, {-0.00283879345L, 2.92376372e-5L, 9.00020358e-8L, -4.10012027e-11L}};
constexpr TransportFit kLiquidConductivity = {
    205, 492, FitForm::Critical, 1, {-3.39404589L, 2.7368511L, 846.8L}};

// The ideal gas at the critical density, for which the internal energy is given.
constexpr Real kReferenceT = 298.15L;
// For an ideal gas h = u + R T, so 34955.425 + 2478.96 = 37434.4 J/mol. The pressure is R T times
// the molar critical density, 2478.96 * 1.87467 = 4647 kPa. Changing Vc or R therefore moves the
// reference state too.
constexpr IdealGasReference kReference = {
    .T = kReferenceT,
    .P = kFluid.GasConstant * kReferenceT / (kFluid.MolWeight * kFluid.Vc),
    .h = 34955.425L + kFluid.GasConstant * kReferenceT};

}  // namespace

// The heat capacity polynomial is molar, about 238.7 kJ/(kmol K) at 300 K, so its unit must stay
// PerKilomole.
std::unique_ptr<RealFluidModel> NewSiloxane1Fluid() {
  // Liquid density starts from a formula instead of fitted terms and is then refined. The vapor
  // terms give a compressibility factor, not a density: at 300 K the cube root of 1 - Tr is 0.75
  // and the sum is about 0.99, close to an ideal gas.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {FromHeatCapacity(
                    kFluid,
                    {.Unit = HeatCapacityUnit::PerKilomole,
                     .Powers = {{51.894L, 0}, {0.74134L, 1}, {-0.000416L, 2}, {7.0e-8L, 3}}},
                    kReference)},
                .Slopes = Derivatives::ByDifferences},
      .Residual = {.Powers = kPowers, .Slopes = Derivatives::ByDifferences},
      .SatPressure = {.Form = AncillaryForm::Wagner,
                      .Terms = {{-7.338L, 1}, {-0.3093L, 1.5L}, {0.20125L, 2.5L}, {-13.455L, 5}}},
      .SatLiquidDensity = {.Formula = RackettDensity, .Refine = Refinement::Always},
      .SatVaporDensity = {.Form = AncillaryForm::Compressibility,
                          .Root = 3,
                          .Terms = {{0.0635963184L, 0},
                                    {2.08101298L, 1},
                                    {-3.93000721L, 2},
                                    {7.73584312L, 3},
                                    {-5.33303712L, 4}}},
      .SurfaceTension = SurfaceTensionFit{204.93L, kFluid.Tc, {{0.04566L, 1.272L}}},
      .Viscosity = GenericViscosity({.Gas = kGasViscosity, .Liquid = kLiquidViscosity}),
      .Conductivity = GenericConductivity({.Gas = kGasConductivity, .Liquid = kLiquidConductivity}),
  });
}

}  // namespace zor
