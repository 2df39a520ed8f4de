// Ethanol. Dillon and Penoncello, Int. J. Thermophys. 25 (2004) 321.

#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/ideal_gas_part.h"
#include "engine/properties/realfluids/transport/generic_transport.h"

namespace zor {
namespace {

// Gathers the numbers that make the general Helmholtz-energy model behave as ethanol. Constants,
// residual power terms and transport fits are compile-time tables, and NewEthanolFluid joins them
// with an ideal-gas part, saturation lines and a surface-tension fit in one MakeFluid call. The
// residual coefficients were fitted against this critical temperature and density, so those
// constants cannot be tuned without a new set of coefficients. Temperatures are in K, pressures in
// kPa and densities in kg/m^3.
constexpr Real kMolWeight = 46.06904L;
constexpr RealFluidConstants kFluid = {
    .Name = "Ethanol",
    .OwnRow = 80,
    .GasConstant = 8.314472L,
    .MolWeight = kMolWeight,
    .Tc = 513.9L,
    .Pc = 6148,
    .Vc = 1 / (5.991L * kMolWeight),
    .TLower = 249.9L,
    .TUpper = 650.1L,
    .PUpper = 280000,
    .PlotTLow = 250,
    .PlotTHigh = 650,
    .TTriplePoint = 159.1L,
    .HFusion = 5020,
    .DipoleMoment = 1.7L,
    .LJSigma = 4.53L,
    .LJEpsK = 362.6L,
};

// clang-format off
constexpr PowerTerm kPowers[] = {
    // n                  d  t      l
    { 11.4008942201L,     1, -0.5L},
    {-39.5227128302L,     1, 0},
    { 41.306340837L,      1, 0.5L},
    {-18.8892923721L,     1, 1.5L},
    { 4.7231031414L,      1, 2},
    {-0.00778322827052L,  1, 5},
    { 0.171707850032L,    2, -0.5L},
    {-1.53758307602L,     2, 1},
    { 1.42405508571L,     2, 2},
    { 0.13273209705L,     3, 0},
    {-0.114231649761L,    3, 2.5L},
    { 3.27686088736e-6L,  6, 6},
    { 0.000495699527725L, 7, 2},
    {-7.01090149558e-5L,  8, 2},
    {-2.25019381648e-6L,  8, 4},
    {-0.255406026981L,    1, 5,     2},
    {-0.0632036870646L,   3, 3,     2},
    {-0.0314882729522L,   3, 7,     2},
    { 0.0256187828185L,   6, 5.5L,  2},
    {-0.0308694499382L,   7, 4,     2},
    { 0.00722046283076L,  8, 1,     2},
    { 0.00299286406225L,  2, 22,    4},
    { 0.000972795913095L, 7, 23,    4},
};
// clang-format on

// Fits to reference correlations.
constexpr TransportFit kGasViscosity = {
    200, 1000, FitForm::Cubic, 1e-12L, {-916769.545L, 33984.7968L, -4.74322723L, -0.00106309818L}};
constexpr TransportFit kLiquidViscosity = {
    240, 5160, FitForm::PowerOfTen, 1, {-3.53798448L, 450.198195L, -0.00320778216L, 2.87204735e-7L}};
constexpr TransportFit kGasConductivity = {
    351, 991, FitForm::Cubic, 1, {-0.00269015941L, 1.81163427e-5L, 1.65390407e-7L, -7.77901898e-11L}};
// This form takes three coefficients where the cubic fits take four, so the form and the list have
// to change together. The fit ends at 450 K, some 64 K short of the critical point.
constexpr TransportFit kLiquidConductivity = {
    159, 450, FitForm::Critical, 1, {-3.4457202L, 2.83946631L, 1544.1L}};

}  // namespace

std::unique_ptr<RealFluidModel> NewEthanolFluid() {
  // The heat capacity fixes enthalpy and entropy only up to a constant each, which the reference
  // state at 273.15 K supplies. The Wagner terms vanish at Tc, giving Pc there; at 351.4 K, 1 -
  // T/Tc is 0.3162, the terms sum to -2.808, and 6148 * exp(-2.808 * 513.9 / 351.4) is about 101
  // kPa. Root = 3 divides the density exponents by three, so at 300 K the liquid sum is 2.84 and
  // the density 784 kg/m^3.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {FromHeatCapacity(
                    kFluid,
                    {.Powers = {{3.534987L, 0}, {0.0139187L, 1}, {1.366488e-5L, 2}, {-1.609845e-8L, 3}}},
                    {.T = 273.15L, .P = 1, .h = 45800, .s = 180})},
                .Slopes = Derivatives::ByDifferences},
      .Residual = {.Powers = kPowers, .Slopes = Derivatives::ByDifferences},
      .SatPressure = {.Form = AncillaryForm::Wagner,
                      .Terms = {{-8.27075196981L, 1},
                                {-0.0514770863682L, 0.5L},
                                {-5.49245388577L, 3},
                                {5.64828891406L, 5.5L}}},
      .SatLiquidDensity = {.Form = AncillaryForm::Sum,
                           .Root = 3,
                           .Terms = {{1, 0},
                                     {2.22194636037L, 1},
                                     {-0.0469267553094L, 3},
                                     {10.3035666311L, 5},
                                     {-17.2304684516L, 6},
                                     {8.23564165285L, 8}},
                           .Refine = Refinement::Always},
      .SatVaporDensity = {.Form = AncillaryForm::Exponential,
                          .Root = 3,
                          .Terms = {{-8.35647816638L, 2},
                                    {-2.38721859682L, 5},
                                    {-39.6946441837L, 10},
                                    {-9.99133502692L, 16}}},
      .SurfaceTension =
          SurfaceTensionFit{159, kFluid.Tc, {{0.1114452L, 1.25L}, {-0.1460229L, 2.25L}, {0.0895703L, 3.25L}}},
      .Viscosity = GenericViscosity({.Gas = kGasViscosity, .Liquid = kLiquidViscosity}),
      .Conductivity = GenericConductivity({.Gas = kGasConductivity, .Liquid = kLiquidConductivity}),
  });
}

}  // namespace zor
