// Isopentane: a Bender equation.

#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/ideal_gas_part.h"
#include "engine/properties/realfluids/transport/generic_transport.h"

namespace zor {
namespace {

// Describes isopentane to the real-fluid engine as compile-time data, which NewIsopentaneFluid
// hands to MakeFluid in a single call. The equation of state works in reduced temperature and
// density, so the constants set the scale on which its coefficients act. Viscosity and
// conductivity come from separate fits in temperature. The molar mass feeds the constants, and
// these in turn feed the ideal-gas part and the surface tension, so a change here spreads well
// beyond its own line.
constexpr Real kMolWeight = 72.151L;
// Vc is a specific volume, while the critical density is known in mol/L, hence the factor of the
// molar mass: 3.2709179 * 72.151 is about 236 kg/m3, so Vc is about 0.004237 m3/kg. Temperatures
// are in kelvin and pressures in kPa. GasConstant, Tc and Vc belong to the coefficients of
// kPowers; replacing one by a newer value without refitting shifts the results.
constexpr RealFluidConstants kFluid = {
    .Name = "Isopentane",
    .OwnRow = 60,
    .GasConstant = 8.3143L,
    .MolWeight = kMolWeight,
    .Tc = 460.39L,
    .Pc = 3369.6L,
    .Vc = 1 / (3.2709179L * kMolWeight),
    .TLower = 200,
    .TUpper = 600,
    .PUpper = 10000,
    .PlotTLow = 273,
    .PlotTHigh = 500,
    .TTriplePoint = 112.65L,
    .HFusion = 5150,
    .DipoleMoment = 0,
    .LJSigma = 5.623L,
    .LJEpsK = 341.1L,
};

// clang-format off
constexpr PowerTerm kPowers[] = {
    // n                d  t  l  c
    {-1.43819012123L,   0, 3},
    { 1.38298276836L,   0, 4},
    {-0.203328695121L,  0, 5},
    { 0.619304204378L,  1, 0},
    {-3.11353942178L,   1, 1},
    { 3.16914412369L,   1, 2},
    {-2.18812895934L,   1, 3},
    { 0.211230723299L,  1, 4},
    { 0.765790344231L,  2, 0},
    {-0.851773312153L,  2, 1},
    { 0.706192861166L,  2, 2},
    {-0.165802139239L,  3, 0},
    { 0.078135654275L,  3, 1},
    { 0.106516957202L,  4, 0},
    {-0.205642736936L,  4, 1},
    { 0.0360787537633L, 5, 1},
    { 1.43819012123L,   0, 3, 2, 1.002528L},
    {-1.38298276836L,   0, 4, 2, 1.002528L},
    { 0.203328695121L,  0, 5, 2, 1.002528L},
    {-2.13463476736L,   2, 3, 2, 1.002528L},
    { 5.47491842897L,   2, 4, 2, 1.002528L},
    {-3.35666356499L,   2, 5, 2, 1.002528L},
};
// clang-format on

// Fits to reference correlations.
constexpr TransportFit kGasViscosity = {
    273, 600, FitForm::Cubic, 1e-12L, {515612.388L, 17026.1731L, 23.011071L, -0.023173096L}};
// The range, 210 to 460 K, starts above TLower and stops just short of Tc. Taken as A + B/T + C*T
// + D*T^2 in the exponent of ten, the numbers give -3.666 at 300 K, or about 2.16e-4 Pa s, so the
// scale is 1 here and not the 1e-12 of the gas fit.
constexpr TransportFit kLiquidViscosity = {
    210, 460, FitForm::PowerOfTen, 1, {-8.26462236L, 642.836021L, 0.0134292796L, -1.74745049e-5L}};

}  // namespace

// The caller owns the new model. The terms of kPowers with d = 0 do not vanish at zero density by
// themselves: each has a partner of opposite sign with the factor exp(-c * delta^2), which tends
// to 1 there, so the pair cancels. Change such coefficients in both places, or the ideal-gas limit
// is lost.
std::unique_ptr<RealFluidModel> NewIsopentaneFluid() {
  // The heat capacity is per kilogram, so its unit must be named: at 298.15 K the polynomial gives
  // about 1.647 kJ/(kg K). Root = 2 counts exponents in square roots of 1 - T/Tc, so 2 means the
  // first power; Root = 3 does the same with cube roots.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {FromHeatCapacity(kFluid,
                                           {.Unit = HeatCapacityUnit::PerKilogram,
                                            .Powers = {{0.396504L, 0},
                                                       {0.00260678L, 1},
                                                       {0.0000093677L, 2},
                                                       {-1.58286e-8L, 3},
                                                       {7.6525e-12L, 4}}},
                                           {.T = 298.15L, .P = 1})},
                .Slopes = Derivatives::ByDifferences},
      .Residual = {.Powers = kPowers},
      .SatPressure = {.Form = AncillaryForm::Wagner,
                      .Root = 2,
                      .Terms = {{-7.05084088145L, 2},
                                {13.1569225959L, 4},
                                {-44.3831555075L, 5},
                                {3332.00114538L, 8},
                                {-20456.1959397L, 9},
                                {56554.0391613L, 10},
                                {-81832.5740509L, 11},
                                {53959.6306659L, 12},
                                {-13674.7202823L, 14},
                                {2632.17330724L, 18}}},
      .SatLiquidDensity = {.Form = AncillaryForm::Sum,
                           .Root = 3,
                           .Terms = {{1, 0},
                                     {1.21520300566L, 1},
                                     {10.583303741L, 2},
                                     {-68.5828002418L, 3},
                                     {261.054092108L, 4},
                                     {-612.644500572L, 5},
                                     {909.251771093L, 6},
                                     {-828.868009201L, 7},
                                     {422.091499548L, 8},
                                     {-91.2897146176L, 9}},
                           .Refine = Refinement::Always},
      .SatVaporDensity = {.Form = AncillaryForm::Exponential,
                          .Root = 3,
                          .Terms = {{-1.24393642618L, 1},
                                    {-7.13920605269L, 2},
                                    {455.458477129L, 3},
                                    {-204.573386562L, 5},
                                    {866.582232068L, 6},
                                    {-942.094876467L, 7},
                                    {640.051972871L, 8},
                                    {132.104992806L, 13},
                                    {208.24072385L, 20}},
                          .LogTr = 439.162715913L,
                          .Refine = Refinement::Always},
      .SurfaceTension = SurfaceTensionFit{kFluid.TLower, kFluid.Tc, {{0.055101L, 1.0955L}}},
      .Viscosity = GenericViscosity({.Gas = kGasViscosity, .Liquid = kLiquidViscosity}),
      .Conductivity =
          HandbookConductivity({-0.00389L, 0.000031816L, 1.0396e-7L}, {-1.6824L, 0.9955L, 460.43L}),
  });
}

}  // namespace zor
