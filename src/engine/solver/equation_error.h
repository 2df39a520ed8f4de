#pragma once

#include <optional>
#include <string_view>

#include "engine/core/statement.h"

// These show the pending error, or log it in a batch run, and leave it pending. An interruption is not shown.

namespace zor {

// Selects `range` in the equation text first, if there is one.
void ShowEquationError(std::optional<TextRange> range);

// For the statement, which may be null or stand outside the text.
void ShowEquationError(const StatementRec* statement);

// For an equation that an input field of the diagram made.
void ShowDiagramInputError(std::string_view equation_text);

}  // namespace zor
