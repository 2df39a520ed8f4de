#pragma once

// What lies under a point of a diagram window, and what is selected there. Every function works on the
// items of one window, which all live in the main diagram's lists. Points are document pixels.

#include "engine/diagram/object_place.h"

namespace zor {

// Whether an item of one of the diagram's lists lies in the window: an object keeps it with its drawing.
template <class Item>
bool InWindow(const Item& item, int window_no) {
  if constexpr (requires { item.Object; }) {
    return item.Object.DiagramWindow == window_no;
  } else {
    return item.WindowNo == window_no;
  }
}

// Visits the items of `list` that lie in the window, or only those of them that are selected.
template <class List, class Visit>
void ForWindow(List& list, int window_no, Visit visit) {
  for (auto& item : list) {
    if (InWindow(item, window_no)) visit(item);
  }
}
template <class List, class Visit>
void ForSelected(List& list, int window_no, Visit visit) {
  ForWindow(list, window_no, [&](auto& item) {
    if constexpr (requires { item.Object; }) {
      if (item.Object.Selected) visit(item);
    } else {
      if (item.Selected) visit(item);
    }
  });
}

// Which part of an object a point is on.
enum class HitCode : uint8_t {
  LineBody = 0,
  LineStart = 1,
  LineEnd = 2,
  RectangleBody = 3,
  TopLeft = 4,
  TopMiddle = 5,
  TopRight = 6,
  RightMiddle = 7,
  BottomRight = 8,
  BottomMiddle = 9,
  BottomLeft = 10,
  LeftMiddle = 11,
  EllipseBody = 12,
  PictureBody = 13,
  FormattedTextBody = 14,
};

bool IsHandle(HitCode code);

struct ObjectHit {
  int Index = -1;  // in ObjectList
  HitCode Code = HitCode::LineBody;
  // The point was beside a vertical line, close enough to expect it: the window beeps.
  bool NearVerticalLine = false;

  explicit operator bool() const { return Index >= 0; }
};

// The topmost object of the window under the point. Handles are found on unselected objects too.
ObjectHit HitObject(const DiagramRec& diagram, int window_no, DiagramPoint point);

// The topmost text item under the point, -1 none. Run mode finds only measured input items that are shown.
int HitText(const DiagramRec& diagram, int window_no, DiagramPoint point, bool run_mode);

// The 1-based number of the first hot area of the window under the point, -1 none. A disabled one counts
// while Ctrl and Shift are held.
int HitHotArea(const DiagramRec& diagram, int window_no, DiagramPoint point, bool ctrl_and_shift);

enum class AnchorKind : uint8_t { None, Text, Object, Button, CheckBox, RadioGroup };

// The first item selected in a gesture: alignment aligns to it.
struct DiagramAnchor {
  AnchorKind Kind = AnchorKind::None;
  DiagramItemId Id = 0;

  bool operator==(const DiagramAnchor&) const = default;
};

// What a window's commands act on. Each names an item that may since have gone; look it up before use.
struct DiagramSelection {
  DiagramAnchor Anchor;
  DiagramItemId CurrentText = 0;
  DiagramItemId FirstSelectedText = 0;
  DiagramItemId CurrentObject = 0;

  bool operator==(const DiagramSelection&) const = default;
};

struct SelectionCounts {
  int Texts = 0;
  int Objects = 0;
  int Buttons = 0;
  int CheckBoxes = 0;
  int RadioGroups = 0;
  bool InputOrOutput = false;  // among the selected texts

  int Items() const { return Texts + Objects; }
  bool Any() const { return Items() + Buttons + CheckBoxes + RadioGroups > 0; }
};
SelectionCounts CountSelected(const DiagramRec& diagram, int window_no);

// The objects of every window, and the texts and controls of this one. Forgets the anchor.
void UnselectAll(DiagramRec& diagram, DiagramSelection& selection, int window_no);
void SelectAll(DiagramRec& diagram, int window_no);

// After a change of the selection: the single selected text becomes the current one; the current object is
// the single selected one, or stays while it is selected, or becomes the last selected one.
void UpdateCurrentItems(DiagramRec& diagram, DiagramSelection& selection, int window_no);

// With more than one text selected the first selected stays while it is selected; otherwise the last
// selected text in list order becomes it and the anchor.
void SetFirstSelectedText(DiagramRec& diagram, DiagramSelection& selection, int window_no);

struct PressKeys {
  bool Shift = false;
  bool Ctrl = false;
};

// The selection rules of a press in edit mode on what was hit. A press on a selected object keeps the whole
// selection for the drag; a press on a handle leaves only that object's. Returns whether anything is
// selected.
bool PressObject(DiagramRec& diagram, DiagramSelection& selection, int window_no, const ObjectHit& hit,
                 PressKeys keys);
void PressText(DiagramRec& diagram, DiagramSelection& selection, int window_no, int text_index,
               PressKeys keys);

// Selects every item of the window that lies wholly inside the band; the first becomes the anchor.
void SelectInBand(DiagramRec& diagram, DiagramSelection& selection, int window_no, SmallRectRec band);

}  // namespace zor
