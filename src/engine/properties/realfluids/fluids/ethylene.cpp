// Ethylene. Jahangiri, Jacobsen, Stewart and McCarty, J. Phys. Chem. Ref. Data 15 (1986) 593.

#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/transport/generic_transport.h"

namespace zor {
namespace {

// Describes ethylene as data for the general Helmholtz-energy model. NewEthyleneFluid hands the
// constants, the residual terms and the transport fits to MakeFluid, together with an ideal part
// written directly as Helmholtz terms, so no reference state has to be given. The saturation
// densities run on Tc/T - 1 instead of 1 - T/Tc, and their coefficients hold for that variable
// alone. The critical density is entered directly in kg/m^3, which makes Vc = 1 / 214.164236,
// about 0.004669 m^3/kg.
constexpr RealFluidConstants kFluid = {
    .Name = "Ethylene",
    .OwnRow = 34,
    .GasConstant = 8.31434L,
    .MolWeight = 28.054L,
    .Tc = 282.3452L,
    .Pc = 5040.1L,
    .Vc = 1 / 214.164236L,
    .TLower = 104,
    .TUpper = 450,
    .PUpper = 260000,
    .PlotTLow = 160,
    .PlotTHigh = 400,
    .TTriplePoint = 103.99L,
    .HFusion = 3350,
    .DipoleMoment = 0,
    .LJSigma = 4.163L,
    .LJEpsK = 224.7L,
};

// clang-format off
constexpr PowerTerm kPowers[] = {
    // n                  d  t      l
    { 3.24893703388L,     1, 0.5L},
    {-10.1727886161L,     1, 1},
    { 7.38660405252L,     1, 1.25L},
    {-1.56891635862L,     1, 1.75L},
    {-0.0888451428662L,   1, 4},
    { 0.0602106814262L,   2, 2},
    { 0.107832458846L,    2, 4},
    {-0.0200402521069L,   2, 5},
    { 0.00195049141244L,  2, 6},
    { 0.0671800640346L,   3, 0.25L},
    {-0.0420045146918L,   3, 3},
    {-0.00162050762577L,  4, 0.25L},
    { 0.000555515679497L, 6, 0.5L},
    { 0.00075836711463L,  6, 2.5L},
    {-0.000287854402074L, 6, 3},
    { 0.06258987063L,     1, 0.5L,  3},
    {-0.0641843116L,      1, 1,     3},
    {-0.1368693752L,      2, 0.5L,  2},
    { 0.517920766L,       2, 2,     2},
    {-0.3026331319L,      2, 4,     2},
    { 0.7757213872L,      2, 3,     4},
    {-2.639890864L,       2, 4,     4},
    { 2.927563554L,       2, 5,     4},
    {-1.066267599L,       2, 6,     4},
    {-0.0538047154L,      2, 2,     6},
    { 0.127792108L,       2, 3,     6},
    {-0.0745015231L,      2, 4,     6},
    {-0.01624304356L,     3, 1.5L,  3},
    { 0.1476032429L,      4, 0.5L,  2},
    {-0.2003910489L,      4, 1.5L,  2},
    { 0.2926905618L,      4, 4,     2},
    {-0.1389040901L,      4, 5,     2},
    { 5.913513541L,       4, 1,     4},
    {-38.0037013L,        4, 2,     4},
    { 96.9194057L,        4, 3,     4},
    {-122.6256839L,       4, 4,     4},
    { 77.02379476L,       4, 5,     4},
    {-19.22684672L,       4, 6,     4},
    {-0.003800045701L,    8, 0.5L,  2},
    { 0.01118003813L,     8, 1,     2},
    { 0.002945841426L,    8, 5,     2},
};
// clang-format on

// Fits to reference correlations.
constexpr TransportFit kGasViscosity = {
    169, 475, FitForm::Cubic, 1e-12L, {898171.076L, 26763.4632L, 26.2706712L, -0.0343960291L}};
// The factor 1e-6 brings the cubic to Pa s, while the gas fit needs 1e-12. At 200 K the terms are
// 2512.1 - 6014.6 + 5105.8 - 1487.0 = 116.3, so the viscosity is 1.163e-4 Pa s. The small result
// is left over from large terms that cancel, so rounding the coefficients would spoil it.
constexpr TransportFit kLiquidViscosity = {
    110, 270, FitForm::Cubic, 1e-6L, {2512.11801L, -30.0730496L, 0.127643888L, -0.000185869794L}};
// The factor is 1 because the cubic already yields W/(m K): at 300 K it comes to about 0.0211.
constexpr TransportFit kGasConductivity = {
    169, 475, FitForm::Cubic, 1, {0.00436390099L, -2.40047027e-5L, 2.89219711e-7L, -7.56554545e-11L}};
// The liquid fits stop at 270 K, about 12 K below the critical temperature. This one starts at 104
// K, the lower limit of the equation, whereas the liquid viscosity starts at 110 K.
constexpr TransportFit kLiquidConductivity = {
    104, 270, FitForm::Cubic, 1, {0.371625786L, -0.00120282073L, 2.7440114e-7L, 7.54146841e-10L}};

}  // namespace

// The ideal part follows the molecule. LogTau = 3 stands for translation and rotation, a heat
// capacity cv/R of 3, and the twelve Planck-Einstein terms of weight 1 match the 3 * 6 - 6 = 12
// vibrations of a six-atom molecule. Their second numbers are characteristic temperatures divided
// by Tc: 4.2093 * 282.3452 is about 1188 K. A changed Tc would therefore shift the vibrations too.
std::unique_ptr<RealFluidModel> NewEthyleneFluid() {
  // At 200 K the density variable is 282.3452 / 200 - 1 = 0.4117, and Root = 3 divides the
  // exponents by three. The vapor terms alone sum to about 7.74; LogTr adds 31.805 * ln(0.70835) =
  // -10.97, and exp(-3.23) times the critical density is about 8.5 kg/m^3, so LogTr and the terms
  // form one fit. In the liquid sum, the tiny term with exponent -1 grows without bound towards
  // Tc. The surface tension keeps the critical temperature of its own fit, 282.34 K.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = 8.68775974L,
                           .Tau = -4.47964237L,
                           .LogTau = 3,
                           .PlanckEinstein = {{1, 15.420510584207L},
                                              {1, 15.812902955319L},
                                              {1, 15.828190969777L},
                                              {1, 15.23195840588L},
                                              {1, 8.270815822263L},
                                              {1, 7.3586309595488L},
                                              {1, 6.8388384679463L},
                                              {1, 6.2986619570653L},
                                              {1, 5.2132129304837L},
                                              {1, 4.8361085738309L},
                                              {1, 4.8055325449131L},
                                              {1, 4.2092999810161L}}}}},
      .Residual = {.Powers = kPowers},
      .SatPressure = {.Form = AncillaryForm::Wagner,
                      .Terms = {{-6.373572165L, 1},
                                {1.363317303L, 1.5L},
                                {-0.319726907L, 2},
                                {-1.157656259L, 3},
                                {-1.899024189L, 5.5L}}},
      .SatLiquidDensity = {.Form = AncillaryForm::Sum,
                           .Variable = AncillaryVariable::TauMinusOne,
                           .Root = 3,
                           .Terms = {{1, 0},
                                     {-0.000002973241426L, -1},
                                     {-1.759597892L, 1},
                                     {1.297770957L, 2},
                                     {-1.735448063L, 4},
                                     {0.9422348274L, 5},
                                     {-0.04226244872L, 8},
                                     {3.131180969L, 0.975L}},
                           .Refine = Refinement::BelowCriticalPoint},
      .SatVaporDensity = {.Form = AncillaryForm::Exponential,
                          .Variable = AncillaryVariable::TauMinusOne,
                          .Root = 3,
                          .Terms = {{-1.722832379L, 1},
                                    {19.03195837L, 3},
                                    {30.38649257L, 4},
                                    {-41.14655232L, 5},
                                    {12.75383046L, 7},
                                    {-3.767668608L, 8}},
                          .LogTr = 31.80542637L,
                          .Refine = Refinement::Always},
      .SurfaceTension =
          SurfaceTensionFit{104, 282.34L, {{0.0534828L, 1.25L}, {-0.0132207L, 2.25L}, {0.0199706L, 3.25L}}},
      .Viscosity = GenericViscosity({.Gas = kGasViscosity, .Liquid = kLiquidViscosity}),
      .Conductivity = GenericConductivity({.Gas = kGasConductivity, .Liquid = kLiquidConductivity}),
  });
}

}  // namespace zor
