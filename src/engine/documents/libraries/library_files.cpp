#include "engine/documents/libraries/library_files.h"

#include <fmt/format.h>

#include "engine/core/errors.h"
#include "engine/core/file_search.h"
#include "engine/core/notify.h"
#include "engine/documents/libraries/outside_libraries.h"
#include "engine/equations/problem.h"
#include "engine/language/driver.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"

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

bool LoadTextLibrary(const Path& file) {
  const FileText contents = ReadFileText(file);
  if (!contents) {
    ShowIOError(contents.Error);
    return Fail(Msg::Cancelled);
  }
  AddSearchDirectory(file.parent_path());
  return CompileLibrary(contents.Text, file, FindHelpFile(file, {".CHM", ".HTM", ".PDF", ".HLP"}));
}

Path FullPath(const Path& file) {
  return std::filesystem::absolute(FindFile(file).value_or(file)).lexically_normal();
}

}  // namespace

bool ReadLibraryFile(const Path& named_file, Reload reload) {
  ClearError();
  const Path file = FullPath(named_file);
  if (IsOutsideLibrary(file)) {
    if (!LoadOutsideLibrary(file)) ShowPendingError();
    return !Failed();
  }
  if (reload == Reload::Ask && IsLoaded(file) && !WantsReload(file)) return true;
  return LoadTextLibrary(file);
}

void IncludeLibraryFile(const Path& file) {
  if (IsOutsideLibrary(file)) {
    LoadOutsideLibrary(FullPath(file));
  } else {
    LoadTextLibrary(FullPath(file));
  }
}

}  // namespace zor
