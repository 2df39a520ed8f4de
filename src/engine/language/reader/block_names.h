#pragma once

#include <string_view>

// The name of a FUNCTION, PROCEDURE, MODULE or SUBPROGRAM may not be one that the language knows already.

namespace zor {

// A routine may take the place of another routine. These fail when the name is taken.
bool CheckNewRoutineName(std::string_view name);
bool CheckNewModuleName(std::string_view name);

}  // namespace zor
