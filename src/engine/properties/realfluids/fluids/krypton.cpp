// Krypton: a double power series, with further terms in regions around the critical point and in the liquid.

#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/fluids/rare_gas_regions.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/transport/generic_transport.h"

namespace zor {
namespace {

constexpr Real kMolWeight = 83.80423L;
constexpr RealFluidConstants kFluid = {
    .Name = "Krypton",
    .OwnRow = 87,
    .GasConstant = 8.3143L,
    .MolWeight = kMolWeight,
    .Tc = 209.433L,
    .Pc = 5510,
    .Vc = 0.0923020121839L / kMolWeight,
    .TLower = 115.77L,
    .TUpper = 800,
    .PUpper = 300000,
    .PlotTLow = 120,
    .PlotTHigh = 300,
    .TTriplePoint = 115.77L,
    .DipoleMoment = 0,
    .LJSigma = 3.655L,
    .LJEpsK = 178.9L,
};

// clang-format off
constexpr PowerTerm kPowers[] = {
    // n                  d  t
    { 0.519672502036L,    1, 0},
    { 0.0671892287122L,   2, 0},
    {-0.0966611592039L,   3, 0},
    { 0.0985470644692L,   4, 0},
    {-0.023353520661L,    5, 0},
    {-0.0051976424437L,   6, 0},
    { 0.00321933763259L,  7, 0},
    {-0.000393439324353L, 8, 0},
    {-1.27214354012L,     1, 1},
    {-0.182743415152L,    2, 1},
    { 0.719480170528L,    3, 1},
    {-0.707247719289L,    4, 1},
    { 0.355239051593L,    5, 1},
    {-0.0979500578089L,   6, 1},
    { 0.0151527112531L,   7, 1},
    {-0.00106076229105L,  8, 1},
    {-0.304195278069L,    1, 2},
    { 0.419997617309L,    2, 2},
    {-0.90001031095L,     3, 2},
    { 0.749746412235L,    4, 2},
    {-0.348439271634L,    5, 2},
    { 0.0952046091246L,   6, 2},
    {-0.0148130118037L,   7, 2},
    { 0.00105725273839L,  8, 2},
    {-0.0792034670094L,   1, 4},
    {-0.138515149378L,    2, 4},
    { 0.357408535595L,    3, 4},
    {-0.147929154234L,    4, 4},
    {-0.0393286414881L,   5, 4},
    { 0.0431757965299L,   6, 4},
    {-0.0111071649507L,   7, 4},
    { 0.000966480006008L, 8, 4},
};
// clang-format on

// The bands of density share one series, at two powers of tau.
constexpr Real kBand[] = {0.0244864819192L, -0.232946293394L,  1.01252764055L, -2.29398745191L,
                          2.98413830865L,   -2.36122615123L,   1.15973735158L, -0.346308823756L,
                          0.0577094261154L, -0.00412383441338L};
constexpr auto kLightTerms = DeltaSeries(22, kBand);
constexpr auto kDenseTerms = DeltaSeries(25.83L, kBand);

// Around the critical point.
constexpr Real kLightCritical[] = {0.000660333968685L, -0.0111509264338L, 0.06803268315L,  -0.209454082263L,
                                   0.361525829849L,    -0.354284331885L,  0.183647798821L, -0.0390212400471L};
constexpr auto kLightCriticalTerms = DeltaSeries(251, kLightCritical);
constexpr Real kDenseCritical[] = {0.906671564342L, -5.67126193851L, 15.1384788251L, -22.3410812112L,
                                   19.6765469743L,  -10.3385951624L, 3.00007260276L, -0.370875453076L};
constexpr auto kDenseCriticalTerms = DeltaSeries(251, kDenseCritical);

// These keep the Helmholtz energy continuous from one region to the next.
constexpr PowerTerm kLightOffset[] = {{-0.00293446479626L, 0, 22}};
constexpr PowerTerm kLiquidOffset[] = {{-0.00165209405399L, 0, 25.83L}};
constexpr PowerTerm kCompressedOffset[] = {{0.00165209405399L, 0, 25.83L}, {-0.00293446479626L, 0, 22}};

// The edges of the regions: D1 to D6 in delta, TA and TB in tau.
constexpr RareGasEdges kEdges = {0.3722733342L, 1.0220995683L, 2.1345139692L, 1.0110855644L,
                                 0.5617142024L, 1.3635336914L, 0.8771929825L, 1.0309278351L};
constexpr auto kRegional =
    RareGasRegions<kEdges>({kLightTerms, kDenseTerms, kLightOffset, kLiquidOffset, kCompressedOffset,
                            kLightCriticalTerms, kDenseCriticalTerms});

// The ideal-gas part, too, has terms for the liquid alone.
bool InLiquid(Real tau, Real delta) { return delta > 1.00227L && tau > 1; }

// Fits to reference correlations.
constexpr TransportFit kGasViscosity = {
    115, 800, FitForm::Cubic, 1e-12L, {-1385399.34L, 103909.186L, -52.6922995L, 0.0132070278L}};
constexpr TransportFit kLiquidViscosity = {
    115.77L, 209.4L, FitForm::Cubic, 1e-6L, {4147.1778L, -61.6380972L, 0.324717667L, -0.000590945584L}};
constexpr TransportFit kGasConductivity = {
    115, 800, FitForm::Cubic, 1, {-0.000485707648L, 3.85566806e-5L, -1.94358814e-8L, 4.81799934e-12L}};
constexpr TransportFit kLiquidConductivity = {
    115.77L, 209.4L, FitForm::Cubic, 1, {0.18826087L, -0.00092494833L, 1.28601827e-6L, -2.07327853e-9L}};

}  // namespace

std::unique_ptr<RealFluidModel> NewKryptonFluid() {
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = 7.38482804179L, .Tau = -1.9485882L, .LogTau = 1.5L},
                          {.LogTau = 0.2109553L,
                           .Powers = {{0.23120376L, -2},
                                      {-1.1304806L, -1},
                                      {2.6302873L, 0},
                                      {-2.85479759243L, 1},
                                      {1.26794773183L, 2},
                                      {-0.14551604393L, 4}},
                           .Where = InLiquid}}},
      .Residual = {.Powers = kPowers, .Regional = kRegional, .Slopes = Derivatives::ByDifferences},
      .SatPressure = {.Form = AncillaryForm::Wagner,
                      .Root = 2,
                      .Terms = {{-5.87105900208L, 2}, {1.0481128586L, 3}, {-1.27764011027L, 7}}},
      .SatLiquidDensity = {.Form = AncillaryForm::Sum,
                           .Root = 3,
                           .Terms = {{1, 0},
                                     {3.30638956777L, 1},
                                     {-20.3292732437L, 2},
                                     {101.969323909L, 3},
                                     {-252.378968606L, 4},
                                     {340.264193236L, 5},
                                     {-238.228172321L, 6},
                                     {68.1255405159L, 7}},
                           .Refine = Refinement::BelowCriticalPoint},
      .SatVaporDensity = {.Form = AncillaryForm::Exponential,
                          .Root = 3,
                          .Terms = {{4443.17984502L, 3},
                                    {335.9229618L, 4},
                                    {507.449481798L, 6},
                                    {2574.5157926L, 7},
                                    {2776.81285153L, 13},
                                    {2818.62116515L, 24}},
                          .LogTr = 4540.55481275L,
                          .Refine = Refinement::BelowCriticalPoint},
      // It agrees with those of argon and xenon at corresponding states.
      .SurfaceTension = SurfaceTensionFit{115.77L, 209.43L, {{0.0447L, 1.245L}}},
      .Viscosity = GenericViscosity({.Gas = kGasViscosity, .Liquid = kLiquidViscosity}),
      .Conductivity = GenericConductivity({.Gas = kGasConductivity, .Liquid = kLiquidConductivity}),
  });
}

}  // namespace zor
