/*
 * Loads a file of routines by reading its text, modules and local settings first, then compiling,
 * and last giving the compiled modules their stored variables. That order matters, because a
 * module can be found by name only once the compile has made it. A flag in g_mode marks the
 * loading until the function returns, and NewProblem keeps tables and plots while it is set.
 */
#include "engine/documents/libraries/text_library.h"

#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/documents/sections/variable_list.h"
#include "engine/documents/source_file.h"
#include "engine/equations/problem.h"
#include "engine/language/driver.h"
#include "engine/platform/encoding.h"
#include "engine/platform/scoped_value.h"

namespace zor {
namespace {

// The compiler takes the settings of locals from PendingLocalInfo. What it leaves of the library's must not
// find its way into the problem's routines.
bool CompileWithLocals(std::string_view text, std::vector<LocalVariableRec> locals, const Path& file,
                       const Path& help_file) {
  // Tags the library's entries so that those the compile leaves behind can be told from the
  // problem's own, which stay in the list.
  constexpr int kOfLibrary = -1;
  std::vector<LocalVariableRec>& pending = g_problem.PendingLocalInfo;
  for (LocalVariableRec& local : locals) local.RoutineNumber = kOfLibrary;
  pending.insert(pending.begin(), locals.begin(), locals.end());
  const bool compiled = CompileLibrary(text, file, help_file);
  std::erase_if(pending, [](const LocalVariableRec& local) { return local.RoutineNumber == kOfLibrary; });
  return compiled;
}

}  // namespace

bool LoadTextLibrary(const Path& file, const Path& help_file) {
  const ScopedValue loading(g_mode.LoadingLibrary, true);
  const std::optional<std::string> bytes = ReadSourceBytes(file);
  if (!bytes) return false;
  SourceFile source(*bytes, file);
  const std::optional<StoredText> text = source.ReadText();
  std::vector<StoredModule> modules = source.ReadLibraryModules();
  std::vector<LocalVariableRec> locals;
  if (!source.IsDocument()) locals = source.ReadLocals();
  source.NoteDamage();
  if (Failed()) {
    ShowMessageBox(TextFromPath(file) + ":  " + PendingErrorText());
    return Fail(Msg::Cancelled);
  }
  // Dereferencing text relies on a failed ReadText having left an error pending, which the check
  // above turns into a return.
  if (!CompileWithLocals(text->Text, std::move(locals), file, help_file)) return false;

  for (StoredModule& stored : modules) {
    ModuleRec* module = FindModule(stored.Name);
    // The origin is compared because a module of the same name may come from another file, and its
    // variables must stay as they are.
    if (module && module->Origin == file) AdoptVariables(*module, std::move(stored.Variables));
  }
  return true;
}

}  // namespace zor
