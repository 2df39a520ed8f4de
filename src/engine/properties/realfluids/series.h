#pragma once

#include <initializer_list>
#include <span>

#include "engine/platform/real.h"

// The sums that property correlations are made of. They lie in the innermost loop of every flash, so a
// logarithm is taken once for a whole sum and nothing calls pow, which costs as much as eight exponentials.
namespace zor {

// n x^k
struct Monomial {
  Real n;
  Real k;
};

// The powers of one number. Whole powers are products, and powers in halves, quarters and eighths take square
// roots besides, which cost a tenth of an exponential. The others are 0 for a base that is not positive.
class PowersOf {
 public:
  explicit PowersOf(Real base) : base_(base) {}

  Real operator()(Real exponent);

 private:
  // base^(1/2), base^(1/4) and base^(1/8).
  Real Root(int level);

  Real base_;
  Real log_ = 0;  // taken when first needed, as are the roots
  Real roots_[3] = {0, 0, 0};
  // The latest power by the logarithm, which terms that share an exponent ask for in turn.
  Real last_exponent_ = 0;
  Real last_power_ = 0;
};

Real SumOfPowers(Real x, std::span<const Monomial> terms);

// The cube root of x >= 0 to the last bit or so, in two thirds of the time of cbrtl's: a double's cube root,
// good to 53 bits, is the start of one Newton step in long double, which squares its error.
Real CubeRoot(Real x);

// c[0] + c[1] x + c[2] x^2 + ...
Real Polynomial(Real x, std::span<const Real> c);
inline Real Polynomial(Real x, std::initializer_list<Real> c) {
  return Polynomial(x, std::span<const Real>(c.begin(), c.size()));
}

constexpr Real Squared(Real x) { return x * x; }

}  // namespace zor
