// n-Octane. Span and Wagner, Int. J. Thermophys. 24 (2003) 41.

#include "engine/properties/realfluids/equation_forms.h"
#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/ideal_gas_part.h"
#include "engine/properties/realfluids/transport/generic_transport.h"

namespace zor {
namespace {

// Builds the n-octane model from compile-time tables. The residual part takes its exponents from a
// form shared with other fluids, while the ideal-gas part is derived from a heat capacity equation
// and a reference point. NewNOctaneFluid joins these with the saturation and transport fits and
// gives them to MakeFluid. The saturation fits are reduced by the constants in kFluid, so those
// constants and the coefficients have to change together.
constexpr RealFluidConstants kFluid = {
    .Name = "n-Octane",
    .OwnRow = 81,
    .GasConstant = 8.31451L,
    .MolWeight = 114.231L,
    .Tc = 569.32L,
    .Pc = 2497,
    .Vc = 0.004261275L,
    .TLower = 216.37L,
    .TUpper = 750,
    .PUpper = 100000,
    .PlotTLow = 250,
    .PlotTHigh = 600,
    .TTriplePoint = 216.37L,
    .HFusion = 20700,
    .DipoleMoment = 0,
    .LJSigma = 6.362L,
    .LJEpsK = 452.1L,
};

// Coefficients only, matched by position to the terms of the shared form; the order is part of the
// data.
constexpr auto kPowers =
    WithCoefficients(kNonpolarShortForm,
                     {1.0722545L, -2.4632951L, 0.65386674L, -0.36324974L, 0.1271327L, 0.00030713573L,
                      0.52656857L, 0.019362863L, -0.58939427L, -0.14069964L, -0.0078966331L, 0.0033036598L});

// Fits to reference correlations.
constexpr TransportFit kGasViscosity = {
    250, 750, FitForm::Cubic, 1e-12L, {519358.045L, 16561.4992L, 3.50577051L, -0.00202909618L}};
// A plain power law with just two numbers, A * T^B. At 300 K it gives 364662.769 * 300^-3.564,
// about 5.4e-4 Pa s.
constexpr TransportFit kLiquidViscosity = {216, 500, FitForm::Power, 1, {364662.769L, -3.56421728L}};
constexpr TransportFit kGasConductivity = {
    300, 650, FitForm::Cubic, 1, {0.00615042152L, -5.93721351e-5L, 3.01920082e-7L, -1.6496358e-10L}};
// Conductivity in W/(m K) as a cubic in T. At 300 K the four terms are 0.2629 - 0.1962 + 0.0694 -
// 0.0120 = 0.124.
constexpr TransportFit kLiquidConductivity = {
    200, 525, FitForm::Cubic, 1, {0.262871723L, -0.000654062901L, 7.71182154e-7L, -4.438701e-10L}};

}  // namespace

// A heat capacity fixes enthalpy and entropy only up to one constant each, and the last argument
// of the ideal part supplies both. The h and s figures are per kilogram and are multiplied by
// MolWeight to become molar: -4042.29 * 114.231 is about -461755 kJ/kmol. Changing them moves the
// zero points but leaves pressure and density alone.
std::unique_ptr<RealFluidModel> NewNOctaneFluid() {
  // Root = 2 makes the pressure exponents count half powers of 1 - T/Tc, so 3 means 1.5. At T =
  // 0.75 Tc, or 426.99 K, the terms add up to -1.857; the Wagner form multiplies by Tc/T to give
  // -2.476, and exp of that times Pc is about 210 kPa. In the vapor density LogTr multiplies
  // ln(T/Tc): at the same T it adds -100.58 to terms totalling 97.12, leaving -3.46. Rounding the
  // coefficients would therefore spoil the result.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {FromIndefiniteIntegral(
                    kFluid,
                    HyperbolicHeatCapacity{
                        4, {15.6865L, 158.922L}, {33.8029L, 815.064L}, {48.1731L, 1693.07L}},
                    {.T = 273.15L,
                     .P = 101.325L,
                     .h = -4042.290524L * kFluid.MolWeight,
                     .s = -3.431584L * kFluid.MolWeight})},
                .Slopes = Derivatives::ByDifferences},
      .Residual = {.Powers = kPowers, .Slopes = Derivatives::ByDifferences},
      .SatPressure = {.Form = AncillaryForm::Wagner,
                      .Root = 2,
                      .Terms = {{-5.4024663921L, 2},
                                {-39.8959957748L, 3},
                                {305.339826023L, 4},
                                {-1256.73832349L, 5},
                                {2977.9746337L, 6},
                                {-3538.82333283L, 7},
                                {5330.83552744L, 9},
                                {-5149.29617419L, 10},
                                {1695.83750537L, 12},
                                {-363.875953356L, 15}}},
      .SatLiquidDensity = {.Form = AncillaryForm::Sum,
                           .Root = 3,
                           .Terms = {{1, 0},
                                     {10.4952152529L, 1},
                                     {-133.51095695L, 2},
                                     {832.344177257L, 3},
                                     {-2745.6392648L, 4},
                                     {5288.05447812L, 5},
                                     {-6002.63604856L, 6},
                                     {3742.16702536L, 7},
                                     {-993.029819486L, 8},
                                     {5.53446336085L, 17}},
                           .Refine = Refinement::Always},
      .SatVaporDensity = {.Form = AncillaryForm::Exponential,
                          .Root = 3,
                          .Terms = {{-8.0726842229L, 1},
                                    {73.4875031371L, 2},
                                    {719.3013621L, 4},
                                    {-547.214223873L, 5},
                                    {941.262564557L, 8},
                                    {-614.44863185L, 9},
                                    {321.198430672L, 15},
                                    {-1086.0446908L, 23},
                                    {1165.2941121L, 24}},
                          .LogTr = 349.616386832L},
      .SurfaceTension =
          SurfaceTensionFit{
              216.37L, 568.8L, {{0.0565399L, 1.25L}, {-0.0104928L, 2.25L}, {0.0084723L, 3.25L}}},
      .Viscosity = GenericViscosity({.Gas = kGasViscosity, .Liquid = kLiquidViscosity}),
      .Conductivity = GenericConductivity({.Gas = kGasConductivity, .Liquid = kLiquidConductivity}),
  });
}

}  // namespace zor
