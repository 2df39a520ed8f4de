#pragma once

#include <string_view>

#include "engine/language/reader/if_converter.h"
#include "engine/language/reader/library_source.h"
#include "engine/language/reader/statement.h"

// The header and the END of a FUNCTION or PROCEDURE. Between them the routine is g_problem.CurrentFunction.

namespace zor {

bool IsRoutineHeader(std::string_view text);

// A routine of the same name gives up its place, so the calls that are compiled already stay good.
bool BeginRoutine(const Statement& header, const LibrarySource& library);

// `end` may carry a label.
bool EndRoutine(const Statement& end, const IfConverter& ifs);

// After an error: what was read of the open routine, if there is one, must not run.
void AbandonRoutine();

// Cleared when the user has heard enough of libraries that replace each other's routines.
inline bool g_warn_of_overwritten_routines = true;

}  // namespace zor
