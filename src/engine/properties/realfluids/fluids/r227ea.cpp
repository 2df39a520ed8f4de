// R227ea, 1,1,1,2,3,3,3-heptafluoropropane, in the short form for polar fluids of
// Span and Wagner, Int. J. Thermophys. 24 (2003) 111.

#include "engine/properties/realfluids/equation_forms.h"
#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/ideal_gas_part.h"
#include "engine/properties/realfluids/transport/generic_transport.h"

namespace zor {
namespace {

// Assembles the R227ea model from the shared polar short form, with this fluid's coefficients put
// into it, and an ideal-gas part converted from dimensional constants. MakeFluid receives these
// with saturation curves and a surface tension fit. No transport fits are supplied, so viscosity
// and conductivity rest on the generic methods. The molar mass has its own name because both
// MolWeight and the conversion of Vc use it.
constexpr Real kMolWeight = 170.02886L;
// The critical density is given as 3.37 mol/L; times 170.02886 g/mol that is about 573 kg/m³, and
// Vc is its reciprocal in m³/kg.
constexpr RealFluidConstants kFluid = {
    .Name = "R227ea",
    .OwnRow = 93,
    .GasConstant = 8.314472L,
    .MolWeight = kMolWeight,
    .Tc = 375.95L,
    .Pc = 2999,
    .Vc = 1 / (3.37L * kMolWeight),
    .TLower = 146.35L,
    .TUpper = 475,
    .PUpper = 60000,
    .PlotTLow = 250,
    .PlotTHigh = 400,
    .TTriplePoint = 146.35L,
    .DipoleMoment = 1.456L,
    .LJSigma = 5.747L,
    .LJEpsK = 289.3L,
};

// Coefficients pair by position with the exponents of the shared form, so their order must not
// change.
constexpr auto kPowers =
    WithCoefficients(kPolarShortForm, {1.2217L, -3.1716L, 0.59736L, 0.087591L, 0.00024901L, 0.61371L,
                                       0.84383L, -0.018377L, -0.4565L, -0.035079L, -0.13829L, -0.018791L});

}  // namespace

// Dividing by R and by R Tc makes the two integration constants dimensionless: 26.723725 /
// 8.314472 = 3.214 and 4175.660199 / (8.314472 * 375.95) = 1.336.
std::unique_ptr<RealFluidModel> NewR227eaFluid() {
  // The pressure terms are powers of Tr itself, not of 1 - Tr, so they do not vanish exactly at
  // Tc: there they add up to -0.0035. Just above Tc the sum turns positive, which is where the cap
  // at Pc matters. With Scale 1 the vapor exponent is the logarithm of the density in kg/m³, not
  // of a ratio to the critical density.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = 26.723725L / kFluid.GasConstant,
                           .Tau = 4175.660199L / (kFluid.GasConstant * kFluid.Tc),
                           .LogTau = 3,
                           .PlanckEinstein =
                               InKelvin(kFluid, {{5.2417L, 254}, {12.419L, 804}, {6.5306L, 1958}})}},
                .Slopes = Derivatives::ByDifferences},
      .Residual = {.Powers = kPowers, .Slopes = Derivatives::ByDifferences},
      .SatPressure =
          {.Form = AncillaryForm::Wagner,
           .Variable = AncillaryVariable::Tr,
           .Terms = {{-11.74548L, 0}, {24.58263L, 1}, {-23.77246L, 2}, {13.35308L, 3}, {-2.42129L, 4}},
           .AtMostCritical = true},
      .SatLiquidDensity = {.Form = AncillaryForm::Sum,
                           .Root = 3,
                           .Terms = {{1.000005L, 0},
                                     {2.543521L, 1},
                                     {-2.136544L, 2},
                                     {4.390753L, 3},
                                     {0.5796867L, 4},
                                     {-7.129518L, 5},
                                     {4.914721L, 6}},
                           .Refine = Refinement::BelowCriticalPoint},
      .SatVaporDensity = {.Form = AncillaryForm::Exponential,
                          .Terms = {{6.178812L, 0},
                                    {-21.95695L, 1},
                                    {102.6547L, 2},
                                    {-390.5813L, 3},
                                    {639.6224L, 4},
                                    {-447.9868L, 5}},
                          .Scale = 1},
      .SurfaceTension =
          SurfaceTensionFit{
              146.35L, kFluid.Tc, {{0.048731L, 1.26L}, {0.016959L, 1.76L}, {-0.023732L, 2.26L}}},
      .Viscosity = GenericViscosity({}),
      .Conductivity = GenericConductivity({}),
  });
}

}  // namespace zor
