// Oxygen. Schmidt and Wagner, Fluid Phase Equilib. 19 (1985) 175.

#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/transport/air_transport.h"

namespace zor {
namespace {

// Builds the oxygen model from compile-time tables. The residual part is made of power terms only:
// first plain ones with no l, then groups damped by exp(-delta^2) and exp(-delta^4).
// NewOxygenFluid gives them to MakeFluid with the ideal-gas and saturation data, and passes
// separate viscosity and conductivity tables to the transport functions. Those tables use the same
// row type as the equation of state but are not part of it.
constexpr RealFluidConstants kFluid = {
    .Name = "Oxygen",
    .OwnRow = 31,
    .GasConstant = 8.31434L,
    .MolWeight = 31.9988L,
    .Tc = 154.581L,
    .Pc = 5043,
    .Vc = 1 / 436.1436L,
    .TLower = 54.36L,
    .TUpper = 300,
    .PUpper = 82000,
    .PlotTLow = 60,
    .PlotTHigh = 300,
    .TTriplePoint = 54.361L,
    .HFusion = 440,
    .DipoleMoment = 0,
    .LJSigma = 3.428L,
    .LJEpsK = 118.5L,
};

// clang-format off
constexpr PowerTerm kPowers[] = {
    // n                d   t      l
    { 0.3983768749L,    1,  0},
    {-1.846157454L,     1,  1.5L},
    { 0.4183473197L,    1,  2.5L},
    { 0.02370620711L,   2,  -0.5L},
    { 0.09771730573L,   2,  1.5L},
    { 0.03017891294L,   2,  2},
    { 0.02273353212L,   3,  0},
    { 0.01357254086L,   3,  1},
    {-0.04052698943L,   3,  2.5L},
    { 0.0005454628515L, 6,  0},
    { 0.0005113182277L, 7,  2},
    { 2.953466883e-7L,  7,  5},
    {-8.687645072e-5L,  8,  2},
    {-0.2127082589L,    1,  5,     2},
    { 0.08735941958L,   1,  6,     2},
    { 0.127550919L,     2,  3.5L,  2},
    {-0.09067701064L,   2,  5.5L,  2},
    {-0.03540084206L,   3,  3,     2},
    {-0.03623278059L,   3,  7,     2},
    { 0.0132769929L,    5,  6,     2},
    {-0.0003254111865L, 6,  8.5L,  2},
    {-0.008313582932L,  7,  4,     2},
    { 0.002124570559L,  8,  6.5L,  2},
    {-0.0008325206232L, 10, 5.5L,  2},
    {-2.626173276e-5L,  2,  22,    4},
    { 0.002599581482L,  3,  11,    4},
    { 0.009984649663L,  3,  18,    4},
    { 0.002199923153L,  4,  11,    4},
    {-0.02591350486L,   4,  23,    4},
    {-0.1259630848L,    5,  17,    4},
    { 0.1478355637L,    5,  18,    4},
    {-0.01011251078L,   5,  23,    4},
};
// clang-format on

// clang-format off
constexpr PowerTerm kViscosity[] = {
    // n          d   t      l
    { 17.67L,     1,  0.05L},
    { 0.4042L,    5,  0},
    { 0.0001077L, 12, 2.1L},
    { 0.351L,     8,  0,     1},
    {-13.67L,     1,  0.5L,  2},
};
// clang-format on

// clang-format off
constexpr PowerTerm kConductivity[] = {
    // n       d   t      l
    { 6.283L,  0,  -0.9L},
    {-4.262L,  0,  -0.6L},
    { 15.31L,  1,  0},
    { 8.898L,  3,  0},
    {-0.7336L, 4,  0.3L},
    { 6.728L,  5,  4.3L,  2},
    {-4.374L,  7,  0.5L,  2},
    {-0.4747L, 10, 1.8L,  2},
};
// clang-format on

}  // namespace

// The ideal part mixes a positive and a negative power of tau, so one correction grows on cooling
// and the other on heating. The Planck-Einstein value is already reduced: 14.5066 * 154.581 is
// about 2242 K. In kConductivity the rows with d = 0 keep their value at zero density; at tau = 1
// they add up to 6.283 - 4.262 = 2.021.
std::unique_ptr<RealFluidModel> NewOxygenFluid() {
  // The two density fits write the same powers differently. The liquid has no Root, so one third
  // appears as 0.3333333333; the vapor has Root = 3, so its exponent 1 means one third and 27
  // means 9. At T = 0.875 Tc, or 135.26 K, the cube root is 0.5: the liquid sum is 1.9687, or
  // about 859 kg/m^3, and the vapor exponent is -1.573, or about 90 kg/m^3. Adding Root to the
  // liquid fit would apply the root twice.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = 9.95768889L,
                           .Tau = -6.75959023L,
                           .LogTau = 2.50042L,
                           .Powers = {{-0.00074077505597521L, 1.5L}, {-6.6493012875835e-5L, -2}},
                           .PlanckEinstein = {{1.01258L, 14.506634062401L}}}}},
      .Residual = {.Powers = kPowers},
      .SatPressure =
          {.Form = AncillaryForm::Wagner,
           .Terms = {{-6.043938L, 1}, {1.175627L, 1.5L}, {-0.994086L, 3}, {-3.456781L, 7}, {3.361499L, 9}}},
      .SatLiquidDensity =
          {.Form = AncillaryForm::Sum,
           .Terms = {{1, 0}, {1.507678L, 0.3333333333L}, {0.85810805L, 0.6666666667L}, {0.19035504L, 3}},
           .Refine = Refinement::Always},
      .SatVaporDensity = {.Form = AncillaryForm::Exponential,
                          .Root = 3,
                          .Terms = {{-1.498431L, 1},
                                    {-2.116826L, 2},
                                    {-0.905713L, 3},
                                    {-5.65999L, 5},
                                    {-18.90964L, 12},
                                    {-53.780774L, 27}},
                          .Refine = Refinement::Always},
      .SurfaceTension =
          SurfaceTensionFit{54.4L, 154.5L, {{0.0382261L, 1.25L}, {0.0056313L, 2.25L}, {-0.0077405L, 3.25L}}},
      .Viscosity = LJViscosity(kViscosity),
      .Conductivity = LJConductivity(1.036L, kConductivity),
  });
}

}  // namespace zor
