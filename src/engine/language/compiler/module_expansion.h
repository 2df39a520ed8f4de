#pragma once

#include <span>
#include <string_view>

#include "engine/equations/module.h"

namespace zor {

// Copies the variables and equations of a MODULE into the main program, so that all are solved together and
// any argument may be the unknown. The copies of call n of module m are named "@m\n.name". One more equation
// binds each variable of the header to its argument.
bool ExpandModule(ModuleRec& module, std::string_view call_text, std::span<const std::string_view> arguments);

}  // namespace zor
