// Xenon's regions, in which the further terms of its data file count.

#include "engine/properties/realfluids/fluids/fluids.h"
#include "engine/properties/realfluids/fluids/rare_gas_regions.h"

namespace zor {
namespace {

// The edges of the regions: D1 to D6 in delta, TA and TB in tau.
constexpr RareGasEdges kEdges = {0.3690271065L, 1.0131868972L, 2.1159010009L, 1.0022688917L,
                                 0.556816051L,  1.3516436688L, 0.852514919L,  1.017293998L};

// The ideal-gas part, too, has terms for the liquid alone.
bool InLiquid(Real tau, Real delta) { return delta > 1.011086L && tau > 1; }

}  // namespace

Region XenonRegion(std::string_view name) {
  if (name == "Liquid") return InLiquid;
  return RareGasRegion<kEdges>(name);
}

}  // namespace zor
