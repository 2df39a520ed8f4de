#include "engine/properties/realfluids/residual_equation.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/arithmetic.h"

namespace zor {
namespace {

constexpr Real kDeltaStep = 0.0001L;
constexpr Real kTauStep = 0.001L;
constexpr int kHighestTabledPower = 15;
// As in PowersOf.
constexpr Real kLargestMultipliedExponent = 1000;

// A group is left out where its exponential is below exp(-700).
constexpr Real kNegligibleExponent = 700;

// The non-analytic terms have no large factor to offset their exponential, and they are the dearest.
constexpr Real kNegligiblePsiExponent = 60;

// Wagner and Pruss, J. Phys. Chem. Ref. Data 31 (2002) 387, table 6.5, with the powers of x = (delta - 1)^2
// gathered so that nothing is divided by it.
void AddNonAnalytic(std::span<const NonAnalyticTerm> terms, Real tau, Real delta, ReducedDerivatives& sum) {
  if (terms.empty()) return;
  const Real d1 = delta - 1;
  const Real t1 = tau - 1;
  const Real x = d1 * d1;
  PowersOf x_to(x);
  // Terms with the same distance function share its logarithm.
  Real last_distance = 0, log_distance = 0;
  for (const NonAnalyticTerm& term : terms) {
    const Real exponent = term.C * x + term.D * t1 * t1;
    if (exponent > kNegligiblePsiExponent) continue;

    const Real m = 1 / (2 * term.beta);
    const Real a_part = term.A * x_to(m - 1);
    const Real b_part = term.B * x_to(term.a - 1);
    const Real theta = a_part * x - t1;
    const Real distance = theta * theta + b_part * x;
    if (distance == 0) continue;  // the critical point itself

    // The derivatives of the distance function, each divided by it.
    const Real by_d = d1 * (4 * m * theta * a_part + 2 * term.a * b_part) / distance;
    const Real by_dd = (8 * m * m * a_part * a_part * x + 4 * m * (2 * m - 1) * theta * a_part +
                        2 * term.a * (2 * term.a - 1) * b_part) /
                       distance;
    const Real by_t = -2 * theta / distance;
    const Real by_tt = 2 / distance;
    const Real by_dt = -4 * m * a_part * d1 / distance;

    // The derivatives of the term's logarithm.
    const Real log_d = term.b * by_d + 1 / delta - 2 * term.C * d1;
    const Real log_t = term.b * by_t - 2 * term.D * t1;
    const Real log_dd = term.b * (by_dd - by_d * by_d) - 1 / (delta * delta) - 2 * term.C;
    const Real log_tt = term.b * (by_tt - by_t * by_t) - 2 * term.D;
    const Real log_dt = term.b * (by_dt - by_d * by_t);

    if (distance != last_distance) {
      last_distance = distance;
      log_distance = std::log(distance);
    }
    const Real value = term.n * delta * std::exp(term.b * log_distance - exponent);
    sum.Value += value;
    sum.D += value * delta * log_d;
    sum.T += value * tau * log_t;
    sum.DD += value * delta * delta * (log_d * log_d + log_dd);
    sum.TT += value * tau * tau * (log_t * log_t + log_tt);
    sum.DT += value * delta * tau * (log_d * log_t + log_dt);
  }
}

}  // namespace

ResidualEquation::ResidualEquation(const ResidualPart& part)
    : non_analytic_(part.NonAnalytic), slopes_(part.Slopes) {
  const auto add_powers = [this](std::span<const PowerTerm> terms, Region where) {
    for (const PowerTerm& term : terms) Add({term.n, term.t}, term.d, {term.l, term.c, 0, where});
  };
  add_powers(part.Powers, nullptr);
  for (const RegionalTerms& block : part.Regional) add_powers(block.Terms, block.Where);
  for (const GaussianTerm& term : part.Gaussians) {
    Add({.n = term.n, .t = term.t, .beta = term.beta, .gamma = term.gamma}, term.d,
        {2, term.alpha, term.eps});
  }
  for (const AssociationTerm& term : part.Associations) {
    Add({.n = term.n, .t = 0, .p = term.p, .q = term.q}, term.d, {term.l, term.c});
  }
  // The factors of one coefficient side by side, so that its sums stay in registers. The sort is stable, and
  // each sum is still taken in the order of the terms.
  std::stable_sort(factors_.begin(), factors_.end(),
                   [](const TauFactor& a, const TauFactor& b) { return a.Coefficient < b.Coefficient; });
}

void ResidualEquation::Add(TauFactor factor, Real d, const Decay& decay) {
  auto group =
      std::find_if(groups_.begin(), groups_.end(), [&](const Group& g) { return g.Factor == decay; });
  if (group == groups_.end()) group = groups_.insert(group, Group{decay, {}});

  std::vector<DeltaPower>& powers = group->Powers;
  auto power = std::find_if(powers.begin(), powers.end(), [&](const DeltaPower& p) { return p.d == d; });
  if (power == powers.end()) {
    const int whole = d == std::floor(d) && d <= kHighestTabledPower ? static_cast<int>(d) : -1;
    highest_power_ = std::max(highest_power_, whole);
    power = powers.insert(power, DeltaPower{d, whole, coefficient_count_++});
  }
  factor.Coefficient = power->Coefficient;
  factor.Curvature = factor.t * factor.t - factor.t;
  const auto exponent = std::find(exponents_.begin(), exponents_.end(), factor.t);
  factor.Power = static_cast<size_t>(exponent - exponents_.begin());
  if (exponent == exponents_.end()) {
    exponents_.push_back(factor.t);
    // PowersOf takes these as products too, but tells them from the others at every call.
    const bool whole = factor.t == std::floor(factor.t) && std::abs(factor.t) <= kLargestMultipliedExponent;
    whole_exponents_.push_back(whole ? std::optional(static_cast<int>(factor.t)) : std::nullopt);
  }
  factors_.push_back(factor);
}

Real ResidualEquation::TauFactor::At(Real tau, Real tau_power, LastExponential& last) const {
  const Real power = n * tau_power;
  if (IsPower()) return power;
  const Real exponent = p * tau - q - beta * Squared(tau - gamma);
  if (exponent < -kNegligibleExponent) return 0;
  // Gaussian terms often share their decay in tau with the one before.
  if (exponent != last.Exponent) last = {exponent, std::exp(std::min(exponent, kNegligibleExponent))};
  return power * last.Value;
}

// A power of tau has t and t (t - 1), which the general forms give too, to the last bit.
Real ResidualEquation::TauFactor::LogSlope(Real tau) const {
  return IsPower() ? t : t + tau * (p - 2 * beta * (tau - gamma));
}

Real ResidualEquation::TauFactor::CurvatureOver(Real tau, Real log_slope) const {
  return IsPower() ? Curvature : log_slope * log_slope - t - 2 * beta * tau * tau;
}

void ResidualEquation::Prepare(Real tau, Isotherm& isotherm, int order) const {
  isotherm.Tau = tau;
  PowersOf tau_to(tau);
  isotherm.TauPowers.resize(exponents_.size());
  for (size_t i = 0; i < exponents_.size(); ++i) {
    isotherm.TauPowers[i] =
        whole_exponents_[i] ? IntegerPower(*whole_exponents_[i], tau) : tau_to(exponents_[i]);
  }
  isotherm.Value.resize(coefficient_count_);
  isotherm.Factors.resize(factors_.size());
  // Exact slopes come in the same pass; those by differences need factors at other temperatures.
  const bool with_slopes = order > 0 && slopes_ == Derivatives::Exact;
  if (with_slopes) isotherm.T.resize(coefficient_count_);
  if (with_slopes && order > 1) isotherm.TT.resize(coefficient_count_);
  TauFactor::LastExponential last;
  for (size_t k = 0; k < factors_.size();) {
    const size_t coefficient = factors_[k].Coefficient;
    Real value = 0, by_tau = 0, by_tau2 = 0;
    for (; k < factors_.size() && factors_[k].Coefficient == coefficient; ++k) {
      const TauFactor& factor = factors_[k];
      // Without a call for a power of tau: a call spills every long double in use.
      const Real tau_power = isotherm.TauPowers[factor.Power];
      const Real at = factor.IsPower() ? factor.n * tau_power : factor.At(tau, tau_power, last);
      isotherm.Factors[k] = at;
      value += at;
      if (with_slopes) {
        const Real slope = factor.LogSlope(tau);
        by_tau += at * slope;
        by_tau2 += at * factor.CurvatureOver(tau, slope);
      }
    }
    isotherm.Value[coefficient] = value;
    if (with_slopes) isotherm.T[coefficient] = by_tau;
    if (with_slopes && order > 1) isotherm.TT[coefficient] = by_tau2;
  }
  isotherm.Slopes = with_slopes ? order : 0;
  if (order > isotherm.Slopes) PrepareSlopes(isotherm, order);
}

void ResidualEquation::PrepareSlopes(Isotherm& isotherm, int order) const {
  const Real tau = isotherm.Tau;
  if (isotherm.Slopes < 1) {
    isotherm.T.resize(coefficient_count_);
    const Real above = tau * (1 + kTauStep);
    const Real below = tau * (1 - kTauStep);
    PowersOf above_to(above), below_to(below);
    TauFactor::LastExponential last_above, last_below;
    for (size_t k = 0; k < factors_.size();) {
      const size_t coefficient = factors_[k].Coefficient;
      Real by_tau = 0;
      for (; k < factors_.size() && factors_[k].Coefficient == coefficient; ++k) {
        const TauFactor& factor = factors_[k];
        if (slopes_ == Derivatives::ByDifferences) {
          by_tau += (factor.At(above, above_to(factor.t), last_above) -
                     factor.At(below, below_to(factor.t), last_below)) /
                    (2 * kTauStep);
        } else {
          by_tau += isotherm.Factors[k] * factor.LogSlope(tau);
        }
      }
      isotherm.T[coefficient] = by_tau;
    }
  }
  if (order > 1 && isotherm.Slopes < 2) {
    isotherm.TT.resize(coefficient_count_);
    for (size_t k = 0; k < factors_.size();) {
      const size_t coefficient = factors_[k].Coefficient;
      Real by_tau2 = 0;
      for (; k < factors_.size() && factors_[k].Coefficient == coefficient; ++k) {
        const TauFactor& factor = factors_[k];
        by_tau2 += isotherm.Factors[k] * factor.CurvatureOver(tau, factor.LogSlope(tau));
      }
      isotherm.TT[coefficient] = by_tau2;
    }
  }
  isotherm.Slopes = std::max(isotherm.Slopes, order);
}

// The powers delta^d of a group's terms: whole ones from a table, the others by PowersOf. Both sums below
// take them from here, so that each is the same to the last bit.
class ResidualEquation::DeltaPowers {
 public:
  DeltaPowers(Real delta, int highest) : fraction_(delta) {
    whole_[0] = 1;
    for (int d = 1; d <= highest; ++d) whole_[d] = whole_[d - 1] * delta;
  }

  Real operator()(const DeltaPower& power) {
    return power.Whole >= 0 ? whole_[power.Whole] : fraction_(power.d);
  }

 private:
  Real whole_[kHighestTabledPower + 1];
  PowersOf fraction_;
};

// The exponential exp(g) of a group's decay, with delta g' and delta^2 g''; none where it is negligible.
std::optional<ResidualEquation::Exponential> ResidualEquation::ExponentialOf(const Decay& decay, Real delta) {
  if (decay.l <= 0) return Exponential{};
  const Real x = delta - decay.eps;
  Real lower = 0, power = -decay.c;  // -c x^(l-2) and -c x^(l-1)
  for (int i = 1; i < decay.l; ++i) {
    lower = power;
    power *= x;
  }
  if (power * x < -kNegligibleExponent) return std::nullopt;
  return Exponential{.Value = std::exp(power * x),
                     .G1 = decay.l * power * delta,
                     .G2 = decay.l * (decay.l - 1) * lower * delta * delta};
}

ReducedDerivatives ResidualEquation::SumGroups(std::span<const Real> coefficients, Real tau, Real delta,
                                               Real centre) const {
  DeltaPowers delta_to(delta, highest_power_);
  ReducedDerivatives sum;
  for (const Group& group : groups_) {
    const Decay& decay = group.Factor;
    if (decay.Where && !decay.Where(tau, centre)) continue;
    const std::optional<Exponential> e = ExponentialOf(decay, delta);
    if (!e) continue;

    // The polynomial, with its terms weighted by 1, d and d^2.
    Real p0 = 0, p1 = 0, p2 = 0;
    for (const DeltaPower& power : group.Powers) {
      const Real term = coefficients[power.Coefficient] * delta_to(power);
      p0 += term;
      p1 += term * power.d;
      p2 += term * power.d * power.d;
    }
    sum.Value += e->Value * p0;
    sum.D += e->Value * (p1 + e->G1 * p0);
    sum.DD += e->Value * (p2 - p1 + 2 * e->G1 * p1 + (e->G1 * e->G1 + e->G2) * p0);
  }
  return sum;
}

ReducedDerivatives ResidualEquation::SumAllGroups(const Isotherm& isotherm, Real delta, int sums) const {
  DeltaPowers delta_to(delta, highest_power_);
  ReducedDerivatives sum;
  for (const Group& group : groups_) {
    const Decay& decay = group.Factor;
    if (decay.Where && !decay.Where(isotherm.Tau, delta)) continue;
    const std::optional<Exponential> e = ExponentialOf(decay, delta);
    if (!e) continue;

    // Value, D and DD as in SumGroups, operation for operation.
    Real p0 = 0, p1 = 0, p2 = 0;  // of Value
    Real q0 = 0, q1 = 0;          // of T
    Real r0 = 0;                  // of TT
    for (const DeltaPower& power : group.Powers) {
      const Real delta_power = delta_to(power);
      const Real term = isotherm.Value[power.Coefficient] * delta_power;
      p0 += term;
      p1 += term * power.d;
      p2 += term * power.d * power.d;
      const Real by_tau = isotherm.T[power.Coefficient] * delta_power;
      q0 += by_tau;
      q1 += by_tau * power.d;
      if (sums > 2) r0 += isotherm.TT[power.Coefficient] * delta_power;
    }
    sum.Value += e->Value * p0;
    sum.D += e->Value * (p1 + e->G1 * p0);
    sum.DD += e->Value * (p2 - p1 + 2 * e->G1 * p1 + (e->G1 * e->G1 + e->G2) * p0);
    sum.T += e->Value * q0;
    sum.DT += e->Value * (q1 + e->G1 * q0);
    sum.TT += e->Value * r0;
  }
  return sum;
}

Real ResidualEquation::SecondVirial(const Isotherm& isotherm) const {
  Real sum = 0;
  for (const Group& group : groups_) {
    if (group.Factor.eps != 0 || (group.Factor.Where && !group.Factor.Where(isotherm.Tau, 0))) continue;
    for (const DeltaPower& power : group.Powers) {
      if (power.Whole == 1) sum += isotherm.Value[power.Coefficient];
    }
  }
  return sum;
}

Real ResidualEquation::ResidualDDelta(const Isotherm& isotherm, Real delta) const {
  if (slopes_ == Derivatives::ByDifferences) {
    const Real above = SumGroups(isotherm.Value, isotherm.Tau, delta * (1 + kDeltaStep), delta).Value;
    const Real below = SumGroups(isotherm.Value, isotherm.Tau, delta * (1 - kDeltaStep), delta).Value;
    return (above - below) / (2 * kDeltaStep);
  }
  ReducedDerivatives sum = SumGroups(isotherm.Value, isotherm.Tau, delta, delta);
  AddNonAnalytic(non_analytic_, isotherm.Tau, delta, sum);
  return sum.D;
}

ResidualEquation::DensitySlopes ResidualEquation::ResidualDDeltaWithSlope(const Isotherm& isotherm,
                                                                          Real delta) const {
  ReducedDerivatives sum = SumGroups(isotherm.Value, isotherm.Tau, delta, delta);
  AddNonAnalytic(non_analytic_, isotherm.Tau, delta, sum);
  if (slopes_ == Derivatives::ByDifferences) return {ResidualDDelta(isotherm, delta), sum.DD};
  return {sum.D, sum.DD};
}

ReducedDerivatives ResidualEquation::ResidualHelmholtz(const Isotherm& isotherm, Real delta) const {
  ReducedDerivatives sum = SumAllGroups(isotherm, delta, 2);
  AddNonAnalytic(non_analytic_, isotherm.Tau, delta, sum);
  return sum;
}

ReducedDerivatives ResidualEquation::AllDerivatives(const Isotherm& isotherm, Real delta) const {
  ReducedDerivatives sum = SumAllGroups(isotherm, delta, 3);
  // The non-analytic terms come after the sums of TT, as they always have.
  const Real tt = sum.TT;
  sum.TT = 0;
  AddNonAnalytic(non_analytic_, isotherm.Tau, delta, sum);
  sum.TT += tt;
  return sum;
}

}  // namespace zor
