// R22, chlorodifluoromethane.

#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/transport/refrigerant_transport.h"

namespace zor {
namespace {

// Builds the R22 model from one table of constants handed to MakeFluid. The ideal-gas and residual
// terms together define the reduced Helmholtz energy, while the ancillary curves approximate
// saturation pressure and densities as functions of temperature. Surface tension and the two
// transport properties are separate correlations beside that equation. Temperatures are in K, Pc
// is in kPa and Vc is in m³/kg, so the reducing density is 520 kg/m³. The tables are compile-time
// constants, so the factory needs no earlier set-up call.
constexpr RealFluidConstants kFluid = {
    .Name = "R22",
    .OwnRow = 57,
    .GasConstant = 8.31451L,
    .MolWeight = 86.4686L,
    .Tc = 369.28L,
    .Pc = 4988.5L,
    .Vc = 1.0L / 520,
    .TLower = 116,
    .TUpper = 550.001L,
    .PUpper = 200000,
    .PlotTLow = 200,
    .PlotTHigh = 500,
    .TTriplePoint = 115.73L,
    .HFusion = 4120,
    .DipoleMoment = 1.4L,
    .LJSigma = 4.666L,
    .LJEpsK = 284.7L,
};

// clang-format off
constexpr PowerTerm kPowers[] = {
    // n                  d   t      l
    { 0.2959920181L,      1,  0},
    {-1.151392173L,       1,  1.5L},
    { 0.5259746924L,      2,  0},
    {-0.6644393736L,      2,  0.5L},
    { 0.1723481086L,      2,  1.5L},
    {-0.0001158525163L,   5,  3},
    { 0.0003803104348L,   7,  0},
    { 0.000004119291557L, 8,  2.5L},
    {-0.2267374456L,      1,  2.5L,  1},
    { 0.01433024764L,     3,  3.5L,  1},
    {-0.1392978541L,      4,  1.5L,  1},
    {-0.11722214168L,     5,  -0.5L, 1},
    { 0.2003394173L,      5,  0,     1},
    {-0.20978574485L,     1,  4,     2},
    { 0.01284497611L,     1,  6,     2},
    { 0.001724693488L,    9,  4,     2},
    {-0.0005663667308L,   10, 2,     2},
    { 0.00001485459957L,  12, 2,     2},
    {-0.0005691734346L,   1,  12,    3},
    { 0.008341057068L,    3,  15,    3},
    {-0.02526287501L,     3,  18,    3},
    { 0.001185506149L,    6,  36,    4},
};
// clang-format on

// Fits to reference correlations.
constexpr TransportFit kGasViscosity = {
    220, 440, FitForm::Kinetic, 1e-12L, {6.1943e-7L, 0.000239551L, -0.00760574L}};
constexpr TransportFit kGasConductivity = {
    220, 645, FitForm::Cubic, 1, {0.00447713622L, -3.22072549e-5L, 2.18854781e-7L, -1.4245889e-10L}};
// Viscosity and conductivity both take these constants, so a change made for one property moves
// the other too.
constexpr HardSphereLiquid kHardSpheres = {{51.8L, -38.31L, 22.85L}, {1.62L, 0.44L}};

}  // namespace

std::unique_ptr<RealFluidModel> NewR22Fluid() {
  // In the vapor density, LogTr and the cubic term nearly cancel. With x the cube root of 1 -
  // T/Tc, ln Tr starts as -x³, so the net cubic coefficient near Tc is 90.55 - 92.60 = -2.05.
  // Change these two together and keep their digits. The liquid sum starts with {1, 0}, so at Tc,
  // where x is 0, it gives exactly the critical density.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = -11.88291821L,
                           .Tau = 8.09245192L,
                           .LogTau = 3.00671581L,
                           .PlanckEinstein = {{2.22706659L, 1.55580861L},
                                              {1.87129085L, 2.82862148L},
                                              {3.9321463L, 4.82421333L},
                                              {1.10074668L, 11.392964L}}}}},
      .Residual = {.Powers = kPowers},
      .SatPressure = {.Form = AncillaryForm::Wagner,
                      .Terms = {{-7.12505905806L, 1},
                                {2.13594632671L, 1.5L},
                                {-1.85470171486L, 2},
                                {-3.18937899429L, 4.5L},
                                {7.65063249703L, 12.5L}}},
      .SatLiquidDensity = {.Form = AncillaryForm::Sum,
                           .Root = 3,
                           .Terms = {{1, 0},
                                     {1.66782802662L, 1},
                                     {1.10000518217L, 2},
                                     {-0.625414021491L, 3},
                                     {0.573361957841L, 4},
                                     {0.20527063112L, 13}},
                           .Refine = Refinement::Always},
      .SatVaporDensity = {.Form = AncillaryForm::Exponential,
                          .Root = 3,
                          .Terms = {{-1.69481229867L, 1},
                                    {-2.25856327934L, 2},
                                    {90.5505883904L, 3},
                                    {33.6728099593L, 6},
                                    {13.5492947722L, 7},
                                    {38.956980898L, 11},
                                    {17.6998069847L, 24}},
                          .LogTr = 92.6025375349L,
                          .Refine = Refinement::Always},
      .SurfaceTension = SurfaceTensionFit{kFluid.TLower, kFluid.Tc, {{0.061918L, 1.2348L}}},
      .Viscosity = RefrigerantViscosity(kGasViscosity, kHardSpheres),
      .Conductivity = RefrigerantConductivity(kGasConductivity, kHardSpheres),
  });
}

}  // namespace zor
