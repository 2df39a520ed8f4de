#pragma once

// Groups: a picture that stands for objects and texts, which keep their places inside it.

#include "engine/diagram/selection.h"

namespace zor {

// Makes one group of the window's selected objects and texts, above everything else, and selects it alone.
// The members keep their order, with the objects below the texts, and their selection. The caller draws the
// group's picture. Null when nothing of the window is selected.
DiagramObject* GroupSelection(DiagramRec& diagram, DiagramSelection& selection, int window_no);

// Puts the members of every selected group of the window back where they were, at the top, and selected as
// they were when grouped. Returns whether there was a group.
bool UngroupSelection(DiagramRec& diagram, DiagramSelection& selection, int window_no);

}  // namespace zor
