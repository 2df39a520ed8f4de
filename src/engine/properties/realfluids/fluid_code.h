#pragma once

#include <optional>
#include <string_view>

#include "engine/properties/framework/real_fluid_model.h"
#include "engine/properties/realfluids/ancillary.h"
#include "engine/properties/realfluids/helmholtz_terms.h"

// The parts of a few fluids' definitions that are code, not numbers: a region in which a set of terms
// counts, an ancillary equation of a kind of its own, a transport correlation of its own. A fluid's data
// file names them, and each is listed by its name once, in fluid_code.cpp.
namespace zor {

using TransportRoutine = std::optional<Real> (*)(const RealFluidConstants& fluid,
                                                 const TransportState& state);

// Null where nothing has the name.
Region FindRegionCode(std::string_view name);
AncillaryFormula FindFormulaCode(std::string_view name);
TransportRoutine FindTransportCode(std::string_view name);

}  // namespace zor
