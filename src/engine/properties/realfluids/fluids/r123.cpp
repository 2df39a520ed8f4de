// R123, 2,2-dichloro-1,1,1-trifluoroethane: a modified Benedict-Webb-Rubin equation.
// Younglove and McLinden, J. Phys. Chem. Ref. Data 23 (1994) 731.

#include "engine/core/arithmetic.h"
#include "engine/properties/realfluids/equation_forms.h"
#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"

namespace zor {
namespace {

constexpr RealFluidConstants kFluid = {
    .Name = "R123",
    .OwnRow = 17,
    .GasConstant = 8.31451L,
    .MolWeight = 152.93L,
    .Tc = 456.831L,
    .Pc = 3668,
    .Vc = 1.0L / 550,
    .TLower = 166,
    .TUpper = 525,
    .PUpper = 40000,
    .PlotTLow = 200,
    .PlotTHigh = 500,
    .TTriplePoint = 166,
    .DipoleMoment = 1.356L,
    .LJSigma = 5.909L,
    .LJEpsK = 275.2L,
};

constexpr auto kPowers = WithCoefficients(
    kModifiedBwrForm,
    {8.275297947394L,    -0.858640316032L,   0.06233747097571L,  -8.275297947394L,    0.858640316032L,
     -0.06233747097571L, -0.8349993318414L,  -0.5330748036676L,  2.522760355829L,     -2.123352956341L,
     -0.3243768323151L,  1.396905242519L,    -1.815018094838L,   -0.3986926950947L,   -1.228306178439L,
     -0.2359169391129L,  -0.05031941160479L, 0.2620370227347L,   0.1479764505839L,    0.05166614246743L,
     0.06283323398742L,  -0.04411694711849L, 0.006804179685408L, -0.005637746030165L, 0.0006915849685774L,
     -5.04615646973L,    -0.01720355084844L, -0.06233747097571L, -1.619932205936L,    -0.008601775424222L,
     0.06390733706309L,  -0.2125633622893L,  -0.1127615215095L,  0.0213024456877L,    -0.02793136221301L,
     -0.02819038037737L, 0.01891274755152L,  0.00479751474075L,  -0.01233801484092L,  0.003782549510305L});

Real VaporDensity(const RealFluidConstants& fluid, Real t, Real pressure) {
  const Real tr = t / fluid.Tc;
  const Real zc = fluid.Pc * fluid.Vc / (fluid.SpecificGasConstant() * fluid.Tc);
  const Real shape = 1 + Polynomial(tr, {19.3645723L, -61.8013768L, 68.0458573L, -26.4760176L}) *
                             RaiseToPower(1 - tr, 0.355L);
  const Real z = 1 + (zc - 1) * pressure / (fluid.Pc * tr) * shape;
  return pressure / (z * fluid.SpecificGasConstant() * t);
}

void WarnOutsideTransportRange(const TransportState& state, std::string_view subject) {
  if (state.T >= 253 && state.T <= 425) return;
  WarnOfTemperature(state.T, "253 K <= T <= 425 K", subject, state.HelpTopic);
}

std::optional<Real> R123Viscosity(const RealFluidConstants&, const TransportState& state) {
  constexpr Real kClosePacked = 1828.263L;
  WarnOutsideTransportRange(state, " for the viscosity of R123");
  const Real rho = state.Density;
  if (rho >= kClosePacked) return NoDataForConditions("Viscosity");
  const Real dilute = Polynomial(state.T, {-2.273638L, 0.05099859L, -2.402786e-5L});
  const Real initial_slope = -0.02226486L + 5.550623e-5L * state.T;
  const Real dense = Polynomial(rho, {0, -0.1009812L, 6.161902e-5L, -8.84048e-8L}) +
                     322295.1L * (1 / (kClosePacked - rho) - 1 / kClosePacked);
  return 1e-6L * (dilute + initial_slope * rho + dense);
}

Real R123Conductivity(const RealFluidConstants&, const TransportState& state) {
  WarnOutsideTransportRange(state, " for the thermal conductivity of R123");
  const Real dilute = -4.656772L + 0.05006573L * state.T;
  return 1e-3L * (dilute + Polynomial(state.Density, {0, 0.02722289L, -2.581605e-5L, 2.626926e-8L}));
}

}  // namespace

std::unique_ptr<RealFluidModel> NewR123Fluid() {
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = -13.25901969L,
                           .Tau = 10.96546316L,
                           .LogTau = 1.04600632L,
                           .Powers = {{-11.11598236L, -1}, {1.94307929L, -2}, {-0.22430514L, -3}}}}},
      .Residual = {.Powers = kPowers},
      .SatPressure = {.Form = AncillaryForm::Wagner,
                      .Terms = {{-7.44755268L, 1},
                                {2.22205828L, 1.5L},
                                {-1.90007722L, 2},
                                {-3.19471827L, 4},
                                {-1.29982316L, 6.5L}}},
      .SatLiquidDensity = {.Form = AncillaryForm::Sum,
                           .Terms = {{1, 0},
                                     {2.03212541L, 0.355L},
                                     {0.615138615L, 2.0L / 3},
                                     {-0.78309375L, 1},
                                     {0.953698023L, 4.0L / 3}},
                           .Refine = Refinement::Always},
      .SatVaporDensity = {.Formula = VaporDensity, .Refine = Refinement::Always},
      .SurfaceTension = SurfaceTensionFit{kFluid.TLower, kFluid.Tc, {{0.05602L, 1.235L}}},
      .Viscosity = R123Viscosity,
      .Conductivity = R123Conductivity,
  });
}

}  // namespace zor
