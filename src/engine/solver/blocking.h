#pragma once

#include "engine/equations/module.h"

// Cuts an equation set into blocks, numbered from 1, each of which needs only the variables of earlier ones.
// The numbers go to Block of the equations and BlockIndex of the variables. A set that is not square can be
// blocked too, for diagnosis.

namespace zor {

// A set that is too large is reported at once, and its error stays pending.
bool BlockEquations(ModuleRec& module);

// The main program and every set that is solved for a call. The main program becomes current. With
// `keep_main_blocks` the main program keeps the blocks it has: nothing that would change them leaves them in
// place, since solving an equation on its own drops them.
bool BlockAllEquations(bool keep_main_blocks = false);

}  // namespace zor
