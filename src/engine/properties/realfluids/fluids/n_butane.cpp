// n-Butane, R600. Miyamoto and Watanabe, Int. J. Thermophys. 22 (2001) 459.

#include "engine/properties/realfluids/equation_forms.h"
#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"
#include "engine/properties/realfluids/transport/hydrocarbon_transport.h"

namespace zor {
namespace {

// Supplies n-butane as a set of constants and coefficient tables, which NewNButaneFluid joins into
// one model through MakeFluid. The equation of state takes its exponents from a form kept
// elsewhere and adds its own coefficients, while viscosity and conductivity each have a table of
// their own. Density is reduced with Vc, the inverse of 227.84 kg/m3.
constexpr RealFluidConstants kFluid = {
    .Name = "n-Butane",
    .OwnRow = 54,
    .GasConstant = 8.314472L,
    .MolWeight = 58.1222L,
    .Tc = 425.125L,
    .Pc = 3796,
    .Vc = 1 / 227.84L,
    .TLower = 134.87L,
    .TUpper = 589,
    .PUpper = 69000,
    .PlotTLow = 200,
    .PlotTHigh = 500,
    .TTriplePoint = 134.87L,
    .HFusion = 4660,
    .DipoleMoment = 0,
    .LJSigma = 4.687L,
    .LJEpsK = 531.4L,
};

// The 19 coefficients meet the exponents of kLightAlkaneForm by position, so swapping two of them
// gives a different equation without any error from the compiler.
constexpr auto kPowers =
    WithCoefficients(kLightAlkaneForm, {0.2952054L, -1.32636L, -0.002031317L, 0.2240301L, -0.03635425L,
                                        0.001905841L, 7.409154e-5L, -1.401175e-6L, -2.492172L, 2.38692L,
                                        0.001424009L, -0.009393388L, 0.00261659L, -0.1977323L, -0.03809534L,
                                        0.001523948L, -0.02391345L, -0.009535229L, 3.928384e-5L});

// Sigma and EpsK are fitted along with the other numbers here and differ from LJSigma and LJEpsK
// in kFluid: 440 K against 531.4 K. Do not replace one pair by the other.
constexpr HydrocarbonViscosityCoef kViscosity = {
    .Sigma = 0.503103L,
    .EpsK = 440,
    .DiluteFactor = 0.20352457L,
    .InitialDensity = {1.630521851L, 0, 1.4L, 425.16L},
    .Dense = {-27.24386845L, 25.03978646L, -13097.04275L, 801.2766611L, -0.08313305258L, 66.36975027L,
              9849.317662L},
};

// B1 and B2 have five numbers each and, like Dilute, are read by position.
constexpr AlkaneConductivityCoef kConductivity = {
    .Dilute = {0.00162676L, 0.000975703L, 0.0289887L},
    .B1 = {-0.0318363L, 0.184389L, -0.167L, 0.0591397L, -0.00706492L},
    .B2 = {0.0444132L, -0.16625L, 0.152511L, -0.055227L, 0.00723562L},
    .Critical = {0.00044993L, 0.0131751L, 2.66169L},
};

}  // namespace

// Constant and Tau in the ideal part set the zeros of entropy and enthalpy and leave the heat
// capacity alone. LogTau is one less than the constant part of cp/R, here 4.240207.
std::unique_ptr<RealFluidModel> NewNButaneFluid() {
  // The liquid density curve names no Refine and so takes the default, unlike the vapour curve. At
  // 300 K its exponent is about 0.918, which gives 2.504 times the critical density, or about 570
  // kg/m3.
  return MakeFluid({
      .Constants = kFluid,
      .Ideal = {.Terms = {{.Constant = -5.404217L,
                           .Tau = 4.91136L,
                           .LogTau = 3.240207L,
                           .PlanckEinstein = {{5.513671L, 0.7705025L},
                                              {7.38845L, 3.10278L},
                                              {10.25063L, 9.735094L},
                                              {11.06101L, 4.385458L}}}}},
      .Residual = {.Powers = kPowers},
      .SatPressure = {.Form = AncillaryForm::Wagner,
                      .Terms = {{-7.246998L, 1}, {2.899084L, 1.5L}, {-2.506508L, 2}, {-2.460527L, 4.5L}}},
      .SatLiquidDensity = {.Form = AncillaryForm::Exponential,
                           .Terms = {{1.378063L, 0.3L}, {-0.4003577L, 1.3L}, {0.3561708L, 1.7L}}},
      .SatVaporDensity = {.Form = AncillaryForm::Exponential,
                          .Terms = {{-1.903334L, 0.33L},
                                    {-4.860578L, 0.9L},
                                    {-11.11094L, 2.4L},
                                    {-28.93348L, 4.9L},
                                    {-73.96275L, 10}},
                          .Refine = Refinement::Always},
      .SurfaceTension =
          SurfaceTensionFit{
              134.9L, 425.16L, {{0.0550822L, 1.25L}, {-0.0025019L, 2.25L}, {-0.0037758L, 3.25L}}},
      .Viscosity = HydrocarbonViscosity(kViscosity),
      .Conductivity = AlkaneConductivity(kConductivity),
  });
}

}  // namespace zor
