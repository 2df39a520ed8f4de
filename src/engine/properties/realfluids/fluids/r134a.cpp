// R134a, 1,1,1,2-tetrafluoroethane. Tillner-Roth and Baehr, J. Phys. Chem. Ref. Data 23 (1994) 657.

#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/core/errors.h"
#include "engine/core/number_format.h"
#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/helmholtz_fluid.h"

namespace zor {
// Computes the viscosity of R134a as a dilute-gas part plus a density-dependent excess, after
// rejecting states too dense for the correlation. A rejected state reports an error and returns no
// value.
std::optional<Real> R134aViscosity(const RealFluidConstants& fluid, const TransportState& state) {
  const Real rho = state.Density / 511.9L;
  // The limit corresponds to 2.97 * 511.9, about 1520 kg/m3; exactly 2.97 is still accepted.
  if (rho > 2.97L) {
    FailWithText(
        "The R134a viscosity correlation is valid for critical densities between 0 and 2.97. The critical "
        "density for this state is " +
        FormatNumber(rho));
    return std::nullopt;
  }
  // In mPa s.
  const Real cross_section =
      std::exp(Polynomial(std::log(state.T / 299.363L), {0.355404L, -0.464337L, 0.0257353L}));
  const Real dilute =
      2.1357e-5L * std::sqrt(state.T * fluid.MolWeight) / (Squared(0.468932L) * cross_section);

  const Real tr = state.T / fluid.Tc;
  // The excess grows without bound as rho nears this value. At tr = 1 it is about 3.129, above the
  // 2.97 limit, so the denominator stays positive there.
  const Real close_packed = 3.16369563558749L / Polynomial(tr, {1, -0.0890173375206414L, 0.100035294666836L});
  const Real quadratic = 0.0139601414830897L / std::sqrt(tr) + 0.000356029548982822L / IntegerPower(6, tr) +
                         (0.0021110181624516L - 0.0045643501967349L) * tr * tr;
  const Real excess = Polynomial(rho, {0, -0.0206900719208074L, quadratic, -0.00351593274583689L}) +
                      0.214763319539704L * (1 / (close_packed - rho) - 1 / close_packed);
  return (dilute + excess) / 1000;
}

}  // namespace zor
