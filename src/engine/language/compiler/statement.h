#pragma once

#include <optional>
#include <string_view>

#include "engine/language/compiler/compile_state.h"

namespace zor {

// Labels up to here are the user's. Those of IF and REPEAT lie above.
inline constexpr int kMaxUserLabel = 30000;
inline constexpr int kReturnLabel = 32766;
inline constexpr int kEndOfBodyLabel = 99999;

// REPEAT number k has the label 32000 + k, and IF number n the labels 30001 + 2n and 30002 + 2n, all below
// the label of RETURN. Past a thousand IFs the two would meet, so each takes the next free label instead.
inline constexpr int kRepeatLabelBase = 32000;
inline constexpr int IfElseLabel(int n) { return kMaxUserLabel + 1 + 2 * n; }

// Takes the first label of the current routine from `wanted` up that no IF or REPEAT holds yet; none when
// every label below RETURN's is taken.
std::optional<int> TakeGeneratedLabel(int wanted);

// A routine has more IF or REPEAT statements than its labels can number.
bool FailWithTooManyStatements(std::string_view keyword, int limit);

// Compiles one statement, free of comments, and appends what it makes to the statements of the current
// routine, or else to the equations of the current set. That may be several records: a CALL makes one for
// each output, a list of values one for each element, and a complex equation one for each part. An equation
// that gives a variable a constant is settled at once. A record that failed stays in its list, but cannot
// run.
bool CompileStatement(std::string_view text, const StatementPlace& place);

}  // namespace zor
