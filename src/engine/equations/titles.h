#pragma once

#include <string>

#include "engine/equations/module.h"
#include "engine/equations/routine.h"

// How messages name a block: "Subprogram Pump", "Function Area".

namespace zor {

inline std::string BlockTitle(const ModuleRec& module) {
  return (module.IsSubprogram ? "Subprogram " : "Module ") + module.Name;
}

inline std::string BlockTitle(const RoutineRec& routine) {
  return (routine.IsFunction ? "Function " : "Procedure ") + routine.Name;
}

}  // namespace zor
