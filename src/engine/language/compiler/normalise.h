#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zor {

// The statement without the blanks that mean nothing. A blank between two units becomes a middle dot; one
// between two other words is an error.
std::optional<std::string> NormaliseStatement(std::string_view text);

}  // namespace zor
