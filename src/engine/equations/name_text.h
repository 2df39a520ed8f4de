#pragma once

// Names and unit texts may carry comments, and a string variable may stand in for one.

#include <string>
#include <string_view>

namespace zor {

// Without the first \...\ part and the first {...} part, and cut to the length of a name.
std::string StripNameComments(std::string_view name);

enum class NameComments { Keep, Strip };

// The text that a name or a units field stands for: nothing for "-", and for a string variable that has a
// value, that value. The variable is a local of the routine of that number, or with 0 one of the current set.
std::string GetNameText(std::string_view name, int routine_number, NameComments comments);

}  // namespace zor
