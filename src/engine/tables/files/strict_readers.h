#pragma once

// Lookup files as the equations read them: in the middle of a calculation, with nobody to ask what a doubtful
// cell means.

#include <optional>
#include <string_view>

#include "engine/platform/files.h"
#include "engine/tables/table.h"

namespace zor {

// The name's extension tells the form of the contents. Nothing, with an error, unless all of it is good.
std::optional<TableRec> ParseLookupFile(const Path& file, std::string_view contents);

}  // namespace zor
