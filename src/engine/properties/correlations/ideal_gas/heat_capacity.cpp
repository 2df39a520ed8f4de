/*
 * Evaluates the closed integrals of three heat capacity forms: cp dT for the enthalpy and cp/T dT
 * for the entropy. The constants of integration are dropped, so only differences between two
 * temperatures mean anything.
 */
#include "engine/properties/correlations/ideal_gas/heat_capacity.h"

#include <algorithm>
#include <cmath>

#include "engine/core/arithmetic.h"

namespace zor {
namespace {

// A term of the hyperbolic form, given as a function of its characteristic temperature over t.
template <typename Function>
Real Term(Real weight, Real theta, Real t, const Function& function) {
  // An absent term may have a theta of zero, where x/sinh x would be 0/0, so its function is not
  // called. The sign of theta is dropped because the exponential forms in Entropy hold for
  // positive x.
  return weight == 0 ? 0 : weight * function(std::abs(theta) / t);
}

template <typename OfSinh, typename OfCosh>
Real SumOfTerms(const HyperbolicCp& cp, Real t, const OfSinh& of_sinh, const OfCosh& of_cosh) {
  return Term(cp.B, cp.C, t, of_sinh) + Term(cp.D, cp.E, t, of_cosh) + Term(cp.F, cp.G, t, of_sinh);
}

// The integral of the sum times tau^shift.
Real Integral(std::span<const Monomial> terms, Real tau, int shift) {
  PowersOf power(tau);
  Real sum = 0;
  for (const Monomial& term : terms) {
    if (term.n == 0) continue;
    const Real k = term.k + (shift + 1);
    // A power of -1 integrates to a logarithm. A constant term, k = 0, gives n tau with shift 0
    // and n ln tau with shift -1.
    sum += term.n * (k == 0 ? CheckedLn(tau) : power(k) / k);
  }
  return sum;
}

}  // namespace

Real PolynomialCp::Enthalpy(Real t) const {
  const Real powers = t * Polynomial(t, {a, b / 2, c / 3, d / 4, g / 5});
  // A plain polynomial also has a value at zero or below, so the logarithm and the division are
  // left out unless e or f needs them.
  return HasInversePowers() ? powers + e * CheckedLn(t) - f / t : powers;
}

Real PolynomialCp::Entropy(Real t) const {
  return a * CheckedLn(t) + t * Polynomial(t, {b, c / 2, d / 3, g / 4}) - (e + f / (2 * t)) / t;
}

Real HyperbolicCp::HeatCapacity(Real t) const {
  const auto of_sinh = [](Real x) { return Squared(x / std::sinh(x)); };
  const auto of_cosh = [](Real x) { return Squared(x / std::cosh(x)); };
  return Scale * (A + SumOfTerms(*this, t, of_sinh, of_cosh));
}

Real HyperbolicCp::Enthalpy(Real t) const {
  // With x = C/t, the derivative of t x coth x is (x/sinh x)^2, and that of -t x tanh x is (x/cosh
  // x)^2, which are the terms of cp.
  const auto of_sinh = [](Real x) { return x / std::tanh(x); };
  const auto of_cosh = [](Real x) { return -x * std::tanh(x); };
  return Scale * t * (A + SumOfTerms(*this, t, of_sinh, of_cosh));
}

// x coth x - ln sinh x and ln cosh x - x tanh x, less their constants, in forms that need one exponential.
Real HyperbolicCp::Entropy(Real t) const {
  const auto of_sinh = [](Real x) {
    // q goes to 0 as t falls, so both forms tend to zero in the cold, where sinh and cosh
    // themselves would overflow.
    const Real q = std::exp(-2 * x);
    return 2 * x * q / (1 - q) - std::log(1 - q);
  };
  const auto of_cosh = [](Real x) {
    const Real q = std::exp(-2 * x);
    return 2 * x * q / (1 + q) + std::log(1 + q);
  };
  return Scale * (A * CheckedLn(t) + SumOfTerms(*this, t, of_sinh, of_cosh));
}

bool PowerSumCp::HasInversePowers() const {
  return std::any_of(Terms.begin(), Terms.end(),
                     [](const Monomial& term) { return term.n != 0 && term.k < 0; });
}

// dT is TScale dtau, hence the factor; in dT/T it cancels, so the entropy has none.
Real PowerSumCp::Enthalpy(Real t) const { return TScale * Integral(Terms, t / TScale, 0); }
Real PowerSumCp::Entropy(Real t) const { return Integral(Terms, t / TScale, -1); }

}  // namespace zor
