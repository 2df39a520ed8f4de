#pragma once

// Deleting a hot area, and with the last hot area of a child window that window with all it holds.

#include "engine/diagram/diagram.h"

namespace zor {

// Deletes the hot area at that position of HotAreaList. Its child window goes only when no other hot area
// opens it, with its items and the hot areas that lie in it, whose windows go the same way. Afterwards every
// child window is numbered by the position of the first hot area that opens it; its items follow. A link
// button that opened a window by its hot area's position keeps opening that window, or goes with it.
void DeleteHotAreaCascade(DiagramRec& diagram, int index);

// Numbers each child window by the position (from 1) of the first hot area that opens it.
void RenumberChildWindows(DiagramRec& diagram);

}  // namespace zor
