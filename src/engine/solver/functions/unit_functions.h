#pragma once

#include "engine/core/function_catalogue.h"

namespace zor {

// Whether the unit system in force has that setting.
bool UnitSystemHas(UnitSystemKeyword keyword);

}  // namespace zor
