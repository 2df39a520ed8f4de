#pragma once

// What a macro computes. Its variables are those of the main program: the equations take one that the macro
// has set as known, and the macro can read what they have solved for.

#include <memory>
#include <optional>
#include <string_view>

namespace zor {

struct EquationRec;

// Compiles an equation such as "y = 2*x" of the main program all of whose variables have values, apart from
// the first `assigned` of them. Null after an error.
std::unique_ptr<EquationRec> CompileWithValues(std::string_view text, int assigned);

// Whether the command has the form `name = ...`.
bool IsMacroAssignment(std::string_view command);
bool AssignMacroVariable(std::string_view command);

// Two expressions compared by <, <=, =, <>, >= or >, perhaps in parentheses. Nothing after an error.
std::optional<bool> EvaluateCondition(std::string_view condition);

// Hands the variables back to the equations, at the end of the macro.
void ForgetMacroVariables();

}  // namespace zor
