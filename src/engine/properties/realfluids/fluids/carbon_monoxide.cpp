// Carbon monoxide: a modified Benedict-Webb-Rubin equation.

#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/ideal_gas_part.h"
#include "engine/properties/realfluids/transport/generic_transport.h"

namespace zor {
namespace {

// Assembles carbon monoxide's model from a residual table, four temperature fits for transport and
// a heat-capacity polynomial. NewCarbonMonoxideFluid turns the polynomial into an ideal-gas term
// with FromHeatCapacity, then passes everything to MakeFluid. The gas and liquid transport fits
// depend on temperature alone and are combined by GenericViscosity and GenericConductivity.
constexpr Real kMolWeight = 28.001L;
// The gas constant is the one used with this equation's coefficients and differs slightly from the
// other fluids' values, so it should not be replaced by a common one. Vc is 1 / (10.85 * 28.001) =
// 0.003292 m3/kg.
constexpr RealFluidConstants kFluid = {
    .Name = "CarbonMonoxide",
    .OwnRow = 67,
    .GasConstant = 8.31431L,
    .MolWeight = kMolWeight,
    .Tc = 132.8L,
    .Pc = 3493.5L,
    .Vc = 1 / (10.85L * kMolWeight),
    .TLower = 68.127L,
    .TUpper = 1000,
    .PUpper = 30000,
    .PlotTLow = 75,
    .PlotTHigh = 225,
    .TTriplePoint = 68.127L,
    .HFusion = 830,
    .DipoleMoment = 0.1L,
    .LJSigma = 3.69L,
    .LJEpsK = 91.7L,
};

// clang-format off
constexpr PowerTerm kPowers[] = {
    // n                  d   t     l
    {-17.2096587419L,     0,  3},
    {-3.52587374754L,     0,  4},
    { 0.464676374273L,    0,  5},
    { 1.154329895L,       1,  0},
    {-2.5329131347L,      1,  0.5L},
    { 1.71207329605L,     1,  1},
    {-1.605078802L,       1,  2},
    { 0.0959218184634L,   1,  3},
    {-0.0282508936457L,   2,  0},
    { 0.55275630753L,     2,  1},
    {-1.35534293566L,     2,  2},
    { 6.23269136678L,     2,  3},
    { 0.0153303374625L,   3,  0},
    { 0.071568593971L,    3,  1},
    {-0.0613955346596L,   3,  2},
    {-0.000764694337181L, 4,  1},
    {-0.0381073679928L,   5,  2},
    {-0.267885090951L,    5,  3},
    { 0.0280009893044L,   6,  2},
    {-0.00393677578401L,  7,  2},
    { 0.0286062461922L,   7,  3},
    {-0.00408503531555L,  8,  3},
    { 17.2096587419L,     0,  3,    2},
    { 3.52587374754L,     0,  4,    2},
    {-0.464676374273L,    0,  5,    2},
    { 12.7558323746L,     2,  3,    2},
    { 2.81088731689L,     2,  4,    2},
    {-0.464676373837L,    2,  5,    2},
    { 3.79591453245L,     4,  3,    2},
    { 1.40544365712L,     4,  4,    2},
    {-0.168541832724L,    4,  5,    2},
    { 0.957601845354L,    6,  3,    2},
    { 0.248955844623L,    6,  4,    2},
    {-0.0561806108551L,   6,  5,    2},
    { 0.0534589321097L,   8,  3,    2},
    { 0.0622389610974L,   8,  4,    2},
    { 0.00511501336085L,  8,  5,    2},
    { 0.0207792309235L,   10, 3,    2},
    {-0.000242503669185L, 10, 4,    2},
    { 0.00102300267121L,  10, 5,    2},
};
// clang-format on

// Fits to reference correlations.
constexpr TransportFit kGasViscosity = {
    70, 1000, FitForm::Cubic, 1e-12L, {-576547.397L, 79411.8719L, -68.4263959L, 0.0314239411L}};
// The terms nearly cancel: at 100 K they are 2300, -5485, 4604 and -1328, leaving 91.2, or 9.12e-5
// Pa s after scaling. Rounding the coefficients would show in the result.
constexpr TransportFit kLiquidViscosity = {
    70, 130, FitForm::Cubic, 1e-6L, {2300.46989L, -54.8510727L, 0.460421516L, -0.00132838289L}};
constexpr TransportFit kGasConductivity = {
    70, 1000, FitForm::Cubic, 1, {-0.00117227414L, 0.000105984069L, -7.25584242e-8L, 3.47769085e-11L}};
// Like the liquid viscosity, ends at 130 K, 2.8 K below Tc. At 100 K it gives 0.107 W/(m K).
constexpr TransportFit kLiquidConductivity = {
    70, 130, FitForm::Cubic, 1, {0.302805608L, -0.00220884923L, 3.4688222e-6L, -9.76386251e-9L}};

}  // namespace

// Three residual terms have d = 0 and so do not vanish at zero density by themselves. Each has a
// partner of opposite sign with l = 2, and the pair amounts to n * tau^t * (1 - exp(-delta^2)),
// which does vanish. Change one coefficient without its partner and the gas no longer becomes
// ideal at low density.
std::unique_ptr<RealFluidModel> NewCarbonMonoxideFluid() {
  // The heat capacity is in kJ/(kg K), about 1.038 at 298.15 K, hence the explicit unit.
  // Integrating it leaves two constants open, which the reference h and s at 298.15 K settle. In
  // the vapor density, LogTr offsets large terms: at 100 K the sum is 24.8 and 96.88 * ln(T/Tc) is
  // -27.5, leaving -2.66, or 0.07 of the critical density. Neither part means anything without the
  // other.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {FromHeatCapacity(kFluid,
                                           {.Unit = HeatCapacityUnit::PerKilogram,
                                            .Powers = {{1.0394L, 0},
                                                       {4.6275e-6L, 1},
                                                       {-5.7057e-8L, 2},
                                                       {1.2025e-10L, 3},
                                                       {-5.5409e-14L, 4}}},
                                           {.T = 298.15L, .P = 101.325L, .h = 8141.65L, .s = 197.3312L})},
                .Slopes = Derivatives::ByDifferences},
      .Residual = {.Powers = kPowers, .Slopes = Derivatives::ByDifferences},
      .SatPressure = {.Form = AncillaryForm::Wagner,
                      .Root = 2,
                      .Terms = {{-6.27000552237L, 2},
                                {1.799270908L, 3},
                                {-1.16588167897L, 4},
                                {-9.27630581077L, 13},
                                {186.20242319L, 25}}},
      .SatLiquidDensity = {.Form = AncillaryForm::Sum,
                           .Root = 3,
                           .Terms = {{1, 0},
                                     {-2.93727295676L, 1},
                                     {38.0209920513L, 2},
                                     {-92.2665713853L, 3},
                                     {329.828706832L, 5},
                                     {-479.216543175L, 6},
                                     {212.98817665L, 7}},
                           .Refine = Refinement::Always},
      .SatVaporDensity = {.Form = AncillaryForm::Exponential,
                          .Root = 3,
                          .Terms = {{405.315805386L, 4}, {-666.27003194L, 5}, {439.241025441L, 6}},
                          .LogTr = 96.8831781938L,
                          .Refine = Refinement::Always},
      .SurfaceTension =
          SurfaceTensionFit{
              68.1271L, kFluid.Tc, {{0.0350998L, 1.25L}, {-0.0093076L, 2.25L}, {-0.0017393L, 3.25L}}},
      .Viscosity = GenericViscosity({.Gas = kGasViscosity, .Liquid = kLiquidViscosity}),
      .Conductivity = GenericConductivity({.Gas = kGasConductivity, .Liquid = kLiquidConductivity}),
  });
}

}  // namespace zor
