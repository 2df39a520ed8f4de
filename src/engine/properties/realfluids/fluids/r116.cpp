// R116, hexafluoroethane.

#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/ideal_gas_part.h"
#include "engine/properties/realfluids/transport/generic_transport.h"

namespace zor {
namespace {

// Supplies the constants, fitted coefficients and factory for a fluid whose properties come from a
// Helmholtz energy equation. The factory hands MakeFluid an ideal-gas part derived from a
// heat-capacity series, the residual power terms, saturation-line fits, surface tension and
// gas-phase transport fits. kFluid is shared: it is the fluid's constants, an argument of the
// heat-capacity conversion and the source of Tc for the surface tension, so a change to it reaches
// several parts at once.
constexpr Real kMolWeight = 138.01L;
// The critical density is known in mol/L, so multiplying by the molar mass in g/mol gives kg/m3
// and the inverse gives Vc: 4.5069198 * 138.01 is about 622 kg/m3, or 0.001608 m3/kg. Pc is in
// kPa.
constexpr RealFluidConstants kFluid = {
    .Name = "R116",
    .OwnRow = 85,
    .GasConstant = 8.31451L,
    .MolWeight = kMolWeight,
    .Tc = 293.03L,
    .Pc = 3042,
    .Vc = 1 / (4.5069198L * kMolWeight),
    .TLower = 176,
    .TUpper = 425,
    .PUpper = 50000,
    .PlotTLow = 200,
    .PlotTHigh = 400,
    .TTriplePoint = 176,
    .DipoleMoment = 0,
    .LJSigma = 5.249L,
    .LJEpsK = 226.2L,
};

// clang-format off
constexpr PowerTerm kPowers[] = {
    // n             d  t      l
    { 2.1775273L,    1, 0.25L},
    {-5.5052198L,    1, 1},
    {-1.3675742L,    1, 3},
    {-0.81284229L,   1, 4},
    {-0.40207525L,   2, 0.25L},
    { 2.5890073L,    2, 1},
    { 1.4500537L,    2, 3.5L},
    {-1.0445036L,    3, 1.5L},
    { 0.98965288L,   3, 2.5L},
    {-0.86794888L,   4, 3},
    { 0.28240917L,   5, 3},
    { 0.04515422L,   6, 1},
    {-0.030294024L,  6, 3},
    {-0.017668398L,  7, 1},
    { 0.0020592774L, 8, 1},
    { 4.2059839L,    1, 2,     1},
    { 0.2150038L,    1, 5,     2},
    {-0.16449561L,   4, 2,     2},
    {-0.12396086L,   4, 4,     2},
    { 0.15814552L,   5, 8,     3},
    {-0.14362345L,   5, 10,    3},
    { 0.018637877L,  8, 10,    3},
    { 0.016342835L,  4, 18,    4},
};
// clang-format on

// Fits to reference correlations.
constexpr TransportFit kGasViscosity = {
    170, 1000, FitForm::Cubic, 1e-12L, {-595079.543L, 52030.7681L, -12.1655269L, -0.00199467245L}};
constexpr TransportFit kGasConductivity = {
    190, 1000, FitForm::Cubic, 1, {-0.0113243275L, 8.50872538e-5L, 6.63410819e-9L, -1.9434758e-11L}};

}  // namespace

// The heat-capacity pairs are a coefficient and a power of T in kelvin, and their sum is cp/R,
// without units. At 300 K it comes to about 12.82, which times GasConstant is roughly 106.6 J/(mol
// K). Rescaling the coefficients to another unit would therefore count R twice.
std::unique_ptr<RealFluidModel> NewR116Fluid() {
  // The saturation fits work in 1 - T/Tc, and Root = 3 divides the listed exponents by three, so
  // {78.3785283, 2} means a power of 2/3. At Tc those powers vanish: the {1, 0} term leaves the
  // liquid at the critical density, and the exponential forms give exp(0) = 1.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {FromHeatCapacity(kFluid,
                                           {.Powers = {{-34166787.86L, -3},
                                                       {787904.9649L, -2},
                                                       {-6559.250418L, -1},
                                                       {27.4009901L, 0},
                                                       {-2.6057376855e-6L, 2},
                                                       {9.7501305219e-10L, 3}}},
                                           {.T = 273.15L, .P = 1})},
                .Slopes = Derivatives::ByDifferences},
      .Residual = {.Powers = kPowers, .Slopes = Derivatives::ByDifferences},
      .SatPressure = {.Form = AncillaryForm::Exponential,
                      .Terms = {{-7.15981111L, 1},
                                {-46.8130016L, 3},
                                {17154.7725L, 6},
                                {-160157.514L, 7},
                                {604197.585L, 8},
                                {-1055775.12L, 9},
                                {708009.241L, 10}}},
      .SatLiquidDensity = {.Form = AncillaryForm::Sum,
                           .Root = 3,
                           .Terms = {{1, 0},
                                     {78.3785283L, 2},
                                     {-1249.47655L, 3},
                                     {10064.8926L, 4},
                                     {-46309.788L, 5},
                                     {129659.802L, 6},
                                     {-225321.504L, 7},
                                     {237730.944L, 8},
                                     {-139631.455L, 9},
                                     {35055.6405L, 10}},
                           .Refine = Refinement::Always},
      .SatVaporDensity = {.Form = AncillaryForm::Exponential,
                          .Root = 3,
                          .Terms = {{-1.7827806L, 1},
                                    {-16.571944L, 3},
                                    {29.2216954L, 4},
                                    {-292.660238L, 7},
                                    {581.605573L, 8},
                                    {-343.629641L, 9}}},
      .SurfaceTension = SurfaceTensionFit{161.34L, kFluid.Tc, {{0.05059375L, 1.29L}, {-0.0119435L, 2}}},
      .Viscosity = GenericViscosity({.Gas = kGasViscosity}),
      .Conductivity = GenericConductivity({.Gas = kGasConductivity}),
  });
}

}  // namespace zor
