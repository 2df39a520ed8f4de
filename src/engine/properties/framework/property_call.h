#pragma once

#include <string_view>

#include "engine/properties/framework/fluid.h"

namespace zor {

// The value of the property function that has the token `fluid.PropToken` and this sub-code (0 for none).
Real CallPropertyFunction(TFluid& fluid, int sub_code, const PropertyInputs& inputs);

// Lets the fluid refuse the kinds of a newly compiled call's inputs, for the functions that are checked this
// early. Returns false when it did.
bool MakeTrialCall(TFluid& fluid, int sub_code);

// Whether the solid-liquid property library lists this name; isIdealGas of such a substance is -1.
bool IsSolidLiquidSubstance(std::string_view name);

}  // namespace zor
