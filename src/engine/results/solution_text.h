#pragma once

// The solution as plain text, a variable a line.

#include <set>
#include <string>

#include "engine/platform/files.h"
#include "engine/results/listing.h"

namespace zor {

// For the clipboard: the selected variables of the tab or, without any, a heading and all of them.
std::string SolutionText(const SolutionTab& tab, const std::set<VariableRef>& selection = {});

// Writes the main program's variables and an empty line. A macro gets the hidden variables too.
[[nodiscard]] IOError SaveSolution(const Path& file, bool append);

}  // namespace zor
