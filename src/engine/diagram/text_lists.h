#pragma once

// The text items that the Diagram Text dialog makes, and the variables that the diagram's dialogs offer.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/diagram/diagram.h"

namespace zor {

// A new item at the end of the list, in window `window_no`. It looks like the last item of its kind in that
// window and stands below the last item of all, so that items made one after another form a column.
DiagramTextRec& NewDiagramText(DiagramRec& diagram, std::string_view text, TextItemKind kind, int window_no);

// The main program's variables in display order, without internal names, those of the Calculator and, when
// asked, array elements.
std::vector<int> ListedVariables(bool hide_arrays);

// What the Insert Variable dialog inserts for its three boxes; none for no box, or a name with units and no
// value.
std::optional<int> InsertionType(bool name, bool value, bool units);

}  // namespace zor
