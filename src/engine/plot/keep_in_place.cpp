/*
 * Carries text and objects along with a changed axis by reading their pixels as data values on the
 * old scale and writing them back as pixels on the new one. ScalesOf must be called before the
 * change, while MapPlotText and MapPlotObjects run after it, because RemapOf takes the new scale
 * from the first curve as it then stands.
 */
#include "engine/plot/keep_in_place.h"

#include <cmath>
#include <optional>

#include "engine/plot/axis_scale.h"

namespace zor {
namespace {

// One direction of the first curve over the frame, once with the scale before and once after.
struct Remap {
  AxisMapping Before;
  AxisMapping After;

  int operator()(int pixel) const { return After.ToPixel(ValueAt(pixel)); }
  Real ValueAt(int pixel) const { return Before.ToValue(pixel); }
};

bool Usable(const AxisMapping& mapping) {
  // Equal limits or no extent would leave no way back from a pixel to one value; a logarithmic
  // axis also needs both limits above zero.
  if (mapping.Extent == 0 || !(mapping.Max != mapping.Min)) return false;
  if (!std::isfinite(mapping.Min) || !std::isfinite(mapping.Max)) return false;
  return !mapping.Log || (mapping.Min > 0 && mapping.Max > 0);
}

bool Horizontal(int axis) { return axis == kTopX || axis == kBottomX; }

std::optional<Remap> RemapOf(const MPRRec& plot, bool horizontal, const ScalesBefore& before) {
  if (plot.Curves.empty()) return std::nullopt;
  const PlotRec& first = plot.Curves.front();
  const SmallRectRec& frame = plot.Settings.Frame;
  const AxisMapping after =
      horizontal ? MapX(first, plot.Settings, frame) : MapY(first, plot.Settings, frame);
  const int d = horizontal ? 0 : 1;
  // The copy keeps the present extent and logarithmic setting, so the two mappings differ in their
  // limits alone.
  AxisMapping old = after;
  old.Min = before.Min[d];
  old.Max = before.Max[d];
  if (!Usable(old) || !Usable(after)) return std::nullopt;
  return Remap{old, after};
}

bool InFrame(const SmallRectRec& frame, int x, int y) {
  return x >= frame.Left && x < frame.Right && y >= frame.Top && y < frame.Bottom;
}

}  // namespace

ScalesBefore ScalesOf(const PlotRec& first_curve) {
  return {{first_curve.X.Min, first_curve.Y.Min}, {first_curve.X.Max, first_curve.Y.Max}};
}

void MapPlotText(MPRRec& plot, int axis, const ScalesBefore& before) {
  const bool horizontal = Horizontal(axis);
  const std::optional<Remap> remap = RemapOf(plot, horizontal, before);
  if (!remap) return;
  const SmallRectRec& area = plot.Settings.Frame;
  for (PlotTextRec& text : plot.Texts) {
    SmallRectRec& r = text.Bounds;
    if (r.Left < area.Left || r.Left > area.Right || r.Top < area.Top || r.Top > area.Bottom) continue;
    int& near = horizontal ? r.Left : r.Top;
    int& far = horizontal ? r.Right : r.Bottom;
    const int end = horizontal ? area.Right : area.Bottom;
    const auto shift = [&near, &far](int by) {
      near += by;
      far += by;
    };
    // Both edges move by the distance of the near one, which keeps the size: bounds of 100 to 150
    // whose near edge maps to 130 become 130 to 180.
    shift((*remap)(near)-near);
    if (near < 0) {
      shift(-near);
    } else if (far > end) {
      shift(end - far);
    }
  }
}

void MapPlotObjects(MPRRec& plot, int axis, const ScalesBefore& before) {
  if (axis == kTopX) return;
  const bool horizontal = Horizontal(axis);
  const std::optional<Remap> remap = RemapOf(plot, horizontal, before);
  if (!remap) return;
  const SmallRectRec& frame = plot.Settings.Frame;
  for (PlotObjectRec& object : plot.Objects) {
    SmallRectRec& r = object.Bounds;
    if (object.Locked) continue;
    if (!InFrame(frame, r.Left, r.Top) && !InFrame(frame, r.Right, r.Bottom)) continue;
    int& near = horizontal ? r.Left : r.Top;
    int& far = horizontal ? r.Right : r.Bottom;
    // The far edge is mapped by itself, so the object stretches or shrinks with the scale.
    const int new_far = (*remap)(far);
    near = (*remap)(near);
    if (near < 0) near = 0;
    far = new_far;
  }
}

}  // namespace zor
