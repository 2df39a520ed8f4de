#pragma once

#include <string>
#include <vector>

#include "engine/platform/files.h"

namespace zor {

// What a distributable program does once its model is read: /SOLVE and /SOLVETABLE, then it ends.
enum class SolveOnStart { No, Solve, SolveTable };

struct CommandLine {
  bool ShowSplash = true;
  bool StartHidden = false;    // /HIDE: minimised, without the splash or the start file
  bool AllowMultiple = false;  // "/MULT" anywhere in an argument: do not ask when another copy is running
  Path StartFile;
  Path StartMacroFile;
  std::vector<std::string> MacroArguments;  // what follows the macro file, as engine text
  SolveOnStart Solve = SolveOnStart::No;    // only in a distributable program

  bool IsBatch() const { return !StartMacroFile.empty(); }
  // Whether a copy that finds another running asks before it goes on. A distributable program that solves
  // and ends at once has nobody to ask; a hidden start is asked like any other.
  bool AsksBesideAnotherCopy() const { return !AllowMultiple && Solve == SolveOnStart::No; }
};

// `arguments` leaves out the program's name. Switches match whole arguments, in any case, and an argument
// that names an existing file is never a switch; only "/MULT" counts wherever it stands in an argument.
// /SOLVE and /SOLVETABLE are switches only in a distributable program.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments, bool distributable = false);

// The document slot that "/n" chooses in a distributable program: the last all-digit switch, 1 to 100, or 1.
// A switch with other characters after its digits ends the search.
int ParseVariantSwitch(const std::vector<std::string>& arguments);

}  // namespace zor
