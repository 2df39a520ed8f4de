#pragma once

#include <map>
#include <string>

#include "engine/platform/real.h"

// The main-program variables to which the running macro has given values. Every compile takes them as known.

namespace zor {

inline constexpr int kStateSetByMacro = -4;

// By name, so that a loop counter outlives the documents that the macro opens. Emptied when the macro ends.
inline std::map<std::string, Real> g_macro_set_variables;

void SetByMacro(int number, Real value);

// Gives them their values and makes them known, creating those that the problem does not have.
void RestoreMacroSetVariables();

}  // namespace zor
