#pragma once

// What a drop-down list of a diagram input does beside giving its variable the chosen text: entries read
// from a list file, and the directives after "//" that turn other items into inputs.

#include <string>
#include <string_view>
#include <vector>

#include "engine/diagram/diagram.h"

namespace zor {

// Every line that is not empty, a line in single quotes without them.
std::vector<std::string> ListFileEntries(std::string_view text);

// Reads the item's list file again when it has changed since the last reading. A file that has gone is
// forgotten and the entries stay; one that cannot be read leaves its error pending and the entries too.
void RefreshListFile(DiagramTextRec& item);

// The directives "name=?" of an entry name other items of the window by their variables: "on" makes the
// first such output an input, showing the variable's value, and "off" makes it an output again. True when
// the entry has directives at all.
bool ApplyEntryDirectives(DiagramRec& diagram, int window_no, std::string_view entry, bool on);

}  // namespace zor
