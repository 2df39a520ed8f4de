/*
 * Evaluates the viscosity and conductivity fits of an ideal gas by the form number stored with the
 * coefficients. Each public function passes the forms common to both properties to one helper, and
 * viscosity handles its own extra forms first. The temperature limits of a fit are not checked
 * here, so that is left to the caller.
 */
#include "engine/properties/correlations/ideal_gas/gas_data.h"

#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/properties/realfluids/series.h"

namespace zor {
namespace {

// At zero density. Vesovic et al., J. Phys. Chem. Ref. Data 19 (1990) 763.
Real CarbonDioxideViscosity(Real t) {
  const Real log_cross_section =
      Polynomial(CheckedLn(t / 251.196L), {0.235156L, -0.491266L, 0.05211155L, 0.05347906L, -0.01537102L});
  return 1.00697e-6L * std::sqrt(t) / std::exp(log_cross_section);
}

// The forms that both properties have. The series of ReducedRoots begins with 1/sqrt(T/Tc)^inverse_roots.
std::optional<Real> CommonForm(const GasTransportFit& fit, Real t, Real critical_t, int inverse_roots) {
  const auto& c = fit.Coef;
  switch (fit.Form) {
    case TransportForm::Polynomial:
      return Polynomial(t, c);
    case TransportForm::PowerLaw:
      return c[0] * RaiseToPower(t, c[1]) / Polynomial(1 / t, {1, c[2], c[3]});
    case TransportForm::ReducedRoots: {
      if (critical_t <= 0) return {};
      const Real root = CheckedSqrt(t / critical_t);
      // Dividing shifts the whole series down: with inverse_roots 3 the first term goes as
      // (T/Tc)^-1.5 and the second as (T/Tc)^-1. At T = 4 Tc the root is 2 and the divisor 8.
      return Polynomial(root, c) / IntegerPower(inverse_roots, root);
    }
    // Reached by viscosity-only forms asked for conductivity, and by unknown numbers from a user's
    // file.
    default:
      return {};
  }
}

}  // namespace

std::optional<Real> ViscosityCorrelation(const GasDataRec& gas, Real t) {
  const std::span<const Real> c = gas.Viscosity.Coef;
  switch (gas.Viscosity.Form) {
    case TransportForm::RootOverInverses:
      return 1e-6L * CheckedSqrt(t) / Polynomial(1 / t, c.first(5));
    case TransportForm::CarbonDioxide:
      return CarbonDioxideViscosity(t);
    case TransportForm::PolynomialInRoot:
      return Polynomial(CheckedSqrt(t), c);
    default:
      return CommonForm(gas.Viscosity, t, gas.CritTemp, 3);
  }
}

std::optional<Real> ConductivityCorrelation(const GasDataRec& gas, Real t) {
  return CommonForm(gas.Conductivity, t, gas.CritTemp, 2);
}

}  // namespace zor
