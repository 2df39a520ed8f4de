#pragma once

#include <memory>

#include "engine/core/substances.h"
#include "engine/properties/correlations/ideal_gas/gas_model.h"

namespace zor {

// Air or one of the species named by formula; null for any other row.
std::shared_ptr<const GasModel> FindBuiltInGas(Substance id);

}  // namespace zor
