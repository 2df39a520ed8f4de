/*
 * Moves selected objects and texts out of the diagram's lists into one group object, and back
 * again. Grouping gathers the members' common extent while it takes them; ungrouping appends them
 * to the ends of the lists. Both then bring the selection record in line with the new lists.
 */
#include "engine/diagram/grouping.h"

#include <algorithm>

namespace zor {
namespace {

constexpr int kNoExtent = 32766;

// Rectangles may be stored with their corners swapped, so they are normalized before comparing.
// From the starting extent, (10,20,50,40) and (30,5,80,30) give (10,5,80,40).
void Widen(SmallRectRec& extent, const SmallRectRec& rect) {
  const SmallRectRec r = Normalized(rect);
  extent = {std::min(extent.Left, r.Left), std::min(extent.Top, r.Top), std::max(extent.Right, r.Right),
            std::max(extent.Bottom, r.Bottom)};
}

template <class List>
List TakeSelected(List& list, int window_no, SmallRectRec& extent) {
  List taken;
  // The predicate moves each taken item out just before it is erased, which keeps the members in
  // list order.
  std::erase_if(list, [&](auto& item) {
    const bool take = [&] {
      if constexpr (requires { item.Object; }) {
        return item.Object.Selected && item.Object.DiagramWindow == window_no;
      } else {
        return item.Selected && item.WindowNo == window_no;
      }
    }();
    if (!take) return false;
    if constexpr (requires { item.Object; }) {
      Widen(extent, item.Object.Bounds);
    } else {
      Widen(extent, item.Bounds);
    }
    taken.push_back(std::move(item));
    return true;
  });
  return taken;
}

}  // namespace

DiagramObject* GroupSelection(DiagramRec& diagram, DiagramSelection& selection, int window_no) {
  if (CountSelected(diagram, window_no).Items() == 0) return nullptr;
  DiagramObject group{.Object = {.Kind = ObjectKind::Picture, .DiagramWindow = window_no, .LineStyle = 0},
                      .IsGroup = true};
  SmallRectRec extent = {kNoExtent, kNoExtent, 0, 0};
  group.Members = TakeSelected(diagram.ObjectList, window_no, extent);
  group.GroupBounds = extent;  // before the texts widen it
  group.MemberTexts = TakeSelected(diagram.TextList, window_no, extent);
  group.Object.Bounds = extent;
  // The members have already left the lists, so this does not reach their flags and they come back
  // selected after ungrouping.
  UnselectAll(diagram, selection, window_no);
  group.Object.Selected = true;
  DiagramObject& added = diagram.ObjectList.emplace_back(std::move(group));
  selection.CurrentObject = added.Id;
  selection.Anchor = {AnchorKind::Object, added.Id};
  return &added;
}

bool UngroupSelection(DiagramRec& diagram, DiagramSelection& selection, int window_no) {
  // The groups are taken out first, because the loop below appends to the same list. Only one
  // level is undone: a group inside a group comes back as a group.
  std::vector<DiagramObject> groups;
  std::erase_if(diagram.ObjectList, [&](DiagramObject& item) {
    if (!item.IsGroup || !item.Object.Selected || item.Object.DiagramWindow != window_no) return false;
    groups.push_back(std::move(item));
    return true;
  });
  for (DiagramObject& group : groups) {
    for (DiagramObject& member : group.Members) {
      // The group's window may have been renumbered meanwhile, and RenumberChildWindows changes
      // only the group's own number, not its members'.
      member.Object.DiagramWindow = window_no;
      diagram.ObjectList.push_back(std::move(member));
    }
    for (DiagramTextRec& text : group.MemberTexts) {
      text.WindowNo = window_no;
      diagram.TextList.push_back(std::move(text));
    }
  }
  if (!groups.empty()) {
    selection.CurrentObject = 0;
    selection.Anchor = {};
    UpdateCurrentItems(diagram, selection, window_no);
  }
  return !groups.empty();
}

}  // namespace zor
