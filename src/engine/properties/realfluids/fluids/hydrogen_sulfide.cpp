// Hydrogen sulfide. Sakoda and Uematsu, Int. J. Thermophys. 25 (2004) 709.

#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/transport/generic_transport.h"

namespace zor {
namespace {

// Provides hydrogen sulfide to the general Helmholtz-energy model as tables of constants, residual
// terms and transport fits, which NewHydrogenSulfideFluid joins with the ideal part and the
// saturation lines. The transport data cover viscosity for gas and liquid but conductivity for the
// gas alone, and no surface tension is set. Molar inputs are converted with kMolWeight where they
// are entered.
constexpr Real kMolWeight = 34.082L;
// The molar mass enters twice beyond its own field. The critical density becomes 10.2 * 34.082 =
// 347.64 kg/m^3, so Vc is about 0.002877 m^3/kg, and the heat of fusion goes from a mass to a
// molar basis, 69.7 * 34.082 = 2375.5, the basis that the other fluids use.
constexpr RealFluidConstants kFluid = {
    .Name = "HydrogenSulfide",
    .OwnRow = 88,
    .GasConstant = 8.314472L,
    .MolWeight = kMolWeight,
    .Tc = 373.37L,
    .Pc = 8962.91L,
    .Vc = 1 / (10.2L * kMolWeight),
    .TLower = 187.67L,
    .TUpper = 760,
    .PUpper = 170000,
    .PlotTLow = 250,
    .PlotTHigh = 450,
    .TTriplePoint = 187.67L,
    .HFusion = 69.7L * kMolWeight,
    .DipoleMoment = 0.9L,
    .LJSigma = 3.623L,
    .LJEpsK = 301.1L,
};

// clang-format off
constexpr PowerTerm kPowers[] = {
    // n            d   t       l
    { 0.154578L,    1,  0.241L},
    {-1.717693L,    1,  0.705L},
    {-1.595211L,    1,  1},
    { 2.046589L,    2,  0.626L},
    {-1.690358L,    2,  1.12L},
    { 0.9483623L,   2,  1.63L},
    {-0.06800772L,  3,  0.21L},
    { 0.004372273L, 4,  3.08L},
    { 3.788552e-5L, 8,  0.827L},
    {-3.68098e-5L,  9,  3.05L},
    { 8.710726e-6L, 10, 3.05L},
    { 0.6886876L,   1,  0.11L,  1},
    { 2.751922L,    1,  1.07L,  1},
    {-1.492558L,    1,  1.95L,  1},
    { 0.9202832L,   2,  0.142L, 1},
    {-0.2103469L,   5,  2.13L,  1},
    { 0.001084359L, 1,  4.92L,  2},
    { 0.03754723L,  4,  1.75L,  2},
    {-0.05885793L,  4,  3.97L,  2},
    {-0.02329265L,  3,  11.8L,  3},
    {-0.00012726L,  8,  10,     3},
    {-0.01336824L,  2,  9.83L,  4},
    { 0.01053057L,  3,  14.2L,  4},
};
// clang-format on

// Fits to reference correlations.
constexpr TransportFit kGasViscosity = {
    250, 500, FitForm::Cubic, 1e-12L, {347178.526L, 35133.5034L, 24.3161956L, -0.0224973236L}};
// At 250 K the cubic comes to about 187.7, or 1.877e-4 Pa s after the factor 1e-6. The terms are
// up to fifty times larger than their sum, so the coefficients need their full digits.
constexpr TransportFit kLiquidViscosity = {
    190, 350, FitForm::Cubic, 1e-6L, {4530.54729L, -41.9894934L, 0.135898879L, -0.000149706629L}};
constexpr TransportFit kGasConductivity = {
    213, 600, FitForm::Cubic, 1, {-0.000356779326L, 3.81635027e-5L, 3.85679428e-8L, -1.17291015e-11L}};

}  // namespace

std::unique_ptr<RealFluidModel> NewHydrogenSulfideFluid() {
  // Without Root the density exponents apply as written. At 300 K, 1 - T/Tc is 0.1965, the liquid
  // terms sum to 0.800, and exp(0.800) * 347.64 is about 774 kg/m^3. Since the exponents are
  // positive, both densities tend to the critical one at Tc. The fractions need their decimal
  // point: 5 / 6 in integers would be 0 and turn that term into a constant.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = 7.881037L,
                           .Tau = -3.20986L,
                           .LogTau = 3,
                           .PlanckEinstein = {{0.9767422L, 4.506266L}, {2.151898L, 10.15526L}}}},
                .Slopes = Derivatives::ByDifferences},
      .Residual = {.Powers = kPowers, .Slopes = Derivatives::ByDifferences},
      .SatPressure = {.Form = AncillaryForm::Wagner,
                      .Terms = {{-6.423889L, 1}, {1.699405L, 1.5L}, {-1.211219L, 2}, {-2.217591L, 4.5L}}},
      .SatLiquidDensity = {.Form = AncillaryForm::Exponential,
                           .Terms = {{2.122841L, 0.354L}, {-0.8907727L, 0.5L}, {0.1148276L, 2.5L}},
                           .Refine = Refinement::Always},
      .SatVaporDensity = {.Form = AncillaryForm::Exponential,
                          .Terms = {{-2.001663L, 0.354L},
                                    {-3.339645L, 5.0L / 6},
                                    {-0.6781599L, 1.5L},
                                    {-13.33131L, 2.5L},
                                    {-3.988066L, 25.0L / 6},
                                    {-75.23041L, 47.0L / 6}},
                          .Refine = Refinement::Always},
      .Viscosity = GenericViscosity({.Gas = kGasViscosity, .Liquid = kLiquidViscosity}),
      .Conductivity = GenericConductivity({.Gas = kGasConductivity}),
  });
}

}  // namespace zor
