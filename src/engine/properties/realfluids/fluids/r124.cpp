// R124, 1-chloro-1,2,2,2-tetrafluoroethane.

#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/transport/refrigerant_transport.h"

namespace zor {
namespace {

// Describes R124 by a Helmholtz energy equation with its ideal-gas part written out directly, and
// adds saturation, surface-tension and transport fits. The factory passes these tables to
// MakeFluid, which returns the finished model. Transport pairs a dilute-gas fit with a hard-sphere
// description of the liquid, and the viscosity and conductivity models take the same hard-sphere
// numbers. Vc is written 1.0L / 560 so that the division is done in floating point; 1 / 560 would
// be integer zero.
constexpr RealFluidConstants kFluid = {
    .Name = "R124",
    .OwnRow = 86,
    .GasConstant = 8.314471L,
    .MolWeight = 136.475L,
    .Tc = 395.425L,
    .Pc = 3624.295L,
    .Vc = 1.0L / 560,
    .TLower = 100,
    .TUpper = 450,
    .PUpper = 40000,
    .PlotTLow = 125,
    .PlotTHigh = 450,
    .TTriplePoint = 74,
    .DipoleMoment = 1.469L,
    .LJSigma = 5.501L,
    .LJEpsK = 275.8L,
};

// clang-format off
constexpr PowerTerm kPowers[] = {
    // n             d   t       l
    {-0.01262962L,   1,  2},
    { 2.168373L,     1,  0.5L},
    {-3.330033L,     1,  1},
    { 0.1610361L,    2,  0.5L},
    {-9.666145e-5L,  2,  2.5L},
    { 0.0119131L,    3,  -1},
    {-0.002880217L,  5,  1},
    { 0.001681346L,  6,  0},
    { 1.594968e-5L,  8,  -0.5L},
    { 0.1289674L,    2,  1.5L,   1},
    { 1.182213e-5L,  12, 1,      1},
    {-0.4713997L,    1,  2.5L,   2},
    {-0.2412873L,    1,  -0.25L, 2},
    { 0.6868066L,    1,  1,      2},
    {-0.08621095L,   1,  5,      2},
    { 4.728645e-6L,  15, 2,      2},
    { 0.01487933L,   3,  15,     3},
    {-0.03001338L,   3,  20,     3},
    { 0.001849606L,  4,  15,     4},
    { 0.0004126073L, 9,  45,     4},
};
// clang-format on

// Fits to reference correlations.
constexpr TransportFit kGasViscosity = {
    160, 440, FitForm::Cubic, 1e-12L, {698038.227L, 28974.6493L, 40.3867853L, -0.0509078452L}};
// Unlike the viscosity fit, which is scaled by 1e-12 to reach Pa s, this one has a scale of 1 and
// yields W/(m K) directly. At 300 K the cubic gives about 0.0120.
constexpr TransportFit kGasConductivity = {
    120, 450, FitForm::Cubic, 1, {0.000435745453L, 4.28699666e-6L, 1.3053471e-7L, -5.55460943e-11L}};
// Passed to both RefrigerantViscosity and RefrigerantConductivity, so adjusting a number to
// improve one property also moves the other.
constexpr HardSphereLiquid kHardSpheres = {{68.27L, -15.83L, 0}, {1.7L, 0.7L}};

}  // namespace

// In the ideal part, Constant and the Tau coefficient just set the zero points of entropy and
// enthalpy, because they drop out of the second derivative that gives heat capacity. LogTau and
// Powers carry the heat capacity: at 300 K they give cv/R of about 10.96, so cp/R is about 11.96.
std::unique_ptr<RealFluidModel> NewR124Fluid() {
  // Root = 2 halves the vapour-pressure exponents, so the entries 2, 3 and 4 stand for powers 1,
  // 1.5 and 2 of 1 - T/Tc. The density fits use thirds instead, so a term can't be copied between
  // the tables without converting its exponent.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = -11.669406L,
                           .Tau = 9.8760443L,
                           .LogTau = 2.175638L,
                           .Powers = {{-7.389735L, -1}, {0.8736831L, -2}, {-0.1115133L, -3}}}}},
      .Residual = {.Powers = kPowers},
      .SatPressure = {.Form = AncillaryForm::Wagner,
                      .Root = 2,
                      .Terms = {{0.00140634525829L, 1},
                                {-7.55254401645L, 2},
                                {2.65472638735L, 3},
                                {-3.09029549774L, 4},
                                {2.75832032779L, 5},
                                {-3.75832852856L, 6},
                                {-4.38424018497L, 15},
                                {-320.196465624L, 24},
                                {334.477789413L, 25}}},
      .SatLiquidDensity = {.Form = AncillaryForm::Sum,
                           .Root = 3,
                           .Terms = {{1, 0},
                                     {1.74882870619L, 1},
                                     {0.949067328957L, 2},
                                     {-1.11621079817L, 5},
                                     {1.48079339285L, 6},
                                     {-0.291892223155L, 10}},
                           .Refine = Refinement::Always},
      .SatVaporDensity = {.Form = AncillaryForm::Exponential,
                          .Root = 3,
                          .Terms = {{-0.763575811884L, 1},
                                    {-12.0571916705L, 2},
                                    {454.149416628L, 4},
                                    {-3122.82329407L, 5},
                                    {10527.8490896L, 6},
                                    {-20815.0923632L, 7},
                                    {24519.8344454L, 8},
                                    {-16000.9273345L, 9},
                                    {4448.10597005L, 10},
                                    {-132.784817228L, 22}},
                          .Refine = Refinement::Always},
      .SurfaceTension = SurfaceTensionFit{kFluid.TLower, kFluid.Tc, {{0.05219L, 1.203L}}},
      .Viscosity = RefrigerantViscosity(kGasViscosity, kHardSpheres),
      .Conductivity = RefrigerantConductivity(kGasConductivity, kHardSpheres),
  });
}

}  // namespace zor
