// Isobutane. Miyamoto and Watanabe, Int. J. Thermophys. 23 (2002) 477.

#include "engine/properties/realfluids/equation_forms.h"
#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/transport/hydrocarbon_transport.h"

namespace zor {
namespace {

// Models isobutane with an equation whose term structure comes from a form shared by light
// alkanes, so the file holds only the coefficients. Viscosity and conductivity use hydrocarbon
// correlations with their own parameter sets instead of the simple temperature fits of the generic
// routines. NewIsobutaneFluid brings these together with the ideal part, saturation lines and
// surface tension.
constexpr RealFluidConstants kFluid = {
    .Name = "Isobutane",
    .OwnRow = 53,
    .GasConstant = 8.314472L,
    .MolWeight = 58.1222L,
    .Tc = 407.817L,
    .Pc = 3640,
    .Vc = 1 / 224.36L,
    .TLower = 113.56L,
    .TUpper = 575,
    .PUpper = 35000,
    .PlotTLow = 200,
    .PlotTHigh = 500,
    .TTriplePoint = 113.56L,
    .HFusion = 4540,
    .DipoleMoment = 0.1L,
    .LJSigma = 5.278L,
    .LJEpsK = 330.1L,
};

// The numbers carry no exponents, so their order is what ties each of the 19 to a term of
// kLightAlkaneForm. Moving or dropping one would pair others with the wrong powers.
constexpr auto kPowers =
    WithCoefficients(kLightAlkaneForm, {0.2892737L, -1.34257L, -0.007976713L, 0.2025793L, -0.04241612L,
                                        0.002617971L, 5.068955e-5L, -1.144596e-6L, -1.930153L, 1.982609L,
                                        0.002076533L, -0.004958752L, 0.001377372L, -0.1582662L, -0.04961892L,
                                        0.000945103L, -0.03037276L, -0.01382675L, 8.876254e-5L});

// The correlation has its own molecular size and energy, which differ from kFluid's Lennard-Jones
// values: EpsK is 418 here against 330.1 there. They were fitted with the coefficients below and
// should not be replaced by the others.
constexpr HydrocarbonViscosityCoef kViscosity = {
    .Sigma = 0.509217L,
    .EpsK = 418,
    .DiluteFactor = 0.203525266L,
    .InitialDensity = {1.687838652L, 0, 1.4L, 407.85L},
    .Dense = {-20.55498053L, 18.93774336L, -18222.77344L, 1357.076181L, -0.004599387773L, 63.05247065L,
              12822.53921L},
};

constexpr AlkaneConductivityCoef kConductivity = {
    .Dilute = {-0.00237901L, 0.0106601L, 0.0215811L},
    .B1 = {-0.0369057L, 0.162553L, -0.139673L, 0.0488324L, -0.00584727L},
    .B2 = {0.0472225L, -0.149071L, 0.131292L, -0.0475446L, 0.00631879L},
    .Critical = {0.000621767L, 0.00782794L, 2.7343L},
};

}  // namespace

std::unique_ptr<RealFluidModel> NewIsobutaneFluid() {
  // At 261.4 K, 1 - T/Tc is 0.3590 and the Wagner terms sum to -2.298; times Tc/T that is -3.584,
  // and 3640 * exp(-3.584) is about 101 kPa. The density lines set no Root, so their exponents act
  // directly. The second Planck-Einstein numbers are already divided by Tc, 0.9508 meaning about
  // 388 K.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = -6.026745L,
                           .Tau = 5.035251L,
                           .LogTau = 3.059347L,
                           .PlanckEinstein = {{4.940314L, 0.9508183L},
                                              {4.090139L, 2.383449L},
                                              {9.739581L, 10.38655L},
                                              {15.68832L, 4.347095L}}}}},
      .Residual = {.Powers = kPowers},
      .SatPressure = {.Form = AncillaryForm::Wagner,
                      .Terms = {{-6.995565L, 1}, {1.754758L, 1.5L}, {-1.833831L, 2.5L}, {-2.19197L, 4.5L}}},
      .SatLiquidDensity = {.Form = AncillaryForm::Exponential,
                           .Terms = {{1.60562L, 0.33L}, {-2.374095L, 1}, {2.098763L, 1.1L}},
                           .Refine = Refinement::Always},
      .SatVaporDensity = {.Form = AncillaryForm::Exponential,
                          .Terms = {{-1.523942L, 0.33L},
                                    {-4.792479L, 0.8L},
                                    {-9.282003L, 2.3L},
                                    {-26.37251L, 4.4L},
                                    {-85.56735L, 10}},
                          .Refine = Refinement::Always},
      .SurfaceTension =
          SurfaceTensionFit{113.54L, 408, {{0.0500587L, 1.25L}, {0.0040246L, 2.25L}, {-0.00334L, 3.25L}}},
      .Viscosity = HydrocarbonViscosity(kViscosity),
      .Conductivity = AlkaneConductivity(kConductivity),
  });
}

}  // namespace zor
