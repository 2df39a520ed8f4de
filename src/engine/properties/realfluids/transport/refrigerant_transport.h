#pragma once

#include <array>

#include "engine/properties/realfluids/transport/generic_transport.h"

// Transport of halocarbons: the gas as in generic_transport.h, the liquid from the universal curves of rough
// hard spheres. Assael, Dymond, Papadaki and Patterson, Int. J. Thermophys. 13 (1992) 269.
namespace zor {

struct HardSphereLiquid {
  std::array<Real, 3> CloseVolumeCoef;    // the close-packed volume in cm^3/mol, a polynomial in T/Tc
  std::array<Real, 2> CondRoughnessCoef;  // the factor on the conductivity, a line in T/Tc - 1
};

TransportCorrelation RefrigerantViscosity(const TransportFit& dilute_gas, const HardSphereLiquid& liquid);
TransportCorrelation RefrigerantConductivity(const TransportFit& dilute_gas, const HardSphereLiquid& liquid);

}  // namespace zor
