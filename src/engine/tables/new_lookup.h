#pragma once

// Lookup tables that do not come from a file.

#include <string>
#include <string_view>

#include "engine/tables/table.h"

namespace zor {

// "Lookup 3", or the first such name that is free.
std::string SuggestLookupName();

// Null, with the error pending, when the name is empty or taken.
TableRec* NewLookupTable(std::string_view name, int rows, int columns);

// Turns what $TRACE has recorded into the Lookup table TRACE, which replaces an earlier one.
TableRec& MakeTraceTable();

}  // namespace zor
