/*
 * Each menu handler here only asks for files and passes them to a second function. The macro
 * commands call those second functions directly, so both routes behave alike. Merged text goes in
 * through the equation window, while loading libraries first hides the Solution and Residuals
 * windows.
 */
#include "desktop/shell/library_commands.h"

#include "desktop/toolkit/file_dialogs.h"
#include "desktop/toolkit/workspace.h"
#include "desktop/windows/equations/equation_form.h"
#include "engine/core/run_state.h"
#include "engine/documents/document.h"
#include "engine/documents/libraries/library_files.h"

namespace zor {

void Merge1Click() {
  const std::optional<Path> file =
      ChooseFileToOpen("Merge ZOR file at cursor position",
                       "ZOR (*.ZOR);;Libary file (*.LIB);;Text (*.TXT);;Import (*.XPT);;All types (*)");
  if (file) MergeFile(*file);
  MarkDocumentChanged();
}

void LoadLibrary1Click() {
  const std::vector<Path> files = ChooseFilesToOpen(
      "Load Library",
      "ZOR library files (*.LIB);;Fortran DLL files (*.FDL);;C/Pascal functions (*.DLF);;"
      "C/Pascal procs (*.DLP);;External library (*.DLL);;Real fluid property files (*.MHE);;"
      "Ideal gas property files (*.IDG);;All Types (*)");
  if (!files.empty()) LoadChosenLibraries(files);
}

bool MergeFile(const Path& file) {
  bool merged = false;
  // The merge runs inside the equation window's Edit, and the result comes out through the
  // captured variable. The window must exist, as the pointer is not checked.
  FindChild<TEquationForm>()->Edit([&] { merged = MergeDocument(file); });
  if (merged) ShowChild(ChildWindowTag::Equations);
  return merged;
}

bool LoadChosenLibraries(const std::vector<Path>& files) {
  HideChild(ChildWindowTag::Solution);
  HideChild(ChildWindowTag::Residuals);
  const bool loaded = LoadLibraryFiles(files);
  // The windows are notified whether or not loading succeeded.
  NotifyWindows(ProblemEvent::EquationsChanged);
  return loaded;
}

}  // namespace zor
