// Water: IAPWS-95, Wagner and Pruss, J. Phys. Chem. Ref. Data 31 (2002) 387; the saturation line from
// Wagner and Pruss, J. Phys. Chem. Ref. Data 22 (1993) 783; transport from the IAPS 1985 formulations.

#include <algorithm>
#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/transport/water_transport.h"

namespace zor {
namespace {

constexpr RealFluidConstants kFluid = {
    .Name = "Steam_IAPWS",
    .OwnRow = 56,
    .GasConstant = 8.3144L,
    .MolWeight = 18.015268L,
    .Tc = 647.096L,
    .Pc = 22064,
    .Vc = 1.0L / 322,
    .TLower = 273.149L,
    .TUpper = 5000,
    .PUpper = 1000000,
    .PlotTLow = 300,
    .PlotTHigh = 900,
    .TTriplePoint = 273.16L,
    .HFusion = 6010,
    .DipoleMoment = 1.8L,
    .LJSigma = 2.641L,
    .LJEpsK = 809.1L,
};

// clang-format off
constexpr PowerTerm kPowers[] = {
    // n                    d   t       l
    { 0.012533547935523L,   1,  -0.5L},
    { 7.8957634722828L,     1,  0.875L},
    {-8.7803203303561L,     1,  1},
    { 0.31802509345418L,    2,  0.5L},
    {-0.26145533859358L,    2,  0.75L},
    {-0.0078199751687981L,  3,  0.375L},
    { 0.0088089493102134L,  4,  1},
    {-0.66856572307965L,    1,  4,      1},
    { 0.20433810950965L,    1,  6,      1},
    {-6.6212605039687e-5L,  1,  12,     1},
    {-0.19232721156002L,    2,  1,      1},
    {-0.25709043003438L,    2,  5,      1},
    { 0.16074868486251L,    3,  4,      1},
    {-0.04009282892587L,    4,  2,      1},
    { 3.9343422603254e-7L,  4,  13,     1},
    {-7.5941377088144e-6L,  5,  9,      1},
    { 0.00056250979351888L, 7,  3,      1},
    {-1.5608652257135e-5L,  9,  4,      1},
    { 1.1537996422951e-9L,  10, 11,     1},
    { 3.6582165144204e-7L,  11, 4,      1},
    {-1.3251180074668e-12L, 13, 13,     1},
    {-6.2639586912454e-10L, 15, 1,      1},
    {-0.10793600908932L,    1,  7,      2},
    { 0.017611491008752L,   2,  1,      2},
    { 0.22132295167546L,    2,  9,      2},
    {-0.40247669763528L,    2,  10,     2},
    { 0.58083399985759L,    3,  10,     2},
    { 0.0049969146990806L,  4,  3,      2},
    {-0.031358700712549L,   4,  7,      2},
    {-0.74315929710341L,    4,  10,     2},
    { 0.4780732991548L,     5,  10,     2},
    { 0.020527940895948L,   6,  6,      2},
    {-0.13636435110343L,    6,  10,     2},
    { 0.014180634400617L,   7,  10,     2},
    { 0.0083326504880713L,  9,  1,      2},
    {-0.029052336009585L,   9,  2,      2},
    { 0.038615085574206L,   9,  3,      2},
    {-0.020393486513704L,   9,  4,      2},
    {-0.0016554050063734L,  9,  8,      2},
    { 0.0019955571979541L,  10, 6,      2},
    { 0.00015870308324157L, 10, 9,      2},
    {-1.638856834253e-5L,   12, 8,      2},
    { 0.043613615723811L,   3,  16,     3},
    { 0.034994005463765L,   4,  22,     3},
    {-0.076788197844621L,   4,  23,     3},
    { 0.022446277332006L,   5,  23,     3},
    {-6.2689710414685e-5L,  14, 10,     4},
    {-5.5711118565645e-10L, 3,  50,     6},
    {-0.19905718354408L,    6,  44,     6},
    { 0.31777497330738L,    6,  46,     6},
    {-0.11841182425981L,    6,  50,     6},
};
// clang-format on

// clang-format off
constexpr GaussianTerm kGaussians[] = {
    // n                d  t  alpha beta gamma  eps
    {-31.306260323435L, 3, 0, 20,   150, 1.21L, 1},
    { 31.546140237781L, 3, 1, 20,   150, 1.21L, 1},
    {-2521.3154341695L, 3, 4, 20,   250, 1.25L, 1},
};
// clang-format on

// clang-format off
constexpr NonAnalyticTerm kNonAnalytic[] = {
    // n                 a     b      beta  A      B     C   D
    {-0.14874640856724L, 3.5L, 0.85L, 0.3L, 0.32L, 0.2L, 28, 700},
    { 0.31806110878444L, 3.5L, 0.95L, 0.3L, 0.32L, 0.2L, 32, 800},
};
// clang-format on

// kJ/kg-K, as published. The states use the rounded GasConstant, which differs in the sixth digit.
constexpr Real kPublishedGasConstant = 0.46151805L;

// The reducing point of the transport formulations.
constexpr Real kTransportT = 647.226L;
constexpr Real kTransportP = 22115;
constexpr Real kTransportDensity = 317.763L;

// Water's heat capacities and critical enhancements come from the second derivatives of its equation.
class Water final : public HelmholtzFluid {
 public:
  using HelmholtzFluid::HelmholtzFluid;

  std::optional<HeatCapacities> ExactHeatCapacities(Real t, Real density) const override {
    const ReducedDerivatives phi = AllDerivatives(t, density);
    const Real cv = -kPublishedGasConstant * phi.TT;
    return HeatCapacities{cv + kPublishedGasConstant * Squared(phi.D - phi.DT) / (2 * phi.D + phi.DD), cv};
  }

  std::optional<Real> Viscosity(const TransportState& state) const override {
    const ReducedState s = Reduce(state);
    const bool near_critical = s.T >= 0.997L && s.T <= 1.0082L && s.Density >= 0.755L && s.Density <= 1.29L &&
                               s.Compressibility >= 21.93L;
    const Real enhancement = near_critical ? 0.922L * RaiseToPower(s.Compressibility, 0.0263L) : 1;
    return CheckedTransportValue("Viscosity",
                                 5.5071e-5L * ReducedWaterViscosity(s.T, s.Density) * enhancement);
  }

  std::optional<Real> Conductivity(const TransportState& state) const override {
    const ReducedState s = Reduce(state);
    return CheckedTransportValue(
        "Conductivity", 0.4945L * (ReducedWaterConductivity(s.T, s.Density) + ConductivityEnhancement(s)));
  }

  bool HasConductivity() const override { return true; }
  bool HasSurfaceTension() const override { return true; }

  Real SurfaceTension(Real t, int help_topic) const override {
    if (t < kFluid.TLower || t > kFluid.Tc) {
      WarnOfTemperature(t, "273.15 K < T < 647.09 K", " for the surface tension of Steam_IAPWS", help_topic);
    }
    return WaterSurfaceTension(t);
  }

 private:
  struct ReducedState {
    Real T;
    Real Density;
    Real Compressibility;  // rho drho/dP at constant T
    Real PressureSlope;    // dP/dT at constant rho
  };

  ReducedState Reduce(const TransportState& state) const {
    if (state.P > 1e7L) WarnOfPressure("P <= 10000 MPa", state.HelpTopic);
    const ReducedDerivatives phi = AllDerivatives(state.T, state.Density);
    const Real rho_r = state.Density * kPublishedGasConstant;
    const Real density = state.Density / kTransportDensity;
    return {.T = state.T / kTransportT,
            .Density = density,
            .Compressibility = density * density * kTransportP / (rho_r * state.T * (2 * phi.D + phi.DD)),
            .PressureSlope = rho_r * (phi.D - phi.DT) * kTransportT / kTransportP};
  }

  static Real ConductivityEnhancement(const ReducedState& s) {
    const Real exponent = -18.66L * Squared(s.T - 1) - IntegerPower(4, s.Density - 1);
    if (s.Density >= 3 || exponent < -600) return 0;
    return 0.0013848L / ReducedWaterViscosity(s.T, s.Density) *
           Squared(s.T / s.Density * std::max(s.PressureSlope, 0.0L)) *
           RaiseToPower(std::abs(s.Compressibility), 0.4678L) * std::sqrt(s.Density) * std::exp(exponent);
  }
};

}  // namespace

std::unique_ptr<RealFluidModel> NewSteamIAPWSFluid() {
  return std::make_unique<Water>(FluidDefinition{
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = -8.32044648483L,
                           .Tau = 6.68321052775L,
                           .LogTau = 3.00632L,
                           .PlanckEinstein = {{0.012436L, 1.28728967L},
                                              {0.97315L, 3.53734222L},
                                              {1.2795L, 7.74073708L},
                                              {0.96956L, 9.24437796L},
                                              {0.24873L, 27.5075105L}}}}},
      .Residual = {.Powers = kPowers, .Gaussians = kGaussians, .NonAnalytic = kNonAnalytic},
      .SatPressure = {.Form = AncillaryForm::Wagner,
                      .Terms = {{-7.85951783L, 1},
                                {1.84408259L, 1.5L},
                                {-11.7866497L, 3},
                                {22.6807411L, 3.5L},
                                {-15.9618719L, 4},
                                {1.80122502L, 7.5L}}},
      .SatLiquidDensity = {.Form = AncillaryForm::Sum,
                           .Root = 3,
                           .Terms = {{1, 0},
                                     {1.99274064L, 1},
                                     {1.09965342L, 2},
                                     {-0.510839303L, 5},
                                     {-1.75493479L, 16},
                                     {-45.5170352L, 43},
                                     {-674694.45L, 110}}},
      .SatVaporDensity = {.Form = AncillaryForm::Exponential,
                          .Root = 6,
                          .Terms = {{-2.0315024L, 2},
                                    {-2.6830294L, 4},
                                    {-5.38626492L, 8},
                                    {-17.2991605L, 18},
                                    {-44.7586581L, 37},
                                    {-63.9201063L, 71}}},
  });
}

}  // namespace zor
