/*
 * Deletes a hot area together with whatever can no longer be reached through it, then closes the
 * gaps in the window numbers. Buttons refer to hot areas by position, so their targets are noted
 * by name before the deletion and written back as positions after it. The recursive removal works
 * by id, as positions shift while it runs. Renumbering comes last, when the list is final.
 */
#include "engine/diagram/hot_areas.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/core/number_parse.h"

namespace zor {
namespace {

constexpr int kChildWindowLink = 4;  // LinkKind::ChildWindow

bool IsChildLink(const PlotButtonRec& button) {
  return button.Action == ButtonAction::Link && button.ActionOption == kChildWindowLink;
}

template <typename List, typename WindowOf>
void EraseInWindow(List& list, int window_no, WindowOf window_of) {
  std::erase_if(list, [&](const auto& item) { return window_of(item) == window_no; });
}

// An area with this id must be in the list, as the result of the search is used unchecked.
void RemoveWindow(DiagramRec& diagram, DiagramItemId area_id) {
  // Searched anew at each use, because the recursive calls erase other areas and an iterator kept
  // across them would be invalid.
  const auto find = [&] {
    return std::find_if(diagram.HotAreaList.begin(), diagram.HotAreaList.end(),
                        [&](const HotAreaRec& area) { return DiagramItemId(area.Id) == area_id; });
  };
  const int window = find()->ChildWindowNo;
  // The count includes the area itself, so more than 1 means that another area opens the window
  // too.
  const bool shared = std::count_if(diagram.HotAreaList.begin(), diagram.HotAreaList.end(),
                                    [&](const HotAreaRec& area) { return area.ChildWindowNo == window; }) > 1;
  if (!shared && window != 0) {
    // The hot areas in the window take their own windows with them.
    for (;;) {
      // Starts over after each removal, since one call may erase several areas. Ends when none
      // lies in the window.
      const auto inner = std::find_if(diagram.HotAreaList.begin(), diagram.HotAreaList.end(),
                                      [&](const HotAreaRec& area) { return area.WindowNo == window; });
      if (inner == diagram.HotAreaList.end()) break;
      RemoveWindow(diagram, inner->Id);
    }
    const auto in_window = [](const auto& item) { return item.WindowNo; };
    EraseInWindow(diagram.TextList, window, in_window);
    EraseInWindow(diagram.ButtonList, window, in_window);
    EraseInWindow(diagram.CheckBoxList, window, in_window);
    EraseInWindow(diagram.RadioGroupList, window, in_window);
    EraseInWindow(diagram.ObjectList, window,
                  [](const DiagramObject& item) { return item.Object.DiagramWindow; });
    diagram.Children.erase(window);
    diagram.Backup.reset();
  }
  diagram.HotAreaList.erase(find());
}

}  // namespace

void RenumberChildWindows(DiagramRec& diagram) {
  // Window 0 maps to itself. try_emplace keeps the first position: areas that open windows 5, 3
  // and 5 give 5 -> 1 and 3 -> 2.
  std::map<int, int> renumbered = {{0, 0}};
  for (int position = 1; position <= std::ssize(diagram.HotAreaList); ++position)
    renumbered.try_emplace(diagram.HotAreaList[position - 1].ChildWindowNo, position);
  // Each number is looked up once by its old value, so 1 and 2 can change places without mixing. A
  // number that no hot area opens stays as it is.
  const auto renumber = [&](int& window_no) {
    const auto found = renumbered.find(window_no);
    if (found != renumbered.end()) window_no = found->second;
  };
  for (DiagramTextRec& item : diagram.TextList) renumber(item.WindowNo);
  for (DiagramObject& item : diagram.ObjectList) renumber(item.Object.DiagramWindow);
  for (PlotButtonRec& item : diagram.ButtonList) renumber(item.WindowNo);
  for (CheckBoxRec& item : diagram.CheckBoxList) renumber(item.WindowNo);
  for (RadioGroupRec& item : diagram.RadioGroupList) renumber(item.WindowNo);
  for (HotAreaRec& area : diagram.HotAreaList) {
    renumber(area.WindowNo);
    renumber(area.ChildWindowNo);
  }
  // Built apart from the old map, because a new number may equal the old number of another child.
  // Children that no hot area opens are dropped.
  std::map<int, ChildDiagramRec> children;
  for (auto& [number, child] : diagram.Children) {
    const auto found = renumbered.find(number);
    if (found != renumbered.end()) children[found->second] = std::move(child);
  }
  diagram.Children = std::move(children);
}

void DeleteHotAreaCascade(DiagramRec& diagram, int index) {
  if (index < 0 || index >= std::ssize(diagram.HotAreaList)) return;
  // Links name their window by the position of its hot area, which the deletion changes: hold them by the
  // hot area's name meanwhile.
  std::map<DiagramItemId, std::string> links;
  for (PlotButtonRec& button : diagram.ButtonList) {
    const std::optional<int> n = IsChildLink(button) ? ParsePlainInteger(button.Target) : std::nullopt;
    // Targets that are no valid position are not recorded, so those buttons stay untouched below.
    if (n && *n >= 1 && *n <= std::ssize(diagram.HotAreaList))
      links[button.Id] = diagram.HotAreaList[*n - 1].Name;
  }
  RemoveWindow(diagram, diagram.HotAreaList[index].Id);
  std::erase_if(diagram.ButtonList, [&](PlotButtonRec& button) {
    const auto link = links.find(button.Id);
    if (link == links.end()) return false;
    const auto area = std::find_if(diagram.HotAreaList.begin(), diagram.HotAreaList.end(),
                                   [&](const HotAreaRec& hot) { return hot.Name == link->second; });
    // The hot area went with the deletion, so its link goes too. Otherwise the new position is
    // written: after the first of three areas is deleted, target "3" becomes "2".
    if (area == diagram.HotAreaList.end()) return true;
    button.Target = std::to_string(area - diagram.HotAreaList.begin() + 1);
    return false;
  });
  RenumberChildWindows(diagram);
}

}  // namespace zor
