// Neon.

#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/transport/generic_transport.h"

namespace zor {
namespace {

// Builds the neon model from compile-time tables, with the residual terms written out in full
// instead of taken from a shared form. In kPowers a row stands for n * delta^d * tau^t, with a
// factor exp(-delta^l) where l is given. NewNeonFluid passes the tables to MakeFluid along with
// saturation fits that do not share one temperature variable, so their coefficients cannot be
// moved between them.
constexpr Real kMolWeight = 20.179L;
// The critical density is given in mol/dm^3, so it is multiplied by the molar mass before
// inversion: 23.88 * 20.179 = 481.87 kg/m^3.
constexpr RealFluidConstants kFluid = {
    .Name = "Neon",
    .OwnRow = 55,
    .GasConstant = 8.3144L,
    .MolWeight = kMolWeight,
    .Tc = 44.49L,
    .Pc = 2680,
    .Vc = 1 / (23.88L * kMolWeight),
    .TLower = 24.56L,
    .TUpper = 700,
    .PUpper = 70000,
    .PlotTLow = 25,
    .PlotTHigh = 80,
    .TTriplePoint = 24.562L,
    .HFusion = 340,
    .DipoleMoment = 0,
    .LJSigma = 2.82L,
    .LJEpsK = 32.8L,
};

// clang-format off
constexpr PowerTerm kPowers[] = {
    // n                  d  t      l
    { 3.532653449L,       1, 0.5L},
    {-4.513954384L,       1, 0.75L},
    {-0.1524027959L,      1, 3.5L},
    { 2.188568609L,       2, 0.5L},
    {-7.44299997L,        2, 0.75L},
    { 7.755627402L,       2, 1},
    {-3.122553128L,       2, 1.5L},
    { 1.014206899L,       2, 2.5L},
    {-0.05289214086L,     3, 0.25L},
    { 0.1566849239L,      3, 0.5L},
    {-0.222852705L,       3, 2.5L},
    {-0.01410150942L,     4, 1},
    { 0.07036229719L,     4, 3},
    {-0.05882048367L,     4, 4},
    { 0.01571172741L,     4, 5},
    { 0.001292202769L,    6, 1},
    { 0.0007902035603L,   6, 5},
    {-0.0003794403616L,   6, 6},
    { 0.04652799333L,     1, 4,     3},
    { 0.04524001818L,     2, 1,     2},
    {-0.2383421991L,      2, 5,     2},
    { 0.00629359013L,     2, 8,     4},
    {-0.001272313644L,    2, 12,    6},
    {-0.000000175235256L, 2, 32,    6},
    { 0.007188419232L,    4, 10,    2},
    {-0.05403006914L,     8, 6,     2},
    { 0.07578222187L,     8, 7,     2},
    {-0.03808588254L,     8, 8,     2},
    { 0.006034022431L,    8, 9,     2},
};
// clang-format on

// Fits to reference correlations.
constexpr TransportFit kGasViscosity = {
    27, 1000, FitForm::Cubic, 1e-12L, {1522462, 132953.6L, -121.0937L, 0.05751615L}};
// At 30 K the cubic gives 100.2, or 1.0e-4 Pa s after scaling. It cannot be stretched past its
// range: at 50 K it is already negative, at -11.7.
constexpr TransportFit kLiquidViscosity = {
    25, 44, FitForm::Cubic, 1e-6L, {932.9838L, -56.47833L, 1.265551L, -0.01027686L}};
constexpr TransportFit kGasConductivity = {
    27, 1000, FitForm::Cubic, 1, {0.002920369L, 0.000201711L, -1.797972e-7L, 8.466614e-11L}};
constexpr TransportFit kLiquidConductivity = {
    26, 44, FitForm::Cubic, 1, {0.4158779L, -0.02383733L, 0.0006923518L, -7.78127e-6L}};

}  // namespace

// LogTau = 1.5 is the whole heat capacity of a monatomic gas: cp/R = 1.5 + 1 = 2.5 at any
// temperature, so no Planck-Einstein terms are needed.
std::unique_ptr<RealFluidModel> NewNeonFluid() {
  // The pressure exponents apply to T/Tc itself, so the terms do not vanish one by one at Tc; they
  // cancel to -0.0036 there, which puts the pressure at 0.9964 Pc. The liquid density uses Tc/T -
  // 1 plus LogTr * ln(T/Tc): at T = 0.75 Tc the terms total 27.13, the logarithm adds -24.89, and
  // the ratio to the critical density is 2.24. The vapor fit uses 1 - T/Tc. Exponents such as 5.0L
  // / 3 need the floating literal, as 5 / 3 is 1.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = 10.72380803L, .Tau = -16.75308709L, .LogTau = 1.5L}}},
      .Residual = {.Powers = kPowers},
      .SatPressure = {.Form = AncillaryForm::Exponential,
                      .Variable = AncillaryVariable::Tr,
                      .Terms = {{7038.592L, 0},
                                {340.0876L, -1},
                                {9463.633L, 1},
                                {-4382.367L, 1.5L},
                                {845.6158L, 2},
                                {-10888.39L, 0.5L},
                                {-2417.175L, -0.5L}}},
      .SatLiquidDensity = {.Form = AncillaryForm::Sum,
                           .Variable = AncillaryVariable::TauMinusOne,
                           .Terms = {{1, 0},
                                     {92.56541069L, 1},
                                     {-35.57640388L, 5.0L / 3},
                                     {3.4966718474L, 3},
                                     {1.216513966L, 0.325L}},
                           .LogTr = 86.52011555L},
      .SatVaporDensity = {.Form = AncillaryForm::Exponential,
                          .Terms = {{-0.00001698759L, 0},
                                    {739.0727L, 0.325L},
                                    {123.7462L, 1.5L},
                                    {-77.38572L, 2},
                                    {114.1601L, 0.5L},
                                    {-818.8142L, 1.0L / 3},
                                    {-101.4785L, 1}}},
      .SurfaceTension =
          SurfaceTensionFit{24.55L, 44.5L, {{0.0082803L, 1.25L}, {0.0173278L, 2.25L}, {-0.0027336L, 3.25L}}},
      .Viscosity = GenericViscosity({.Gas = kGasViscosity, .Liquid = kLiquidViscosity}),
      .Conductivity = GenericConductivity({.Gas = kGasConductivity, .Liquid = kLiquidConductivity}),
  });
}

}  // namespace zor
