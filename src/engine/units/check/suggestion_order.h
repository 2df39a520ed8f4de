#pragma once

#include <vector>

#include "engine/equations/module.h"

namespace zor {

// The equations of a set, with each one that can give a variable its units ahead of those that use the
// variable, and otherwise as written. In the order of the text, V=A*L above A=D^2 would make V a length.
std::vector<EquationRec*> SuggestionOrder(const ModuleRec& module);

}  // namespace zor
