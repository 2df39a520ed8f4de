// Xenon: a double power series, with further terms in regions around the critical point and in the liquid.

#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/fluids/rare_gas_regions.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/transport/generic_transport.h"

namespace zor {
namespace {

constexpr RealFluidConstants kFluid = {
    .Name = "Xenon",
    .OwnRow = 75,
    .GasConstant = 8.3143L,
    .MolWeight = 131.3L,
    .Tc = 289.74L,
    .Pc = 5840,
    .Vc = 1.0L / 1099,
    .TLower = 161.4L,
    .TUpper = 800,
    .PUpper = 350000,
    .PlotTLow = 170,
    .PlotTHigh = 350,
    .TTriplePoint = 161.36L,
    .HFusion = 1810,
    .DipoleMoment = 0,
    .LJSigma = 4.047L,
    .LJEpsK = 231,
};

// clang-format off
constexpr PowerTerm kPowers[] = {
    // n                     d  t
    { 0.52945739413L,        1, 0},
    {-0.27775579777218L,     2, 0},
    { 0.898340882659456L,    3, 0},
    {-1.206236553979969L,    4, 0},
    { 0.9568662192005241L,   5, 0},
    {-0.4589143197036389L,   6, 0},
    { 0.1321550780549402L,   7, 0},
    {-0.02105449264122437L,  8, 0},
    { 0.001425183614706302L, 9, 0},
    {-1.29473945013L,        1, 1},
    { 0.738519807301185L,    2, 1},
    {-2.112210424493301L,    3, 1},
    { 3.192065041604645L,    4, 1},
    {-2.667989799817102L,    5, 1},
    { 1.306594860839172L,    6, 1},
    {-0.3722327905546407L,   7, 1},
    { 0.0572052025665238L,   8, 1},
    {-0.003659280214017172L, 9, 1},
    {-0.26432338037L,        1, 2},
    {-0.431949998686017L,    2, 2},
    { 1.839021562207634L,    3, 2},
    {-3.306017443393107L,    4, 2},
    { 3.032173828350154L,    5, 2},
    {-1.579327227172876L,    6, 2},
    { 0.4729716093123763L,   7, 2},
    {-0.07593533456440171L,  8, 2},
    { 0.005068113214792276L, 9, 2},
    {-0.0825248664597L,      1, 4},
    {-0.0476769370481859L,   2, 4},
    {-0.04991434656233848L,  3, 4},
    { 0.5897053528443853L,   4, 4},
    {-0.7416777553117569L,   5, 4},
    { 0.4242960475248452L,   6, 4},
    {-0.1295395159985368L,   7, 4},
    { 0.02059079796183817L,  8, 4},
    {-0.001344988540764155L, 9, 4},
};
// clang-format on

// The bands of density share one series, at two powers of tau.
constexpr Real kBand[] = {0.02448646765175439L, -0.234995427905L,     1.030419761594433L,
                          -2.355060019685579L,  3.090534106298462L,   -2.466924377430232L,
                          1.222310544646344L,   -0.3682045223788832L, 0.06189790699982371L,
                          -0.00446204637343553L};
constexpr auto kLightTerms = DeltaSeries(22, kBand);
constexpr auto kDenseTerms = DeltaSeries(25.83L, kBand);

// Around the critical point.
constexpr Real kLightCritical[] = {0.0006603331173121266L, -0.011249016690723L,  0.06923486759553163L,
                                   -0.215030346360135L,    0.3744155922906915L,  -0.3701435546866266L,
                                   0.1935564430884801L,    -0.04148839482543743L};
constexpr Real kLightCriticalTail[] = {0.0004613286162043624L, -0.007858902071601L,  0.0483695650324947L,
                                       -0.150226680333793L,    0.261578016531853L,   -0.2585934423153145L,
                                       0.1352243643494861L,    -0.02898504296023711L};
constexpr auto kLightCriticalTerms =
    Joined(DeltaSeries(251, kLightCritical), DeltaSeries(22, kLightCriticalTail));
constexpr Real kDenseCritical[] = {0.9066713225404657L, -5.7211497654934L,   15.40598628176348L,
                                   -22.93586453615421L, 20.37808990672595L,  -10.80139317114665L,
                                   3.161940321444797L,  -0.3943244029574883L};
constexpr Real kDenseCriticalTail[] = {0.6334279102679966L, -3.9969676443858L,   10.7630863064375L,
                                       -16.02368618279267L, 14.23674774305512L,  -7.546178790801084L,
                                       2.209026799913488L,  -0.2754869116552316L};
constexpr auto kDenseCriticalTerms =
    Joined(DeltaSeries(251, kDenseCritical), DeltaSeries(22, kDenseCriticalTail));

// These keep the Helmholtz energy continuous from one region to the next.
constexpr PowerTerm kLightOffset[] = {{-0.002934457381533466L, 0, 22}};
constexpr PowerTerm kLiquidOffset[] = {{-0.001653004813692941L, 0, 25.83L}};
constexpr PowerTerm kCompressedOffset[] = {{0.001653004813692941L, 0, 25.83L},
                                           {-0.002934457381533466L, 0, 22}};

// The edges of the regions: D1 to D6 in delta, TA and TB in tau.
constexpr RareGasEdges kEdges = {0.3690271065L, 1.0131868972L, 2.1159010009L, 1.0022688917L,
                                 0.556816051L,  1.3516436688L, 0.852514919L,  1.017293998L};
constexpr auto kRegional =
    RareGasRegions<kEdges>({kLightTerms, kDenseTerms, kLightOffset, kLiquidOffset, kCompressedOffset,
                            kLightCriticalTerms, kDenseCriticalTerms});

// The ideal-gas part, too, has terms for the liquid alone.
bool InLiquid(Real tau, Real delta) { return delta > 1.011086L && tau > 1; }

// Fits to reference correlations.
constexpr TransportFit kGasViscosity = {
    120, 1500, FitForm::Cubic, 1e-12L, {-1265668, 88868.681L, -25.8867972L, 0.00278312905L}};
constexpr TransportFit kLiquidViscosity = {
    161.4L, 289.7L, FitForm::Cubic, 1e-6L, {5130.94957L, -55.0051719L, 0.208700223L, -0.000273571612L}};
constexpr TransportFit kGasConductivity = {
    200, 1500, FitForm::Cubic, 1, {-0.000526785506L, 2.26297171e-5L, -8.76875813e-9L, 1.85869434e-12L}};
constexpr TransportFit kLiquidConductivity = {
    161.4L, 289.7L, FitForm::Cubic, 1, {0.156710474L, -0.000618136589L, 7.724822e-7L, -7.3562003e-10L}};

}  // namespace

std::unique_ptr<RealFluidModel> NewXenonFluid() {
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = 6.63284367542L, .Tau = -1.4020567L, .LogTau = 1.5L},
                          {.LogTau = 0.44435064L,
                           .Powers = {{0.19264642L, -2},
                                      {-0.87538506L, -1},
                                      {2.4301208L, 0},
                                      {-2.82129622439L, 1},
                                      {1.21277456417L, 2},
                                      {-0.140134189109L, 4}},
                           .Where = InLiquid}}},
      .Residual = {.Powers = kPowers, .Regional = kRegional},
      .SatPressure =
          {.Form = AncillaryForm::Wagner,
           .Terms = {{-5.988397L, 1}, {1.358585L, 1.5L}, {-0.9018093L, 2.5L}, {2.911581105003261e-8L, 12}}},
      .SatLiquidDensity = {.Form = AncillaryForm::Sum,
                           .Root = 3,
                           .Terms = {{1, 0},
                                     {1.45719734554L, 1},
                                     {1.41168578505L, 2},
                                     {-2.60949660778L, 4},
                                     {2.53925455832L, 5}},
                           .Refine = Refinement::BelowCriticalPoint},
      .SatVaporDensity =
          {.Form = AncillaryForm::Exponential,
           .Root = 3,
           .Terms = {{-1.59929593442L, 1}, {-2.04441765307L, 2}, {-7.61503847209L, 5}, {-31.0289854685L, 15}},
           .Refine = Refinement::BelowCriticalPoint},
      .SurfaceTension =
          SurfaceTensionFit{
              kFluid.TLower, kFluid.Tc, {{0.0491907L, 1.25L}, {0.0132643L, 2.25L}, {-0.0104283L, 3.25L}}},
      .Viscosity = GenericViscosity({.Gas = kGasViscosity, .Liquid = kLiquidViscosity}),
      .Conductivity = GenericConductivity({.Gas = kGasConductivity, .Liquid = kLiquidConductivity}),
  });
}

}  // namespace zor
