/*
 * Gathers, deletes and pastes the selected items of one diagram window. Copying hands out pointers
 * into the diagram's own lists while pasting takes items by value, so the records have to be
 * copied in between. Pasted items get fresh identities and a small shift, down through nested
 * groups, before they join the ends of the lists.
 */
#include "engine/diagram/copied_items.h"

#include <algorithm>

#include "engine/diagram/object_place.h"

namespace zor {
namespace {

void MoveText(DiagramTextRec& text, int by) {
  SmallRectRec& r = text.Bounds;
  r.Left += by;
  r.Top += by;
  // 9999 marks a side not measured yet. Shifted by 10 it would be 10009 and pass for a real
  // coordinate, so each side is tested on its own.
  if (r.Right != kUnmeasuredDiagramText) r.Right += by;
  if (r.Bottom != kUnmeasuredDiagramText) r.Bottom += by;
}

// Members keep the window of their group, and their selection.
void PrepareMember(DiagramObject& item) {
  // A copy carries its source's identity, and FindItem returns the first match, so without a new
  // number a lookup could reach the source instead.
  item.Id.Renew();
  item.Object.Locked = false;
  item.Object.Bounds = Offset(item.Object.Bounds, kPasteOffset, kPasteOffset);
  if (!item.IsGroup) return;
  // Both rectangles of a group shift by the same amount, which keeps their relation to each other
  // and to the members.
  item.GroupBounds = Offset(item.GroupBounds, kPasteOffset, kPasteOffset);
  for (DiagramObject& member : item.Members) PrepareMember(member);
  for (DiagramTextRec& text : item.MemberTexts) {
    text.Id.Renew();
    MoveText(text, kPasteOffset);
  }
}

}  // namespace

// The pointers hold only until one of the lists grows, shrinks or is replaced.
CopiedItems SelectedItemsOf(const DiagramRec& diagram, int window_no) {
  CopiedItems copied;
  for (const DiagramObject& item : diagram.ObjectList) {
    if (item.Object.Selected && item.Object.DiagramWindow == window_no) copied.Objects.push_back(&item);
  }
  for (const DiagramTextRec& text : diagram.TextList) {
    if (text.Selected && text.WindowNo == window_no) copied.Texts.push_back(&text);
  }
  for (const PlotButtonRec& button : diagram.ButtonList) {
    if (button.Selected && button.WindowNo == window_no) copied.Buttons.push_back(&button);
  }
  return copied;
}

void DeleteSelected(DiagramRec& diagram, int window_no) {
  const auto selected = [window_no](const auto& item) { return item.Selected && item.WindowNo == window_no; };
  // Objects keep these two fields in their inner record, so the shared predicate does not fit
  // them.
  std::erase_if(diagram.ObjectList, [&](const DiagramObject& item) {
    return item.Object.Selected && item.Object.DiagramWindow == window_no;
  });
  std::erase_if(diagram.TextList, selected);
  std::erase_if(diagram.ButtonList, selected);
  std::erase_if(diagram.CheckBoxList, selected);
  std::erase_if(diagram.RadioGroupList, selected);
}

void PasteItems(DiagramRec& diagram, int window_no, PastedItems items) {
  for (DiagramObject& item : items.Objects) {
    PrepareMember(item);
    item.Object.DiagramWindow = window_no;
    item.Object.Selected = true;
    diagram.ObjectList.push_back(std::move(item));
  }
  for (DiagramTextRec& text : items.Texts) {
    text.Id.Renew();
    MoveText(text, kPasteOffset);
    text.WindowNo = window_no;
    text.Selected = true;
    diagram.TextList.push_back(std::move(text));
  }
  for (PlotButtonRec& button : items.Buttons) {
    button.Id.Renew();
    button.Bounds = Offset(button.Bounds, kPasteOffset, kPasteOffset);
    button.WindowNo = window_no;
    diagram.ButtonList.push_back(std::move(button));
  }
}

}  // namespace zor
