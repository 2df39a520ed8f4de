#pragma once

// Runs macros; docs/macros.md describes the language. Nothing here needs a window.

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/files.h"

namespace zor {

// After Failed the error has been shown and logged, and is still pending.
enum class MacroResult { Completed, Quit, Failed };

// Runs a macro file in the file's folder, with the macro log beside it. It ends at the first error, at QUIT
// or when the user asks to stop. Commands are not recorded meanwhile.
MacroResult RunMacro(const Path& file, const std::vector<std::string>& arguments = {});

// The same for a macro that is not in a file, or not yet; `folder` takes the place of the file's.
MacroResult RunMacroText(std::string_view text, const Path& folder,
                         const std::vector<std::string>& arguments = {});

// For a command that is about to replace the document. True, once in a run, when the document has changes
// that are older than the run: those are the user's, not the macro's to drop.
bool TakeUserChanges();

// One line, which may hold several commands, in the current folder.
MacroResult ExecuteMacroLine(std::string_view line);

}  // namespace zor
