#pragma once

#include <string>

namespace zor {

// What to say of the name at this position of the equation text: its value and units after a solve, its
// units alone after a check. Empty when there is nothing to say.
std::string ValueHint(int position);

}  // namespace zor
