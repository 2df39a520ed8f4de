#pragma once

#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "engine/properties/realfluids/helmholtz_terms.h"

namespace zor {

// A residual part arranged for searches in density.
//
// All terms but the non-analytic ones are a function of tau times delta^d exp(-c (delta - eps)^l). Terms
// with the same exponential form a group, and at one temperature each group is that exponential times a
// polynomial in delta. So a temperature is paid for once, and a density costs one exponential a group.
class ResidualEquation {
 public:
  // The coefficients of the polynomials at one temperature.
  struct Isotherm {
    Real Tau = 0;
    std::vector<Real> Value;
    std::vector<Real> T;   // tau d/dtau
    std::vector<Real> TT;  // tau^2 d2/dtau2, exact even where T is by differences
    // How many of T and TT are there yet: a pressure needs neither, energy and entropy only T.
    int Slopes = 0;
    std::vector<Real> TauPowers;
    std::vector<Real> Factors;
    // exp(-D (tau - 1)^2) of each non-analytic term that takes its decay in two parts.
    std::vector<Real> NonAnalyticDecays;
  };

  explicit ResidualEquation(const ResidualPart& part);

  // Keeps the storage of `isotherm`. The value, and T, or T and TT (`order` 1 or 2), when they are asked
  // for: everything but the pressure needs T, and only the slopes of a search need TT. Those asked for at
  // once cost less than those added later, and are the same to the last bit.
  void Prepare(Real tau, Isotherm& isotherm, int order = 0) const;
  void PrepareSlopes(Isotherm& isotherm, int order) const;

  // The limit of dphi/ddelta at zero density, which is the second virial coefficient over Vc. Where the terms
  // centre on a density of their own, as Gaussian ones do, only the others count: a start for a search.
  Real SecondVirial(const Isotherm& isotherm) const;
  // Likewise the limit of d2phi/ddelta2, the third virial coefficient over Vc^2.
  Real ThirdVirial(const Isotherm& isotherm) const;

  // delta dphi/ddelta, which is all that the pressure needs.
  Real ResidualDDelta(const Isotherm& isotherm, Real delta) const;

  // The value and T, which are all that energy and entropy need, and nothing else: the others are left at 0
  // where there are no non-analytic terms, and are not to be read. The same to the last bit as those of
  // ResidualHelmholtz, at less than half the cost of its sums.
  ReducedDerivatives ResidualCaloric(const Isotherm& isotherm, Real delta) const;

  // The value and T, with D, DD, DT and DDT, which carry them along a step in density to second order.
  ReducedDerivatives ResidualHelmholtz(const Isotherm& isotherm, Real delta) const;

  // Every derivative. Where the equation takes its slopes by differences, T and DT are those and TT is the
  // exact one: enough to steer a search, not to report.
  ReducedDerivatives AllDerivatives(const Isotherm& isotherm, Real delta) const;

  // ResidualDDelta, and delta^2 d2phi/ddelta2 as AllDerivatives has it.
  struct DensitySlopes {
    Real D;
    Real DD;
  };
  DensitySlopes ResidualDDeltaWithSlope(const Isotherm& isotherm, Real delta) const;

 private:
  // n tau^t exp(p tau - q - beta (tau - gamma)^2)
  struct TauFactor {
    Real n, t, p = 0, q = 0, beta = 0, gamma = 0;
    size_t Coefficient = 0;
    size_t Power = 0;         // of the distinct exponents t
    Real Curvature = 0;       // t (t - 1), that of a power of tau
    bool OfTauAlone = false;  // a power of tau: told once, since a test of a long double is dear

    bool IsPower() const { return OfTauAlone; }
    // tau d/dtau of the factor's logarithm, and tau^2 d2/dtau2 of the factor over the factor, given the
    // former.
    Real LogSlope(Real tau) const;
    Real CurvatureOver(Real tau, Real log_slope) const;

    // exp(exponent), as the factor before may have left it.
    struct LastExponential {
      Real Exponent = std::numeric_limits<Real>::quiet_NaN();  // unequal to any
      Real Value = 0;
    };

    // Given tau^t.
    Real At(Real tau, Real tau_power, LastExponential& last) const;
  };

  struct Decay {
    int l;
    Real c, eps = 0;
    Region Where = nullptr;

    bool operator==(const Decay&) const = default;
  };

  struct DeltaPower {
    Real d;
    int Whole;  // d, or -1 where it has a fraction
    size_t Coefficient;
  };

  struct Group {
    Decay Factor;
    std::vector<DeltaPower> Powers;
    int CentredMultiple = 0;  // its exponential as that power of CentredDecay's, or 0 for one of its own
  };

  // A non-analytic term, and how its powers are taken at least cost.
  struct NonAnalyticForm {
    NonAnalyticTerm Term;
    Real m;  // 1 / (2 beta), the exponent of theta's power of x
    // 3 (m - 1) where that is whole, for a power by the cube root; else -1.
    int ThetaThirds = -1;
    int BHalves = -1;  // 2 (a - 1) where that is whole, for B's power of x by products and |delta - 1|
    // Delta^b by square roots where b is in eighths, and psi in two parts: one in tau, an exponential a
    // temperature, and exp(-C x), from CentredDecay where CentredMultiple is not 0.
    bool SplitDecay = false;
    int BEighths = 0;  // 8 b, where it splits
    int CentredMultiple = 0;
    size_t DistanceFrom = 0;  // the first term with the same distance function (A, B, a and beta)
  };

  void Add(TauFactor factor, Real d, const Decay& decay);
  // Each coefficient's sum of term(k) over its factors k, in their order.
  template <typename Term>
  void SumFactors(std::vector<Real>& sums, const Term& term) const;
  void SumAllFactors(Isotherm& isotherm) const;

  class DeltaPowers;
  struct Exponential {
    Real Value = 1;
    Real G1 = 0;
    Real G2 = 0;
  };
  // Given CentredDecay at delta.
  static std::optional<Exponential> ExponentialOf(const Group& group, Real delta, Real centred);

  // The Gaussian groups and the non-analytic terms decay as exp(-c (delta - 1)^2), and where their c are
  // whole multiples of one, each exponential is a power of this one, which is 0 where there is none to share.
  void ShareCentredDecays();
  // The non-analytic terms' decays in tau.
  void PrepareNonAnalytic(Isotherm& isotherm) const;
  Real CentredDecay(Real delta) const;

  // Value, D and DD of the groups with the given coefficients. The regions are those of `centre`, so that a
  // difference never straddles the edge of one.
  ReducedDerivatives SumGroups(std::span<const Real> coefficients, Real tau, Real delta, Real centre,
                               Real centred) const;

  // The sums of Value, of T and of TT at once, which share each group's exponential: Value, D and DD as from
  // SumGroups(Value), T and DT as the Value and D of SumGroups(T), and TT as the Value of SumGroups(TT).
  // `Sums` is 1 for Value and T alone; 2 for those with their slopes in density and DDT; 3 for all but DDT.
  template <int Sums>
  ReducedDerivatives SumAllGroups(const Isotherm& isotherm, Real delta, Real centred) const;

  // DDT only `with_ddt`, as ResidualHelmholtz has it.
  void AddNonAnalytic(const Isotherm& isotherm, Real delta, Real centred, ReducedDerivatives& sum,
                      bool with_ddt = false) const;

  std::vector<TauFactor> factors_;
  std::vector<size_t> first_factor_;  // of each coefficient, and one past the last
  std::vector<Real> exponents_;       // the distinct t of the factors, each a power to be taken once
  std::vector<std::optional<int>> whole_exponents_;  // those that are whole numbers
  std::vector<Group> groups_;
  size_t coefficient_count_ = 0;
  int highest_power_ = 0;
  std::vector<NonAnalyticForm> non_analytic_;
  Real centred_base_ = 0;  // the c of CentredDecay
  Derivatives slopes_;
};

}  // namespace zor
