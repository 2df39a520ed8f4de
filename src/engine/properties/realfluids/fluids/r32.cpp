// R32, difluoromethane. Tillner-Roth and Yokozeki, J. Phys. Chem. Ref. Data 26 (1997) 1273.

#include <cmath>

#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"

namespace zor {
// In the cold the ideal gas is the better start.
Real R32VaporDensity(const RealFluidConstants& fluid, Real t, Real pressure) {
  constexpr Monomial kTerms[] = {{-1.969L, 1}, {-2.0222L, 2}, {-6.7409L, 4}, {-27.479L, 11}};
  if (t <= 220) return pressure * fluid.MolWeight / (8.314471L * t);
  return 424 * std::exp(SumOfPowers(std::cbrt(1 - t / fluid.Tc), kTerms));
}

}  // namespace zor
