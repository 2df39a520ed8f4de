#pragma once

// The names of variables: their rules, their spelling, and finding or creating what they name.

#include <optional>
#include <string>
#include <string_view>

#include "engine/equations/routine.h"
#include "engine/language/compiler/compile_state.h"

namespace zor {

// The routine whose body is being compiled, or null.
RoutineRec* RoutineBeingCompiled();

// Whether equations are being compiled for complex algebra. The statements of routines never are.
bool CompilingComplex();

// The number of the variable in the current set, which becomes an unknown if it was unused. 0 after an error.
int FindOrAddVariable(std::string_view name);

// The slot of a local of the routine being compiled; negative for a $COMMON name.
std::optional<int> FindOrAddLocal(std::string_view name);

// The name with its subscripts evaluated, or an error when it breaks the rules for names. Inside a routine a
// subscript that depends on a local stays as it was written.
std::optional<std::string> CheckVariableName(std::string_view name);

enum class NameKind {
  Function = 1,  // follows the FunctionNameCase option
  Variable = 2,  // respelt only with the UniformCase option
  Routine = 3,   // always respelt
  Keyword = 4,   // follows the KeywordCase option
};

// Respells the first occurrence of `written` in the statement at `place` of the equation text.
void FixNameCase(std::string_view written, std::string_view canonical, NameKind kind,
                 const StatementPlace& place = g_compile.Place);

}  // namespace zor
