/*
 * Supplies the geometry and starting styles for drawing lines and boxes. The template functions
 * copy the last matching object in the list, strip its bindings and fall back to defaults when
 * there is none. The two point functions are pure arithmetic on the start and pointer positions.
 */
#include "engine/diagram/drawing_tools.h"

#include <cstdlib>

namespace zor {
namespace {

// What a copy must not take from the object it copies.
void ClearBindings(PlotObjectRec& object) {
  object.LineColorVar = object.FillColorVar = object.AngleVar = object.HideVar = 0;
  object.PositionVar = {};
  object.Angle = 0;
  object.Selected = object.Locked = false;
}

}  // namespace

PlotObjectRec NewLineTemplate(const DiagramRec& diagram, int window_no) {
  // Walks from the back, since new objects go to the end of the list. The line may come from
  // another window, so its window number is replaced below.
  for (auto item = diagram.ObjectList.rbegin(); item != diagram.ObjectList.rend(); ++item) {
    if (item->Object.Kind != ObjectKind::Line) continue;
    PlotObjectRec line = item->Object;
    ClearBindings(line);
    line.DiagramWindow = window_no;
    return line;
  }
  return {
      .Kind = ObjectKind::Line, .DiagramWindow = window_no, .ArrowSize = kDefaultArrowSize, .OneArrow = true};
}

PlotObjectRec NewBoxTemplate(const DiagramRec& diagram, int window_no, ObjectKind kind) {
  for (auto item = diagram.ObjectList.rbegin(); item != diagram.ObjectList.rend(); ++item) {
    if (item->Object.Kind != kind || item->Object.DiagramWindow != window_no || item->IsGroup) continue;
    PlotObjectRec box = item->Object;
    ClearBindings(box);
    return box;
  }
  return {.Kind = kind, .DiagramWindow = window_no, .OneArrow = true};
}

DiagramPoint ConstrainedLineEnd(DiagramPoint from, DiagramPoint to) {
  const int dx = to.X - from.X;
  const int dy = to.Y - from.Y;
  // From (0,0), a pointer at (100,40) gives 80 < 100 and so a level line to (100,0); (100,60)
  // passes both tests and ends at (100,100).
  if (std::abs(dy) * 2 < std::abs(dx)) return {to.X, from.Y};
  if (std::abs(dx) * 2 < std::abs(dy)) return {from.X, to.Y};
  const int sign = (dx < 0) == (dy < 0) ? 1 : -1;
  return {to.X, from.Y + dx * sign};
}

DiagramPoint SquareCorner(DiagramPoint from, DiagramPoint to) {
  const int dx = to.X - from.X;
  const int dy = to.Y - from.Y;
  // With dx = -30 and dy = 50 the side is 30 and the corner lies at (-30,+30) from the start, so
  // the box stays in the pointer's quadrant.
  const int side = std::min(std::abs(dx), std::abs(dy));
  return {from.X + (dx < 0 ? -side : side), from.Y + (dy < 0 ? -side : side)};
}

void UpdateAspectRatios(DiagramRec& diagram, int window_no) {
  for (DiagramObject& item : diagram.ObjectList) {
    if (item.Object.DiagramWindow == window_no) item.Object.PictureScale = AspectRatioOf(item.Object.Bounds);
  }
}

}  // namespace zor
