#include "engine/documents/libraries/library_files.h"

#include <fmt/format.h>
#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/file_search.h"
#include "engine/core/native_consent.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/substances.h"
#include "engine/documents/libraries/outside_libraries.h"
#include "engine/documents/libraries/text_library.h"
#include "engine/equations/problem.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

bool IsLoaded(const Path& file) {
  for (const RoutineRec& routine : g_problem.Routines) {
    if (routine.FromLibrary && routine.SourceFile == file) return true;
  }
  for (const auto& module : g_problem.ModuleList) {
    if (module->FromLibrary && module->Origin == file) return true;
  }
  return false;
}

bool WantsReload(const Path& file) {
  const std::string name = TextFromPath(file.filename());
  return ShowMessageBox(fmt::format("Library file {} has been previously loaded.  Reload?", name),
                        MessageKind::WarningOkCancel) != Answer::Cancel;
}

bool LoadWithHelp(const Path& file) {
  const Path help = FindHelpFile(file, {".CHM", ".HTM", ".PDF", ".HLP"});
  if (!LoadTextLibrary(file, help)) return false;
  const auto known = std::ranges::find(g_loaded_libraries, file, &LoadedLibraryFile::File);
  if (known == g_loaded_libraries.end()) {
    g_loaded_libraries.push_back({file, help});
  } else {
    known->Unloaded = false;
  }
  return true;
}

Path FullPath(const Path& file) {
  return std::filesystem::absolute(FindFile(file).value_or(file)).lexically_normal();
}

bool LoadOneLibraryFile(const Path& file) {
  MacroMemoAdd("LoadLib " + TextFromPath(file));
  AddSearchDirectory(FullPath(file).parent_path());
  if (!HasExtension(file, ".MHE") && !HasExtension(file, ".IDG")) return ReadLibraryFile(file, Reload::Ask);
  ClearError();
  if (!LoadPropertyFile(file)) ShowPendingError();
  return !Failed();
}

}  // namespace

bool IsTextLibraryLoaded(const Path& file) {
  for (const RoutineRec& routine : g_problem.Routines)
    if (routine.FromLibrary && SameNameIgnoringCase(routine.SourceFile, file)) return true;
  for (const auto& module : g_problem.ModuleList)
    if (module->FromLibrary && SameNameIgnoringCase(module->Origin, file)) return true;
  return false;
}

void UnloadTextLibrary(const Path& file) {
  for (RoutineRec& routine : g_problem.Routines)
    if (SameNameIgnoringCase(routine.SourceFile, file)) routine.FromLibrary = false;
  for (const auto& module : g_problem.ModuleList)
    if (SameNameIgnoringCase(module->Origin, file)) module->FromLibrary = false;
  for (LoadedLibraryFile& loaded : g_loaded_libraries)
    if (SameNameIgnoringCase(loaded.File, file)) loaded.Unloaded = true;
}

bool ReadLibraryFile(const Path& named_file, Reload reload) {
  ClearError();
  const Path file = FullPath(named_file);
  if (IsOutsideLibrary(file)) {
    NoteLibraryLoadedByUser(file);
    if (!LoadOutsideLibrary(file)) ShowPendingError();
    return !Failed();
  }
  if (reload == Reload::Ask && IsLoaded(file) && !WantsReload(file)) return true;
  return LoadWithHelp(file);
}

void IncludeLibraryFile(const Path& file) {
  if (IsOutsideLibrary(file)) {
    if (MayLoadNamedLibrary(FullPath(file))) LoadOutsideLibrary(FullPath(file));
  } else {
    LoadWithHelp(FullPath(file));
  }
}

bool LoadLibraryFiles(const std::vector<Path>& files) {
  const ScopedValue unchanged(g_document.DocumentUnchanged, g_document.DocumentUnchanged);
  g_problem.SolutionValid = false;
  const bool loaded = std::all_of(files.begin(), files.end(), LoadOneLibraryFile);
  ResetSolution(ResetMode::DisposeRoutines);
  return loaded;
}

}  // namespace zor
