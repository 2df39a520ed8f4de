#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "engine/properties/framework/fluid.h"

namespace zor {

// A new object for an existing row of the substance table; a bare TFluid for Substance::Defer. Never null,
// but it may leave an error pending, such as a reference state that the fluid does not have.
std::shared_ptr<TFluid> AllocateFluid(Substance fluid_id);

// The row of a substance, whatever the case of `name`. A gas of the ideal-gas data file gets a new row, spelt
// as `name` is. Fails when the name is unknown or the table is full.
std::optional<Substance> FindOrAddSubstance(std::string_view name);

// Binds a property call to the substance whose name is entry `name_index` of the string table. `node` is the
// call's entry in its equation's FluidNodes: it is replaced by an object with the same inputs, unless it is
// bound to that name already. On failure it stays as it was.
bool ResolveFluidName(int name_index, std::shared_ptr<TFluid>& node);

}  // namespace zor
