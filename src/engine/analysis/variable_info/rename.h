#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/equations/module.h"

namespace zor {

// A new name for a variable, or for all the elements of an array.
struct Rename {
  ModuleRec* Module = nullptr;
  std::string OldName;  // of an array: without brackets
  std::string NewName;
  bool IsArray = false;
};

// A letter first, no operator or delimiter, and at most a subscript of numbers.
bool IsLegalVariableName(std::string_view name);

// Whether the new name is in use in the set, or in a block that shares the variable through $COMMON. A name
// that one of `others` gives up is free, and one that it takes is not.
bool IsRenameTargetTaken(const Rename& rename, std::span<const Rename> others);

// Makes all the changes at once, so that two names can be swapped: in the variables, in the statements of
// their own blocks and of those that share them, in the diagram and in the headers of the Parametric tables.
// The equations have to be compiled again afterwards.
void RenameVariables(std::span<const Rename> renames);

}  // namespace zor
