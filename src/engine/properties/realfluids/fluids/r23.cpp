// R23, trifluoromethane.

#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/ideal_gas_part.h"

namespace zor {
namespace {

constexpr RealFluidConstants kFluid = {
    .Name = "R23",
    .OwnRow = 49,
    .GasConstant = 8.31451L,
    .MolWeight = 70.014L,
    .Tc = 299.2793L,
    .Pc = 4827.3L,
    .Vc = 1 / 525.903L,
    .TLower = 118.02L,
    .TUpper = 475,
    .PUpper = 120000,
    .PlotTLow = 160,
    .PlotTHigh = 400,
    .TTriplePoint = 118.02L,
    .HFusion = 4060,
    .DipoleMoment = 1.6L,
    .LJSigma = 4.278L,
    .LJEpsK = 243.9L,
};

// clang-format off
constexpr PowerTerm kPowers[] = {
    // n                  d   t       l
    { 0.350093635099L,    1,  -0.14L},
    {-1.31185838205L,     1,  1.49L},
    {-0.254118065769L,    1,  2.41L},
    { 0.104275296122L,    2,  0.05L},
    {-0.205326997924L,    2,  1.59L},
    { 0.25604099375L,     2,  2.04L},
    { 0.0118078220087L,   3,  -0.27L},
    { 0.000532850915621L, 4,  2.76L},
    { 0.000956700157221L, 6,  -0.06L},
    {-1.18990410423e-6L,  8,  3.25L},
    {-0.180609172794L,    1,  5.36L,  2},
    { 0.138077199166L,    2,  5.28L,  2},
    { 0.0507828500811L,   2,  4.23L,  2},
    { 0.0439772083175L,   3,  3.35L,  2},
    {-0.0723557234469L,   3,  6.93L,  2},
    { 0.00256500006055L,  6,  8.48L,  2},
    { 0.0263213487134L,   6,  6.01L,  2},
    { 0.0139266509424L,   7,  3.34L,  2},
    {-0.0105325247813L,   7,  7.1L,   2},
    { 0.001364756715L,    10, 5.46L,  2},
    {-0.00592653649931L,  2,  16.06L, 4},
    {-0.0644925101471L,   3,  19.37L, 4},
    {-0.022763518671L,    4,  10.81L, 4},
    { 0.122367812706L,    4,  22.79L, 4},
    { 0.0318153208563L,   5,  34.95L, 4},
    { 0.0146725272055L,   5,  9.94L,  4},
    {-0.0923639585566L,   5,  29.16L, 4},
};
// clang-format on

// Both properties pass from the dilute gas to a rate-process model of the liquid as the density nears a
// limit.
struct RateProcess {
  Real LimitDensity;  // mol/L
  Real Factor;
  Real Activation;  // J/mol
  Real Exponent;
};

std::optional<Real> Blend(std::string_view property, Real unit, Real dilute, const RateProcess& liquid,
                          const TransportState& state) {
  const Real filled = state.Density / kFluid.MolWeight / liquid.LimitDensity;
  const Real free = 1 - filled;
  if (free <= 0) return NoDataForConditions(property);
  const Real dense = liquid.Factor * liquid.LimitDensity / free * std::sqrt(state.T) *
                     std::exp(filled / free * liquid.Activation / (kFluid.GasConstant * state.T));
  return unit *
         (dilute * RaiseToPower(free, liquid.Exponent) + dense * RaiseToPower(filled, liquid.Exponent));
}

std::optional<Real> R23Viscosity(const RealFluidConstants& fluid, const TransportState& state) {
  // The two highest powers count only above epsilon/k.
  const Real x = std::log(state.T / 243.91L);
  const Real high_powers = x > 0 ? x * x * x * (-0.02821844L + 0.001578286L * x) : 0;
  const Real collision_integral =
      std::exp(Polynomial(x, {0.4425728L, -0.5138403L, 0.1547566L}) + high_powers);
  const Real dilute = 0.3125e24L *
                      std::sqrt(fluid.MolWeight * 1.380658e-23L * state.T / 1.8919101358112522e27L) /
                      (Squared(0.42781L) * collision_integral);
  return Blend("Viscosity", 1e-6L, dilute, {32.174L, 0.1832L, 771.23L, 1.3163L}, state);
}

std::optional<Real> R23Conductivity(const RealFluidConstants&, const TransportState& state) {
  return Blend("Conductivity", 1e-3L, 0.05366L * state.T - 2.537L, {68.345L, 0.14914L, 2508.58L, 0.94215L},
               state);
}

}  // namespace

std::unique_ptr<RealFluidModel> NewR23Fluid() {
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {FromHeatCapacity(kFluid,
                                           {.Unit = HeatCapacityUnit::PerKilogram,
                                            .InTau = true,
                                            .Powers = {{1.787316L, 0},
                                                       {-1.921431L, 1},
                                                       {1.158205L, 2},
                                                       {-0.3272369L, 3},
                                                       {0.03550747L, 4}}},
                                           {.T = 273.15L, .P = 1, .h = 26632.36993L, .s = 178.8420355L})},
                .Slopes = Derivatives::ByDifferences},
      .Residual = {.Powers = kPowers},
      .SatPressure = {.Form = AncillaryForm::Wagner,
                      .Terms = {{-7.59491161941L, 1},
                                {3.45842471619L, 1.5L},
                                {-3.60176406935L, 2},
                                {-150.169057312L, 9},
                                {174.72744916L, 9.5L}}},
      .SatLiquidDensity = {.Form = AncillaryForm::Sum,
                           .Root = 3,
                           .Terms = {{1, 0},
                                     {1.90560450477L, 1},
                                     {-2.61966653422L, 2},
                                     {14.7887984695L, 3},
                                     {-22.1876621201L, 4},
                                     {11.2876339094L, 5}},
                           .Refine = Refinement::Always},
      .SatVaporDensity = {.Form = AncillaryForm::Exponential,
                          .Root = 3,
                          .Terms = {{-2.26918215108L, 1},
                                    {0.873632889936L, 2},
                                    {-7.29149185458L, 3},
                                    {-33.7977378746L, 10},
                                    {5561.74851072L, 18},
                                    {-18183.5762711L, 19},
                                    {20267.5983245L, 20},
                                    {-7725.32259479L, 21}},
                          .Refine = Refinement::Always},
      .SurfaceTension = SurfaceTensionFit{kFluid.TLower, kFluid.Tc, {{0.06562L, 1.29L}}},
      .Viscosity = R23Viscosity,
      .Conductivity = R23Conductivity,
  });
}

}  // namespace zor
