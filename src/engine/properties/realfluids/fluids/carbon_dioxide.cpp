// Carbon dioxide, R744. Span and Wagner, J. Phys. Chem. Ref. Data 25 (1996) 1509.

#include <cmath>

#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"

namespace zor {
namespace {

constexpr RealFluidConstants kFluid = {
    .Name = "CarbonDioxide",
    .OwnRow = 29,
    .GasConstant = 8.3144L,
    .MolWeight = 44.01L,
    .Tc = 304.128L,
    .Pc = 7377.3L,
    .Vc = 1 / 467.6L,
    .TLower = 216.591L,
    .TUpper = 1100,
    .PUpper = 800000,
    .PlotTLow = 220,
    .PlotTHigh = 400,
    .TTriplePoint = 216.59L,
    .HFusion = 9020,
    .DipoleMoment = 0,
    .LJSigma = 3.941L,
    .LJEpsK = 195.2L,
};

// clang-format off
constexpr PowerTerm kPowers[] = {
    // n                  d   t      l
    { 0.388568232032L,    1,  0},
    { 2.93854759427L,     1,  0.75L},
    {-5.5867188535L,      1,  1},
    {-0.767531995925L,    1,  2},
    { 0.317290055804L,    2,  0.75L},
    { 0.548033158978L,    2,  2},
    { 0.122794112203L,    3,  0.75L},
    { 2.16589615432L,     1,  1.5L,  1},
    { 1.58417351097L,     2,  1.5L,  1},
    {-0.231327054055L,    4,  2.5L,  1},
    { 0.0581169164314L,   5,  0,     1},
    {-0.553691372054L,    5,  1.5L,  1},
    { 0.489466159094L,    5,  2,     1},
    {-0.0242757398435L,   6,  0,     1},
    { 0.0624947905017L,   6,  1,     1},
    {-0.121758602252L,    6,  2,     1},
    {-0.370556852701L,    1,  3,     2},
    {-0.0167758797004L,   1,  6,     2},
    {-0.11960736638L,     4,  3,     2},
    {-0.0456193625088L,   4,  6,     2},
    { 0.0356127892703L,   4,  8,     2},
    {-0.00744277271321L,  7,  6,     2},
    {-0.00173957049024L,  8,  0,     2},
    {-0.0218101212895L,   2,  7,     3},
    { 0.0243321665592L,   3,  12,    3},
    {-0.0374401334235L,   3,  16,    3},
    { 0.143387157569L,    5,  22,    4},
    {-0.134919690833L,    5,  24,    4},
    {-0.0231512250535L,   6,  16,    4},
    { 0.0123631254929L,   7,  24,    4},
    { 0.00210583219729L,  8,  8,     4},
    {-0.000339585190264L, 10, 2,     4},
    { 0.00559936517716L,  4,  28,    5},
    {-0.000303351180556L, 8,  14,    6},
};
// clang-format on

// clang-format off
constexpr GaussianTerm kGaussians[] = {
    // n              d  t  alpha beta gamma  eps
    {-213.654886883L, 2, 1, 25,   325, 1.16L, 1},
    { 26641.5691493L, 2, 0, 25,   300, 1.19L, 1},
    {-24027.2122046L, 2, 1, 25,   300, 1.19L, 1},
    {-283.41603424L,  3, 3, 15,   275, 1.25L, 1},
    { 212.472844002L, 3, 3, 20,   275, 1.22L, 1},
};
// clang-format on

// clang-format off
constexpr NonAnalyticTerm kNonAnalytic[] = {
    // n                a     b       beta  A     B     C      D
    {-0.666422765408L,  3.5L, 0.875L, 0.3L, 0.7L, 0.3L, 10,    275},
    { 0.726086323499L,  3.5L, 0.925L, 0.3L, 0.7L, 0.3L, 10,    275},
    { 0.0550686686128L, 3,    0.875L, 0.3L, 0.7L, 1,    12.5L, 275},
};
// clang-format on

constexpr Real kEpsK = 251.196L;
constexpr Real kHighestTransportPressure = 100000;

// A step of unit width, from 0 to 1.
Real Logistic(Real x) { return (1 + std::tanh(x / 2)) / 2; }

// The gas, blended into a free-volume form for the liquid. Vesovic and others, J. Phys. Chem. Ref. Data 19
// (1990) 763; Fenghour, Wakeham and Vesovic, J. Phys. Chem. Ref. Data 27 (1998) 31.
Real CO2Viscosity(const RealFluidConstants&, const TransportState& state) {
  const Real t = state.T;
  const Real rho = state.Density;
  if (state.P > kHighestTransportPressure) WarnOfPressure("P <= 100 MPa", state.HelpTopic);
  if (t < 200 || t > 1500) {
    WarnOfTemperature(t, "200 K <= T <= 1500 K", " for the viscosity of CarbonDioxide", state.HelpTopic);
  }

  const Real cross_section = std::exp(
      Polynomial(std::log(t / kEpsK), {0.235156L, -0.491266L, 0.05211155L, 0.05347906L, -0.01537102L}));
  const Real gas = 1.00697L * std::sqrt(t) / cross_section +
                   Polynomial(rho, {0, 0.0036350734L, 7.209997e-5L, 0, 0, 0, 0, 3.00306e-20L});
  const Real liquid = 1 / ((1 / rho - (7.41e-4L - 3.3e-7L * t)) * (18.56L + 0.014L * t));
  return 1e-6L * std::lerp(gas, liquid, Logistic(302 - t) * Logistic(rho - 467.689L));
}

// From the first of those papers, without its critical enhancement.
Real CO2Conductivity(const RealFluidConstants&, const TransportState& state) {
  const Real t = state.T;
  if (t < 200 || t > 1000) {
    WarnOfTemperature(t, "200 K <= T <= 1000 K", " for the conductivity of CarbonDioxide", state.HelpTopic);
  }
  if (state.P > kHighestTransportPressure) WarnOfPressure("P <= 100 MPa", state.HelpTopic);

  const Real vibration =
      t / 100 * Polynomial(100 / t, {0.02387869L, 4.350794L, -10.33404L, 7.98159L, -1.940558L});
  const Real internal = 0.4L * (1 + std::exp(-183.5L / t) * vibration);
  const Real cross_section =
      Polynomial(kEpsK / t, {0.4226159L, 0.6280115L, -0.5387661L, 0.6735941L, 0, 0, -0.4362677L, 0.2255388L});
  const Real dilute = 0.475598L * std::sqrt(t) * (1 + internal) / cross_section;
  return 1e-3L *
         (dilute + Polynomial(state.Density, {0, 0.02447164L, 8.705605e-5L, -6.54795e-8L, 6.594919e-11L}));
}

}  // namespace

std::unique_ptr<RealFluidModel> NewCarbonDioxideFluid() {
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = 8.37304456L,
                           .Tau = -3.70454304L,
                           .LogTau = 2.5L,
                           .PlanckEinstein = {{1.99427042L, 3.15163L},
                                              {0.62105248L, 6.1119L},
                                              {0.41195293L, 6.77708L},
                                              {1.04028922L, 11.32384L},
                                              {0.08327678L, 27.08792L}}}}},
      .Residual = {.Powers = kPowers, .Gaussians = kGaussians, .NonAnalytic = kNonAnalytic},
      .SatPressure = {.Form = AncillaryForm::Wagner,
                      .Terms = {{-7.0602087L, 1}, {1.9391218L, 1.5L}, {-1.6463597L, 2}, {-3.2995634L, 4}}},
      .SatLiquidDensity = {.Form = AncillaryForm::Exponential,
                           .Terms = {{1.9245108L, 0.34L},
                                     {-0.62385555L, 0.5L},
                                     {-0.32731127L, 1.666666667L},
                                     {0.39245142L, 1.8333333333L}},
                           .Tc = 304.1282L,
                           .Refine = Refinement::Always},
      .SatVaporDensity = {.Form = AncillaryForm::Exponential,
                          .Terms = {{-1.7074879L, 0.34L},
                                    {-0.8227467L, 0.5L},
                                    {-4.6008549L, 1},
                                    {-10.111178L, 2.3333333333L},
                                    {-29.742252L, 4.6666666666667L}},
                          .Tc = 304.1282L,
                          .Refine = Refinement::Always},
      .SurfaceTension =
          SurfaceTensionFit{
              233.15L, 304.1L, {{0.0759675L, 1.25L}, {-0.0050913L, 2.25L}, {0.0039907L, 3.25L}}},
      .Viscosity = CO2Viscosity,
      .Conductivity = CO2Conductivity,
  });
}

}  // namespace zor
