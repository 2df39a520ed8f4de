#pragma once

#include <string_view>

#include "engine/language/reader/library_source.h"
#include "engine/language/reader/statement.h"

// The header and the END of a MODULE or SUBPROGRAM. Between them the set is CurrentModule().

namespace zor {

bool IsModuleHeader(std::string_view text);

// A set of the same name keeps its variables, with the guesses and limits that the user gave them.
bool BeginModule(const Statement& header, const LibrarySource& library);

// During a calculation it is an error if the inputs and equations do not determine the other variables.
bool EndModule(const Statement& end);

// After an error: the open set, if there is one, must not be called.
void AbandonModule();

}  // namespace zor
