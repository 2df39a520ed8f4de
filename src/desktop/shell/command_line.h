#pragma once

#include <string>
#include <vector>

#include "engine/platform/files.h"

namespace zor {

struct CommandLine {
  bool ShowSplash = true;
  bool StartHidden = false;    // /HIDE: minimised, without the splash or the start file
  bool AllowMultiple = false;  // /MULT: do not ask when another copy is running
  Path StartFile;
  Path StartMacroFile;
  std::vector<std::string> MacroArguments;  // what follows the macro file, as engine text

  bool IsBatch() const { return !StartMacroFile.empty(); }
};

// `arguments` leaves out the program's name. Switches match whole arguments, in any case, and an argument
// that names an existing file is never a switch.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

}  // namespace zor
