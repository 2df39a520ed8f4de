#pragma once

// The file of a diagram's save and load buttons: a variable-information file whose last lines hold the
// choice of each radio group ("//RGn=") and check box ("//CBn=").

#include <string>
#include <string_view>
#include <vector>

#include "engine/diagram/diagram.h"

namespace zor {

// The lines to write: "//" and the document's name when it has one ending in ".ZOR", the variables of the
// main program sorted by name, then the groups and boxes in the order of their lists.
std::vector<std::string> DiagramInputLines(const DiagramRec& diagram, std::string_view document_name);

// Sets the radio groups and check boxes from such a file: the n-th "//RG" line is the n-th group's. A number
// that is not one, or names no button of the group, leaves the control as it was.
void ApplyDiagramChoices(DiagramRec& diagram, std::string_view text);

}  // namespace zor
