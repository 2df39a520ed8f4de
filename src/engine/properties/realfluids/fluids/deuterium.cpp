// Deuterium: a modified Benedict-Webb-Rubin equation.

#include <cmath>

#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/ideal_gas_part.h"
#include "engine/properties/realfluids/transport/generic_transport.h"

namespace zor {
namespace {

constexpr Real kMolWeight = 4.0282L;
constexpr RealFluidConstants kFluid = {
    .Name = "Deuterium",
    .OwnRow = 79,
    .GasConstant = 8.31431L,
    .MolWeight = kMolWeight,
    .Tc = 38.34L,
    .Pc = 1665.3L,
    .Vc = 1 / (17.327L * kMolWeight),
    .TLower = 18.71L,
    .TUpper = 423,
    .PUpper = 320000,
    .PlotTLow = 20,
    .PlotTHigh = 60,
    .TTriplePoint = 18.71L,
    .HFusion = 199,
    .DipoleMoment = 0,
    .LJSigma = 2.948L,
    .LJEpsK = 39.3L,
};

// clang-format off
constexpr PowerTerm kPowers[] = {
    // n                  d   t     l  c
    {-1375.91106518L,     0,  3},
    { 1.11292576928L,     0,  4},
    {-0.127793487455L,    0,  5},
    { 0.0101995916346L,   1,  0},
    { 1.8848287615L,      1,  0.5L},
    {-3.42522058721L,     1,  1},
    { 0.359866167305L,    1,  2},
    { 0.637303161574L,    1,  3},
    { 0.0533740295088L,   2,  0},
    {-0.184894423373L,    2,  1},
    { 0.0146869585552L,   2,  2},
    { 364.219215029L,     2,  3},
    {-0.00399672142999L,  3,  0},
    { 0.171541157222L,    3,  1},
    { 0.30120044976L,     3,  2},
    {-0.00747894945728L,  4,  1},
    {-0.171798352545L,    5,  2},
    {-20.199046709L,      5,  3},
    { 0.073097574924L,    6,  2},
    {-0.00796849780469L,  7,  2},
    { 2.54581736637L,     7,  3},
    {-0.39512614839L,     8,  3},
    { 1375.91106518L,     0,  3,    2, 0.99988472L},
    {-1.11292576928L,     0,  4,    2, 0.99988472L},
    { 0.127793487455L,    0,  5,    2, 0.99988472L},
    { 1012.03236472L,     2,  3,    2, 0.99988472L},
    {-2.73676090815L,     2,  4,    2, 0.99988472L},
    { 0.127778754813L,    2,  5,    2, 0.99988472L},
    { 331.255732862L,     4,  3,    2, 0.99988472L},
    {-1.36822270066L,     4,  4,    2, 0.99988472L},
    { 0.419737687885L,    4,  5,    2, 0.99988472L},
    { 71.151923485L,      6,  3,    2, 0.99988472L},
    {-0.293844998675L,    6,  4,    2, 0.99988472L},
    { 0.139896432842L,    6,  5,    2, 0.99988472L},
    { 8.07600310186L,     8,  3,    2, 0.99988472L},
    {-0.0734527807061L,   8,  4,    2, 0.99988472L},
    {-0.00152106366889L,  8,  5,    2, 0.99988472L},
    { 1.15515241634L,     10, 3,    2, 0.99988472L},
    {-0.0161573650194L,   10, 4,    2, 0.99988472L},
    {-0.000304177662685L, 10, 5,    2, 0.99988472L},
};
// clang-format on

// cp/R of the ideal gas in one range of temperature.
struct HeatCapacityRange {
  std::array<Real, 7> Powers;  // T^-3 to T^3
  Real Vibration;              // the weight of a mode at 3000 K
};

constexpr HeatCapacityRange kCold = {
    {-366.2677L, 189.289L, -35.64L, 5.675028L, -0.1390138L, 0.00267895L, -1.410305e-5L}, 0};
constexpr HeatCapacityRange kMiddle = {
    {-756283, 76717.1L, -2999.595L, 58.28115L, -0.5012545L, 0.002252036L, -3.974849e-6L}, -4285.262L};
constexpr HeatCapacityRange kWarm = {
    {-1.05752e6L, 33924.78L, -351.6268L, 5.208463L, -0.004153L, 4.758919e-6L, -1.654519e-9L}, -0.07855977L};
constexpr Real kColdTau = kFluid.Tc / 40;
constexpr Real kWarmTau = kFluid.Tc / 140;
constexpr IdealGasReference kReference = {.T = 298.15L, .P = 100, .h = 847.29L, .s = 196.176029L};

IdealGasTerms TermsOf(const HeatCapacityRange& range, Region where) {
  IdealHeatCapacity cp;
  for (Real k = -3; const Real c : range.Powers) cp.Powers.push_back({c, k++});
  IdealGasTerms terms = FromIndefiniteIntegral(kFluid, cp, kReference);
  terms.PlanckEinstein = InKelvin(kFluid, {{range.Vibration, 3000}});
  terms.Where = where;
  return terms;
}

std::vector<IdealGasTerms> IdealGasRanges() {
  IdealGasTerms cold = TermsOf(kCold, [](Real tau, Real) { return tau >= kColdTau; });
  IdealGasTerms middle = TermsOf(kMiddle, [](Real tau, Real) { return tau < kColdTau && tau >= kWarmTau; });
  IdealGasTerms warm = TermsOf(kWarm, [](Real tau, Real) { return tau < kWarmTau; });
  // The entropy of the constant term alone counts from the reference temperature.
  cold.Constant += kCold.Powers[3] * std::log(kReference.T);
  JoinAt(kColdTau, cold, middle);
  JoinAt(kWarmTau, middle, warm);
  return {cold, middle, warm};
}

}  // namespace

std::unique_ptr<RealFluidModel> NewDeuteriumFluid() {
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = IdealGasRanges(), .Slopes = Derivatives::ByDifferences},
      .Residual = {.Powers = kPowers, .Slopes = Derivatives::ByDifferences},
      .SatPressure = {.Form = AncillaryForm::Wagner,
                      .Root = 2,
                      .Terms = {{-66.1943778897L, 3},
                                {483.586319533L, 4},
                                {-2050.27583195L, 5},
                                {5150.28645896L, 6},
                                {-7560.46936499L, 7},
                                {6040.47259215L, 8},
                                {-2049.12156427L, 9},
                                {58.6139169416L, 15}}},
      .SatLiquidDensity = {.Form = AncillaryForm::Sum,
                           .Root = 3,
                           .Terms = {{1, 0},
                                     {-132.074177432L, 2},
                                     {100.591087645L, 3},
                                     {-9098.16255971L, 4},
                                     {24297.9433071L, 5},
                                     {-35382.3197337L, 6},
                                     {22238.1111413L, 7},
                                     {-5728.51019997L, 9},
                                     {-1243.66899921L, 23}},
                           .LogTr = -1654.4756131L,
                           .Refine = Refinement::Always},
      .SatVaporDensity = {.Form = AncillaryForm::Exponential,
                          .Root = 3,
                          .Terms = {{-1.90520013096L, 1},
                                    {-6.94715084644L, 4},
                                    {-697.947256978L, 23},
                                    {750.455022888L, 24}}},
      .Viscosity = GenericViscosity({}),
      .Conductivity = GenericConductivity({}),
  });
}

}  // namespace zor
