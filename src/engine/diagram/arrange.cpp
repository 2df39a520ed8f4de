/*
 * Moves, aligns, scales, reorders and clears the items of a diagram's windows, changing the
 * DiagramRec in place. Window 0 is the main diagram and other numbers are looked up among its
 * children. Shifts end in MoveText, MoveRect or MoveObject, and the last takes the members of a
 * group along. Alignment works on a temporary list of Placed items: lines are normalised, an
 * anchor is found, each axis is arranged in turn and the line directions are put back. Zooming
 * builds one Scaler and passes it to the items of the window, so that they share a factor and an
 * origin.
 */
#include "engine/diagram/arrange.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/diagram/selection.h"

namespace zor {
namespace {

constexpr int kLeastFontSize = 6;
// Taken off the client width and height in FitFactor, so the fitted extent does not fill the
// window to its edge.
constexpr int kFitMargin = 15;
constexpr int kLeastArrowSize = 1;
constexpr int kLargestArrowSize = 10;

// Documents store places and sizes in 16 bits.
int Clamped(Real value) {
  constexpr Real kLowest = std::numeric_limits<int16_t>::min();
  constexpr Real kHighest = std::numeric_limits<int16_t>::max();
  // Written as a negated comparison so that a NaN, which fails every comparison, also ends at the
  // lowest value. The bounds are applied before the cast because converting a number outside the
  // range of int is undefined; 40000 becomes 32767.
  if (!(value >= kLowest)) return static_cast<int>(kLowest);
  return static_cast<int>(std::min(value, kHighest));
}

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundClamped(Real value) { return Clamped(std::nearbyint(value)); }

// The right and bottom of a text not yet measured stay unmeasured.
void MoveText(DiagramTextRec& text, int dx, int dy) {
  SmallRectRec& rect = text.Bounds;
  rect.Left += dx;
  rect.Top += dy;
  // kUnmeasuredDiagramText is a marker and not a place. Adding dx to it would turn it into a
  // number that passes for a measured side.
  if (rect.Right != kUnmeasuredDiagramText) rect.Right += dx;
  if (rect.Bottom != kUnmeasuredDiagramText) rect.Bottom += dy;
}

void MoveRect(SmallRectRec& rect, int dx, int dy) { rect = Offset(rect, dx, dy); }

// Back inside the window, with its size kept.
void KeepInside(SmallRectRec& rect) { MoveRect(rect, std::max(0, -rect.Left), std::max(0, -rect.Top)); }

// Controls are stopped at the left and top edges of the window, with no limit at the right and
// bottom. A button with Left 5 moved by -20 reaches -15 and is pushed back by 15, so it ends at 0
// with its width unchanged.
void MoveControls(DiagramRec& diagram, int window_no, int dx, int dy) {
  const auto move = [&](auto& control) {
    MoveRect(control.Bounds, dx, dy);
    KeepInside(control.Bounds);
  };
  ForSelected(diagram.ButtonList, window_no, move);
  ForSelected(diagram.RadioGroupList, window_no, move);
  ForSelected(diagram.CheckBoxList, window_no, move);
}

// One item that alignment places: a text or an object, by its normalised rectangle.
struct Placed {
  // A working copy of the item's rectangle, which the alignment code reads in place of the item
  // itself. MoveBy therefore has to shift both together. Either Text or Object is set, and it
  // points into the diagram's own list, so that list must not grow or shrink while Placed items
  // are in use.
  SmallRectRec Rect;
  DiagramTextRec* Text = nullptr;
  DiagramObject* Object = nullptr;

  // A text has no lock here, so this is false for it.
  bool Locked() const { return Object && Object->Object.Locked; }
  void MoveBy(int dx, int dy) {
    if (Text) MoveText(*Text, dx, dy);
    if (Object) MoveObject(*Object, dx, dy);
    Rect = Offset(Rect, dx, dy);
  }
};

// Texts before objects, each in list order: the order that breaks the ties of spacing.
std::vector<Placed> SelectedItems(DiagramRec& diagram, int window_no) {
  std::vector<Placed> items;
  ForSelected(diagram.TextList, window_no, [&](DiagramTextRec& text) {
    items.push_back({text.Bounds, &text});
  });
  ForSelected(diagram.ObjectList, window_no, [&](DiagramObject& item) {
    items.push_back({item.Object.Bounds, nullptr, &item});
  });
  return items;
}

// Lines are aligned by their normalised rectangles and given back their direction afterwards.
void NormalizeLines(std::vector<Placed>& items) {
  for (Placed& item : items) {
    if (!item.Object) continue;
    PlotObjectRec& object = item.Object->Object;
    // Keeps the bounds as they were before the alignment, with their direction.
    object.SavedBounds = object.Bounds;
    // A line drawn from (80, 10) to (20, 50) has Right less than Left, so FlippedX is set and its
    // rectangle becomes 20 to 80 across. After the move RestoreLineDirections swaps Left and Right
    // again, and the line still starts on its right side.
    object.FlippedX = object.Bounds.Right < object.Bounds.Left;
    object.FlippedY = object.Bounds.Bottom < object.Bounds.Top;
    // The object and its Placed copy must hold the same normalised rectangle, because the shifts
    // are computed from the copy and applied to the object.
    object.Bounds = item.Rect = Normalized(object.Bounds);
  }
}

// Works because a move shifts opposite sides by the same amount, so swapping them back restores
// the direction at the new place. The flags are cleared afterwards, which makes a second call
// harmless.
void RestoreLineDirections(std::vector<Placed>& items) {
  for (Placed& item : items) {
    if (!item.Object) continue;
    PlotObjectRec& object = item.Object->Object;
    if (object.FlippedX) std::swap(object.Bounds.Left, object.Bounds.Right);
    if (object.FlippedY) std::swap(object.Bounds.Top, object.Bounds.Bottom);
    object.FlippedX = object.FlippedY = false;
  }
}

// The kind is compared along with the id, so a text and an object with equal ids are not confused.
// Returns null when the anchor is not among the selected items; otherwise the pointer is into
// items and lasts as long as that vector is unchanged.
const Placed* FindAnchor(const std::vector<Placed>& items, const DiagramAnchor& anchor) {
  for (const Placed& item : items) {
    if (anchor.Kind == AnchorKind::Text && item.Text && item.Text->Id == anchor.Id) return &item;
    if (anchor.Kind == AnchorKind::Object && item.Object && item.Object->Id == anchor.Id) return &item;
  }
  return nullptr;
}

// Where an item stands along one axis.
struct Axis {
  // Lets the same code align across and down: the leading side is Left or Top, the trailing side
  // Right or Bottom, and Move shifts along this axis alone.
  bool Horizontal;
  int Lead(const SmallRectRec& r) const { return Horizontal ? r.Left : r.Top; }
  int Trail(const SmallRectRec& r) const { return Horizontal ? r.Right : r.Bottom; }
  void Move(Placed& item, int by) const { Horizontal ? item.MoveBy(by, 0) : item.MoveBy(0, by); }
};

void AlignTo(std::vector<Placed>& items, const Placed& anchor, Alignment how, Axis axis) {
  // If the anchor is in the list too, its own shift comes out as 0, so it stays where it is.
  const SmallRectRec reference = anchor.Rect;
  for (Placed& item : items) {
    if (item.Locked()) continue;
    switch (how) {
      case Alignment::LeadingSides:
        axis.Move(item, axis.Lead(reference) - axis.Lead(item.Rect));
        break;
      case Alignment::TrailingSides:
        axis.Move(item, axis.Trail(reference) - axis.Trail(item.Rect));
        break;
      case Alignment::Centers:
        // Each centre is halved in whole numbers before the difference is taken. With an anchor
        // from 10 to 21 the centre is 15; an item from 40 to 60 has centre 50, moves by -35 and
        // ends at 5 to 25.
        axis.Move(item, (axis.Lead(reference) + axis.Trail(reference)) / 2 -
                            (axis.Lead(item.Rect) + axis.Trail(item.Rect)) / 2);
        break;
      // Other values leave the item alone, which lets a caller align along one axis and not the
      // other.
      default:
        break;
    }
  }
}

// From the first lead to the lead of the item that reaches furthest, in equal steps.
void SpaceEqually(std::vector<Placed>& items, Axis axis) {
  const int n = static_cast<int>(items.size());
  // A single item has nothing to be spaced from, and the step below would divide by zero.
  if (n < 2) return;
  int lo = axis.Lead(items[0].Rect);
  const Placed* furthest = &items[0];
  for (const Placed& item : items) {
    lo = std::min(lo, axis.Lead(item.Rect));
    // The strict comparison keeps the earlier item when two reach equally far.
    if (axis.Trail(item.Rect) > axis.Trail(furthest->Rect)) furthest = &item;
  }
  // Leads of 0, 10 and 100, where the last item also reaches furthest, give a step of (100 - 0) /
  // 2 = 50 and places 0, 50 and 100. The division drops the remainder: four items over 100 get a
  // step of 33, and the last one lands at 99.
  const int step = (axis.Lead(furthest->Rect) - lo) / (n - 1);
  std::vector<bool> placed(n, false);
  int position = lo;
  for (int round = 0; round < n; ++round) {
    // There are as many rounds as items and each places one, so an unplaced item is left in every
    // round and next does not stay -1.
    int next = -1;
    for (int index = 0; index < n; ++index) {
      // Picks the unplaced item with the smallest lead, so items keep their order along the axis.
      // Equal leads go by list order, and the flags are needed because items already moved have
      // new leads.
      if (!placed[index] && (next < 0 || axis.Lead(items[index].Rect) < axis.Lead(items[next].Rect)))
        next = index;
    }
    placed[next] = true;
    axis.Move(items[next], position - axis.Lead(items[next].Rect));
    position += step;
  }
}

// Spacing works from the items alone and does not use the anchor.
void Arrange(std::vector<Placed>& items, const Placed& anchor, Alignment how, Axis axis) {
  if (how == Alignment::SpaceEqually) {
    SpaceEqually(items, axis);
  } else {
    AlignTo(items, anchor, how, axis);
  }
}

// The first selected item of a kind that the selection has, when the anchor names one that it has none of.
void ChooseAnchorOfSelection(const std::vector<Placed>& items, DiagramAnchor& anchor) {
  // Covers an anchor left over from an earlier choice, such as an object when only texts are now
  // selected. If the selection holds the anchor's kind, the anchor is left as it is, even when its
  // id is not selected.
  const bool has_texts = std::ranges::any_of(items, [](const Placed& item) { return item.Text; });
  const bool has_objects = std::ranges::any_of(items, [](const Placed& item) { return item.Object; });
  for (const Placed& item : items) {
    if (!has_objects && anchor.Kind == AnchorKind::Object && item.Text) {
      anchor = {AnchorKind::Text, item.Text->Id};
      return;
    }
    if (!has_texts && anchor.Kind == AnchorKind::Text && item.Object) {
      anchor = {AnchorKind::Object, item.Object->Id};
      return;
    }
  }
}

struct Scaler {
  // Left and Top are the origin after scaling, so they come off the scaled coordinate. With factor
  // 2 and an extent starting at 10, Left is 20 and x = 15 goes to 30 - 20 = 10.
  Real Factor;
  int Left;
  int Top;

  int X(int x) const { return RoundClamped(x * Factor) - Left; }
  int Y(int y) const { return RoundClamped(y * Factor) - Top; }
  // A length has no origin, so nothing is subtracted from it.
  int Size(int size) const { return RoundClamped(size * Factor); }
  // The raised size is what gets stored, so zooming back does not restore a small font: 8 at
  // factor 0.5 becomes 6, and at factor 2 that becomes 12.
  int FontSize(int size) const { return std::max(kLeastFontSize, Size(size)); }
  // Each side is scaled by itself, so a line keeps its direction. Through rounding the width can
  // differ slightly from the scaled width, which Box avoids.
  SmallRectRec Rect(const SmallRectRec& r) const { return {X(r.Left), Y(r.Top), X(r.Right), Y(r.Bottom)}; }
  // Its size scales and its corner moves.
  SmallRectRec Box(const SmallRectRec& r, bool keep_inside) const {
    SmallRectRec box{X(r.Left), Y(r.Top), 0, 0};
    // This has to come before Right and Bottom are set. They are measured from the corner, so a
    // box pushed back to 0 is shifted and not made narrower.
    if (keep_inside) box.Left = std::max(box.Left, 0), box.Top = std::max(box.Top, 0);
    box.Right = box.Left + Size(r.Width());
    box.Bottom = box.Top + Size(r.Height());
    return box;
  }
};

void ZoomText(DiagramTextRec& text, const Scaler& scale) {
  // The sides are marked unmeasured because the extent of a text follows from its new font size,
  // not exactly from the factor.
  text.Bounds = {scale.X(text.Bounds.Left), scale.Y(text.Bounds.Top), kUnmeasuredDiagramText,
                 kUnmeasuredDiagramText};
  text.FontSize = scale.FontSize(text.FontSize);
}

void ZoomObject(DiagramObject& item, const Scaler& scale) {
  PlotObjectRec& object = item.Object;
  object.Bounds = scale.Rect(object.Bounds);
  if (object.Kind == ObjectKind::Line)
    object.ArrowSize = std::clamp(scale.Size(object.ArrowSize), kLeastArrowSize, kLargestArrowSize);
  // The members go with their group, so that ungrouping finds them where the group now is.
  if (!item.IsGroup) return;
  item.GroupBounds = scale.Rect(item.GroupBounds);
  // The members use the same scale as the group, since their coordinates are those of the window
  // and not relative to the group. The recursion reaches groups within groups.
  for (DiagramObject& member : item.Members) ZoomObject(member, scale);
  for (DiagramTextRec& text : item.MemberTexts) ZoomText(text, scale);
}

void ZoomWindowPicture(DiagramWindowRec& window, const Scaler& scale) {
  if (!window.Background) return;
  window.Background->Width = scale.Size(window.Background->Width);
  window.Background->Height = scale.Size(window.Background->Height);
  SmallRectRec& place = window.PictureBounds;
  // The shift is the scaled corner less the present one, so the corner lands at its scaled place:
  // Left 30 at factor 2 with origin 0 moves by 60 - 30.
  place = Offset(place, scale.X(place.Left) - place.Left, scale.Y(place.Top) - place.Top);
}

// Null means that there is no child with this number, which callers must test. The lookup uses
// find because indexing the map would create a missing window.
DiagramWindowRec* WindowRec(DiagramRec& diagram, int window_no) {
  if (window_no == 0) return &diagram.Main;
  const auto child = diagram.Children.find(window_no);
  return child == diagram.Children.end() ? nullptr : &child->second;
}

}  // namespace

// Returns false when no anchor is found in the selection, and the items then stay where they were.
// The anchor in selection may be replaced, and the caller keeps the new one.
bool AlignSelection(DiagramRec& diagram, DiagramSelection& selection, int window_no, Alignment horizontal,
                    Alignment vertical) {
  std::vector<Placed> items = SelectedItems(diagram, window_no);
  NormalizeLines(items);
  ChooseAnchorOfSelection(items, selection.Anchor);
  const Placed* anchor = FindAnchor(items, selection.Anchor);
  if (anchor) {
    // A copy, because the anchor is itself one of the items that Arrange may move.
    const Placed reference = *anchor;
    Arrange(items, reference, horizontal, {true});
    Arrange(items, reference, vertical, {false});
  }
  // Runs without an anchor too; otherwise lines normalised above would lose their direction.
  RestoreLineDirections(items);
  return anchor != nullptr;
}

void NudgeSelection(DiagramRec& diagram, int window_no, int dx, int dy, bool objects) {
  // Unlike MoveSelected, nothing is pushed back inside the window here, so a nudge can take an
  // item past the left or top edge.
  const auto move = [&](auto& control) { MoveRect(control.Bounds, dx, dy); };
  ForSelected(diagram.ButtonList, window_no, move);
  ForSelected(diagram.RadioGroupList, window_no, move);
  ForSelected(diagram.CheckBoxList, window_no, move);
  ForSelected(diagram.TextList, window_no, [&](DiagramTextRec& text) { MoveText(text, dx, dy); });
  if (!objects) return;
  ForSelected(diagram.ObjectList, window_no, [&](DiagramObject& item) {
    if (!item.Object.Locked) MoveObject(item, dx, dy);
  });
}

std::optional<Real> FitFactor(const SmallRectRec& extent, int client_width, int client_height) {
  // An extent without width or height has no factor that fits it, and the division below needs
  // both to be nonzero.
  if (extent.Width() == 0 || extent.Height() == 0) return std::nullopt;
  // The smaller ratio is the one at which both directions fit. An extent of 400 by 300 in a client
  // area of 815 by 465 gives 800 / 400 = 2 and 450 / 300 = 1.5, so the result is 1.5.
  return std::min(Real(client_width - kFitMargin) / extent.Width(),
                  Real(client_height - kFitMargin) / extent.Height());
}

SmallRectRec ZoomWindowItems(DiagramRec& diagram, int window_no, const ZoomRequest& request) {
  const Real f = request.Factor;
  // The corner of the extent becomes the origin, so zoomed items are also shifted until that
  // corner is at (0, 0).
  const Scaler scale{f, RoundClamped(request.Extent.Left * f), RoundClamped(request.Extent.Top * f)};
  if (DiagramWindowRec* window = WindowRec(diagram, window_no)) ZoomWindowPicture(*window, scale);
  const SmallRectRec extent = {scale.Left, scale.Top, RoundClamped(request.Extent.Right * f),
                               RoundClamped(request.Extent.Bottom * f)};
  // Without the items the extent is returned at its scaled place. With them it is returned
  // starting at (0, 0), as the items have been shifted: 10 to 110 at factor 2 gives 20 to 220 here
  // and 0 to 200 at the end.
  if (!request.ItemsToo) return extent;

  for (DiagramTextRec& text : diagram.TextList) {
    if (text.WindowNo == window_no) ZoomText(text, scale);
  }
  for (DiagramObject& item : diagram.ObjectList) {
    if (item.Object.DiagramWindow == window_no) ZoomObject(item, scale);
  }
  for (HotAreaRec& area : diagram.HotAreaList) {
    if (area.WindowNo == window_no) area.Area = scale.Rect(area.Area);
  }
  // The navigation buttons belong to child windows, so the main window has none to scale. A button
  // whose Left is 0 is skipped.
  if (const auto child = diagram.Children.find(window_no); child != diagram.Children.end()) {
    for (NavigationButton* button : {&child->second.GotoDBtn, &child->second.UpaLevelBtn}) {
      if (button->Bounds.Left != 0) button->Bounds = scale.Box(button->Bounds, false);
    }
  }
  for (PlotButtonRec& button : diagram.ButtonList) {
    // These buttons are kept inside the window, while the check boxes and radio groups below may
    // get a negative corner.
    if (button.WindowNo == window_no) button.Bounds = scale.Box(button.Bounds, true);
  }
  const auto zoom_choice = [&](ChoiceControl& control) {
    if (control.WindowNo != window_no) return;
    control.Bounds = scale.Box(control.Bounds, false);
    control.FontSize = scale.FontSize(control.FontSize);
  };
  std::ranges::for_each(diagram.CheckBoxList, zoom_choice);
  std::ranges::for_each(diagram.RadioGroupList, zoom_choice);
  return {0, 0, extent.Right - scale.Left, extent.Bottom - scale.Top};
}

bool MoveInZOrder(DiagramRec& diagram, const DiagramSelection& selection, int window_no, ZOrderMove move) {
  const auto reorder = [move](auto& list, auto position) {
    // Needs a list that is not empty, which holds because this is called after a selected item has
    // been counted.
    const auto last = list.end() - 1;
    switch (move) {
      case ZOrderMove::Forward:
        if (position != last) std::iter_swap(position, position + 1);
        break;
      case ZOrderMove::ToFront:
        // Rotating keeps the order of the others, where a swap with the end would not: B to the
        // front turns A B C D into A C D B. The end of the list is the front.
        std::rotate(position, position + 1, list.end());
        break;
      case ZOrderMove::Backward:
        if (position != list.begin()) std::iter_swap(position, position - 1);
        break;
      case ZOrderMove::ToBack:
        std::rotate(list.begin(), position, position + 1);
        break;
    }
    // True means that a single item was found, even if it already stood at that end and nothing
    // moved.
    return true;
  };
  const SelectionCounts counts = CountSelected(diagram, window_no);
  // Objects are looked at first: with one object and one text selected, the object moves. Two or
  // more objects do not count, and a single selected text is then moved instead.
  if (counts.Objects == 1) {
    auto& list = diagram.ObjectList;
    auto found = std::ranges::find_if(
        list, [&](const DiagramObject& item) { return item.Id == selection.CurrentObject; });
    // CurrentObject may name an object that is no longer in the list, so the selected one in this
    // window is used instead. This relies on CountSelected having counted by the same two
    // conditions.
    if (found == list.end()) {
      found = std::ranges::find_if(list, [&](const DiagramObject& item) {
        return item.Object.Selected && item.Object.DiagramWindow == window_no;
      });
    }
    return reorder(list, found);
  }
  if (counts.Texts == 1) {
    auto& list = diagram.TextList;
    auto found = std::ranges::find_if(
        list, [&](const DiagramTextRec& text) { return text.Id == selection.CurrentText; });
    // The current text is accepted only while it is still selected; otherwise the selected text of
    // this window is looked up.
    if (found == list.end() || !found->Selected) {
      found = std::ranges::find_if(
          list, [&](const DiagramTextRec& text) { return text.Selected && text.WindowNo == window_no; });
    }
    return reorder(list, found);
  }
  return false;
}

// Does not look at Locked: callers that must respect the lock test it first. The bounds of a group
// and its members are separate coordinates, so they have to be shifted together.
void MoveObject(DiagramObject& item, int dx, int dy) {
  MoveRect(item.Object.Bounds, dx, dy);
  if (!item.IsGroup) return;
  MoveRect(item.GroupBounds, dx, dy);
  for (DiagramObject& member : item.Members) MoveObject(member, dx, dy);
  for (DiagramTextRec& text : item.MemberTexts) MoveText(text, dx, dy);
}

void MoveSelected(DiagramRec& diagram, int window_no, int dx, int dy, bool objects) {
  if (objects) {
    ForSelected(diagram.ObjectList, window_no, [&](DiagramObject& item) {
      if (!item.Object.Locked) MoveObject(item, dx, dy);
    });
  }
  ForSelected(diagram.TextList, window_no, [&](DiagramTextRec& text) {
    MoveText(text, dx, dy);
    const SmallRectRec& rect = text.Bounds;
    // rect refers to the text's own bounds and so shows the place after the first move. The second
    // move takes back whatever went past the left or top edge.
    MoveText(text, std::max(0, -rect.Left), std::max(0, -rect.Top));
  });
  MoveControls(diagram, window_no, dx, dy);
}

void MoveWindowPicture(DiagramRec& diagram, int window_no, int dx, int dy, bool with_items) {
  DiagramWindowRec* window = WindowRec(diagram, window_no);
  // Without a picture nothing is moved, not even the items when with_items is set.
  if (!window || !window->Background) return;
  MoveRect(window->PictureBounds, dx, dy);
  if (!with_items) return;
  for (DiagramTextRec& text : diagram.TextList) {
    if (text.WindowNo == window_no) MoveText(text, dx, dy);
  }
  for (DiagramObject& item : diagram.ObjectList) {
    // Locked objects move too, so that they keep their place on the picture.
    if (item.Object.DiagramWindow == window_no) MoveObject(item, dx, dy);
  }
  for (HotAreaRec& area : diagram.HotAreaList) {
    if (area.WindowNo == window_no) MoveRect(area.Area, dx, dy);
  }
  for (PlotButtonRec& button : diagram.ButtonList) {
    if (button.WindowNo != window_no) continue;
    MoveRect(button.Bounds, dx, dy);
    KeepInside(button.Bounds);
  }
}

// point gives the new place of a dragged line end or handle, while dx and dy are used only when
// the whole object moves.
void DragObjectPart(DiagramObject& item, HitCode code, DiagramPoint point, int dx, int dy, bool constrain) {
  PlotObjectRec& object = item.Object;
  SmallRectRec& r = object.Bounds;
  const float ratio = object.PictureScale;
  // The ratio is height over width and is used as a divisor below, so zero, negative, infinite and
  // NaN values switch the constraint off.
  const bool keep_ratio = constrain && ratio > 0 && std::isfinite(ratio);
  const auto height_for = [&](int width) { return RoundClamped(Real(ratio) * width); };

  if (code == HitCode::LineStart || code == HitCode::LineEnd) {
    const bool start = code == HitCode::LineStart;
    // The end that is not dragged stays fixed, and the constraint is measured from it.
    const DiagramPoint other = start ? DiagramPoint{r.Right, r.Bottom} : DiagramPoint{r.Left, r.Top};
    DiagramPoint moved = point;
    if (constrain) {
      const int run = point.X - other.X;
      const int rise = point.Y - other.Y;
      // Snaps to the nearest of level, upright and diagonal, with the limits at slopes of one half
      // and two. A run of 100 with a rise of 40 becomes level, as 80 < 100; a rise of 70 gives a
      // diagonal.
      if (std::abs(rise) * 2 < std::abs(run)) {
        moved.Y = other.Y;
      } else if (std::abs(run) * 2 < std::abs(rise)) {
        moved.X = other.X;
      } else {
        // The run sets the length of the diagonal and the sign keeps its quadrant: a run of 100
        // with a rise of -70 gives -1, so the end is placed 100 above the other.
        const int sign = (run < 0) == (rise < 0) ? 1 : -1;
        moved.Y = other.Y + run * sign;
      }
    }
    (start ? r.Left : r.Right) = moved.X;
    (start ? r.Top : r.Bottom) = moved.Y;
    return;
  }
  // A code that is neither a line end nor a handle drags the object as a whole.
  if (!IsHandle(code)) return MoveObject(item, dx, dy);

  object.SavedBounds = r;
  switch (code) {
    case HitCode::TopLeft:
    case HitCode::TopRight:
      (code == HitCode::TopLeft ? r.Left : r.Right) = point.X;
      r.Top = point.Y;
      // The pointer sets the width and the height follows from it, with the bottom fixed. At a
      // ratio of 0.5, a width of 200 and Bottom at 300, Top becomes 300 - 100 = 200 whatever
      // point.Y was.
      if (keep_ratio) r.Top = r.Bottom - height_for(r.Right - r.Left);
      break;
    case HitCode::BottomRight:
    case HitCode::BottomLeft:
      (code == HitCode::BottomLeft ? r.Left : r.Right) = point.X;
      r.Bottom = point.Y;
      if (keep_ratio) r.Bottom = r.Top + height_for(r.Right - r.Left);
      break;
    case HitCode::TopMiddle:
    case HitCode::BottomMiddle:
      (code == HitCode::TopMiddle ? r.Top : r.Bottom) = point.Y;
      // Here the height leads and the right side follows, for the top handle as well as the bottom
      // one: a height of 100 at a ratio of 0.5 gives a width of 200.
      if (keep_ratio) r.Right = r.Left + RoundClamped((r.Bottom - r.Top) / Real(ratio));
      break;
    case HitCode::RightMiddle:
    case HitCode::LeftMiddle:
      (code == HitCode::RightMiddle ? r.Right : r.Left) = point.X;
      // The bottom side follows the new width, with the top fixed, whichever of the two sides was
      // dragged.
      if (keep_ratio) r.Bottom = r.Top + height_for(r.Right - r.Left);
      break;
    default:
      break;
  }
}

void ClearWindow(DiagramRec& diagram, int window_no) {
  // Clearing window 0 takes the texts and objects of the child windows with it, because the
  // children themselves are removed below.
  const auto in_cleared = [window_no](int item_window) { return window_no == 0 || item_window == window_no; };
  std::erase_if(diagram.TextList, [&](const DiagramTextRec& text) { return in_cleared(text.WindowNo); });
  std::erase_if(diagram.ObjectList,
                [&](const DiagramObject& item) { return in_cleared(item.Object.DiagramWindow); });
  if (window_no != 0) {
    // A child window keeps its record and its controls and loses just its picture, texts and
    // objects.
    if (DiagramWindowRec* window = WindowRec(diagram, window_no)) window->Background.reset();
    return;
  }
  diagram.Main.Background.reset();
  diagram.Main.PictureBounds = {};
  diagram.HotAreaList.clear();
  diagram.Children.clear();
  // Controls of the child windows would be left without a window to show them.
  const auto in_child = [](const auto& control) { return control.WindowNo != 0; };
  // Controls of the main window, whose WindowNo is 0, are kept.
  std::erase_if(diagram.ButtonList, in_child);
  std::erase_if(diagram.CheckBoxList, in_child);
  std::erase_if(diagram.RadioGroupList, in_child);
  diagram.EmptyDiagram = true;
  diagram.Backup.reset();
}

}  // namespace zor
