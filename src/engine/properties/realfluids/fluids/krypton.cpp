// Krypton's regions, in which the further terms of its data file count.

#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/fluids/rare_gas_regions.h"

namespace zor {
namespace {

// The edges of the regions: D1 to D6 in delta, TA and TB in tau.
constexpr RareGasEdges kEdges = {0.3722733342L, 1.0220995683L, 2.1345139692L, 1.0110855644L,
                                 0.5617142024L, 1.3635336914L, 0.8771929825L, 1.0309278351L};

// The ideal-gas part, too, has terms for the liquid alone.
bool InLiquid(Real tau, Real delta) { return delta > 1.00227L && tau > 1; }

}  // namespace

Region KryptonRegion(std::string_view name) {
  if (name == "Liquid") return InLiquid;
  return RareGasRegion<kEdges>(name);
}

}  // namespace zor
