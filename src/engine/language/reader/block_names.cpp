#include "engine/language/reader/block_names.h"

#include "engine/core/errors.h"
#include "engine/core/function_catalogue.h"
#include "engine/core/run_state.h"
#include "engine/equations/problem.h"
#include "engine/platform/text.h"
#include "engine/properties/framework/property_table.h"
#include "engine/solver/outside_routines.h"

namespace zor {
namespace {

// What has this name, apart from the blocks of the text itself; empty when nothing has.
std::string_view OwnerOfName(std::string_view name) {
  // The few functions that the catalogue lists in mixed case came late, and models may have their own.
  const BuiltInFunctionRec* built_in = FindBuiltInFunction(name);
  if (built_in && built_in->Name == ToUpper(name) && built_in->Token != Token::NotCompiled) {
    return "built-in mathematical function";
  }
  if (FindPropertyFunction(name)) return "property function";
  if (FindOutsideFunction(name)) return "external function";
  if (FindOutsideProcedure(name)) return "external procedure";

  const ModuleRec* module = FindModule(name);
  if (!module || !module->FromLibrary || g_mode.LoadingLibrary) return {};
  return module->IsSubprogram ? "external Subprogram" : "external Module";
}

bool IsModuleOfThisText(std::string_view name) {
  const ModuleRec* module = FindModule(name);
  return module && module->Complete && !module->FromLibrary && !g_mode.LoadingLibrary;
}

}  // namespace

bool CheckNewRoutineName(std::string_view name) {
  if (OwnerOfName(name).empty() && !IsModuleOfThisText(name)) return true;
  return Fail(Msg::NameAlreadyUsed, name, "ZOR function");
}

bool CheckNewModuleName(std::string_view name) {
  if (const std::string_view owner = OwnerOfName(name); !owner.empty()) {
    return Fail(Msg::NameAlreadyUsed, name, owner);
  }
  if (const RoutineRec* routine = g_problem.Routines.Find(FindRoutine(name))) {
    return Fail(Msg::NameAlreadyUsed, name, routine->IsFunction ? "Function" : "Procedure");
  }
  return !IsModuleOfThisText(name) || Fail(Msg::ModuleAlreadyExists, name);
}

}  // namespace zor
