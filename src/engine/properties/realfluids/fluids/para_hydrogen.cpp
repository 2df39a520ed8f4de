// Parahydrogen. Leachman, Jacobsen, Penoncello and Lemmon, J. Phys. Chem. Ref. Data 38 (2009) 721.

#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"

namespace zor {
// In micropoise, with the density in g/cm^3.
std::optional<Real> ParaHydrogenViscosity(const RealFluidConstants&, const TransportState& state) {
  const Real t = state.T;
  const Real rho = state.Density / 1000;
  const Real dilute = 8.5558L * t * std::sqrt(t) / (t + 19.55L) * (t + 650.39L) / (t + 1175.9L);
  const Real r = rho / 0.07L;
  const Real log_factor = 5.7694L + 65 * rho * std::sqrt(rho) - 0.000006L * std::exp(127.2L * rho);
  const Real activation =
      10 + 7.2L * (IntegerPower(6, r) - r * std::sqrt(r)) - 17.63L * std::exp(-58.75L * r * r * r);
  return 1e-7L * (dilute + rho * std::exp(log_factor + activation / t));
}

}  // namespace zor
