/*
 * Turns pixel positions and drags into changes of a plot record. Hit tests find the text, object
 * or frame edge under a point, and the selection they leave lives in the Selected flags of the
 * texts and objects, which the move, align and reorder functions then read. Bounds of lines may
 * run right to left or bottom to top, since that order is the line's direction, so tests work on
 * normalized copies. Frame resizing, edge drags and zooming change the frame or the axis limits
 * first and then carry texts and objects along, for which they need the old frame or scale, noted
 * beforehand. MakeUndo has to run before an edit, because doUndo exchanges the plot's parts with
 * the saved ones.
 */
#include "engine/plot/plot_editing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/plot/axis_scale.h"
#include "engine/plot/keep_in_place.h"
#include "engine/plot/plot_list.h"
#include "engine/plot/plot_setup.h"

namespace zor {
namespace {

constexpr int kHandleHalfSize = 3;
constexpr int kLineSlack = 3;  // a thin line's box is widened by this on each side
constexpr int kLineHitDistance = 6;
constexpr int kLeastSymbolSize = 4;
constexpr int kLargestSymbolSize = 18;
constexpr int kLeastArrowSize = 1;
constexpr int kLargestArrowSize = 10;
constexpr int kLeastZoomSteps = 4;
// Ends the halving in FitZoomStep when the step is hugely larger than the range; 60 halvings
// divide it by about 10 to the 18th.
constexpr int kMostStepHalvings = 60;

int Round(double value) { return static_cast<int>(std::lround(value)); }

// The square is half open: with a half size of 3 it takes in the pixels from centre - 3 to centre
// + 2, six each way.
bool InHandle(PixelPoint centre, PixelPoint point) {
  return point.X >= centre.X - kHandleHalfSize && point.X < centre.X + kHandleHalfSize &&
         point.Y >= centre.Y - kHandleHalfSize && point.Y < centre.Y + kHandleHalfSize;
}

// The eight handles of a box, in the order of their grab modes from TopLeft on.
std::array<PixelPoint, 8> BoxHandles(const SmallRectRec& r) {
  const int m = (r.Left + r.Right) / 2;
  const int n = (r.Top + r.Bottom) / 2;
  return {{{r.Left, r.Top},
           {m, r.Top},
           {r.Right, r.Top},
           {r.Right, n},
           {r.Right, r.Bottom},
           {m, r.Bottom},
           {r.Left, r.Bottom},
           {r.Left, n}}};
}

// Finds the nearest point of the rectangle shrunk by the radius and measures the distance to it,
// so only the corners are cut off. In a box from 0 to 100 with radius 10, the point (2, 2) is
// measured from (10, 10): 64 + 64 is more than 100, so it is outside. The right and bottom edges
// don't count as inside.
bool InRoundedRect(const SmallRectRec& r, int radius, PixelPoint p) {
  if (p.X < r.Left || p.X >= r.Right || p.Y < r.Top || p.Y >= r.Bottom) return false;
  // Cut to half of the shorter side, so that the lower bound of each clamp below never exceeds its
  // upper bound.
  radius = std::min({radius, r.Width() / 2, r.Height() / 2});
  if (radius <= 0) return true;
  const int cx = std::clamp(p.X, r.Left + radius, r.Right - radius);
  const int cy = std::clamp(p.Y, r.Top + radius, r.Bottom - radius);
  const double dx = p.X - cx;
  const double dy = p.Y - cy;
  return dx * dx + dy * dy <= static_cast<double>(radius) * radius;
}

bool InEllipse(const SmallRectRec& r, PixelPoint p) {
  const double a = r.Width() / 2.0;
  const double b = r.Height() / 2.0;
  // An ellipse without width or height can't be hit, and the divisions below need both half axes
  // to be nonzero.
  if (a <= 0 || b <= 0) return false;
  const double x = (p.X - (r.Left + a)) / a;
  const double y = (p.Y - (r.Top + b)) / b;
  return x * x + y * y <= 1;
}

bool IsBoxKind(ObjectKind kind) {
  return kind == ObjectKind::Rectangle || kind == ObjectKind::Ellipse || kind == ObjectKind::Picture;
}

bool IsPlotKind(ObjectKind kind) { return kind == ObjectKind::Line || IsBoxKind(kind); }

// Moves a rectangle by (dx, dy), then back into the window when its left or top went negative.
void OffsetKeepingInWindow(SmallRectRec& rect, int dx, int dy) {
  rect = Offset(rect, dx, dy);
  // The normalized copy only tells how far the box sticks out; the shift is applied to the
  // rectangle itself, so a line keeps its direction. A left side at 5 moved by -8 lands at -3 and
  // is pushed back by 3 to 0.
  const SmallRectRec n = Normalized(rect);
  rect = Offset(rect, n.Left < 0 ? -n.Left : 0, n.Top < 0 ? -n.Top : 0);
}

int Sign(int value) { return (value > 0) - (value < 0); }

// The rectangle that alignment moves: a text's as hit, an object's in order.
SmallRectRec AlignRect(const MPRRec& plot, SelectedItem item) {
  if (item.Of == SelectedItem::kObject) return Normalized(plot.Objects[item.Index].Bounds);
  return TextHitRect(plot.Texts[item.Index]);
}

void MoveItem(MPRRec& plot, SelectedItem item, int dx, int dy) {
  if (item.Of == SelectedItem::kObject) {
    SmallRectRec& bounds = plot.Objects[item.Index].Bounds;
    bounds = Offset(bounds, dx, dy);
  } else {
    OffsetText(plot.Texts[item.Index], dx, dy);
  }
}

// The selected items that alignment moves, texts first; locked objects only when `locked_too`.
std::vector<SelectedItem> AlignedItems(const MPRRec& plot, bool locked_too) {
  std::vector<SelectedItem> items;
  for (int i = 0; i < std::ssize(plot.Texts); ++i)
    if (plot.Texts[i].Selected) items.push_back({SelectedItem::kText, i});
  for (int i = 0; i < std::ssize(plot.Objects); ++i) {
    const PlotObjectRec& object = plot.Objects[i];
    if (object.Selected && IsPlotKind(object.Kind) && (locked_too || !object.Locked))
      items.push_back({SelectedItem::kObject, i});
  }
  return items;
}

// One axis of alignment: `lead` and `trail` give an item's left and right (or top and bottom).
template <class Lead, class Trail, class Shift>
void AlignAlong(MPRRec& plot, int code, SelectedItem reference, int frame_centre, Lead lead, Trail trail,
                Shift shift) {
  if (code == kNoChange) return;
  // Equal spacing needs no reference item: it spreads the leading sides evenly from the smallest
  // one to that of the item reaching farthest. With leading sides at 0, 10 and 100, the last also
  // reaching farthest, the step is 100 / 2 = 50 and the items go to 0, 50 and 100. Selected locked
  // objects take part too, and fewer than three items are left alone.
  if (code == kSpaceEqually) {
    // Texts come before objects in AlignedItems, so the first smallest left is a text's on ties.
    std::vector<SelectedItem> items = AlignedItems(plot, true);
    const int n = static_cast<int>(items.size());
    if (n < 3) return;
    int least = lead(AlignRect(plot, items[0]));
    int far_lead = least;
    int far_trail = trail(AlignRect(plot, items[0]));
    for (const SelectedItem& item : items) {
      const SmallRectRec r = AlignRect(plot, item);
      least = std::min(least, lead(r));
      if (trail(r) > far_trail) {
        far_trail = trail(r);
        far_lead = lead(r);
      }
    }
    // Whole pixels only: a span of 101 shared by three items gives a step of 50, so the last item
    // lands one pixel short.
    const int step = (far_lead - least) / (n - 1);
    // Sorted before anything moves, because the comparison reads the current places in the plot.
    // Being stable, the sort leaves items with equal leading sides in the order collected, texts
    // before objects.
    std::stable_sort(items.begin(), items.end(), [&](const SelectedItem& a, const SelectedItem& b) {
      return lead(AlignRect(plot, a)) < lead(AlignRect(plot, b));
    });
    int place = least;
    for (const SelectedItem& item : items) {
      shift(item, place - lead(AlignRect(plot, item)));
      place += step;
    }
    return;
  }
  // A copy, so the target stays fixed although the reference may itself be among the items moved
  // below.
  const SmallRectRec target = AlignRect(plot, reference);
  for (const SelectedItem& item : AlignedItems(plot, false)) {
    const SmallRectRec r = AlignRect(plot, item);
    switch (code) {
      case kLeadingSides:
        shift(item, lead(target) - lead(r));
        break;
      case kTrailingSides:
        shift(item, trail(target) - trail(r));
        break;
      case kCenters:
        // The middles are compared, each rounded to a whole pixel: for a target from 10 to 30 and
        // an item from 0 to 11 the shift is 20 - 5 = 15.
        shift(item, (lead(target) + trail(target)) / 2 - (lead(r) + trail(r)) / 2);
        break;
      case kAxisCenter:
        shift(item, frame_centre - (lead(r) + trail(r)) / 2);
        break;
      default:
        break;
    }
  }
}

// The front is the end of the list, in keeping with ObjectAt, which tries the last object first.
// The result is false when the item is already at the end it should move towards, and the list is
// then unchanged.
template <class Item>
bool MoveOne(std::vector<Item>& list, int index, OrderMove move) {
  const int last = static_cast<int>(list.size()) - 1;
  const auto at = list.begin() + index;
  switch (move) {
    case OrderMove::Forward:
      if (index >= last) return false;
      std::iter_swap(at, at + 1);
      return true;
    case OrderMove::ToFront:
      if (index >= last) return false;
      // A rotation rather than a swap, so the other items keep their order: moving b to the front
      // turns a, b, c, d into a, c, d, b.
      std::rotate(at, at + 1, list.end());
      return true;
    case OrderMove::Backward:
      if (index <= 0) return false;
      std::iter_swap(at, at - 1);
      return true;
    case OrderMove::ToBack:
      if (index <= 0) return false;
      std::rotate(list.begin(), at, at + 1);
      return true;
  }
  return false;
}

// Gives the index of the single selected item, -1 when none is selected and -2 when there are
// several. MoveInOrder relies on the difference between the two negative answers.
template <class Item>
int OnlySelected(const std::vector<Item>& list) {
  int found = -1;
  for (int i = 0; i < std::ssize(list); ++i) {
    if (!list[i].Selected) continue;
    if (found >= 0) return -2;
    found = i;
  }
  return found;
}

// Keeps the relative place within a span: 150 in 100 to 300 is a quarter of the way, which in 0 to
// 400 gives 100. Values outside the old span are extrapolated, and an old span of zero length
// leaves the value as it is.
int MapAcross(int value, int old_from, int old_to, int new_from, int new_to) {
  if (old_to == old_from) return value;
  return Round(new_from + static_cast<double>(new_to - new_from) * (value - old_from) / (old_to - old_from));
}

// A pixel of one scale moved to where its value lies on another.
int Remap(const AxisMapping& before, const AxisMapping& after, int pixel) {
  return after.ToPixel(before.ToValue(pixel));
}

// Tells whether pixels and values can be converted into each other on this scale. A reversed axis,
// with Max below Min, passes; a logarithmic one needs both limits above zero. DragEdgeTo and
// ZoomPlot leave the limits alone where this fails.
bool Mappable(const AxisMapping& m) {
  return m.Extent != 0 && std::isfinite(m.Min) && std::isfinite(m.Max) && m.Max != m.Min &&
         (!m.Log || (m.Min > 0 && m.Max > 0));
}

// Halves a linear axis's step until the range holds enough of them. A step that is not positive, as a
// variable may give, would never get there: it starts from a fifth of the range.
void FitZoomStep(CurveAxis& axis) {
  if (axis.Log) return;
  const Real range = std::abs(axis.Max - axis.Min);
  // Written as a negated comparison so that a NaN range is turned away as well; the same form in
  // the next test catches a NaN step.
  if (!(range > 0) || !std::isfinite(range)) return;
  if (!(axis.Step > 0)) axis.Step = range / 5;
  // For a range of 2.5 and a step of 2, the step becomes 1 and then 0.5, where five steps fit and
  // the loop ends. A step that is already fine enough is never made coarser.
  for (int i = 0; i < kMostStepHalvings && range / axis.Step < kLeastZoomSteps; ++i) axis.Step /= 2;
}

}  // namespace

// All four edges count as inside, unlike in InRoundedRect. The rectangle must be in order, since a
// reversed one contains no point.
bool IsInside(const SmallRectRec& r, PixelPoint p) {
  return p.X >= r.Left && p.X <= r.Right && p.Y >= r.Top && p.Y <= r.Bottom;
}

bool IsBody(GrabMode mode) {
  return mode == GrabMode::LineBody || mode == GrabMode::BoxBody || mode == GrabMode::EllipseBody ||
         mode == GrabMode::PictureBody;
}

GrabMode BodyModeOf(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Rectangle:
      return GrabMode::BoxBody;
    case ObjectKind::Ellipse:
      return GrabMode::EllipseBody;
    case ObjectKind::Picture:
      return GrabMode::PictureBody;
    default:
      return GrabMode::LineBody;
  }
}

// Works on a copy, so the text's own Bounds keep their order. When the bottom lies above the top,
// the sides are swapped and the box is moved down by the font size: top 100, bottom 60 and size 12
// give 72 to 112.
SmallRectRec TextHitRect(const PlotTextRec& text) {
  SmallRectRec r = text.Bounds;
  if (r.Right < r.Left) std::swap(r.Left, r.Right);
  if (r.Bottom < r.Top) {
    std::swap(r.Top, r.Bottom);
    r.Top += text.FontSize;
    r.Bottom += text.FontSize;
  }
  return r;
}

// Finds the text under the point and updates the selection on the way. The loop doesn't stop at
// the first hit, so with overlapping texts the last one is returned, and with Shift each text
// under the point is toggled.
int InTextRect(MPRRec& plot, PixelPoint point, bool shift) {
  int hit = -1;
  for (int i = 0; i < std::ssize(plot.Texts); ++i) {
    PlotTextRec& text = plot.Texts[i];
    if (text.Visibility < 0 || !IsInside(TextHitRect(text), point)) continue;
    if (shift) {
      text.Selected = !text.Selected;
    } else if (!text.Selected) {
      UnselectAll(plot);
      text.Selected = true;
    }
    hit = i;
  }
  return hit;
}

// Leaves the selection untouched. Where texts overlap, the first in the list is returned, whereas
// InTextRect returns the last.
int TextAt(const MPRRec& plot, PixelPoint point) {
  for (int i = 0; i < std::ssize(plot.Texts); ++i)
    if (plot.Texts[i].Visibility >= 0 && IsInside(TextHitRect(plot.Texts[i]), point)) return i;
  return -1;
}

bool OnLineBody(const PlotObjectRec& line, PixelPoint p, bool* beep) {
  const SmallRectRec& b = line.Bounds;
  SmallRectRec box = Normalized(b);
  // A level or upright line has a box with next to no thickness, which the pointer could hardly
  // meet, so a side shorter than 6 pixels grows by 3 at both ends.
  if (box.Width() < 2 * kLineSlack)
    box = {box.Left - kLineSlack, box.Top, box.Right + kLineSlack, box.Bottom};
  if (box.Height() < 2 * kLineSlack)
    box = {box.Left, box.Top - kLineSlack, box.Right, box.Bottom + kLineSlack};
  if (!IsInside(box, p)) return false;
  const int dx = b.Right - b.Left;
  // The distance is measured straight up or down from the line's height at the pointer's column.
  // For a line from (0, 0) to (100, 50) and the point (40, 25), the line is at 20, and 5 pixels
  // off is a hit. Almost upright lines are judged by column instead, which also keeps a zero dx
  // out of the division.
  if (std::abs(dx) > kLineSlack) {
    const int y = b.Top + (b.Bottom - b.Top) * (p.X - b.Left) / dx;
    return std::abs(y - p.Y) <= kLineHitDistance;
  }
  if (std::abs(p.X - b.Left) <= kLineSlack) return true;
  if (beep) *beep = true;
  return false;
}

// Searches from the last object to the first, so the one on top wins. For each object the handles
// come before the body, because they overlap it and would otherwise be out of reach.
PlotObjectHit ObjectAt(const MPRRec& plot, PixelPoint point) {
  PlotObjectHit hit;
  for (int i = static_cast<int>(plot.Objects.size()) - 1; i >= 0; --i) {
    const PlotObjectRec& object = plot.Objects[i];
    if (object.Hidden || object.HiddenInFrame) continue;
    if (IsBoxKind(object.Kind)) {
      const SmallRectRec box = Normalized(object.Bounds);
      const auto handles = BoxHandles(box);
      // The index is added to GrabMode::TopLeft, so the order in BoxHandles and the order of the
      // enumerators must change together.
      for (int h = 0; h < std::ssize(handles); ++h)
        if (InHandle(handles[h], point))
          return {i, static_cast<GrabMode>(static_cast<int>(GrabMode::TopLeft) + h)};
      // For a rectangle, ArrowSize holds the diameter of the rounded corners, hence the half as
      // radius.
      const bool body = object.Kind == ObjectKind::Rectangle ? InRoundedRect(box, object.ArrowSize / 2, point)
                        : object.Kind == ObjectKind::Ellipse ? InEllipse(box, point)
                                                             : InRoundedRect(box, 0, point);
      if (body) return {i, BodyModeOf(object.Kind)};
    } else if (object.Kind == ObjectKind::Line) {
      const SmallRectRec& b = object.Bounds;
      if (InHandle({b.Left, b.Top}, point)) return {i, GrabMode::LineStart};
      if (InHandle({b.Right, b.Bottom}, point)) return {i, GrabMode::LineEnd};
      if (OnLineBody(object, point, &hit.Beep)) return {i, GrabMode::LineBody};
    }
  }
  // Reached only when nothing was hit. A beep that a line asked for survives only here, since the
  // returns inside the loop build a new result.
  return hit;
}

PlotObjectHit OnObject(MPRRec& plot, PixelPoint point, bool shift) {
  const PlotObjectHit hit = ObjectAt(plot, point);
  if (hit.Index < 0) return hit;
  PlotObjectRec& object = plot.Objects[hit.Index];
  // ObjectAt names the handles by the box in order. The stored box must agree, or DragObjectPart
  // would move the opposite side.
  if (IsBoxKind(object.Kind)) object.Bounds = Normalized(object.Bounds);
  // Grabbing a handle always leaves just this object selected, even with Shift, because the toggle
  // below then starts from unselected. Grabbing the body of a selected object keeps the whole
  // selection, so that a group can be dragged.
  if (!IsBody(hit.Mode) || (!object.Selected && !shift)) UnselectAll(plot);
  object.Selected = shift ? !object.Selected : true;
  return hit;
}

void UnselectAll(MPRRec& plot) {
  for (PlotTextRec& text : plot.Texts) text.Selected = false;
  for (PlotObjectRec& object : plot.Objects) object.Selected = false;
}

void SelectAllText(MPRRec& plot) {
  for (PlotTextRec& text : plot.Texts) text.Selected = true;
}

int NTextItemsSelected(const MPRRec& plot) {
  return static_cast<int>(std::ranges::count_if(plot.Texts, &PlotTextRec::Selected));
}

int NObjectItemsSelected(const MPRRec& plot) {
  return static_cast<int>(std::ranges::count_if(plot.Objects, &PlotObjectRec::Selected));
}

bool BandCounts(const SmallRectRec& band) {
  const SmallRectRec n = Normalized(band);
  // Put in order first, because a band drawn upwards to the right would have a negative area and
  // never count.
  return static_cast<long>(n.Width()) * n.Height() >= kLeastBandArea;
}

// Adds to the selection without clearing it, and takes only items that lie wholly within the band,
// edges included. The result is the first item found, a text before any object, or one of kind
// kNone when the band holds nothing.
SelectedItem SelectInBand(MPRRec& plot, const SmallRectRec& band) {
  const SmallRectRec area = Normalized(band);
  const auto inside = [&](const SmallRectRec& r) {
    const SmallRectRec n = Normalized(r);
    return n.Left >= area.Left && n.Right <= area.Right && n.Top >= area.Top && n.Bottom <= area.Bottom;
  };
  SelectedItem first;
  for (int i = 0; i < std::ssize(plot.Texts); ++i) {
    PlotTextRec& text = plot.Texts[i];
    if (text.Visibility < 0 || !inside(TextHitRect(text))) continue;
    text.Selected = true;
    if (first.Of == SelectedItem::kNone) first = {SelectedItem::kText, i};
  }
  for (int i = 0; i < std::ssize(plot.Objects); ++i) {
    PlotObjectRec& object = plot.Objects[i];
    if (!IsPlotKind(object.Kind) || object.Hidden || !inside(object.Bounds)) continue;
    object.Selected = true;
    if (first.Of == SelectedItem::kNone) first = {SelectedItem::kObject, i};
  }
  return first;
}

// Each item is held at the window's left and top by itself, so distances within a group can shrink
// there: left sides at 5 and 40 moved by -10 end at 0 and 30. Locked objects stay where they are.
void MoveSelection(MPRRec& plot, int dx, int dy, bool objects) {
  for (PlotObjectRec& object : plot.Objects)
    if (objects && object.Selected && !object.Locked) OffsetKeepingInWindow(object.Bounds, dx, dy);
  for (PlotTextRec& text : plot.Texts) {
    if (!text.Selected) continue;
    const int to_x = std::max(0, text.Bounds.Left + dx);
    const int to_y = std::max(0, text.Bounds.Top + dy);
    // A text tied to a data point also adds the move to its pin offset. It adds the distance
    // really moved, after the limit at 0, and must do so before OffsetText changes the Bounds it
    // is computed from.
    if (text.PointIndex >= 1) {
      text.PinOffsetX += to_x - text.Bounds.Left;
      text.PinOffsetY += to_y - text.Bounds.Top;
    }
    OffsetText(text, to_x - text.Bounds.Left, to_y - text.Bounds.Top);
  }
}

// Snaps a line to level, upright or a fixed slope; a larger ratio narrows the level and upright
// sectors. With ratio 3 and the pointer 100 across, 20 down gives a level line and 40 down gives
// slope one half, ending 50 down. With ratio 2 the only slanted choice is 45 degrees.
PixelPoint SnapLineEnd(PixelPoint from, PixelPoint to, int ratio) {
  const int dx = to.X - from.X;
  const int dy = to.Y - from.Y;
  const int ax = std::abs(dx);
  const int ay = std::abs(dy);
  if (ay * ratio < ax) return {to.X, from.Y};
  if (ax * ratio < ay) return {from.X, to.Y};
  // The sign of the slope, not of dy: dx in the results below already carries its own sign. For dx
  // = -100 and dy = 40 it is -1, and the end lies -1 * -100 / 2 = 50 below the start.
  const int sign = Sign(dx) * Sign(dy) >= 0 ? 1 : -1;
  if (ratio == 2) return {to.X, from.Y + dx * sign};
  if (ay * 2 <= ax) return {to.X, from.Y + sign * dx / 2};
  if (ay >= 2 * ax) return {to.X, from.Y + sign * 2 * dx};
  return {to.X, from.Y + sign * dx};
}

// The shorter side sets the size and each direction keeps its sign: from the origin, a pointer at
// (30, -50) gives the corner (30, -30).
PixelPoint SquareCorner(PixelPoint from, PixelPoint to) {
  const int dx = to.X - from.X;
  const int dy = to.Y - from.Y;
  if (std::abs(dx) < std::abs(dy)) return {to.X, from.Y + (dy < 0 ? -std::abs(dx) : std::abs(dx))};
  return {from.X + (dx < 0 ? -std::abs(dy) : std::abs(dy)), to.Y};
}

// Line ends jump to the pointer, while bodies and box handles move by dx and dy. A box side may be
// dragged past the opposite one, which leaves the Bounds reversed.
void DragObjectPart(PlotObjectRec& object, GrabMode mode, int dx, int dy, PixelPoint pointer,
                    bool constrain) {
  SmallRectRec& b = object.Bounds;
  switch (mode) {
    case GrabMode::LineStart: {
      const PixelPoint end = constrain ? SnapLineEnd({b.Right, b.Bottom}, pointer, 3) : pointer;
      b.Left = end.X;
      b.Top = end.Y;
      return;
    }
    case GrabMode::LineEnd: {
      const PixelPoint end = constrain ? SnapLineEnd({b.Left, b.Top}, pointer, 3) : pointer;
      b.Right = end.X;
      b.Bottom = end.Y;
      return;
    }
    case GrabMode::LineBody:
    case GrabMode::BoxBody:
    case GrabMode::EllipseBody:
    case GrabMode::PictureBody:
      OffsetKeepingInWindow(b, dx, dy);
      return;
    default:
      break;
  }
  const SmallRectRec before = b;
  // A corner handle sets two of these four flags and a side handle one, so each side of the box
  // needs just one rule.
  const bool left = mode == GrabMode::TopLeft || mode == GrabMode::BottomLeft || mode == GrabMode::Left;
  const bool right = mode == GrabMode::TopRight || mode == GrabMode::BottomRight || mode == GrabMode::Right;
  const bool top = mode == GrabMode::TopLeft || mode == GrabMode::TopRight || mode == GrabMode::Top;
  const bool bottom =
      mode == GrabMode::BottomLeft || mode == GrabMode::BottomRight || mode == GrabMode::Bottom;
  if (left) b.Left += dx;
  if (right) b.Right += dx;
  if (top) b.Top += dy;
  if (bottom) b.Bottom += dy;
  // A picture dragged by a corner with Shift keeps its shape: the height follows the width.
  if (constrain && object.Kind == ObjectKind::Picture && (left || right) && (top || bottom) &&
      before.Width() != 0) {
    // Replaces the height that dy has just given. A picture of 200 by 100 widened to 300 gets a
    // height of 150, and the side opposite the dragged one stays in place.
    const int height = Round(static_cast<double>(b.Width()) * before.Height() / before.Width());
    if (top) {
      b.Top = b.Bottom - height;
    } else {
      b.Bottom = b.Top + height;
    }
  }
}

void NudgeSelection(MPRRec& plot, int dx, int dy) {
  for (PlotTextRec& text : plot.Texts) {
    if (!text.Selected) continue;
    OffsetText(text, dx, dy);
    if (text.PointIndex < 1) text.PinOffsetX = text.PinOffsetY = 0;
  }
  for (PlotObjectRec& object : plot.Objects)
    if (object.Selected) object.Bounds = Offset(object.Bounds, dx, dy);
}

void DoAlign(MPRRec& plot, int horizontal, int vertical, SelectedItem reference) {
  // The index is checked against the list that the reference belongs to, since AlignAlong uses it
  // without a further check.
  const int limit = reference.Of == SelectedItem::kObject ? static_cast<int>(plot.Objects.size())
                                                          : static_cast<int>(plot.Texts.size());
  if (reference.Of == SelectedItem::kNone || reference.Index < 0 || reference.Index >= limit) return;
  // Lines are put in order for the time of the alignment, and keep their direction afterwards.
  for (PlotObjectRec& object : plot.Objects) {
    if (!object.Selected) continue;
    object.SavedBounds = object.Bounds;
    const SmallRectRec n = Normalized(object.Bounds);
    // Only lines remember that they were reversed; a box has no direction and stays in order
    // afterwards.
    object.FlippedX = object.Kind == ObjectKind::Line && n.Left != object.Bounds.Left;
    object.FlippedY = object.Kind == ObjectKind::Line && n.Top != object.Bounds.Top;
    object.Bounds = n;
  }
  const SmallRectRec& frame = plot.Settings.Frame;
  // The two passes don't disturb each other: this one shifts items only sideways, the next only up
  // or down.
  AlignAlong(
      plot, horizontal, reference, (frame.Left + frame.Right) / 2,
      [](const SmallRectRec& r) { return r.Left; }, [](const SmallRectRec& r) { return r.Right; },
      [&](SelectedItem item, int d) { MoveItem(plot, item, d, 0); });
  AlignAlong(
      plot, vertical, reference, (frame.Top + frame.Bottom) / 2, [](const SmallRectRec& r) { return r.Top; },
      [](const SmallRectRec& r) { return r.Bottom; },
      [&](SelectedItem item, int d) { MoveItem(plot, item, 0, d); });
  for (PlotObjectRec& object : plot.Objects) {
    if (!object.Selected) continue;
    if (object.FlippedX) std::swap(object.Bounds.Left, object.Bounds.Right);
    if (object.FlippedY) std::swap(object.Bounds.Top, object.Bounds.Bottom);
    object.FlippedX = object.FlippedY = false;
  }
}

// Objects take precedence: with exactly one selected it moves, whatever texts are selected, and
// with several nothing moves. Texts get their turn only when no object is selected, and then just
// one may be.
bool MoveInOrder(MPRRec& plot, OrderMove move) {
  const int object = OnlySelected(plot.Objects);
  if (object >= 0) return MoveOne(plot.Objects, object, move);
  if (object == -2) return false;
  const int text = OnlySelected(plot.Texts);
  return text >= 0 && MoveOne(plot.Texts, text, move);
}

void MapPlotText(MPRRec& plot, const SmallRectRec& old_frame, bool keep_font_sizes) {
  const SmallRectRec& f = plot.Settings.Frame;
  const double new_area = static_cast<double>(f.Width()) * f.Height();
  const double old_area = static_cast<double>(old_frame.Width()) * old_frame.Height();
  // The square root of the area ratio is a mean of the two stretch factors: from 200 by 100 to 400
  // by 200 it is 2, and a 10 point font becomes 20. A frame without area leaves sizes as they are.
  const double r = new_area > 0 && old_area > 0 ? std::sqrt(new_area / old_area) : 1;
  if (!keep_font_sizes) {
    for (AxisSettings& axis : plot.Settings.Axes)
      axis.AxisFontSize = std::max(1, Round(axis.AxisFontSize * r));
    for (PlotTextRec& text : plot.Texts) text.FontSize = std::max(1, Round(text.FontSize * r));
  }
  for (PlotTextRec& text : plot.Texts) {
    const int left = MapAcross(text.Bounds.Left, old_frame.Left, old_frame.Right, f.Left, f.Right);
    const int top = MapAcross(text.Bounds.Top, old_frame.Top, old_frame.Bottom, f.Top, f.Bottom);
    // Measured again at the next drawing, in its new size.
    text.Bounds = {left, top, kUnmeasuredPlotText, kUnmeasuredPlotText};
  }
}

void MapObjects(MPRRec& plot, const SmallRectRec& old_frame) {
  const SmallRectRec& f = plot.Settings.Frame;
  const double old_area = std::abs(static_cast<double>(old_frame.Width()) * old_frame.Height());
  const double area_ratio =
      old_area > 0 ? std::abs(static_cast<double>(f.Width()) * f.Height()) / old_area : 1;
  for (PlotObjectRec& object : plot.Objects) {
    if (object.Locked || !IsPlotKind(object.Kind)) continue;
    SmallRectRec& b = object.Bounds;
    // Each side is mapped on its own, so a line drawn from right to left keeps its direction.
    b.Left = MapAcross(b.Left, old_frame.Left, old_frame.Right, f.Left, f.Right);
    b.Right = MapAcross(b.Right, old_frame.Left, old_frame.Right, f.Left, f.Right);
    b.Top = MapAcross(b.Top, old_frame.Top, old_frame.Bottom, f.Top, f.Bottom);
    b.Bottom = MapAcross(b.Bottom, old_frame.Top, old_frame.Bottom, f.Top, f.Bottom);
    // Only a line's ArrowSize follows the frame, and it is held between 1 and 10: size 6 at twice
    // the scale stops at 10.
    if (object.Kind == ObjectKind::Line)
      object.ArrowSize =
          std::clamp(Round(std::sqrt(area_ratio) * object.ArrowSize), kLeastArrowSize, kLargestArrowSize);
  }
}

SmallRectRec ResizeFrame(MPRRec& plot, SmallRectRec new_frame, bool keep_font_sizes) {
  // Copied before the new frame is stored, because MapPlotText and MapObjects take the new one
  // from the plot and need the old one to measure from.
  const SmallRectRec old_frame = plot.Settings.Frame;
  new_frame.Right = std::max(new_frame.Right, new_frame.Left + kLeastFrameSide);
  new_frame.Bottom = std::max(new_frame.Bottom, new_frame.Top + kLeastFrameSide);
  plot.Settings.Frame = new_frame;
  MapPlotText(plot, old_frame, keep_font_sizes);
  MapObjects(plot, old_frame);
  if (old_frame.Width() > 0 && old_frame.Height() > 0) {
    const double factor = std::sqrt(static_cast<double>(new_frame.Width()) / old_frame.Width() *
                                    new_frame.Height() / old_frame.Height());
    for (PlotRec& curve : plot.Curves)
      curve.SymbolSize = std::clamp(Round(curve.SymbolSize * factor), kLeastSymbolSize, kLargestSymbolSize);
  }
  // If the frame or a text now begins left of the window, the whole plot moves right by the
  // overhang, 12 pixels for a left side at -12. The frame is therefore read from the plot again
  // for the result.
  int left = new_frame.Left;
  for (const PlotTextRec& text : plot.Texts) left = std::min(left, text.Bounds.Left);
  if (left < 0) MovePlot(plot, -left, 0);
  return plot.Settings.Frame;
}

// An edge can be caught one pixel to either side of it. The left and right edges are tested first,
// so the corners belong to them.
FrameEdge EdgeAt(const SmallRectRec& f, PixelPoint p) {
  const bool beside = p.Y >= f.Top - 1 && p.Y <= f.Bottom + 1;
  const bool along = p.X >= f.Left - 1 && p.X <= f.Right + 1;
  if (beside && std::abs(p.X - f.Left) <= 1) return FrameEdge::Left;
  if (beside && std::abs(p.X - f.Right) <= 1) return FrameEdge::Right;
  if (along && std::abs(p.Y - f.Bottom) <= 1) return FrameEdge::Bottom;
  if (along && std::abs(p.Y - f.Top) <= 1) return FrameEdge::Top;
  return FrameEdge::None;
}

// The frame keeps its place and the axis limit changes to the value under the pointer. On a linear
// axis from 0 to 10 across pixels 100 to 300, dropping the left edge at 140 makes the minimum 2.
void DragEdgeTo(MPRRec& plot, FrameEdge edge, int pixel) {
  if (plot.Curves.empty() || edge == FrameEdge::None) return;
  const bool horizontal = edge == FrameEdge::Left || edge == FrameEdge::Right;
  // Noted before the limits change, as the two mapping calls at the end need the old scale to
  // carry texts and objects over. The first curve's scale stands for the whole plot there.
  const ScalesBefore before = ScalesOf(plot.Curves.front());
  const SmallRectRec& frame = plot.Settings.Frame;
  for (PlotRec& curve : plot.Curves) {
    // Each curve has limits of its own, so the same pixel is converted on that curve's scale.
    const AxisMapping mapping =
        horizontal ? MapX(curve, plot.Settings, frame) : MapY(curve, plot.Settings, frame);
    if (!Mappable(mapping)) continue;
    const Real value = mapping.ToValue(pixel);
    if (!std::isfinite(value)) continue;
    CurveAxis& axis = horizontal ? curve.X : curve.Y;
    (edge == FrameEdge::Left || edge == FrameEdge::Bottom ? axis.Min : axis.Max) = value;
  }
  const int axis = horizontal ? kBottomX : kLeftY;
  MapPlotText(plot, axis, before);
  MapPlotObjects(plot, axis, before);
}

// The original keeps its limits: all changes go to a duplicate, whose number is returned even when
// there is nothing in it to zoom.
int ZoomPlot(int plot_no, const SmallRectRec& band) {
  const int copy_no = MakeDuplicate(plot_no, true);
  MPRRec* copy = PlotOf(copy_no);
  if (!copy || copy->Curves.empty()) return copy_no;
  const SmallRectRec area = Normalized(band);
  const SmallRectRec& frame = copy->Settings.Frame;
  // Taken before the loop overwrites the limits. Together with the new scales they carry pixels of
  // the old picture to the new one.
  const AxisMapping old_x = MapX(copy->Curves.front(), copy->Settings, frame);
  const AxisMapping old_y = MapY(copy->Curves.front(), copy->Settings, frame);
  for (PlotRec& curve : copy->Curves) {
    const AxisMapping x = MapX(curve, copy->Settings, frame);
    const AxisMapping y = MapY(curve, copy->Settings, frame);
    if (Mappable(x)) {
      // With limits 0 to 10 across pixels 100 to 300, a band from 150 to 200 gives 2.5 to 5 on a
      // linear axis.
      curve.X.Min = x.ToValue(area.Left);
      curve.X.Max = x.ToValue(area.Right);
      FitZoomStep(curve.X);
    }
    if (Mappable(y)) {
      // Pixel rows grow downwards, so the band's bottom gives the minimum.
      curve.Y.Min = y.ToValue(area.Bottom);
      curve.Y.Max = y.ToValue(area.Top);
      FitZoomStep(curve.Y);
    }
  }
  const AxisMapping new_x = MapX(copy->Curves.front(), copy->Settings, frame);
  const AxisMapping new_y = MapY(copy->Curves.front(), copy->Settings, frame);
  const bool map_x = Mappable(old_x) && Mappable(new_x);
  const bool map_y = Mappable(old_y) && Mappable(new_y);
  const auto x = [&](int pixel) { return map_x ? Remap(old_x, new_x, pixel) : pixel; };
  const auto y = [&](int pixel) { return map_y ? Remap(old_y, new_y, pixel) : pixel; };
  for (PlotObjectRec& object : copy->Objects) {
    if (!IsPlotKind(object.Kind)) continue;
    // The enlarged positions can lie far outside the frame, where the object must not be drawn.
    object.ClipToFrame = true;
    SmallRectRec& b = object.Bounds;
    b = {x(b.Left), y(b.Top), x(b.Right), y(b.Bottom)};
  }
  // Legend entries keep their places in the frame; texts placed at data follow their data, and go with it
  // when it leaves the frame.
  std::erase_if(copy->Texts, [&](PlotTextRec& text) {
    const SmallRectRec r = TextHitRect(text);
    // Besides legend entries, texts that start outside the frame, where axis titles stand, are
    // kept and not moved.
    if (text.LegendLine >= 1 || !IsInside(frame, {r.Left, r.Top})) return false;
    const int height = r.Height();
    const int left = x(r.Left);
    // The lower left corner is the point that follows the data, and the height is taken off again
    // because the text itself isn't enlarged.
    const int top = y(r.Bottom) - height;
    OffsetText(text, left - r.Left, top - r.Top);
    return !IsInside(frame, {left, top});
  });
  KeepYTitlesClearOfScales(*copy);
  return copy_no;
}

void MakeUndo(MPRRec& plot, uint8_t parts) {
  PlotUndo& undo = plot.Undo;
  if (parts & PlotUndo::kTexts) {
    for (PlotTextRec& text : plot.Texts) text.Visibility = 0;
    undo.Texts = plot.Texts;
  }
  if (parts & PlotUndo::kObjects) undo.Objects = plot.Objects;
  if (parts & PlotUndo::kSettings) {
    undo.Settings = plot.Settings;
    undo.Curves = plot.Curves;
  }
  // Parts add up over calls, so one doUndo brings back everything saved since ClearUndo.
  undo.Parts |= parts;
}

// Swapping keeps the replaced state in the undo record, and Parts stays set, so a second call
// redoes the edit.
void doUndo(MPRRec& plot) {
  PlotUndo& undo = plot.Undo;
  if (undo.Parts & PlotUndo::kTexts) std::swap(plot.Texts, undo.Texts);
  if (undo.Parts & PlotUndo::kObjects) std::swap(plot.Objects, undo.Objects);
  if (undo.Parts & PlotUndo::kSettings) {
    std::swap(plot.Settings, undo.Settings);
    std::swap(plot.Curves, undo.Curves);
  }
  // The restored lists bring back the selection flags of the time they were saved, which no longer
  // fit what the user has selected.
  UnselectAll(plot);
}

void ClearUndo(MPRRec& plot) { plot.Undo = {}; }

}  // namespace zor
