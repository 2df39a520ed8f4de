#pragma once

// The new objects that the line, rectangle and ellipse tools draw. Each takes after the latest one of its
// kind, without its bindings to variables, so that an author draws on in the style chosen last.

#include "engine/diagram/object_place.h"

namespace zor {

// After the latest line of any window.
PlotObjectRec NewLineTemplate(const DiagramRec& diagram, int window_no);
// After the latest rectangle or ellipse of the window.
PlotObjectRec NewBoxTemplate(const DiagramRec& diagram, int window_no, ObjectKind kind);

// The end that Shift gives a line from `from`: level, upright, or at 45 degrees.
DiagramPoint ConstrainedLineEnd(DiagramPoint from, DiagramPoint to);
// The corner that Shift gives a box from `from`: a square on the shorter side.
DiagramPoint SquareCorner(DiagramPoint from, DiagramPoint to);

// Heights over widths, as resizes with Shift keep them, after the window's objects changed.
void UpdateAspectRatios(DiagramRec& diagram, int window_no);

}  // namespace zor
