#pragma once

// The .LKT file: a version, the table block, the size of its window, and its description.

#include <optional>
#include <string>
#include <string_view>

#include "engine/tables/table.h"

namespace zor {

// An unnamed Lookup table. Nothing, with an error, for a damaged file.
std::optional<TableRec> ReadBinaryLookup(std::string_view bytes);

std::string BinaryLookupImage(const TableRec& table);

}  // namespace zor
