// n-Hexane: a Benedict-Webb-Rubin equation.

#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/ideal_gas_part.h"
#include "engine/properties/realfluids/transport/generic_transport.h"

namespace zor {
namespace {

// Sets up n-hexane from a modified Benedict-Webb-Rubin equation written in reduced variables, with
// saturation curves and cubic transport fits beside it. NewNHexaneFluid passes the tables to
// MakeFluid and integrates the ideal-gas heat capacity from a fixed reference state. The molar
// mass enters the critical volume too, so it affects the density scale and not just the conversion
// between molar and mass units.
constexpr Real kMolWeight = 86.172L;
// Vc is 1 / (2.715922819 * 86.172), the inverse of about 234.04 kg/m3. The unusual gas constant
// belongs to this equation, so do not round it to a common value. TLower, 222.04 K, lies well
// above the triple point, 177.83 K, and the two are not interchangeable.
constexpr RealFluidConstants kFluid = {
    .Name = "n-Hexane",
    .OwnRow = 68,
    .GasConstant = 8.315952424L,
    .MolWeight = kMolWeight,
    .Tc = 507.85L,
    .Pc = 3058,
    .Vc = 1 / (2.715922819L * kMolWeight),
    .TLower = 222.04L,
    .TUpper = 644,
    .PUpper = 55000,
    .PlotTLow = 250,
    .PlotTHigh = 550,
    .TTriplePoint = 177.83L,
    .HFusion = 13100,
    .DipoleMoment = 0,
    .LJSigma = 5.949L,
    .LJEpsK = 399.3L,
};

// clang-format off
constexpr PowerTerm kPowers[] = {
    // n                  d  t  l  c
    { 2.61128818398L,     0, 3},
    { 0.45139678077L,     1, 0},
    {-0.783362300734L,    1, 1},
    {-1.08785843809L,     1, 3},
    { 0.124906986929L,    1, 4},
    {-0.0155020819852L,   1, 5},
    { 0.42399441457L,     2, 0},
    {-0.636532521368L,    2, 1},
    {-0.0524764104726L,   2, 2},
    { 0.0120405133154L,   5, 1},
    { 0.000992632580157L, 5, 2},
    {-2.61128818398L,     0, 3, 2, 0.42752599L},
    {-0.558196781075L,    2, 3, 2, 0.42752599L},
};
// clang-format on

// Fits to reference correlations.
constexpr TransportFit kGasViscosity = {
    222.01L, 644, FitForm::Cubic, 1e-12L, {299966.55L, 18651.6701L, 5.78529751L, -0.00512112666L}};
// The scale is 1e-6 here but 1e-12 for the gas. At 300 K the cubic gives about 300.4, or 3.0e-4 Pa
// s.
constexpr TransportFit kLiquidViscosity = {
    222, 505, FitForm::Cubic, 1e-6L, {4165.71228L, -26.769169L, 0.0601789432L, -4.63220956e-5L}};
// Covers the full span from TLower to TUpper, to the nearest kelvin.
constexpr TransportFit kGasConductivity = {
    222, 644, FitForm::Cubic, 1, {0.00729045157L, -5.05301974e-5L, 2.84456812e-7L, -1.41911673e-10L}};
// Terms of opposite sign largely cancel, leaving about 0.119 W/(m K) at 300 K, so the digits
// matter. The fit stops at 505 K, almost 3 K below Tc.
constexpr TransportFit kLiquidConductivity = {
    222, 505, FitForm::Cubic, 1, {0.288516752L, -0.000904336167L, 1.40077031e-6L, -8.84664601e-10L}};

}  // namespace

// The first term of kPowers has d = 0 and is cancelled at zero density by the term with the same
// coefficient, opposite sign and an exponential factor. Keep the two equal in size. At delta = 1
// and tau = 1 the pair leaves 2.6113 * (1 - 0.6521), about 0.908.
std::unique_ptr<RealFluidModel> NewNHexaneFluid() {
  // The heat capacity names no unit; its polynomial gives about 17.15 at 298.15 K, which is cp
  // over the gas constant. For the vapour pressure at that temperature, the Wagner sum is about
  // -2.945, times Tc/T about -5.017, which gives 20.3 kPa.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {FromHeatCapacity(kFluid,
                                           {.Powers = {{14.98189L, 0},
                                                       {-0.06297024L, 1},
                                                       {0.0003703404L, 2},
                                                       {-5.289704e-7L, 3},
                                                       {2.589765e-10L, 4}}},
                                           {.T = 298.15L, .P = 101.325L, .h = 31286.953L, .s = 91.449L})},
                .Slopes = Derivatives::ByDifferences},
      .Residual = {.Powers = kPowers, .Slopes = Derivatives::ByDifferences},
      .SatPressure = {.Form = AncillaryForm::Wagner,
                      .Root = 2,
                      .Terms = {{-8.35955469293L, 2},
                                {6.72656762496L, 3},
                                {-13.704280473L, 4},
                                {12.0770395265L, 5},
                                {-9.07486800833L, 8},
                                {-107.553828218L, 26}}},
      .SatLiquidDensity = {.Form = AncillaryForm::Sum,
                           .Root = 3,
                           .Terms = {{0.788251033L, 0}, {3.28936075L, 1}, {-2.48167821L, 2}, {2.2676225L, 3}},
                           .Refine = Refinement::Always},
      .SatVaporDensity = {.Form = AncillaryForm::Exponential,
                          .Root = 3,
                          .Terms = {{-13.9741253403L, 2},
                                    {-32.5619125064L, 5},
                                    {-39.5259820129L, 13},
                                    {-114.576263027L, 24}},
                          .LogTr = -19.4685887152L,
                          .Refine = Refinement::IfSmall},
      .SurfaceTension =
          SurfaceTensionFit{
              177.83L, kFluid.Tc, {{0.0522937L, 1.25L}, {0.0061685L, 2.25L}, {-0.0035869L, 3.25L}}},
      .Viscosity = GenericViscosity({.Gas = kGasViscosity, .Liquid = kLiquidViscosity}),
      .Conductivity = GenericConductivity({.Gas = kGasConductivity, .Liquid = kLiquidConductivity}),
  });
}

}  // namespace zor
