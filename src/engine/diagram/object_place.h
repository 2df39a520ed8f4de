#pragma once

// Where a drawn object or a hot area stands, and whether it is drawn, once the bindings of run mode apply.

#include <optional>

#include "engine/diagram/diagram.h"

namespace zor {

struct DiagramPoint {
  int X = 0;
  int Y = 0;

  bool operator==(const DiagramPoint&) const = default;
};

SmallRectRec Inflated(SmallRectRec rect, int dx, int dy);
// Its left and top edges belong to it, its right and bottom ones do not.
bool Contains(const SmallRectRec& rect, DiagramPoint point);
// Of two normalised rectangles.
bool LiesWithin(const SmallRectRec& inner, const SmallRectRec& outer);
bool Intersects(const SmallRectRec& a, const SmallRectRec& b);

// A ".hide" variable with a value hides the object while that is not 0 (above 0.001 in size); without a
// value the object's own Hidden decides. Check box and radio group records are never drawn.
bool IsObjectShownInRunMode(const PlotObjectRec& object);
bool IsObjectDrawn(const PlotObjectRec& object, bool run_mode);

struct ObjectDrawing {
  bool RunMode = false;
  bool Printing = false;
  Real Scale = 1;  // of printing and export
};

// The rectangle that the object is drawn in, or, for a line, its start and end. None when a bound place
// leaves it wholly left of or above the window. Bound sizes are scaled; bound places are not, and apply
// only on the screen.
std::optional<SmallRectRec> DrawnObjectRect(const PlotObjectRec& object, const ObjectDrawing& drawing);

// Height over width, as the resize that keeps it needs it.
float AspectRatioOf(const SmallRectRec& rect);

// The rectangle that a hot area reacts in; a binding whose variable has no value is ignored.
SmallRectRec HotAreaRect(const HotAreaRec& area);

}  // namespace zor
