#pragma once

#include <string_view>

namespace zor {

// "$COMMON a, X[1..3]" lets the routine or module being read see those variables of the main program.
// Tells whether the statement was one.
bool ProcessCommon(std::string_view statement);

}  // namespace zor
