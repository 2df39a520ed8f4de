#pragma once

// Forms of an ideal gas's heat capacity, with their integrals: the enthalpy and the entropy, each from a
// datum of no meaning. All are per kmol, in kJ and K.

#include <array>

#include "engine/properties/realfluids/series.h"

namespace zor {

// cp = a + b T + c T^2 + d T^3 + e/T + f/T^2 + g T^4
struct PolynomialCp {
  Real a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0;

  bool HasInversePowers() const { return e != 0 || f != 0; }
  Real Enthalpy(Real t) const;
  Real Entropy(Real t) const;
};

// cp = Scale (A + B (x/sinh x)^2 + D (y/cosh y)^2 + F (z/sinh z)^2) with x = C/T, y = E/T and z = G/T.
// Aly and Lee, Fluid Phase Equilibria 6 (1981) 169.
struct HyperbolicCp {
  Real Scale = 1;
  Real A = 0, B = 0, C = 0, D = 0, E = 0, F = 0, G = 0;

  Real HeatCapacity(Real t) const;
  Real Enthalpy(Real t) const;
  Real Entropy(Real t) const;
};

// cp = sum of n (T/TScale)^k
struct PowerSumCp {
  Real TScale = 1;
  std::array<Monomial, 10> Terms = {};

  bool HasInversePowers() const;
  Real Enthalpy(Real t) const;
  Real Entropy(Real t) const;
};

}  // namespace zor
