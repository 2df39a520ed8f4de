#pragma once

#include <optional>
#include <string_view>

#include "engine/core/statement.h"

namespace zor {

struct FindOptions {
  bool WholeWord = false;  // words are made of A to Z, digits and "_"
  bool MatchCase = false;
};

// The first match that begins at or after `from`. An empty pattern matches nothing.
std::optional<TextRange> SearchText(std::string_view text, int from, std::string_view pattern,
                                    FindOptions options);

}  // namespace zor
