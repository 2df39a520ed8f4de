// Dry air as one fluid, reduced at its maxcondentherm.
// Lemmon, Jacobsen, Penoncello and Friend, J. Phys. Chem. Ref. Data 29 (2000) 331.

#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/transport/air_transport.h"

namespace zor {
namespace {

// Describes dry air as if it were a pure substance and hands the description to MakeFluid. A
// mixture boils over a range of pressures, so NewAirHaFluid supplies two pressure curves, one for
// the bubble line and one for the dew line, where a pure fluid needs one. Both curves, the
// densities and the equation of state are reduced by the Tc, Pc and Vc of kFluid, which are not
// the true critical point; that is kept separately in MixtureCriticalPoint.
constexpr Real kMolWeight = 28.9586L;
// The reducing point lies 0.1006 K above the mixture's critical temperature but 0.98 kPa below its
// critical pressure. Swapping the two would spoil the fits, whose coefficients go with the
// reducing values. Both volumes are given in L/mol and divided by the molar mass to get m3/kg.
constexpr RealFluidConstants kFluid = {
    .Name = "Air_ha",
    .OwnRow = 74,
    .GasConstant = 8.31451L,
    .MolWeight = kMolWeight,
    .Tc = 132.6312L,
    .Pc = 3785.02L,
    .Vc = 0.0957148463298L / kMolWeight,
    .TLower = 60,
    .TUpper = 2000,
    .PUpper = 2000000,
    .PlotTLow = 70,
    .PlotTHigh = 240,
    .DipoleMoment = 0,
    .LJSigma = 3.6L,
    .LJEpsK = 103.3L,
    .PseudoPure = true,
    .MixtureCriticalPoint = CriticalPoint{132.5306L, 3786, 0.0844608861636176L / kMolWeight},
};

// clang-format off
constexpr PowerTerm kPowers[] = {
    // n                  d   t      l
    { 0.118160747229L,    1,  0},
    { 0.713116392079L,    1,  0.33L},
    {-1.61824192067L,     1,  1.01L},
    { 0.0714140178971L,   2,  0},
    {-0.0865421396646L,   3,  0},
    { 0.134211176704L,    3,  0.15L},
    { 0.0112626704218L,   4,  0},
    {-0.0420533228842L,   4,  0.2L},
    { 0.0349008431982L,   4,  0.35L},
    { 0.000164957183186L, 6,  1.35L},
    {-0.101365037912L,    1,  1.6L,  1},
    {-0.17381369097L,     3,  0.8L,  1},
    {-0.0472103183731L,   5,  0.95L, 1},
    {-0.0122523554253L,   6,  1.25L, 1},
    {-0.146629609713L,    1,  3.6L,  2},
    {-0.0316055879821L,   3,  6,     2},
    { 0.000233594806142L, 11, 3.25L, 2},
    { 0.0148287891978L,   1,  3.5L,  3},
    {-0.00938782884667L,  3,  15,    3},
};
// clang-format on

// clang-format off
constexpr PowerTerm kViscosity[] = {
    // n         d  t      l
    { 10.72L,    1, 0.2L},
    { 1.122L,    4, 0.05L},
    { 0.002019L, 9, 2.4L},
    {-8.876L,    1, 0.6L,  1},
    {-0.02916L,  8, 3.6L,  1},
};
// clang-format on

// clang-format off
constexpr PowerTerm kConductivity[] = {
    // n       d   t      l
    { 1.405L,  0,  -1.1L},
    {-1.036L,  0,  -0.3L},
    { 8.743L,  1,  0.1L},
    { 14.76L,  2,  0},
    {-16.62L,  3,  0.5L,  2},
    { 3.793L,  7,  2.7L,  2},
    {-6.142L,  7,  0.3L,  2},
    {-0.3778L, 11, 1.3L,  2},
};
// clang-format on

// Oxygen's electronic excitation, n ln(2/3 + exp(theta tau)), is n theta tau plus this term.
constexpr PlanckEinsteinTerm kExcitation = {-0.197938904L, 87.31279L, 2.0L / 3};

}  // namespace

// At 100 K the two pressure curves give about 663 kPa for the bubble line and 567 kPa for the dew
// line, so neither can stand in for the other. With Root = 2 their exponents count halves: an
// entry of 5 means 2.5.
std::unique_ptr<RealFluidModel> NewAirHaFluid() {
  // The excitation term is split in two, and both parts must stay. Its linear part, -0.197938904 *
  // 87.31279 = -17.2826, is added to Tau and nearly cancels the 17.2753 there, leaving about
  // -0.0073; the remaining logarithm goes in with the Planck-Einstein terms. LogTr adds a multiple
  // of ln(T/Tc) to the liquid density, which is zero at Tc, so the leading 1 still gives the
  // reducing density there.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = -13.841928076L,
                           .Tau = 17.275266575L + kExcitation.n * kExcitation.theta,
                           .LogTau = 2.490888032L,
                           .Powers = {{6.057194e-8L, -3},
                                      {-2.10274769e-5L, -2},
                                      {-0.000158860716L, -1},
                                      {-0.00019536342L, 1.5L}},
                           .PlanckEinstein =
                               {{0.791309509L, 25.36365L}, {0.212236768L, 16.90741L}, kExcitation}}}},
      .Residual = {.Powers = kPowers},
      .SatPressure = {.Form = AncillaryForm::Wagner,
                      .Root = 2,
                      .Terms = {{0.2260724L, 1},
                                {-7.080499L, 2},
                                {5.700283L, 3},
                                {-12.44017L, 4},
                                {17.81926L, 5},
                                {-10.81364L, 6}}},
      .DewPressure =
          Ancillary{.Form = AncillaryForm::Wagner,
                    .Root = 2,
                    .Terms = {{-0.1567266L, 1}, {-5.539635L, 2}, {0.7567212L, 5}, {-3.514322L, 8}}},
      .SatLiquidDensity =
          {.Form = AncillaryForm::Sum,
           .Terms = {{1, 0}, {44.3413L, 0.65L}, {-240.073L, 0.85L}, {285.139L, 0.95L}, {-88.3366L, 1.1L}},
           .LogTr = -0.892181L,
           .Refine = Refinement::Always},
      .SatVaporDensity = {.Form = AncillaryForm::Exponential,
                          .Terms = {{-2.0466L, 0.41L}, {-4.752L, 1}, {-13.259L, 2.8L}, {-47.652L, 6.5L}},
                          .Refine = Refinement::Always},
      .SurfaceTension = SurfaceTensionFit{70, 130, {{0.0293215L, 1.23034L}}},
      .Viscosity = LJViscosity({std::begin(kViscosity), std::end(kViscosity)}),
      .Conductivity = LJConductivity(1.308L, {std::begin(kConductivity), std::end(kConductivity)}),
  });
}

}  // namespace zor
