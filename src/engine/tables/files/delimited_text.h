#pragma once

#include <optional>
#include <string_view>

#include "engine/platform/files.h"
#include "engine/tables/files/text_layout.h"
#include "engine/tables/table.h"

namespace zor {

// A text file as an unnamed Lookup table, a row for each line. The user is asked what to make of text among
// the numbers. Nothing, with an error, when the reading is given up.
std::optional<TableRec> ReadDelimitedText(const Path& file, std::string_view text, TextLayout layout = {});

// Whether this is a .TXT file that begins with its counts, which ReadDelimitedText then follows.
bool IsLookupText(const Path& file, std::string_view text);

}  // namespace zor
