#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/language/reader/statement.h"

namespace zor {

bool IsInclude(std::string_view text);

// Carries out a $INCLUDE. A file of equations is returned for the caller to read, written with the separators
// in force; any other kind is loaded here. When the user browses for a missing file, its name replaces the
// old one in the equation text.
std::optional<std::string> ProcessInclude(const Statement& statement);

}  // namespace zor
