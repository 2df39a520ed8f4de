// Methanol. De Reuck and Craven, International Thermodynamic Tables of the Fluid State 12 (1993).

#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/transport/generic_transport.h"

namespace zor {
namespace {

constexpr RealFluidConstants kFluid = {
    .Name = "Methanol",
    .OwnRow = 64,
    .GasConstant = 8.31448L,
    .MolWeight = 32.04216L,
    .Tc = 513.38L,
    .Pc = 8103.5L,
    .Vc = 1 / 281.496L,
    .TLower = 175.61L,
    .TUpper = 570,
    .PUpper = 800000,
    .PlotTLow = 200,
    .PlotTHigh = 550,
    .TTriplePoint = 175.61L,
    .HFusion = 3180,
    .DipoleMoment = 1.7L,
    .LJSigma = 3.626L,
    .LJEpsK = 481.8L,
};

// The exponentials are reduced by a point that is not quite the critical one.
constexpr Real kTauScale = 0.998480657603L;
constexpr Real kDeltaScale = 1.00863030999L;

// The factor of delta^l in exp(-(m delta')^l).
constexpr Real Decay(int l, int m = 1) { return IntegerPower(l, m * kDeltaScale); }

// clang-format off
constexpr PowerTerm kPowers[] = {
    // n                    d  t   l  c
    {-2.80062505988L,       1, 0},
    { 12.5636372418L,       1, 1},
    {-13.0310563173L,       1, 2},
    { 3.2659313406L,        1, 3},
    {-4.11425343805L,       2, 1},
    { 3.46397741254L,       2, 2},
    {-0.083644396759L,      2, 3},
    {-0.369240098923L,      2, 4},
    { 0.00313180842152L,    2, 6},
    { 0.603201474111L,      3, 0},
    {-0.231158593638L,      3, 3},
    { 0.106114844945L,      3, 4},
    {-0.0792228164995L,     4, 0},
    {-0.0000422419150975L,  4, 7},
    { 0.00758196739214L,    5, 1},
    {-0.0000244617434701L,  6, 6},
    { 0.00000115080328802L, 7, 7},
    {-12.5099747447L,       1, 1,  2, Decay(2)},
    { 27.0392835391L,       1, 2,  2, Decay(2)},
    {-21.2070717086L,       1, 3,  2, Decay(2)},
    { 6.3279947227L,        1, 4,  2, Decay(2)},
    { 14.3687921636L,       2, 1,  2, Decay(2)},
    {-28.7450766617L,       2, 2,  2, Decay(2)},
    { 18.5397216068L,       2, 3,  2, Decay(2)},
    {-3.88720372879L,       2, 5,  2, Decay(2)},
    {-4.16602487963L,       3, 1,  2, Decay(2)},
    { 5.29665875982L,       4, 2,  2, Decay(2)},
    { 0.509360272812L,      5, 1,  2, Decay(2)},
    {-3.30257604839L,       5, 2,  2, Decay(2)},
    {-0.311045210826L,      5, 4,  2, Decay(2)},
    { 0.273460830583L,      5, 5,  2, Decay(2)},
    { 0.518916583979L,      6, 2,  2, Decay(2)},
    {-0.00227570803104L,    9, 5,  2, Decay(2)},
    { 0.0211658196182L,     6, 9,  4, Decay(4)},
    {-0.0114335123221L,     6, 14, 4, Decay(4)},
    { 0.00249860798459L,    4, 19, 6, Decay(6)},
};
// clang-format on

// clang-format off
constexpr AssociationTerm kAssociations[] = {
    // n               d  p                  q   l  c
    {-8.19291988442L,  1, 3.9L * kTauScale,  6,  2, Decay(2, 2)},
    { 0.478601004557L, 1, 3.9L * kTauScale,  6,  3, Decay(3, 2)},
    {-0.444161392885L, 1, 3.9L * kTauScale,  6,  2, Decay(2, 3)},
    { 0.17962181041L,  1, 3.9L * kTauScale,  6,  4, Decay(4, 3)},
    {-0.687602278259L, 1, 3.9L * kTauScale,  6,  2, Decay(2, 4)},
    { 2.40459848295L,  3, 23.1L * kTauScale, 25, 3, Decay(3, 3)},
    {-6.88463987466L,  3, 23.1L * kTauScale, 25, 2, Decay(2, 4)},
    { 1.13992982501L,  3, 23.1L * kTauScale, 25, 4, Decay(4, 4)},
};
// clang-format on

// Fits to reference correlations.
constexpr TransportFit kLiquidConductivity = {
    290, 350, FitForm::Cubic, 1, {0.252035751L, -0.000154991163L, -7.1815759e-8L, 2.90166678e-11L}};

Real VaporPressure(const RealFluidConstants& fluid, Real t, Real) {
  const Real root = std::sqrt(fluid.Tc / t - 1);
  return fluid.Pc * std::exp(t / fluid.Tc *
                             Polynomial(root, {0, 0, -8.8738823L, 2.3698322L, -10.852598L, -0.12446396L}));
}

// Of the liquid only: an Arrhenius line with a correction for pressure.
std::optional<Real> MethanolViscosity(const RealFluidConstants&, const TransportState& state) {
  if (state.Quality > 0) return NoDataForConditions("Viscosity");
  const Real s = (state.T - 298.15L) / 25;
  const Real stiffness = 1000 * (79.5L + 38.5L * s);  // kPa
  return 8.203e-6L * std::exp(1251.4L / state.T) *
         RaiseToPower((stiffness + state.P) / (stiffness + 101.3L), 0.441L + 0.239L * s);
}

}  // namespace

std::unique_ptr<RealFluidModel> NewMethanolFluid() {
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = 7.41125248L,
                           .Tau = -2.39910683L,
                           .LogTau = 2.9007911885L,
                           .PlanckEinstein = {{10.9926773951L, 4.11978538315L},
                                              {18.3368299465L, 3.26499998052L},
                                              {-16.3660043791L, 3.76946349682L},
                                              {-6.22323476219L, 2.93149354474L},
                                              {2.80353628228L, 8.22555789084L},
                                              {1.07780989422L, 10.3162789084L},
                                              {0.9696569702L, 0.532489267209L}}}}},
      .Residual = {.Powers = kPowers, .Associations = kAssociations},
      .SatPressure = {.Formula = VaporPressure},
      .SatLiquidDensity = {.Form = AncillaryForm::Sum,
                           .Root = 3,
                           .Terms = {{1, 0},
                                     {1.8145364L, 1},
                                     {1.2703194L, 2},
                                     {-1.0182657L, 4},
                                     {2.756272L, 11},
                                     {-1.8958692L, 13}},
                           .Refine = Refinement::Always},
      .SatVaporDensity = {.Form = AncillaryForm::Exponential,
                          .Root = 3,
                          .Terms = {{-9.74320519L, 0.5L},
                                    {62.7207077L, 1},
                                    {-711.162934L, 2},
                                    {-12873.2378L, 3.5L},
                                    {9540.90636L, 4.5L},
                                    {-80622.9292L, 7.5L},
                                    {89038.0974L, 8},
                                    {-26882.7787L, 10.5L},
                                    {15339.2797L, 15},
                                    {-13918.6128L, 18},
                                    {-8774.28382L, 45},
                                    {9258.53159L, 63}},
                          .LogTr = -7361.56195L,
                          .Refine = Refinement::Always},
      .SurfaceTension =
          SurfaceTensionFit{176, 512.6L, {{0.1226257L, 1.25L}, {-0.1994044L, 2.25L}, {0.1533744L, 3.25L}}},
      .Viscosity = MethanolViscosity,
      .Conductivity = GenericConductivity({.Liquid = kLiquidConductivity}),
  });
}

}  // namespace zor
