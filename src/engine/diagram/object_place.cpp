#include "engine/diagram/object_place.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/diagram/text_item.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"

namespace zor {
namespace {

constexpr Real kShownUpTo = 0.001L;

// The rounded value, scaled, of a variable that sizes an object; none when it has no value that fits.
std::optional<int> BoundSize(int var_no, Real scale) {
  if (!HasMainValue(var_no)) return std::nullopt;
  const Real value = MainModule().Variables[var_no].Value;
  if (!(value > 0)) return std::nullopt;
  const Real size = std::nearbyint(value * scale);
  if (!std::isfinite(size) || size > std::numeric_limits<int16_t>::max()) return std::nullopt;
  return static_cast<int>(size);
}

}  // namespace

SmallRectRec Inflated(SmallRectRec rect, int dx, int dy) {
  return {rect.Left - dx, rect.Top - dy, rect.Right + dx, rect.Bottom + dy};
}

bool Contains(const SmallRectRec& rect, DiagramPoint point) {
  return point.X >= rect.Left && point.X < rect.Right && point.Y >= rect.Top && point.Y < rect.Bottom;
}

bool LiesWithin(const SmallRectRec& inner, const SmallRectRec& outer) {
  return outer.Left <= inner.Left && inner.Right <= outer.Right && outer.Top <= inner.Top &&
         inner.Bottom <= outer.Bottom;
}

bool Intersects(const SmallRectRec& a, const SmallRectRec& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

bool IsObjectShownInRunMode(const PlotObjectRec& object) {
  if (object.Kind == ObjectKind::CheckBox || object.Kind == ObjectKind::RadioGroup) return false;
  if (!HasMainValue(object.HideVar)) return !object.Hidden;
  return std::abs(MainModule().Variables[object.HideVar].Value) <= kShownUpTo;
}

bool IsObjectDrawn(const PlotObjectRec& object, bool run_mode) {
  if (object.Kind == ObjectKind::CheckBox || object.Kind == ObjectKind::RadioGroup) return false;
  return !run_mode || IsObjectShownInRunMode(object);
}

std::optional<SmallRectRec> DrawnObjectRect(const PlotObjectRec& object, const ObjectDrawing& drawing) {
  SmallRectRec rect = object.Bounds;
  if (!drawing.RunMode) return rect;
  const auto& [left_var, top_var, width_var, height_var] = object.PositionVar;
  const bool line = object.Kind == ObjectKind::Line;
  if (line) {
    if (drawing.Printing) return rect;
    rect.Left = BoundCoordinate(left_var).value_or(rect.Left);
    rect.Top = BoundCoordinate(top_var).value_or(rect.Top);
    rect.Right = BoundCoordinate(width_var).value_or(rect.Right);
    rect.Bottom = BoundCoordinate(height_var).value_or(rect.Bottom);
    return rect;
  }

  int width = rect.Width();
  int height = rect.Height();
  if (const std::optional<int> size = BoundSize(width_var, drawing.Scale))
    rect.Right = rect.Left + (width = *size);
  if (const std::optional<int> size = BoundSize(height_var, drawing.Scale))
    rect.Bottom = rect.Top + (height = *size);
  if (drawing.Printing) return rect;

  if (const std::optional<int> left = BoundCoordinate(left_var)) {
    if (*left + width <= 0) return std::nullopt;
    rect.Left = *left;
    rect.Right = *left + width;
  }
  if (const std::optional<int> top = BoundCoordinate(top_var)) {
    if (*top + height <= 0) return std::nullopt;
    rect.Top = *top;
    rect.Bottom = *top + height;
  }
  return rect;
}

float AspectRatioOf(const SmallRectRec& rect) {
  if (rect.Width() == 0) return std::numeric_limits<float>::infinity();
  return static_cast<float>(rect.Height()) / static_cast<float>(rect.Width());
}

SmallRectRec HotAreaRect(const HotAreaRec& area) {
  const auto& [left_var, top_var, width_var, height_var] = area.PositionVar;
  const int left = BoundCoordinate(left_var).value_or(area.Area.Left);
  const int top = BoundCoordinate(top_var).value_or(area.Area.Top);
  const int width = BoundCoordinate(width_var).value_or(area.Area.Width());
  const int height = BoundCoordinate(height_var).value_or(area.Area.Height());
  return {left, top, left + width, top + height};
}

}  // namespace zor
