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

// The distance function of a non-analytic term, Delta = theta^2 + B x^a, and the derivatives of its
// logarithm, each times the variables that it is taken by, as ReducedDerivatives has them: D is delta d
// ln(Delta)/ddelta, DD is delta^2 d2 ln(Delta)/ddelta2. Given x^(m - 1) and x^(a - 1).
struct DistanceFunction {
  Real Value = 0;
  Real D = 0, DD = 0, T = 0, TT = 0, DT = 0, DDT = 0;
};

inline DistanceFunction DistanceAt(const NonAnalyticTerm& term, Real m, Real tau, Real delta,
                                   Real theta_power, Real a_power) {
  const Real d1 = delta - 1;
  const Real x = d1 * d1;
  const Real a_part = term.A * theta_power;
  const Real b_part = term.B * a_power;
  const Real theta = a_part * x - (tau - 1);
  DistanceFunction distance{.Value = theta * theta + b_part * x};
  if (distance.Value == 0) return distance;
  // Each derivative of Delta divided by it.
  const Real over = 1 / distance.Value;
  const Real by_d = d1 * (4 * m * theta * a_part + 2 * term.a * b_part) * over;
  const Real by_dd = (8 * m * m * a_part * a_part * x + 4 * m * (2 * m - 1) * theta * a_part +
                      2 * term.a * (2 * term.a - 1) * b_part) *
                     over;
  const Real by_t = -2 * theta * over;
  const Real by_dt = -4 * m * a_part * d1 * over;
  distance.D = delta * by_d;
  distance.T = tau * by_t;
  distance.DD = delta * delta * (by_dd - by_d * by_d);
  distance.TT = tau * tau * (2 * over - by_t * by_t);
  distance.DT = delta * tau * (by_dt - by_d * by_t);
  // d2Delta/(ddelta2 dtau) is -2 d2theta/ddelta2.
  const Real by_ddt = -4 * m * (2 * m - 1) * a_part * over;
  distance.DDT = delta * delta * tau * (by_ddt - by_dd * by_t - 2 * by_d * by_dt + 2 * by_d * by_d * by_t);
  return distance;
}

// x^(k/8) for x > 0 as PowersOf takes it, to the last bit: a whole power times square roots.
Real EighthsPower(Real x, int eighths) {
  const int below = eighths >= 0 ? eighths / 8 : -((7 - eighths) / 8);
  const int rest = eighths - 8 * below;
  Real fraction = 1, root = x;
  for (int bit = 4; bit != 0 && rest % (2 * bit) != 0; bit /= 2) {
    root = std::sqrt(root);
    if (rest & bit) fraction *= root;
  }
  return IntegerPower(below, x) * fraction;
}

// x^(k/q) for x = d1^2, where q is 2 or 3.
Real PowerOfSquare(Real x, Real d1, int k, int q, Real& cube_root) {
  const Real whole = IntegerPower(k / q, x);
  if (q == 2) return k % 2 == 0 ? whole : whole * std::abs(d1);  // sqrt(x), without the call
  if (k % 3 == 0) return whole;
  if (cube_root < 0) cube_root = CubeRoot(x);
  return whole * (k % 3 == 1 ? cube_root : cube_root * cube_root);
}

}  // namespace

ResidualEquation::ResidualEquation(const ResidualPart& part) : slopes_(part.Slopes) {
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
  first_factor_.assign(coefficient_count_ + 1, factors_.size());
  for (size_t k = factors_.size(); k-- > 0;) first_factor_[factors_[k].Coefficient] = k;

  constexpr int kMostThirds = 30;
  for (const NonAnalyticTerm& term : part.NonAnalytic) {
    NonAnalyticForm form{.Term = term, .m = 1 / (2 * term.beta)};
    // 1 / (2 beta) - 1 is 2/3 where beta is 0.3, as for water and carbon dioxide, though not to the last bit.
    const Real thirds = 3 * (form.m - 1);
    const Real whole = std::round(thirds);
    if (whole >= 0 && whole <= kMostThirds && std::abs(thirds - whole) <= 1e-15L) {
      form.ThetaThirds = static_cast<int>(whole);
    }
    const Real halves = 2 * (term.a - 1);
    if (halves >= 0 && halves <= kHighestTabledPower && halves == std::floor(halves)) {
      form.BHalves = static_cast<int>(halves);
    }
    form.SplitDecay = 8 * term.b == std::floor(8 * term.b) && std::abs(term.b) <= kHighestTabledPower;
    if (form.SplitDecay) form.BEighths = static_cast<int>(8 * term.b);
    // Mostly next to the one before, as in water's and carbon dioxide's equations.
    form.DistanceFrom = non_analytic_.size();
    for (size_t before = 0; before < non_analytic_.size(); ++before) {
      const NonAnalyticTerm& other = non_analytic_[before].Term;
      if (other.A == term.A && other.B == term.B && other.a == term.a && other.beta == term.beta) {
        form.DistanceFrom = before;
        break;
      }
    }
    non_analytic_.push_back(form);
  }
  ShareCentredDecays();
}

void ResidualEquation::ShareCentredDecays() {
  constexpr int kMostParts = 8;
  constexpr int kHighestMultiple = 16;
  const auto is_centred = [](const Group& group) {
    return group.Factor.l == 2 && group.Factor.eps == 1 && !group.Factor.Where;
  };
  std::vector<Real> rates;
  for (const Group& group : groups_) {
    if (is_centred(group)) rates.push_back(group.Factor.c);
  }
  for (const NonAnalyticForm& form : non_analytic_) {
    if (form.SplitDecay) rates.push_back(form.Term.C);
  }
  if (rates.size() < 2) return;
  const Real least = *std::min_element(rates.begin(), rates.end());
  if (!(least > 0)) return;

  const auto multiple = [](Real rate, Real base) {
    const Real ratio = rate / base;
    const Real whole = std::round(ratio);
    const bool fits = whole >= 1 && whole <= kHighestMultiple && std::abs(ratio - whole) <= 1e-15L * whole;
    return fits ? static_cast<int>(whole) : 0;
  };
  for (int parts = 1; parts <= kMostParts; ++parts) {
    const Real base = least / parts;
    if (!std::all_of(rates.begin(), rates.end(), [&](Real rate) { return multiple(rate, base) > 0; }))
      continue;
    centred_base_ = base;
    for (Group& group : groups_) {
      if (is_centred(group)) group.CentredMultiple = multiple(group.Factor.c, base);
    }
    for (NonAnalyticForm& form : non_analytic_) {
      if (form.SplitDecay) form.CentredMultiple = multiple(form.Term.C, base);
    }
    return;
  }
}

Real ResidualEquation::CentredDecay(Real delta) const {
  return centred_base_ == 0 ? 0 : std::exp(-centred_base_ * Squared(delta - 1));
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
  factor.OfTauAlone = factor.p == 0 && factor.beta == 0;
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

template <typename Term>
void ResidualEquation::SumFactors(std::vector<Real>& sums, const Term& term) const {
  sums.resize(coefficient_count_);
  for (size_t coefficient = 0; coefficient < coefficient_count_; ++coefficient) {
    Real sum = 0;
    for (size_t k = first_factor_[coefficient]; k < first_factor_[coefficient + 1]; ++k) sum += term(k);
    sums[coefficient] = sum;
  }
}

void ResidualEquation::Prepare(Real tau, Isotherm& isotherm, int order) const {
  isotherm.Tau = tau;
  PowersOf tau_to(tau);
  isotherm.TauPowers.resize(exponents_.size());
  for (size_t i = 0; i < exponents_.size(); ++i) {
    isotherm.TauPowers[i] =
        whole_exponents_[i] ? IntegerPower(*whole_exponents_[i], tau) : tau_to(exponents_[i]);
  }
  // The factors before their sums: the exponential of a general one is a call, which would spill them.
  isotherm.Factors.resize(factors_.size());
  TauFactor::LastExponential last;
  for (size_t k = 0; k < factors_.size(); ++k) {
    const TauFactor& factor = factors_[k];
    const Real tau_power = isotherm.TauPowers[factor.Power];
    isotherm.Factors[k] = factor.IsPower() ? factor.n * tau_power : factor.At(tau, tau_power, last);
  }
  isotherm.Slopes = 0;
  if (order > 1 && slopes_ == Derivatives::Exact) {
    SumAllFactors(isotherm);
  } else {
    SumFactors(isotherm.Value, [&](size_t k) { return isotherm.Factors[k]; });
    if (order > 0) PrepareSlopes(isotherm, order);
  }
  PrepareNonAnalytic(isotherm);
}

// Value, T and TT in one pass, as the passes of SumFactors would give them: with no call in the loop, the
// three sums stay in registers.
void ResidualEquation::SumAllFactors(Isotherm& isotherm) const {
  const Real tau = isotherm.Tau;
  isotherm.Value.resize(coefficient_count_);
  isotherm.T.resize(coefficient_count_);
  isotherm.TT.resize(coefficient_count_);
  for (size_t coefficient = 0; coefficient < coefficient_count_; ++coefficient) {
    Real value = 0, by_tau = 0, by_tau2 = 0;
    for (size_t k = first_factor_[coefficient]; k < first_factor_[coefficient + 1]; ++k) {
      const TauFactor& factor = factors_[k];
      const Real at = isotherm.Factors[k];
      const Real slope = factor.LogSlope(tau);
      value += at;
      by_tau += at * slope;
      by_tau2 += at * factor.CurvatureOver(tau, slope);
    }
    isotherm.Value[coefficient] = value;
    isotherm.T[coefficient] = by_tau;
    isotherm.TT[coefficient] = by_tau2;
  }
  isotherm.Slopes = 2;
}

void ResidualEquation::PrepareNonAnalytic(Isotherm& isotherm) const {
  isotherm.NonAnalyticDecays.resize(non_analytic_.size());
  Real last_rate = 0, last_decay = 1;
  for (size_t i = 0; i < non_analytic_.size(); ++i) {
    const NonAnalyticForm& form = non_analytic_[i];
    if (!form.SplitDecay) continue;
    // The terms of one equation mostly share D.
    if (form.Term.D != last_rate) last_decay = std::exp(-form.Term.D * Squared(isotherm.Tau - 1));
    last_rate = form.Term.D;
    isotherm.NonAnalyticDecays[i] = last_decay;
  }
}

// Each sum in a pass of its own, so that it stays in a register: a long double stored and loaded at once
// waits for the store.
void ResidualEquation::PrepareSlopes(Isotherm& isotherm, int order) const {
  const Real tau = isotherm.Tau;
  if (isotherm.Slopes < 1 && slopes_ == Derivatives::ByDifferences) {
    const Real above = tau * (1 + kTauStep);
    const Real below = tau * (1 - kTauStep);
    PowersOf above_to(above), below_to(below);
    TauFactor::LastExponential last_above, last_below;
    SumFactors(isotherm.T, [&](size_t k) {
      const TauFactor& factor = factors_[k];
      return (factor.At(above, above_to(factor.t), last_above) -
              factor.At(below, below_to(factor.t), last_below)) /
             (2 * kTauStep);
    });
  } else if (isotherm.Slopes < 1) {
    SumFactors(isotherm.T, [&](size_t k) { return isotherm.Factors[k] * factors_[k].LogSlope(tau); });
  }
  if (order > 1 && isotherm.Slopes < 2) {
    SumFactors(isotherm.TT, [&](size_t k) {
      const TauFactor& factor = factors_[k];
      return isotherm.Factors[k] * factor.CurvatureOver(tau, factor.LogSlope(tau));
    });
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
inline std::optional<ResidualEquation::Exponential> ResidualEquation::ExponentialOf(const Group& group,
                                                                                    Real delta,
                                                                                    Real centred) {
  const Decay& decay = group.Factor;
  if (decay.l <= 0) return Exponential{};
  const Real x = delta - decay.eps;
  Real lower = 0, power = -decay.c;  // -c x^(l-2) and -c x^(l-1)
  for (int i = 1; i < decay.l; ++i) {
    lower = power;
    power *= x;
  }
  if (power * x < -kNegligibleExponent) return std::nullopt;
  const Real value =
      group.CentredMultiple > 0 ? IntegerPower(group.CentredMultiple, centred) : std::exp(power * x);
  return Exponential{
      .Value = value, .G1 = decay.l * power * delta, .G2 = decay.l * (decay.l - 1) * lower * delta * delta};
}

ReducedDerivatives ResidualEquation::SumGroups(std::span<const Real> coefficients, Real tau, Real delta,
                                               Real centre, Real centred) const {
  DeltaPowers delta_to(delta, highest_power_);
  ReducedDerivatives sum;
  for (const Group& group : groups_) {
    const Decay& decay = group.Factor;
    if (decay.Where && !decay.Where(tau, centre)) continue;
    const std::optional<Exponential> e = ExponentialOf(group, delta, centred);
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

template <int Sums>
ReducedDerivatives ResidualEquation::SumAllGroups(const Isotherm& isotherm, Real delta, Real centred) const {
  constexpr bool kWithSlopes = Sums > 1;
  DeltaPowers delta_to(delta, highest_power_);
  ReducedDerivatives sum;
  for (const Group& group : groups_) {
    const Decay& decay = group.Factor;
    if (decay.Where && !decay.Where(isotherm.Tau, delta)) continue;
    const std::optional<Exponential> e = ExponentialOf(group, delta, centred);
    if (!e) continue;

    // Value, D and DD as in SumGroups, operation for operation.
    Real p0 = 0, p1 = 0, p2 = 0;  // of Value
    Real q0 = 0, q1 = 0;          // of T
    Real r0 = 0;                  // of TT, or of T weighted by d^2 for DDT
    for (const DeltaPower& power : group.Powers) {
      const Real delta_power = delta_to(power);
      const Real term = isotherm.Value[power.Coefficient] * delta_power;
      p0 += term;
      if constexpr (kWithSlopes) {
        p1 += term * power.d;
        p2 += term * power.d * power.d;
      }
      const Real by_tau = isotherm.T[power.Coefficient] * delta_power;
      q0 += by_tau;
      if constexpr (kWithSlopes) {
        q1 += by_tau * power.d;
        r0 += Sums > 2 ? isotherm.TT[power.Coefficient] * delta_power : by_tau * power.d * power.d;
      }
    }
    sum.Value += e->Value * p0;
    if constexpr (kWithSlopes) {
      sum.D += e->Value * (p1 + e->G1 * p0);
      sum.DD += e->Value * (p2 - p1 + 2 * e->G1 * p1 + (e->G1 * e->G1 + e->G2) * p0);
    }
    sum.T += e->Value * q0;
    if constexpr (Sums > 2) {
      sum.DT += e->Value * (q1 + e->G1 * q0);
      sum.TT += e->Value * r0;
    } else if constexpr (kWithSlopes) {
      sum.DT += e->Value * (q1 + e->G1 * q0);
      sum.DDT += e->Value * (r0 - q1 + 2 * e->G1 * q1 + (e->G1 * e->G1 + e->G2) * q0);
    }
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

Real ResidualEquation::ThirdVirial(const Isotherm& isotherm) const {
  Real sum = 0;
  for (const Group& group : groups_) {
    const Decay& decay = group.Factor;
    if (decay.eps != 0 || (decay.Where && !decay.Where(isotherm.Tau, 0))) continue;
    for (const DeltaPower& power : group.Powers) {
      // exp(-c delta) is 1 - c delta + ..., so a term in delta times it counts too.
      if (power.Whole == 2) sum += 2 * isotherm.Value[power.Coefficient];
      if (power.Whole == 1 && decay.l == 1) sum -= 2 * decay.c * isotherm.Value[power.Coefficient];
    }
  }
  return sum;
}

Real ResidualEquation::ResidualDDelta(const Isotherm& isotherm, Real delta) const {
  if (slopes_ == Derivatives::ByDifferences) {
    const auto value_at = [&](Real at) {
      return SumGroups(isotherm.Value, isotherm.Tau, at, delta, CentredDecay(at)).Value;
    };
    return (value_at(delta * (1 + kDeltaStep)) - value_at(delta * (1 - kDeltaStep))) / (2 * kDeltaStep);
  }
  const Real centred = CentredDecay(delta);
  ReducedDerivatives sum = SumGroups(isotherm.Value, isotherm.Tau, delta, delta, centred);
  AddNonAnalytic(isotherm, delta, centred, sum);
  return sum.D;
}

ResidualEquation::DensitySlopes ResidualEquation::ResidualDDeltaWithSlope(const Isotherm& isotherm,
                                                                          Real delta) const {
  const Real centred = CentredDecay(delta);
  ReducedDerivatives sum = SumGroups(isotherm.Value, isotherm.Tau, delta, delta, centred);
  AddNonAnalytic(isotherm, delta, centred, sum);
  if (slopes_ == Derivatives::ByDifferences) return {ResidualDDelta(isotherm, delta), sum.DD};
  return {sum.D, sum.DD};
}

ReducedDerivatives ResidualEquation::ResidualCaloric(const Isotherm& isotherm, Real delta) const {
  const Real centred = CentredDecay(delta);
  ReducedDerivatives sum = SumAllGroups<1>(isotherm, delta, centred);
  AddNonAnalytic(isotherm, delta, centred, sum);
  return sum;
}

ReducedDerivatives ResidualEquation::ResidualHelmholtz(const Isotherm& isotherm, Real delta) const {
  const Real centred = CentredDecay(delta);
  ReducedDerivatives sum = SumAllGroups<2>(isotherm, delta, centred);
  AddNonAnalytic(isotherm, delta, centred, sum, true);
  return sum;
}

ReducedDerivatives ResidualEquation::AllDerivatives(const Isotherm& isotherm, Real delta) const {
  const Real centred = CentredDecay(delta);
  ReducedDerivatives sum = SumAllGroups<3>(isotherm, delta, centred);
  // The non-analytic terms come after the sums of TT, as they always have.
  const Real tt = sum.TT;
  sum.TT = 0;
  AddNonAnalytic(isotherm, delta, centred, sum);
  sum.TT += tt;
  return sum;
}

// Wagner and Pruss, J. Phys. Chem. Ref. Data 31 (2002) 387, table 6.5, with the powers of x = (delta - 1)^2
// gathered so that nothing is divided by it.
void ResidualEquation::AddNonAnalytic(const Isotherm& isotherm, Real delta, Real centred,
                                      ReducedDerivatives& sum, bool with_ddt) const {
  if (non_analytic_.empty()) return;
  const Real tau = isotherm.Tau;
  const Real d1 = delta - 1;
  const Real t1 = tau - 1;
  const Real x = d1 * d1;
  PowersOf x_to(x);
  Real cube_root = -1;  // of x, once one is asked for
  const auto power_of_x = [&](Real exponent, int thirds, int halves) {
    if (thirds >= 0) return PowerOfSquare(x, d1, thirds, 3, cube_root);
    return halves >= 0 ? PowerOfSquare(x, d1, halves, 2, cube_root) : x_to(exponent);
  };
  // Terms with the same distance function share it, and its logarithm.
  DistanceFunction distance;
  size_t distance_of = non_analytic_.size();
  Real log_distance = 0;
  bool has_log = false;
  for (size_t i = 0; i < non_analytic_.size(); ++i) {
    const NonAnalyticForm& form = non_analytic_[i];
    const NonAnalyticTerm& term = form.Term;
    const Real exponent = term.C * x + term.D * t1 * t1;
    if (exponent > kNegligiblePsiExponent) continue;

    if (distance_of != form.DistanceFrom) {
      distance = DistanceAt(term, form.m, tau, delta, power_of_x(form.m - 1, form.ThetaThirds, -1),
                            power_of_x(term.a - 1, -1, form.BHalves));
      distance_of = form.DistanceFrom;
      has_log = false;
    }
    if (distance.Value == 0) continue;  // the critical point itself

    // Delta^b psi: by square roots and the decay's parts, or by the logarithm in one exponential.
    Real decayed;
    if (form.SplitDecay) {
      const Real in_delta =
          form.CentredMultiple > 0 ? IntegerPower(form.CentredMultiple, centred) : std::exp(-term.C * x);
      decayed = EighthsPower(distance.Value, form.BEighths) * in_delta * isotherm.NonAnalyticDecays[i];
    } else {
      if (!has_log) log_distance = std::log(distance.Value);
      has_log = true;
      decayed = std::exp(term.b * log_distance - exponent);
    }
    const Real value = term.n * delta * decayed;

    // The derivatives of the term's logarithm, scaled as those of the distance are.
    const Real by_d = term.b * distance.D + 1 - 2 * term.C * d1 * delta;
    const Real by_t = term.b * distance.T - 2 * term.D * t1 * tau;
    const Real by_dd = term.b * distance.DD - 1 - 2 * term.C * delta * delta;
    const Real by_dt = term.b * distance.DT;
    sum.Value += value;
    sum.D += value * by_d;
    sum.T += value * by_t;
    sum.DD += value * (by_d * by_d + by_dd);
    sum.TT += value * (by_t * by_t + term.b * distance.TT - 2 * term.D * tau * tau);
    sum.DT += value * (by_d * by_t + by_dt);
    if (with_ddt) {
      sum.DDT += value * (by_d * by_d * by_t + 2 * by_d * by_dt + by_dd * by_t + term.b * distance.DDT);
    }
  }
}

}  // namespace zor
