/*
 * Adds text items to a diagram and works out the variable list and insertion numbers for its
 * dialogs. NewDiagramText copies an earlier item for its looks, then replaces what the two must
 * not share, such as the id and the measured size. The other two functions change nothing;
 * ListedVariables reads MainModule().
 */
#include "engine/diagram/text_lists.h"

#include <algorithm>

#include "engine/equations/problem.h"

namespace zor {
namespace {

constexpr SmallRectRec kFirstPlace = {25, 50, kUnmeasuredDiagramText, kUnmeasuredDiagramText};
constexpr int kOtherWindowLeft = 25;
constexpr int kOtherWindowTop = 50;

DiagramTextRec FirstItem() {
  return {.Bounds = kFirstPlace,
          .FontSize = 12,
          .FillColor = kWhite,
          .Opaque = true,
          .ShowUnits = true,
          .ShowName = true};
}

}  // namespace

// The reference points into TextList, so it holds only until the list next grows or shrinks.
DiagramTextRec& NewDiagramText(DiagramRec& diagram, std::string_view text, TextItemKind kind, int window_no) {
  std::vector<DiagramTextRec>& list = diagram.TextList;
  DiagramTextRec item = FirstItem();
  if (!list.empty()) {
    const DiagramTextRec& last = list.back();
    const auto same_kind = std::find_if(list.rbegin(), list.rend(), [&](const DiagramTextRec& other) {
      return other.Kind == kind && other.WindowNo == window_no;
    });
    if (same_kind != list.rend()) {
      item = *same_kind;
      item.Bounds.Left = last.Bounds.Left;
      // Below an item at Top 50, a font size of 12 gives 74.
      item.Bounds.Top = last.Bounds.Top + 2 * same_kind->FontSize;
    } else {
      item = last;
      const bool here = last.WindowNo == window_no;
      item.Bounds.Left = here ? last.Bounds.Left : kOtherWindowLeft;
      item.Bounds.Top = here ? last.Bounds.Top + 2 * last.FontSize : kOtherWindowTop;
    }
    // The copied extent was measured for another text.
    item.Bounds.Right = item.Bounds.Bottom = kUnmeasuredDiagramText;
    item.Id.Renew();
  }
  item.Text = text;
  item.Kind = kind;
  item.WindowNo = window_no;
  item.VarNo = item.HideVar = item.ColorVar = 0;
  item.DropDown.reset();
  item.Hidden = true;
  item.Selected = false;
  return list.emplace_back(std::move(item));
}

std::vector<int> ListedVariables(bool hide_arrays) {
  const ModuleRec& main = MainModule();
  std::vector<int> listed;
  for (const int number : main.DisplayOrder) {
    const VariableRec* variable = main.Variables.Find(number);
    // A number in DisplayOrder that has no variable is skipped.
    if (!variable || variable->Name.starts_with('@') || variable->State == kStateCalculator) continue;
    if (hide_arrays && variable->Name.ends_with(']')) continue;
    listed.push_back(number);
  }
  return listed;
}

// A value gives 1, with units 2, with name and units 3, with a name 6; units alone give 4 and a
// name alone 5.
std::optional<int> InsertionType(bool name, bool value, bool units) {
  if (value) return name ? (units ? 3 : 6) : (units ? 2 : 1);
  if (units) return name ? std::nullopt : std::optional(4);
  return name ? std::optional(5) : std::nullopt;
}

}  // namespace zor
