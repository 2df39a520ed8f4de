#pragma once

#include <span>
#include <string_view>

#include "engine/core/substances.h"
#include "engine/properties/correlations/martin_hou/record.h"

namespace zor {

struct BuiltInRefrigerant {
  Substance Row;
  const Refrigerant* Fluid;
};
std::span<const BuiltInRefrigerant> PureRefrigerants();
std::span<const BuiltInRefrigerant> RefrigerantBlends();

// Null for a row that is not a built-in Martin-Hou refrigerant.
const Refrigerant* FindBuiltInRefrigerant(Substance id);

// As warnings name it; empty for a type that is not built in.
std::string_view MHRefrigerantName(int type);

}  // namespace zor
