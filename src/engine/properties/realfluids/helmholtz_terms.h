#pragma once

#include <span>
#include <vector>

#include "engine/platform/real.h"
#include "engine/properties/realfluids/series.h"

// The kinds of term from which every equation of state is built. The reduced Helmholtz energy a/(RT) is an
// ideal-gas part plus a residual part, both functions of tau = Tc/T and delta = rho Vc.
namespace zor {

// Many fluids have always had their derivatives from central differences. Those are kept, steps and all, so
// that saved results reproduce to the last digit shown.
enum class Derivatives { Exact, ByDifferences };

// Where a set of terms counts; null is everywhere.
using Region = bool (*)(Real tau, Real delta);

// n ln(1 + c exp(-theta tau)): a vibrational mode when c is -1.
struct PlanckEinsteinTerm {
  Real n;
  Real theta;
  Real c = -1;
};

// Constant + Tau tau + LogTau ln(tau) + TauLogTau tau ln(tau) + powers of tau + Planck-Einstein terms
struct IdealGasTerms {
  Real Constant = 0;
  Real Tau = 0;
  Real LogTau = 0;
  Real TauLogTau = 0;
  std::vector<Monomial> Powers;
  std::vector<PlanckEinsteinTerm> PlanckEinstein;
  Region Where = nullptr;
};

// ln(delta) + the sets of terms that count at the state
struct IdealGasPart {
  std::vector<IdealGasTerms> Terms;
  Derivatives Slopes = Derivatives::Exact;
};

// n delta^d tau^t, times exp(-c delta^l) unless l is 0
struct PowerTerm {
  Real n;
  Real d;
  Real t;
  int l = 0;
  Real c = 1;
};

// n delta^d tau^t exp(-alpha (delta - eps)^2 - beta (tau - gamma)^2)
struct GaussianTerm {
  Real n;
  int d;
  Real t;
  Real alpha;
  Real beta;
  Real gamma;
  Real eps;
};

// n delta^d exp(p tau - q - c delta^l), for the association of molecules
struct AssociationTerm {
  Real n;
  int d;
  Real p;
  Real q;
  int l;
  Real c;
};

// n Delta^b delta psi, for the neighbourhood of the critical point. With x = (delta - 1)^2:
// Delta = theta^2 + B x^a, theta = 1 - tau + A x^(1/(2 beta)), psi = exp(-C x - D (tau - 1)^2).
struct NonAnalyticTerm {
  Real n;
  Real a;
  Real b;
  Real beta;
  Real A;
  Real B;
  Real C;
  Real D;
};

struct RegionalTerms {
  Region Where;
  std::span<const PowerTerm> Terms;
};

struct ResidualPart {
  std::span<const PowerTerm> Powers;
  std::span<const GaussianTerm> Gaussians;
  std::span<const AssociationTerm> Associations;
  std::span<const NonAnalyticTerm> NonAnalytic;
  std::span<const RegionalTerms> Regional;
  Derivatives Slopes = Derivatives::Exact;
};

// A function and its derivatives, each times the variables it is taken by: D is delta df/ddelta, DT is
// delta tau d2f/(ddelta dtau). Every property is a short expression in these.
struct ReducedDerivatives {
  Real Value = 0;
  Real D = 0;
  Real DD = 0;
  Real T = 0;
  Real TT = 0;
  Real DT = 0;
  // delta^2 tau d3f/(ddelta2 dtau), which only the residual sums of energy and entropy give: with DT, it
  // carries T along a step in density to second order.
  Real DDT = 0;
};

}  // namespace zor
