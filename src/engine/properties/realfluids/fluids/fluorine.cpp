// Fluorine. De Reuck, International Thermodynamic Tables of the Fluid State 11 (1990).

#include <cmath>

#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/transport/generic_transport.h"

namespace zor {
namespace {

constexpr RealFluidConstants kFluid = {
    .Name = "Fluorine",
    .OwnRow = 90,
    .GasConstant = 8.31448L,
    .MolWeight = 37.99681L,
    .Tc = 144.414L,
    .Pc = 5239.52L,
    .Vc = 1 / 592.864L,
    .TLower = 53.481L,
    .TUpper = 300,
    .PUpper = 20000,
    .PlotTLow = 60,
    .PlotTHigh = 200,
    .TTriplePoint = 53.481L,
    .HFusion = 510,
    .DipoleMoment = 0,
    .LJSigma = 3.357L,
    .LJEpsK = 112.6L,
};

constexpr Real kDecay = Squared(1.0383171848L);

// clang-format off
constexpr PowerTerm kPowers[] = {
    // n                  d   t     l  c
    { 1.51144749736L,     1,  0},
    {-2.98666288409L,     1,  0.5L},
    { 3.29644905098L,     1,  1.5L},
    {-2.98458624201L,     1,  2},
    {-2.28688966459L,     2,  0.5L},
    {-1.094921934L,       2,  1},
    { 3.04775277572L,     3,  0.5L},
    { 0.115689564208L,    3,  2},
    {-1.16100171627L,     4,  0.5L},
    { 0.295656394476L,    4,  1},
    { 0.0711482542928L,   5,  0},
    {-0.00171363832155L,  8,  0.5L},
    { 0.000665317955515L, 9,  0},
    { 5.06026676251L,     2,  1,    2, kDecay},
    {-6.2926843544L,      2,  3,    2, kDecay},
    { 6.17784808739L,     2,  4,    2, kDecay},
    {-1.55366191788L,     2,  5,    2, kDecay},
    {-2.87170687343L,     3,  1,    2, kDecay},
    { 3.17214480494L,     3,  4,    2, kDecay},
    {-2.67969025215L,     3,  5,    2, kDecay},
    { 2.71865479252L,     4,  1,    2, kDecay},
    {-1.07191065039L,     4,  3,    2, kDecay},
    { 1.26597342291L,     4,  5,    2, kDecay},
    {-0.706244695489L,    5,  4,    2, kDecay},
    { 0.268707888826L,    6,  4,    2, kDecay},
    { 0.0527251190274L,   7,  1,    2, kDecay},
    { 0.0544411481926L,   8,  1,    2, kDecay},
    { 0.000228949994105L, 12, 5,    2, kDecay},
    {-5.47908264304e-10L, 4,  30,   2, 2 * kDecay},
    {-0.096427322495L,    6,  20,   2, 3 * kDecay},
    { 0.000368084486225L, 6,  25,   2, 3 * kDecay},
};
// clang-format on

// Of the gas only, from kinetic theory and corresponding states.
std::optional<Real> FluorineViscosity(const RealFluidConstants& fluid, const TransportState& state) {
  if (state.Quality < 1) return NoDataForSubstance("Liquid viscosity");
  const Real dilute = 26.69L * std::sqrt(fluid.MolWeight * state.T) /
                      (Squared(*fluid.LJSigma) * NeufeldCollisionIntegral(state.T / *fluid.LJEpsK));
  const Real excess =
      NonpolarExcessViscosity({state.Density * fluid.Vc, fluid.Tc, fluid.Pc / 101.3L, fluid.MolWeight});
  return kMicropoise * (dilute + excess);
}

}  // namespace

std::unique_ptr<RealFluidModel> NewFluorineFluid() {
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = 10.00615128L,
                           .Tau = -6.70601406L,
                           .LogTau = 2.5011231L,
                           .Powers = {{0.0000030717001L, -4}, {-0.000052985762L, -3}, {0.000036884682L, 2}},
                           .PlanckEinstein = {{1.012767L, 8.9057501L}}}},
                .Slopes = Derivatives::ByDifferences},
      .Residual = {.Powers = kPowers, .Slopes = Derivatives::ByDifferences},
      .SatPressure = {.Form = AncillaryForm::Wagner,
                      .Variable = AncillaryVariable::Tr,
                      .Terms = {{-6.886775L, 0}, {10.70305L, 1}, {-6.727561L, 2}, {2.909978L, 3}}},
      .SatLiquidDensity = {.Form = AncillaryForm::Sum,
                           .Root = 3,
                           .Terms = {{592.3652L, 0}, {780.1789L, 1}, {591.2238L, 2}, {8.702063L, 3}},
                           .Scale = 1,
                           .Refine = Refinement::Always},
      .SatVaporDensity = {.Form = AncillaryForm::Wagner,
                          .Root = 3,
                          .Terms = {{6.390446L, 0}, {-2.577222L, 1}, {1.677335L, 2}, {-10.72073L, 3}},
                          .Scale = 1},
      .SurfaceTension = SurfaceTensionFit{53.481L, kFluid.Tc, {{0.0409L, 1.26L}}},
      .Viscosity = FluorineViscosity,
  });
}

}  // namespace zor
