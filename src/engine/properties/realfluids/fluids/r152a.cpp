// R152a, 1,1-difluoroethane: a 26-term equation with fractional powers of the density.

#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/transport/refrigerant_transport.h"

namespace zor {
namespace {

// Builds the R152a model from a Helmholtz equation, saturation fits and refrigerant transport
// models. The factory passes the tables to MakeFluid, with one set of hard-sphere numbers serving
// both viscosity and conductivity. Every density exponent in kPowers is at least 1, so the
// residual part vanishes at zero density and leaves the ideal gas. TLower, at 213 K, lies well
// above the triple point of 154.56 K, and the surface-tension fit starts from that same lower
// limit.
constexpr RealFluidConstants kFluid = {
    .Name = "R152a",
    .OwnRow = 58,
    .GasConstant = 8.314471L,
    .MolWeight = 66.051L,
    .Tc = 386.41L,
    .Pc = 4519.8L,
    .Vc = 1.0L / 368,
    .TLower = 213,
    .TUpper = 433.01L,
    .PUpper = 20000,
    .PlotTLow = 225,
    .PlotTHigh = 425,
    .TTriplePoint = 154.56L,
    .DipoleMoment = 2.3L,
    .LJSigma = 4.611L,
    .LJEpsK = 354.8L,
};

// clang-format off
constexpr PowerTerm kPowers[] = {
    // n                      d      t      l
    { 3.27282477979913L,      1,     1},
    {-5.25887189160385L,      1,     1.5L},
    { 0.84995106715852L,      1,     3},
    {-0.326056649432851L,     1,     5},
    { 0.147973856820353L,     2,     0.5L},
    { 0.00463200609308586L,   5,     1},
    {-0.018469303542179L,     1.9L,  8,     1},
    {-0.529265795606284L,     2.2L,  1.4L,  1},
    { 1.39788588805247L,      2.2L,  3.1L,  1},
    {-0.826528289800619L,     2.5L,  5,     1},
    { 0.603238985406408L,     3,     5.5L,  1},
    { 1.84020254678691e-10L,  3.3L,  25.5L, 1},
    { 0.019800063369089L,     4.4L,  5.2L,  1},
    { 0.0385227997762326L,    4.9L,  3.3L,  1},
    {-0.0354915684935072L,    5.3L,  3.5L,  1},
    {-0.000146266261800962L,  6.6L,  6.7L,  1},
    { 0.0000385244461907819L, 9.7L,  5.3L,  1},
    {-9.30695615881793e-8L,   13.1L, 5.7L,  1},
    { 0.0079244330574841L,    4.6L,  6.4L,  2},
    {-0.0117773096693244L,    4,     30,    3},
    { 0.0078085666143288L,    5.2L,  28.4L, 3},
    {-0.00335895387327679L,   5.3L,  8.2L,  3},
    {-0.0000905744836093298L, 13.3L, 5.9L,  3},
    { 0.00034863054677375L,   11.9L, 20.3L, 5},
    { 0.0167579895771929L,    4.1L,  27.1L, 6},
    {-0.0159255383659542L,    4.1L,  29.3L, 6},
};
// clang-format on

// Fits to reference correlations.
constexpr TransportFit kGasViscosity = {
    160, 440, FitForm::Cubic, 1e-12L, {1091025.3L, 20812.7023L, 45.3879827L, -0.0476196903L}};
// The linear coefficient is negative and the terms largely offset each other: at 300 K, 0.0156 -
// 0.0530 + 0.0717 - 0.0202 gives about 0.0141 W/(m K). The cubic shouldn't be stretched past its
// 160 to 440 K range.
constexpr TransportFit kGasConductivity = {
    160, 440, FitForm::Cubic, 1, {0.015622222L, -0.000176763511L, 7.9630193e-7L, -7.4772117e-10L}};
// The first group has a nonzero third coefficient here, so all three numbers matter when the set
// is changed.
constexpr HardSphereLiquid kHardSpheres = {{47.63L, -16.91L, 5.67L}, {1.65L, 0.75L}};

}  // namespace

// The ideal-part powers are negative powers of Tc/T, in other words rising powers of temperature.
// Together with LogTau they give cv/R of about 7.22 at 300 K, and cp/R is one more.
std::unique_ptr<RealFluidModel> NewR152aFluid() {
  // The last vapour-pressure term looks huge but has a power of 72 / 2 = 36. At 213 K, 1 - T/Tc is
  // 0.449 and the term adds about 0.00004 to the sum; at 154.56 K it would add about 1.5, so the
  // fit doesn't carry below TLower. In the vapour density, LogTr multiplies ln(T/Tc), which is
  // zero at Tc. At 300 K it adds 27.2, and the other terms bring the sum to about -2.93, or
  // roughly 19.6 kg/m3. The fractions use 2.0L / 3 because 2 / 3 would be integer zero.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = -5.969835L,
                           .Tau = 7.421932L,
                           .LogTau = 0.0434935L,
                           .Powers = {{-5.56713L, -1}, {0.436101L, -2}, {-0.0196281L, -3}}}}},
      .Residual = {.Powers = kPowers},
      .SatPressure = {.Form = AncillaryForm::Wagner,
                      .Root = 2,
                      .Terms = {{-7.45327148L, 2},
                                {2.15316333L, 3},
                                {-1.65433092L, 4},
                                {-2.95084968L, 8},
                                {-208.908493L, 31},
                                {149204765, 72}}},
      .SatLiquidDensity = {.Form = AncillaryForm::Sum,
                           .Root = 6,
                           .Terms = {{1, 0},
                                     {45.3931906L, 4},
                                     {-490.92384L, 6},
                                     {4905.17957L, 8},
                                     {-11257.9389L, 9},
                                     {9146.18119L, 10},
                                     {-3891.76428L, 12},
                                     {1547.38314L, 13}},
                           .Refine = Refinement::Always},
      .SatVaporDensity = {.Form = AncillaryForm::Exponential,
                          .Terms = {{-20.2698333L, 2.0L / 3},
                                    {-326.308568L, 4.0L / 3},
                                    {480.243917L, 5.0L / 3},
                                    {-350.558489L, 2},
                                    {-128.120129L, 16.0L / 3},
                                    {-1289618.49L, 59.0L / 3},
                                    {1565212.8L, 20},
                                    {-0.655407892L, 0.325L}},
                          .LogTr = -107.600725L},
      .SurfaceTension = SurfaceTensionFit{kFluid.TLower, kFluid.Tc, {{0.059L, 1.221L}}},
      .Viscosity = RefrigerantViscosity(kGasViscosity, kHardSpheres),
      .Conductivity = RefrigerantConductivity(kGasConductivity, kHardSpheres),
  });
}

}  // namespace zor
