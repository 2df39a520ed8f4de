#pragma once

// Runs macros; docs/macros.md describes the language. Nothing here needs a window.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/files.h"

namespace zor {

// After Failed the error has been shown and logged, and is still pending.
enum class MacroResult { Completed, Quit, Failed };

// What a run asks of the windows above this folder. Any of these may be empty.
struct MacroHooks {
  // Before the first command of every run: takes in what is typed in the diagram's inputs. False, after
  // showing why, ends the run.
  std::function<bool()> CommitDiagramInput;
};
inline MacroHooks g_macro_hooks;

// Runs a macro file in the file's folder, with the macro log beside it. It ends at the first error, at QUIT
// or when the user asks to stop. Commands are not recorded meanwhile.
MacroResult RunMacro(const Path& file, const std::vector<std::string>& arguments = {});

// The same for a macro that is not in a file, or not yet; `folder` takes the place of the file's.
MacroResult RunMacroText(std::string_view text, const Path& folder,
                         const std::vector<std::string>& arguments = {});

// For a command that is about to replace the document. True, once in a run, when the document has changes
// that are older than the run: those are the user's, not the macro's to drop.
bool TakeUserChanges();

// One line, which may hold several commands, in the current folder. With `echo` the line goes to the macro
// log before it runs.
MacroResult ExecuteMacroLine(std::string_view line, bool echo = false);

}  // namespace zor
