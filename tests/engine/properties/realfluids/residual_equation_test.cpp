#include "engine/properties/realfluids/residual_equation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string_view>

#include "engine/properties/realfluids/fluid_file.h"

namespace zor {
namespace {

FluidDefinition DefinitionIn(std::string_view file_name) {
  for (const BuiltInFile& file : BuiltInFluidFiles()) {
    if (file.Name == file_name) return ReadFluidFile(file.Name, file.Text).Definition.value();
  }
  ADD_FAILURE() << file_name;
  return {};
}

using Terms = std::function<Real(Real tau, Real delta, bool sizes)>;

// Each term as its authors write it, with pow and one exponential a term; or with `sizes`, the sum of their
// magnitudes, against which the sum's rounding is measured.
Real Gaussians(std::span<const GaussianTerm> terms, Real tau, Real delta, bool sizes = false) {
  Real sum = 0;
  for (const GaussianTerm& g : terms) {
    sum += (sizes ? std::abs(g.n) : g.n) * std::pow(delta, g.d) * std::pow(tau, g.t) *
           std::exp(-g.alpha * std::pow(delta - g.eps, 2) - g.beta * std::pow(tau - g.gamma, 2));
  }
  return sum;
}

Real NonAnalytic(std::span<const NonAnalyticTerm> terms, Real tau, Real delta, bool sizes = false) {
  Real sum = 0;
  for (const NonAnalyticTerm& term : terms) {
    const Real x = std::pow(delta - 1, 2);
    const Real theta = 1 - tau + term.A * std::pow(x, 1 / (2 * term.beta));
    const Real distance = theta * theta + term.B * std::pow(x, term.a);
    const Real psi = std::exp(-term.C * x - term.D * std::pow(tau - 1, 2));
    sum += (sizes ? std::abs(term.n) : term.n) * std::pow(distance, term.b) * delta * psi;
  }
  return sum;
}

// In long double: EXPECT_NEAR compares doubles.
void ExpectClose(Real actual, Real expected, Real tolerance) {
  EXPECT_LE(std::abs(actual - expected), tolerance)
      << static_cast<double>(actual) << " against " << static_cast<double>(expected);
}

// The derivatives by central differences, scaled as ReducedDerivatives has them.
ReducedDerivatives ByDifferences(const Terms& f, Real tau, Real delta) {
  // Relative steps for the first and the second derivatives: the Gaussian decays in tau are steep.
  const Real h = 1e-7L, k = 2e-6L;
  const auto at = [&](Real dt, Real dd) { return f(tau * (1 + dt), delta * (1 + dd), false); };
  const Real centre = at(0, 0);
  return {.Value = centre,
          .D = (at(0, h) - at(0, -h)) / (2 * h),
          .DD = (at(0, k) - 2 * centre + at(0, -k)) / (k * k),
          .T = (at(h, 0) - at(-h, 0)) / (2 * h),
          .TT = (at(k, 0) - 2 * centre + at(-k, 0)) / (k * k),
          .DT = (at(k, k) - at(k, -k) - at(-k, k) + at(-k, -k)) / (4 * k * k)};
}

// Gaussian and non-analytic terms share their decays in delta and take their powers by roots where they can:
// the sums must still be those of the terms, and the pressure's sums those of the energy's to the last bit.
TEST(ResidualEquation, SharedDecaysAndRootsGiveTheTermsAsWritten) {
  for (const std::string_view file : {"carbon_dioxide.json", "water.json"}) {
    const FluidDefinition fluid = DefinitionIn(file);
    ASSERT_FALSE(fluid.Residual.NonAnalytic.empty()) << file;
    const std::pair<ResidualPart, Terms> parts[] = {
        {{.Gaussians = fluid.Residual.Gaussians},
         [&](Real tau, Real delta, bool sizes) {
           return Gaussians(fluid.Residual.Gaussians, tau, delta, sizes);
         }},
        {{.NonAnalytic = fluid.Residual.NonAnalytic},
         [&](Real tau, Real delta, bool sizes) {
           return NonAnalytic(fluid.Residual.NonAnalytic, tau, delta, sizes);
         }},
        {{.Gaussians = fluid.Residual.Gaussians, .NonAnalytic = fluid.Residual.NonAnalytic},
         [&](Real tau, Real delta, bool sizes) {
           return Gaussians(fluid.Residual.Gaussians, tau, delta, sizes) +
                  NonAnalytic(fluid.Residual.NonAnalytic, tau, delta, sizes);
         }}};
    for (const auto& [part, terms] : parts) {
      const ResidualEquation equation(part);
      for (const Real tau : {0.93L, 0.995L, 1.004L, 1.07L}) {
        ResidualEquation::Isotherm isotherm;
        equation.Prepare(tau, isotherm, 2);
        for (const Real delta : {0.3L, 0.8L, 0.99L, 1.02L, 1.4L, 2.1L}) {
          SCOPED_TRACE(std::string(file) + " tau " + std::to_string(static_cast<double>(tau)) + " delta " +
                       std::to_string(static_cast<double>(delta)));
          const ReducedDerivatives sums = equation.AllDerivatives(isotherm, delta);
          const ReducedDerivatives expected = ByDifferences(terms, tau, delta);
          // What the differences leave, against the size of the derivatives themselves.
          const Real scale = std::abs(expected.Value) + std::abs(expected.D) + std::abs(expected.T) + 1e-12L;
          ExpectClose(sums.Value, expected.Value, 1e-17L * terms(tau, delta, true));
          ExpectClose(sums.D, expected.D, 1e-9L * scale);
          ExpectClose(sums.T, expected.T, 1e-9L * scale);
          const Real second = scale + std::abs(expected.DD) + std::abs(expected.TT);
          ExpectClose(sums.DD, expected.DD, 1e-6L * second);
          ExpectClose(sums.TT, expected.TT, 1e-6L * second);
          ExpectClose(sums.DT, expected.DT, 1e-6L * second);

          const ResidualEquation::DensitySlopes pressure = equation.ResidualDDeltaWithSlope(isotherm, delta);
          const ReducedDerivatives caloric = equation.ResidualHelmholtz(isotherm, delta);
          EXPECT_EQ(pressure.D, caloric.D);
          EXPECT_EQ(pressure.DD, caloric.DD);
          EXPECT_EQ(equation.ResidualDDelta(isotherm, delta), caloric.D);
          EXPECT_EQ(caloric.Value, sums.Value);
          EXPECT_EQ(caloric.T, sums.T);
          // DDT, which carries T along a step in density, is delta d(DT)/ddelta - DT.
          const Real h = 1e-6L;
          const Real dt_slope = (equation.AllDerivatives(isotherm, delta * (1 + h)).DT -
                                 equation.AllDerivatives(isotherm, delta * (1 - h)).DT) /
                                (2 * h);
          ExpectClose(caloric.DDT, dt_slope - sums.DT, 1e-6L * second);
        }
      }
    }
  }
}

// Energy and entropy take the value and T alone, from sums of their own that must be those of the full
// ones to the last bit: for every fluid, in its regions, next to the critical point and in a thin gas.
TEST(ResidualEquation, CaloricSumsAreThoseOfTheFullOnes) {
  for (const BuiltInFile& file : BuiltInFluidFiles()) {
    const FluidDefinition fluid = ReadFluidFile(file.Name, file.Text).Definition.value();
    const ResidualEquation equation(fluid.Residual);
    for (const Real tau : {0.35L, 0.9L, 0.9995L, 1.0L, 1.0004L, 1.3L, 2.6L}) {
      ResidualEquation::Isotherm isotherm;
      equation.Prepare(tau, isotherm, 1);
      for (const Real delta : {1e-5L, 0.3L, 0.97L, 1.0L, 1.003L, 1.8L, 3.1L}) {
        SCOPED_TRACE(std::string(file.Name) + " tau " + std::to_string(static_cast<double>(tau)) + " delta " +
                     std::to_string(static_cast<double>(delta)));
        const ReducedDerivatives full = equation.ResidualHelmholtz(isotherm, delta);
        const ReducedDerivatives caloric = equation.ResidualCaloric(isotherm, delta);
        EXPECT_EQ(caloric.Value, full.Value);
        EXPECT_EQ(caloric.T, full.T);
      }
    }
  }
}

// A thin gas's start: Z = 1 + B rho + C rho^2, so that B/Vc and C/Vc^2 are the limits of dphi/ddelta and
// d2phi/ddelta2. Gaussian and critical terms centre on the critical density and are left out.
TEST(ResidualEquation, VirialCoefficientsAreTheLimitsOfTheSlopes) {
  for (const std::string_view file : {"r134a.json", "carbon_dioxide.json", "water.json", "nitrogen.json"}) {
    const FluidDefinition fluid = DefinitionIn(file);
    const ResidualEquation equation(fluid.Residual);
    const ResidualEquation centred(
        {.Gaussians = fluid.Residual.Gaussians, .NonAnalytic = fluid.Residual.NonAnalytic});
    for (const Real tau : {0.5L, 1.0L, 2.0L}) {
      SCOPED_TRACE(std::string(file) + " tau " + std::to_string(static_cast<double>(tau)));
      ResidualEquation::Isotherm isotherm, centred_isotherm;
      equation.Prepare(tau, isotherm, 0);
      centred.Prepare(tau, centred_isotherm, 0);
      // phi_delta = B + C delta + D delta^2 + ..., so that three thin densities give B and C. Cold gases have
      // large higher coefficients.
      const Real h = 1e-6L;
      const auto slope_at = [&](int k) {
        return (equation.ResidualDDelta(isotherm, k * h) - centred.ResidualDDelta(centred_isotherm, k * h)) /
               (k * h);
      };
      const Real second = equation.SecondVirial(isotherm);
      const Real third = equation.ThirdVirial(isotherm);
      const Real scale = std::abs(second) + std::abs(third);
      ExpectClose(second, 3 * slope_at(1) - 3 * slope_at(2) + slope_at(3), 1e-9L * scale);
      ExpectClose(third, (-5 * slope_at(1) + 8 * slope_at(2) - 3 * slope_at(3)) / (2 * h), 1e-5L * scale);
    }
  }
}

}  // namespace
}  // namespace zor
