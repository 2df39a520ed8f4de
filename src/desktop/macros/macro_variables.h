#pragma once

// What a macro computes. Its variables are those of the main program: the equations take one that the macro
// has set as known, and the macro can read what they have solved for.

#include <optional>
#include <string_view>

namespace zor {

// Whether the command has the form `name = ...`.
bool IsMacroAssignment(std::string_view command);
bool AssignMacroVariable(std::string_view command);

// Two expressions compared by <, <=, =, <>, >= or >, perhaps in parentheses. Nothing after an error.
std::optional<bool> EvaluateCondition(std::string_view condition);

// Hands the variables back to the equations, at the end of the macro.
void ForgetMacroVariables();

}  // namespace zor
