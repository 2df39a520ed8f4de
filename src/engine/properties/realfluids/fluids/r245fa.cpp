// R245fa, 1,1,1,3,3-pentafluoropropane. Lemmon and Span, J. Chem. Eng. Data 51 (2006) 785.

#include "engine/properties/realfluids/equation_forms.h"
#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/ideal_gas_part.h"
#include "engine/properties/realfluids/transport/generic_transport.h"

namespace zor {
namespace {

// Defines R245fa by its constants, the polar short form with its own coefficients, and temperature
// fits for gas and liquid transport. The factory joins them with the ideal-gas part and saturation
// curves and lets MakeFluid build the model. Both Helmholtz parts ask for their slopes by
// differences. The gas and liquid fits go in as separate pairs, one pair for each transport
// property.
constexpr RealFluidConstants kFluid = {
    .Name = "R245fa",
    .OwnRow = 98,
    .GasConstant = 8.314472L,
    .MolWeight = 134.048L,
    .Tc = 427.16L,
    .Pc = 3651,
    .Vc = 1 / 516.08L,
    .TLower = 175,
    .TUpper = 440,
    .PUpper = 200000,
    .PlotTLow = 180,
    .PlotTHigh = 400,
    .TTriplePoint = 171.05L,
    .DipoleMoment = 1.549L,
    .LJSigma = 5.529L,
    .LJEpsK = 329.72L,
};

// The list holds coefficients alone; exponents come from the shared form and match by position, so
// swapping two values changes the equation without any compile error.
constexpr auto kPowers =
    WithCoefficients(kPolarShortForm, {1.2904L, -3.2154L, 0.50693L, 0.093148L, 0.00027638L, 0.71458L,
                                       0.87252L, -0.015077L, -0.40645L, -0.11701L, -0.13062L, -0.022952L});

// Fits to reference correlations.
constexpr TransportFit kGasViscosity = {
    260, 500, FitForm::Cubic, 1e-12L, {-5918907.68L, 80952.5288L, -112.220272L, 0.0822509145L}};
// The polynomial yields µPa s and the factor 1e-6 turns it into Pa s: at 300 K the sum is 396,
// hence 3.96e-4 Pa s. The range ends at 425 K, just below Tc.
constexpr TransportFit kLiquidViscosity = {
    270, 425, FitForm::Cubic, 1e-6L, {9826.14046L, -71.379081L, 0.179585175L, -0.00015477942L}};
// No scaling is needed, since the cubic is already in W/(m K): about 0.0127 at 300 K.
constexpr TransportFit kGasConductivity = {
    260, 500, FitForm::Cubic, 1, {0.00363177373L, -6.41257139e-5L, 4.32179823e-7L, -3.92228697e-10L}};
// At 300 K this gives about 0.0875 W/(m K), roughly seven times the gas value.
constexpr TransportFit kLiquidConductivity = {
    270, 420, FitForm::Cubic, 1, {0.195857115L, -0.000392441423L, 9.09850741e-8L, 4.52908879e-11L}};

}  // namespace

// The Planck-Einstein temperatures are in kelvin, and InKelvin uses kFluid to reduce them: 222 K
// becomes 222 / 427.16 = 0.520.
std::unique_ptr<RealFluidModel> NewR245faFluid() {
  // The pressure curve is a plain exponential without the 1/Tr factor of the Wagner form, so the
  // two names are not interchangeable for the same terms. At 300 K, 1 - Tr is 0.2977 and the sum
  // is -3.139, so the pressure is 3651 * exp(-3.139), about 158 kPa.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = -13.4283638514L,
                           .Tau = 9.87236538L,
                           .LogTau = 3,
                           .PlanckEinstein =
                               InKelvin(kFluid, {{5.5728L, 222}, {10.385L, 1010}, {12.554L, 2450}})}},
                .Slopes = Derivatives::ByDifferences},
      .Residual = {.Powers = kPowers, .Slopes = Derivatives::ByDifferences},
      .SatPressure = {.Form = AncillaryForm::Exponential,
                      .Terms = {{-8.89701512L, 1},
                                {9.36744232L, 1.5L},
                                {-22.1492126L, 2},
                                {2.5154218L, 3.5L},
                                {-66.9346266L, 5.5L}}},
      .SatLiquidDensity =
          {.Form = AncillaryForm::Sum,
           .Root = 3,
           .Terms = {{1, 0}, {1.90188888L, 1}, {0.646323779L, 2}, {0.841887683L, 8}, {-0.495482635L, 10}},
           .Refine = Refinement::Always},
      .SatVaporDensity = {.Form = AncillaryForm::Exponential,
                          .Root = 3,
                          .Terms = {{-1.13344714L, 1},
                                    {-46.502507L, 3},
                                    {108.243849L, 4},
                                    {-962.47329L, 7},
                                    {1827.93199L, 8},
                                    {-994.152881L, 9}},
                          .Refine = Refinement::Always},
      .SurfaceTension =
          SurfaceTensionFit{
              171.05L, kFluid.Tc, {{0.054784L, 1.26L}, {0.050456L, 1.76L}, {-0.063002L, 2.26L}}},
      .Viscosity = GenericViscosity({.Gas = kGasViscosity, .Liquid = kLiquidViscosity}),
      .Conductivity = GenericConductivity({.Gas = kGasConductivity, .Liquid = kLiquidConductivity}),
  });
}

}  // namespace zor
