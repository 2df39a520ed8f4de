// Cyclohexane. Penoncello, Jacobsen and Goodwin, Int. J. Thermophys. 16 (1995) 519.

#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/ideal_gas_part.h"
#include "engine/properties/realfluids/transport/generic_transport.h"

namespace zor {
namespace {

// Puts together cyclohexane's model: a residual table of power terms, an ideal part derived from a
// heat-capacity polynomial, saturation curves and four transport fits. NewCyclohexaneFluid passes
// them to MakeFluid, with kFluid supplying the reducing values to the parts that need them.
constexpr Real kMolWeight = 84.1608L;
// TLower sits 0.0001 K under the triple point, so a state at exactly 279.47 K is inside the range.
// Vc is 1 / (3.2438 * 84.1608) = 0.003663 m3/kg.
constexpr RealFluidConstants kFluid = {
    .Name = "Cyclohexane",
    .OwnRow = 78,
    .GasConstant = 8.31434L,
    .MolWeight = kMolWeight,
    .Tc = 553.64L,
    .Pc = 4075,
    .Vc = 1 / (3.2438L * kMolWeight),
    .TLower = 279.4699L,
    .TUpper = 700,
    .PUpper = 80000,
    .PlotTLow = 280,
    .PlotTHigh = 650,
    .TTriplePoint = 279.47L,
    .HFusion = 2630,
    .DipoleMoment = 0.3L,
    .LJSigma = 6.182L,
    .LJEpsK = 297.1L,
};

// clang-format off
constexpr PowerTerm kPowers[] = {
    // n                d   t     l
    { 0.8425412659L,    1,  0},
    {-3.138388327L,     1,  1.5L},
    { 1.679072631L,     1,  2.5L},
    {-0.153819249L,     2,  1.5L},
    { 0.1984911143L,    3,  1},
    {-0.144532594L,     3,  2.5L},
    { 0.0003746346428L, 7,  2},
    {-0.6427428062L,    1,  5,    2},
    { 0.2280757615L,    1,  6,    2},
    {-1.868116802L,     2,  5.5L, 2},
    {-1.028243711L,     3,  3,    2},
    { 0.5821457418L,    3,  7,    2},
    {-0.255891152L,     5,  6,    2},
    { 0.01276844113L,   8,  6.5L, 2},
    {-0.005158613166L,  10, 5.5L, 2},
    { 0.06334794755L,   3,  11,   4},
    {-0.06014686589L,   4,  11,   4},
    { 0.0001861479616L, 6,  0.5L},
    { 0.0001745721652L, 6,  3},
    { 0.4439056828L,    1,  0.5L, 3},
    {-0.6264920642L,    1,  1,    3},
    { 2.132589969L,     2,  4,    2},
    {-0.003620300991L,  2,  4,    6},
    { 0.2534453992L,    4,  1.5L, 2},
    { 0.01669144715L,   4,  2,    4},
    { 0.003985052291L,  8,  0.5L, 2},
};
// clang-format on

// Fits to reference correlations.
constexpr TransportFit kGasViscosity = {
    273.15L, 1273.15L, FitForm::Cubic, 1e-12L, {1150021.97L, 18526.5173L, 4.82486171L, -0.00381579928L}};
constexpr TransportFit kLiquidViscosity = {
    279.47L, 553.64L, FitForm::Exponential, 0.001L, {-4.398L, 1380, -0.00155L, 1.157e-6L}};
constexpr TransportFit kGasConductivity = {
    273, 1070, FitForm::Cubic, 1, {0.0013792916L, -3.90211678e-5L, 2.75871831e-7L, -1.25435733e-10L}};
// Ends at 527 K, well short of Tc, although the liquid viscosity fit reaches Tc itself.
constexpr TransportFit kLiquidConductivity = {
    267, 527, FitForm::Cubic, 1, {0.387378972L, -0.00176842819L, 3.75589287e-6L, -2.85950973e-9L}};

}  // namespace

// The undamped residual rows are not all at the top of the table: two with d = 6 stand among the
// damped ones, and their missing l is meaningful.
std::unique_ptr<RealFluidModel> NewCyclohexaneFluid() {
  // With no unit named, the heat-capacity polynomial is in multiples of the gas constant: at 300 K
  // it is -6.235 + 21.505 - 2.430 = 12.84, or 106.8 J/(mol K). The reference state at 279.47 K
  // fixes the enthalpy and entropy constants. Density exponents are in thirds, while the vapor
  // pressure sets no Root and uses its exponents as written.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {FromHeatCapacity(
                    kFluid, {.Powers = {{-6.235388L, 0}, {0.07168427L, 1}, {-2.700306e-5L, 2}}},
                    {.T = 279.47L, .P = 101.325L, .h = 33884.7421195L, .s = 96.6115664L})},
                .Slopes = Derivatives::ByDifferences},
      .Residual = {.Powers = kPowers, .Slopes = Derivatives::ByDifferences},
      .SatPressure = {.Form = AncillaryForm::Wagner,
                      .Terms = {{-6.905101L, 1},
                                {1.080827L, 1.5L},
                                {-3.723156L, 3.5L},
                                {0.9915958L, 7},
                                {-8.507266L, 10.5L}}},
      .SatLiquidDensity =
          {.Form = AncillaryForm::Sum,
           .Root = 3,
           .Terms = {{1, 0}, {1.744987527L, 1}, {0.6809805909L, 2}, {0.4994644939L, 7}, {-0.8916325138L, 20}},
           .Refine = Refinement::Always},
      .SatVaporDensity = {.Form = AncillaryForm::Exponential,
                          .Root = 3,
                          .Terms = {{0.4657794656L, 1},
                                    {-8.407267114L, 2},
                                    {6.351041449L, 5},
                                    {-25.81512773L, 8},
                                    {-65.13864581L, 22}},
                          .Refine = Refinement::Always},
      .SurfaceTension = SurfaceTensionFit{279.47L, kFluid.Tc, {{0.0653L, 1.26L}}},
      .Viscosity = GenericViscosity({.Gas = kGasViscosity, .Liquid = kLiquidViscosity}),
      .Conductivity = GenericConductivity({.Gas = kGasConductivity, .Liquid = kLiquidConductivity}),
  });
}

}  // namespace zor
