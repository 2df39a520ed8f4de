#pragma once

// The .XPT form: the core of a problem as lines of text.

#include <string>
#include <string_view>

#include "engine/documents/stored_text.h"

namespace zor {

std::string WriteExportFile();

// Into an empty problem. After damage it keeps what it has read; it returns false, with the error pending,
// when that is less than the equations or the problem is too large.
bool ReadExportFile(std::string_view bytes);

// Only the equations; nothing if the file is damaged before their end.
std::optional<StoredText> ReadExportEquations(std::string_view bytes);

}  // namespace zor
