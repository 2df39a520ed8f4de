/*
 * Evaluates the ideal-gas part of the reduced Helmholtz energy, and turns older heat-capacity
 * equations into the terms that it is evaluated from. At a state, SumOfTerms starts from ln(delta)
 * and adds each set whose region holds there, taking the set's numbers either fresh or from what
 * IdealTermsAt worked out for that tau. The conversions run Integrate first and WithReference
 * last; FromHeatCapacity puts JoinAt between them to fix the lower limit of integration. Slopes
 * follow ReducedDerivatives: T is tau df/dtau and TT is tau^2 d2f/dtau2.
 */
#include "engine/properties/realfluids/ideal_gas_part.h"

#include <cmath>
#include <numbers>

namespace zor {
namespace {

// Relative to tau: the differences are taken between 1.0001 tau and 0.9999 tau.
constexpr Real kTauStep = 0.0001L;

// Does not look at Where, so a caller that cares about regions tests it first. Needs tau > 0 for
// the logarithm.
ReducedDerivatives Evaluate(const IdealGasTerms& terms, Real tau) {
  const Real log_tau = std::log(tau);
  ReducedDerivatives f;
  f.Value = terms.Constant + terms.Tau * tau + (terms.LogTau + terms.TauLogTau * tau) * log_tau;
  f.T = terms.Tau * tau + terms.LogTau + terms.TauLogTau * tau * (log_tau + 1);
  // The slopes of ln(tau) times tau and tau^2 are 1 and -1, and those of tau ln(tau) are tau
  // (ln(tau) + 1) and tau.
  f.TT = terms.TauLogTau * tau - terms.LogTau;

  PowersOf tau_to(tau);
  for (const Monomial& term : terms.Powers) {
    const Real value = term.n * tau_to(term.k);
    f.Value += value;
    f.T += value * term.k;
    f.TT += value * term.k * (term.k - 1);
  }
  for (const PlanckEinsteinTerm& term : terms.PlanckEinstein) {
    const Real x = term.theta * tau;
    const Real e = term.c * std::exp(-x);
    f.Value += term.n * std::log(1 + e);
    f.T -= term.n * x * e / (1 + e);
    // With x = theta tau, the second derivative of ln(1 + e) by x is e / (1 + e)^2, and x^2 takes
    // the place of tau^2 theta^2.
    f.TT += term.n * e * Squared(x / (1 + e));
  }
  return f;
}

// The factor that makes a heat capacity in the given unit into cp/R.
Real UnitInGasConstants(const RealFluidConstants& fluid, HeatCapacityUnit unit) {
  switch (unit) {
    case HeatCapacityUnit::PerKilogram:
      return 1 / fluid.SpecificGasConstant();
    case HeatCapacityUnit::PerKilomole:
      return 1 / fluid.GasConstant;
    case HeatCapacityUnit::GasConstant:
      break;
  }
  return 1;
}

// H/T - S, where H is the indefinite integral of cp/R over T and S that of cp/(R T).
IdealGasTerms Integrate(const RealFluidConstants& fluid, const IdealHeatCapacity& cp) {
  const Real unit = UnitInGasConstants(fluid, cp.Unit);
  const Real log_tc = std::log(fluid.Tc);
  PowersOf tc_to(fluid.Tc);
  IdealGasTerms terms;
  for (const Monomial& power : cp.Powers) {
    // The term is c (T/Tc)^k.
    const Real k = cp.InTau ? -power.k : power.k;
    // T^k is Tc^k (T/Tc)^k, so a power of T takes the factor Tc^k, while a power of tau only
    // changes the sign of k.
    const Real c = unit * power.n * (cp.InTau ? 1 : tc_to(k));
    // For k = 0, H/T is c and S is c ln(T) = c (ln(Tc) - ln(tau)). The general form below would
    // divide by zero here and at k = -1.
    if (k == 0) {
      terms.Constant += c * (1 - log_tc);
      terms.LogTau += c;
    } else if (k == -1) {
      terms.Tau += c * (1 + log_tc);
      terms.TauLogTau -= c;
    } else {
      // H/T - S is c (1/(k + 1) - 1/k) tau^-k: for k = 2, c/3 - c/2 = -c/6, times tau^-2.
      terms.Powers.push_back({-c / (k * (k + 1)), -k});
    }
  }
  return terms;
}

// Adds ln(T/(delta0 T0)) + h0/(R T) - s0/R - 1.
IdealGasTerms WithReference(IdealGasTerms terms, const RealFluidConstants& fluid,
                            const IdealGasReference& reference) {
  // The reduced density of the ideal gas at the reference state, P/(R T) times Vc.
  const Real delta = reference.P * fluid.Vc / (fluid.SpecificGasConstant() * reference.T);
  terms.Constant += std::log(fluid.Tc / (delta * reference.T)) - reference.s / fluid.GasConstant - 1;
  terms.Tau += reference.h / (fluid.GasConstant * fluid.Tc);
  // ln(T) is ln(Tc) - ln(tau), hence the -1. A constant cp/R of 2.5 gives LogTau 2.5 and ends at
  // 1.5, which is cv/R.
  terms.LogTau -= 1;
  return terms;
}

// With ByDifferences only T is replaced; Value and TT stay exact.
ReducedDerivatives EvaluateAll(const IdealGasPart& part, const IdealGasTerms& terms, Real tau) {
  ReducedDerivatives f = Evaluate(terms, tau);
  if (part.Slopes == Derivatives::ByDifferences) {
    const Real above = Evaluate(terms, tau * (1 + kTauStep)).Value;
    const Real below = Evaluate(terms, tau * (1 - kTauStep)).Value;
    // The step in tau is kTauStep tau, and T carries a factor tau, so tau cancels from the
    // quotient.
    f.T = (above - below) / (2 * kTauStep);
  }
  return f;
}

// ln(delta), and the sets of terms that count at the state in their order, from `term_at`.
template <typename TermAt>
ReducedDerivatives SumOfTerms(const IdealGasPart& part, Real tau, Real delta, const TermAt& term_at) {
  // D and DD are complete here, since ln(delta) is the only part that varies with density within a
  // region.
  ReducedDerivatives sum{.Value = std::log(delta), .D = 1, .DD = -1};
  for (size_t i = 0; i < part.Terms.size(); ++i) {
    const IdealGasTerms& terms = part.Terms[i];
    if (terms.Where && !terms.Where(tau, delta)) continue;
    const ReducedDerivatives f = term_at(i);
    sum.Value += f.Value;
    sum.T += f.T;
    sum.TT += f.TT;
  }
  return sum;
}

}  // namespace

ReducedDerivatives IdealHelmholtz(const IdealGasPart& part, Real tau, Real delta) {
  return SumOfTerms(part, tau, delta, [&](size_t i) { return EvaluateAll(part, part.Terms[i], tau); });
}

// Regions are not tested yet because they may depend on delta, so every set is evaluated and keeps
// its index in part.Terms.
void IdealTermsAt(const IdealGasPart& part, Real tau, std::vector<ReducedDerivatives>& terms) {
  terms.resize(part.Terms.size());
  for (size_t i = 0; i < part.Terms.size(); ++i) terms[i] = EvaluateAll(part, part.Terms[i], tau);
}

// `terms_at_tau` must come from IdealTermsAt with the same part and tau, as it is read by the
// index of each set.
ReducedDerivatives IdealHelmholtz(const IdealGasPart& part, std::span<const ReducedDerivatives> terms_at_tau,
                                  Real tau, Real delta) {
  return SumOfTerms(part, tau, delta, [&](size_t i) { return terms_at_tau[i]; });
}

IdealGasTerms FromHeatCapacity(const RealFluidConstants& fluid, const IdealHeatCapacity& cp,
                               const IdealGasReference& reference) {
  IdealGasTerms terms = Integrate(fluid, cp);
  // Joining to empty terms makes Value and T zero at the reference temperature, so both integrals
  // start there and h and s are the values at that state.
  JoinAt(fluid.Tc / reference.T, IdealGasTerms{}, terms);
  return WithReference(std::move(terms), fluid, reference);
}

IdealGasTerms FromIndefiniteIntegral(const RealFluidConstants& fluid, const IdealHeatCapacity& cp,
                                     const IdealGasReference& reference) {
  return WithReference(Integrate(fluid, cp), fluid, reference);
}

IdealGasTerms FromIndefiniteIntegral(const RealFluidConstants& fluid, const HyperbolicHeatCapacity& cp,
                                     const IdealGasReference& reference) {
  // The constant alone goes through Integrate, as a power with k = 0.
  IdealGasTerms terms = Integrate(fluid, {.Powers = {{cp.Constant, 0}}});
  // The terms integrate to n ln sinh(x) and -n ln cosh(x), and those logarithms are
  // x - ln 2 + ln(1 -+ exp(-2x)).
  const auto add_logarithm = [&](Real n, Real u, Real sign) {
    // Here x is u/T = (u/Tc) tau, so x goes to Tau and exp(-2x) has theta 2 u/Tc. The sinh terms
    // need u > 0, since ln(1 - exp(-2x)) is not finite at x = 0.
    terms.Constant -= n * std::numbers::ln2_v<Real>;
    terms.Tau += n * u / fluid.Tc;
    terms.PlanckEinstein.push_back({n, 2 * u / fluid.Tc, sign});
  };
  add_logarithm(cp.Sinh1.n, cp.Sinh1.u, -1);
  add_logarithm(-cp.Cosh.n, cp.Cosh.u, 1);
  add_logarithm(cp.Sinh2.n, cp.Sinh2.u, -1);
  return WithReference(std::move(terms), fluid, reference);
}

// Only Tau and Constant move, so TT, and with it the heat capacity, is unchanged.
void JoinAt(Real tau, const IdealGasTerms& other, IdealGasTerms& terms) {
  const ReducedDerivatives wanted = Evaluate(other, tau);
  const ReducedDerivatives found = Evaluate(terms, tau);
  terms.Tau += (wanted.T - found.T) / tau;
  // The change in Tau has already raised Value by wanted.T - found.T. With tau 2, T from 2 to 3
  // and Value from 1 to 5, Tau gains 0.5, which adds 1 to both, and Constant gains the other 3.
  terms.Constant += (wanted.Value - found.Value) - (wanted.T - found.T);
}

std::vector<PlanckEinsteinTerm> InKelvin(const RealFluidConstants& fluid,
                                         std::vector<PlanckEinsteinTerm> terms) {
  // theta/T is (theta/Tc) tau: 3000 K with a Tc of 150 K becomes 20.
  for (PlanckEinsteinTerm& term : terms) term.theta /= fluid.Tc;
  return terms;
}

}  // namespace zor
