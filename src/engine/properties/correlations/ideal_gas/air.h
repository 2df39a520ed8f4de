#pragma once

#include <memory>

#include "engine/properties/correlations/ideal_gas/gas_model.h"

namespace zor {

inline constexpr Real kAirMolarMass = 28.9669L;

std::shared_ptr<const GasModel> NewAirGas();

// In kJ/kg at t in K, from a datum of no meaning. The gas Air uses it above 2000 K, and moist air throughout.
Real DryAirEnthalpyRaw(Real t);

}  // namespace zor
