// RC318, octafluorocyclobutane: a Bender equation.

#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/ideal_gas_part.h"
#include "engine/properties/realfluids/transport/generic_transport.h"

namespace zor {
namespace {

// Describes RC318 with a Bender equation written as Helmholtz power terms and an ideal-gas part
// derived from a heat capacity polynomial. The factory converts that polynomial with a reference
// state, adds the saturation, surface tension and transport fits, and passes the whole to
// MakeFluid. The molar mass is a separate constant since MolWeight and Vc both depend on it.
constexpr Real kMolWeight = 200.04L;
// Vc comes from a molar density: 3.09938 mol/L times 200.04 g/mol is 620 kg/m³, the density that
// scales delta.
constexpr RealFluidConstants kFluid = {
    .Name = "RC318",
    .OwnRow = 62,
    .GasConstant = 8.31451L,
    .MolWeight = kMolWeight,
    .Tc = 388.38L,
    .Pc = 2777.5L,
    .Vc = 1 / (3.09938L * kMolWeight),
    .TLower = 233.5L,
    .TUpper = 623,
    .PUpper = 60000,
    .PlotTLow = 260,
    .PlotTHigh = 450,
    .TTriplePoint = 233.35L,
    .HFusion = 2770,
    .DipoleMoment = 0.14L,
    .LJSigma = 5.947L,
    .LJEpsK = 299.76L,
};

// clang-format off
constexpr PowerTerm kPowers[] = {
    // n                d  t  l  c
    {-1.04729119796L,   0, 3},
    { 1.38034128822L,   0, 4},
    {-0.333625769594L,  0, 5},
    { 1.09415569278L,   1, 0},
    {-2.68265237178L,   1, 1},
    { 1.73403063905L,   1, 2},
    {-1.63611246876L,   1, 3},
    { 0.304834499143L,  1, 4},
    { 0.102771551787L,  2, 0},
    {-0.0232367895587L, 2, 1},
    { 0.166151957803L,  2, 2},
    {-0.0250103914479L, 3, 0},
    { 0.0935680977639L, 3, 1},
    { 0.0431929127445L, 4, 0},
    {-0.133439845861L,  4, 1},
    { 0.0255416632165L, 5, 1},
    { 1.04729119796L,   0, 3, 2, 0.99943992L},
    {-1.38034128822L,   0, 4, 2, 0.99943992L},
    { 0.333625769594L,  0, 5, 2, 0.99943992L},
    {-0.510485781618L,  2, 3, 2, 0.99943992L},
    { 1.81840728111L,   2, 4, 2, 0.99943992L},
    {-1.3853089397L,    2, 5, 2, 0.99943992L},
};
// clang-format on

// Fits to reference correlations.
constexpr TransportFit kGasViscosity = {
    232, 575, FitForm::Cubic, 1e-12L, {415288.422L, 31138.4666L, 34.8339419L, -0.0414558762L}};
// Computed in µPa s and scaled to Pa s. The range, 290 to 375 K, is narrower than the liquid
// conductivity's and stops short of Tc.
constexpr TransportFit kLiquidViscosity = {
    290, 375, FitForm::Cubic, 1e-6L, {11183.4201L, -86.3154515L, 0.230851277L, -0.000211722595L}};
// At 300 K the cubic gives about 0.0121 W/(m K).
constexpr TransportFit kGasConductivity = {
    233, 575, FitForm::Cubic, 1, {-0.000299011954L, 7.04755387e-6L, 1.4646076e-7L, -1.07883163e-10L}};
// This fit ends at 360 K, earlier than the liquid viscosity's 375 K.
constexpr TransportFit kLiquidConductivity = {
    230, 360, FitForm::Cubic, 1, {0.056744555L, 0.000532564875L, -2.37677084e-6L, 2.24674753e-9L}};

}  // namespace

// The three residual terms with d = 0 do not vanish at zero density by themselves. Each has a
// partner of opposite sign damped by exp(-c delta²), so a pair behaves as n (1 - exp(-c delta²))
// and goes to zero with delta. Change such coefficients in pairs, or the ideal-gas limit is lost.
std::unique_ptr<RealFluidModel> NewRC318Fluid() {
  // The heat capacity is in kJ/(kg K), about 0.785 at 300 K, while the reference h and s are
  // molar. The pressure curve has Root 2, so its powers 2, 3, 4 and 7 mean 1, 1.5, 2 and 3.5 in 1
  // - Tr.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {FromHeatCapacity(
                    kFluid,
                    {.Unit = HeatCapacityUnit::PerKilogram,
                     .Powers = {{0.121L, 0}, {0.002903L, 1}, {-0.0000025327L, 2}, {7.7191e-10L, 3}}},
                    {.T = 273.15L, .P = 1, .h = 63304.96671L, .s = 325.3113813L})},
                .Slopes = Derivatives::ByDifferences},
      .Residual = {.Powers = kPowers, .Slopes = Derivatives::ByDifferences},
      .SatPressure = {.Form = AncillaryForm::Wagner,
                      .Root = 2,
                      .Terms = {{-7.736884L, 2}, {2.043795L, 3}, {-1.577618L, 4}, {-3.893301L, 7}}},
      .SatLiquidDensity = {.Form = AncillaryForm::Sum,
                           .Root = 3,
                           .Terms = {{1, 0}, {1.832747L, 1}, {0.7432422L, 2}, {0.5716629L, 9}},
                           .Refine = Refinement::Always},
      .SatVaporDensity =
          {.Form = AncillaryForm::Exponential,
           .Root = 3,
           .Terms = {{-2.043095L, 0}, {21.80264L, 1}, {-98.95039L, 2}, {168.1172L, 3}, {-112.7954L, 4}},
           .Refine = Refinement::Always},
      .SurfaceTension = SurfaceTensionFit{kFluid.TLower, kFluid.Tc, {{0.047095L, 1.1725L}}},
      .Viscosity = GenericViscosity({.Gas = kGasViscosity, .Liquid = kLiquidViscosity}),
      .Conductivity = GenericConductivity({.Gas = kGasConductivity, .Liquid = kLiquidConductivity}),
  });
}

}  // namespace zor
