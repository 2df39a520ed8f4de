#pragma once

#include <optional>
#include <string_view>

#include "engine/core/substances.h"
#include "engine/properties/correlations/martin_hou/record.h"

namespace zor {

// From the text of a user's ".MHE" file, which docs/fluids.md describes, for this row of the substance table.
// A faulty text sets the error.
std::optional<MartinHouRecord> ReadMartinHouFile(std::string_view text, Substance row);

}  // namespace zor
