#pragma once

#include <string_view>

#include "engine/language/compiler/compile_state.h"

namespace zor {

// Labels up to here are the user's. Those of IF and REPEAT lie above.
inline constexpr int kMaxUserLabel = 30000;
inline constexpr int kReturnLabel = 32766;
inline constexpr int kEndOfBodyLabel = 99999;

// Compiles one statement, free of comments, and appends what it makes to the statements of the current
// routine, or else to the equations of the current set. That may be several records: a CALL makes one for
// each output, a list of values one for each element, and a complex equation one for each part. An equation
// that gives a variable a constant is settled at once. A record that failed stays in its list, but cannot
// run.
bool CompileStatement(std::string_view text, const StatementPlace& place);

}  // namespace zor
