#pragma once

// The two sections that documents and libraries share: what the user has set for the variables of modules and
// for the local names of functions and procedures. They are read first and put in force afterwards, as a
// library's modules come into being only when its text is compiled.

#include <string>
#include <vector>

#include "engine/documents/file_context.h"
#include "engine/equations/module.h"
#include "engine/equations/routine.h"

namespace zor {

struct StoredModule {
  std::string Name;
  std::string Head;  // what follows the name
  std::vector<VariableRec> Variables;
};

void WriteModulesSection(WriteContext& context);
std::vector<StoredModule> ReadModulesSection(ReadContext& context);
// Makes the modules that the problem does not have yet.
void AdoptModules(std::vector<StoredModule> modules);

void WriteFunctionLocalsSection(WriteContext& context);
// Entries for PendingLocalInfo.
std::vector<LocalVariableRec> ReadFunctionLocalsSection(ReadContext& context);

}  // namespace zor
