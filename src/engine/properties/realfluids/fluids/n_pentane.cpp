// n-Pentane. Span and Wagner, Int. J. Thermophys. 24 (2003) 41.

#include "engine/properties/realfluids/equation_forms.h"
#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/ideal_gas_part.h"
#include "engine/properties/realfluids/transport/generic_transport.h"

namespace zor {
namespace {

// Builds the n-pentane model from compile-time tables. Its ideal-gas part starts from a heat
// capacity polynomial, its residual part from a shared set of exponents, and NewNPentaneFluid
// passes both to MakeFluid with the saturation and transport fits. GasConstant belongs to this set
// of coefficients: pressure is proportional to it, so putting in another fluid's value would shift
// the results. Vc is written 1.0L / 232 because 1 / 232 would be integer division and give 0.
constexpr RealFluidConstants kFluid = {
    .Name = "n-Pentane",
    .OwnRow = 35,
    .GasConstant = 8.315952424L,
    .MolWeight = 72.147L,
    .Tc = 469.69L,
    .Pc = 3364,
    .Vc = 1.0L / 232,
    .TLower = 177,
    .TUpper = 590,
    .PUpper = 55000,
    .PlotTLow = 200,
    .PlotTHigh = 500,
    .TTriplePoint = 143.47L,
    .HFusion = 8420,
    .DipoleMoment = 0,
    .LJSigma = 5.784L,
    .LJEpsK = 341.1L,
};

// The twelve numbers follow the term order of kNonpolarShortForm, the form that holds the density
// and temperature exponents. They must stay in that order and keep their digits.
constexpr auto kPowers = WithCoefficients(
    kNonpolarShortForm, {1.0968643098001L, -2.9988888298061L, 0.99516886799212L, -0.16170708558539L,
                         0.11334460072775L, 0.00026760595150748L, 0.40979881986931L, -0.040876423083075L,
                         -0.38169482469447L, -0.10931956843993L, -0.03207322332799L, 0.016877016216975L});

// Fits to reference correlations.
constexpr TransportFit kGasViscosity = {
    290, 1000, FitForm::Cubic, 1e-12L, {-902283.359L, 27451.6596L, -6.26551813L, 0.000108868526L}};
// The coefficients give micropascal seconds and 1e-6 turns them into Pa s. At 300 K the terms are
// 4524.1 - 9823.4 + 7416.6 - 1904.6 = 212.7, or 2.13e-4 Pa s, a small remainder of large numbers.
constexpr TransportFit kLiquidViscosity = {
    177, 470, FitForm::Cubic, 1e-6L, {4524.10365L, -32.7445497L, 0.0824062819L, -7.05402311e-5L}};
constexpr TransportFit kGasConductivity = {
    290, 600, FitForm::Cubic, 1, {0.00503001889L, -4.68334826e-5L, 3.08024122e-7L, -1.49590985e-10L}};
// About 0.112 W/(m K) at 300 K. The cubic falls with temperature over this range but would start
// to rise again near 485 K, so the upper limit of 470 matters.
constexpr TransportFit kLiquidConductivity = {
    144, 470, FitForm::Cubic, 1, {0.171344233L, 0.000215362267L, -2.19257818e-6L, 2.71064458e-9L}};

}  // namespace

// The heat capacity is per kilogram and a polynomial in tau, as Unit and InTau say; without those
// flags the same numbers would mean something else. At T = Tc, tau is 1 and the coefficients
// simply add up to 2.410 kJ/(kg K). The reference h and s are converted to molar values by
// MolWeight, so h becomes about 23665 kJ/kmol.
std::unique_ptr<RealFluidModel> NewNPentaneFluid() {
  // The saturation pressure relies on strong cancellation. At T = 0.75 Tc, or 352.27 K, the square
  // root of 1 - T/Tc is 0.5, and the terms with exponents 10 and 11 give 293.4 and -270.2, yet the
  // whole sum is only -1.678. Multiplied by Tc/T it is -2.237, which gives about 359 kPa. Keep the
  // digits as they are, and refit the terms as a set instead of adjusting one.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {FromHeatCapacity(kFluid,
                                           {.Unit = HeatCapacityUnit::PerKilogram,
                                            .InTau = true,
                                            .Powers = {{6.212948L, 0},
                                                       {-6.301861L, 1},
                                                       {3.180197L, 2},
                                                       {-0.748372L, 3},
                                                       {0.06696589L, 4}}},
                                           {.T = 273.15L,
                                            .P = 101.325L,
                                            .h = 328.016907988L * kFluid.MolWeight,
                                            .s = 1.046156071L * kFluid.MolWeight})},
                .Slopes = Derivatives::ByDifferences},
      .Residual = {.Powers = kPowers, .Slopes = Derivatives::ByDifferences},
      .SatPressure = {.Form = AncillaryForm::Wagner,
                      .Root = 2,
                      .Terms = {{-6.49204390961L, 2},
                                {-95.7804465304L, 5},
                                {2780.31360207L, 7},
                                {-73028.8680457L, 9},
                                {300469.345073L, 10},
                                {-553408.429369L, 11},
                                {506976.550422L, 12},
                                {-189589.90573L, 13},
                                {16261.451717L, 20},
                                {-10814.7045756L, 22}}},
      .SatLiquidDensity = {.Form = AncillaryForm::Sum,
                           .Root = 3,
                           .Terms = {{1, 0},
                                     {1.87156863635L, 1},
                                     {1.59275854699L, 2},
                                     {-12.7044183715L, 3},
                                     {41.4344456971L, 4},
                                     {-11.331430985L, 5},
                                     {-215.412132748L, 6},
                                     {526.082346685L, 7},
                                     {-532.127187873L, 8},
                                     {213.669612087L, 9},
                                     {-13.6345463222L, 13},
                                     {3.25992802876L, 16}},
                           .LogTr = -0.111379516893L,
                           .Refine = Refinement::Always},
      .SatVaporDensity = {.Form = AncillaryForm::Exponential,
                          .Root = 3,
                          .Terms = {{-1.03648697132L, 1},
                                    {-9.16553054154L, 2},
                                    {-32.5473499798L, 4},
                                    {-175446.922021L, 20},
                                    {778552.393173L, 21},
                                    {-1311034.49551L, 22},
                                    {990848.673674L, 23},
                                    {-283211.887557L, 24}},
                          .LogTr = -22.5108825956L,
                          .Refine = Refinement::Always},
      .SurfaceTension =
          SurfaceTensionFit{144, 469, {{0.0562267L, 1.25L}, {-0.0037496L, 2.25L}, {-0.0029861L, 3.25L}}},
      .Viscosity = GenericViscosity({.Gas = kGasViscosity, .Liquid = kLiquidViscosity}),
      .Conductivity = GenericConductivity({.Gas = kGasConductivity, .Liquid = kLiquidConductivity}),
  });
}

}  // namespace zor
