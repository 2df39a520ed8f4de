// Propane, R290. Miyamoto and Watanabe, Int. J. Thermophys. 21 (2000) 1045.

#include "engine/properties/realfluids/equation_forms.h"
#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/transport/hydrocarbon_transport.h"

namespace zor {
namespace {

// Builds the propane model from compile-time tables. The residual part fills a shared alkane form
// with propane's coefficients, and the transport data go into structs made for hydrocarbon
// equations instead of plain temperature fits. NewPropaneFluid hands it all to MakeFluid, with
// kFluid supplying the critical values that reduce temperature and density.
constexpr RealFluidConstants kFluid = {
    .Name = "Propane",
    .OwnRow = 52,
    .GasConstant = 8.31434L,
    .MolWeight = 44.09562L,
    .Tc = 369.825L,
    .Pc = 4247.09L,
    .Vc = 1 / 218.5L,
    .TLower = 85.48L,
    .TUpper = 623,
    .PUpper = 103000,
    .PlotTLow = 200,
    .PlotTHigh = 500,
    .TTriplePoint = 85.48L,
    .HFusion = 3530,
    .DipoleMoment = 0,
    .LJSigma = 5.118L,
    .LJEpsK = 237.1L,
};

// Nineteen coefficients, matched by position to the terms of the shared form.
constexpr auto kPowers =
    WithCoefficients(kLightAlkaneForm, {0.2698378L, -1.339252L, -0.02273858L, 0.2414973L, -0.03321461L,
                                        0.002203323L, 5.935588e-5L, -1.137457e-6L, -2.379299L, 2.337373L,
                                        0.001242344L, -0.007352787L, 0.001965751L, -0.1402666L, -0.0209336L,
                                        -0.0002475221L, -0.01482723L, -0.01303038L, 3.63467e-5L});

// Sigma and EpsK belong to this viscosity equation alone. They differ from LJSigma and LJEpsK in
// kFluid, also in length unit, and must not be replaced by them.
constexpr HydrocarbonViscosityCoef kViscosity = {
    .Sigma = 0.47L,
    .EpsK = 358.9L,
    .DiluteFactor = 0.177273976L,
    .InitialDensity = {0, 0, 1.12L, 359},
    .Dense = {-14.113294896L, 13.686545032L, -12511.628378L, 968.22940153L, 0.0168910864L, 43.527109444L,
              7659.4543472L},
};

constexpr AlkaneConductivityCoef kConductivity = {
    .Dilute = {-0.00124778L, 0.00816371L, 0.0199374L},
    .B1 = {-0.0351152L, 0.17089L, -0.147688L, 0.0519283L, -0.00618662L},
    .B2 = {0.0469195L, -0.148616L, 0.132457L, -0.0485636L, 0.00660414L},
    .Critical = {0.000366486L, -0.00221696L, 2.64213L},
};

}  // namespace

// The Planck-Einstein temperatures are already reduced by Tc: 1.048309 * 369.825 is about 388 K.
std::unique_ptr<RealFluidModel> NewPropaneFluid() {
  // With no Root given, the exponents apply directly to 1 - T/Tc. At T = 0.75 Tc, or 277.37 K, the
  // pressure terms add up to -1.5486, times Tc/T gives -2.0648, or about 539 kPa. Both density
  // exponents go to 0 at Tc, so liquid and vapor meet at the critical density.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = -4.992402L,
                           .Tau = 4.291476L,
                           .LogTau = 3.021394L,
                           .PlanckEinstein = {{2.88998L, 1.048309L},
                                              {4.474243L, 3.05317L},
                                              {8.139803L, 11.4228L},
                                              {10.48251L, 5.042815L}}}}},
      .Residual = {.Powers = kPowers},
      .SatPressure = {.Form = AncillaryForm::Wagner,
                      .Terms = {{-6.741653L, 1}, {1.455497L, 1.5L}, {-1.312986L, 2.5L}, {-2.111039L, 4.5L}}},
      .SatLiquidDensity =
          {.Form = AncillaryForm::Exponential,
           .Terms = {{0.2758388L, 0.2L}, {1.810924L, 0.4L}, {-0.8907309L, 0.6L}, {0.1273854L, 1.8L}},
           .Refine = Refinement::Always},
      .SatVaporDensity = {.Form = AncillaryForm::Exponential,
                          .Terms = {{0.5312985L, 0.1L},
                                    {-1.702073L, 0.2L},
                                    {-4.998449L, 0.8L},
                                    {-12.18881L, 2.4L},
                                    {-42.75035L, 5.8L},
                                    {-107.8777L, 13.9L}},
                          .Refine = Refinement::Always},
      .SurfaceTension =
          SurfaceTensionFit{86, 369.8L, {{0.0551756L, 1.25L}, {-0.00786L, 2.25L}, {0.0021428L, 3.25L}}},
      .Viscosity = HydrocarbonViscosity(kViscosity),
      .Conductivity = AlkaneConductivity(kConductivity),
  });
}

}  // namespace zor
