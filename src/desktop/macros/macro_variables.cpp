#include "desktop/macros/macro_variables.h"

#include "engine/core/errors.h"

namespace zor {

bool IsMacroAssignment(std::string_view) { return false; }

bool AssignMacroVariable(std::string_view) { return FailWithText("This build has no compiler."); }

std::optional<bool> EvaluateCondition(std::string_view) {
  FailWithText("This build has no compiler.");
  return std::nullopt;
}

void ForgetMacroVariables() {}

}  // namespace zor
