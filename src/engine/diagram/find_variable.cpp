/*
 * Finds the diagram items that depend on a variable and gets back from such a finding to the item
 * itself. A search resolves the name to a variable number, compares that number with the items'
 * bindings and looks for the name in their statements. Findings hold a kind and an id rather than
 * a pointer, so they can outlive changes to the lists; each later use looks the item up again.
 */
#include "engine/diagram/find_variable.h"

#include <algorithm>

#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr std::string_view kStatementsMark = "//";

// An unbound slot holds 0, so `number` must not be 0. FindVariableUses returns early in that case.
bool Binds(const std::array<int, 4>& numbers, int number) { return std::ranges::count(numbers, number) > 0; }

// `upper_name` must already be in upper case, as only the line is converted here.
bool NamesIn(std::string_view statements, std::string_view upper_name) {
  for (const std::string& line : SplitLines(statements)) {
    if (ToUpper(line).find(upper_name) != std::string::npos) return true;
  }
  return false;
}

// Only the part behind the first "//" is searched: "Tank//T1=5" is found for T1 but not for TANK.
bool EntriesName(const DiagramTextRec& text, std::string_view upper_name) {
  if (!text.DropDown) return false;
  return std::ranges::any_of(text.DropDown->Entries, [&](const std::string& entry) {
    const size_t mark = entry.find(kStatementsMark);
    return mark != std::string::npos && NamesIn(entry.substr(mark + kStatementsMark.size()), upper_name);
  });
}

template <class List>
auto FindById(List& list, DiagramItemId id) {
  return std::ranges::find_if(list, [id](const auto& item) { return item.Id == id; });
}

// Calls `visit` with the item's window and its selected flag.
template <class Diagram, class Visit>
bool VisitFound(Diagram& diagram, const FoundItem& found, Visit visit) {
  const auto on = [&](auto& list, auto window_of, auto selected_of) {
    const auto item = FindById(list, found.Id);
    if (item == list.end()) return false;
    visit(window_of(*item), selected_of(*item));
    return true;
  };
  const auto window = [](auto& item) { return item.WindowNo; };
  // Returns a reference, so that a visitor can set the flag in the list itself. For a const
  // diagram it becomes a const reference, which is why WindowOfFoundItem takes `const bool&`.
  const auto selected = [](auto& item) -> auto& { return item.Selected; };
  switch (found.Kind) {
    case FoundKind::Text:
      return on(diagram.TextList, window, selected);
    case FoundKind::Object:
      // Objects keep their window and flag in the nested record, unlike the other kinds.
      return on(
          diagram.ObjectList, [](auto& item) { return item.Object.DiagramWindow; },
          [](auto& item) -> auto& { return item.Object.Selected; });
    case FoundKind::CheckBox:
      return on(diagram.CheckBoxList, window, selected);
    case FoundKind::RadioGroup:
      return on(diagram.RadioGroupList, window, selected);
    case FoundKind::Button:
      return on(diagram.ButtonList, window, selected);
  }
  return false;
}

}  // namespace

std::optional<std::vector<FoundItem>> FindVariableUses(const DiagramRec& diagram, std::string_view name) {
  // Cut to the longest length a name can have, so a longer search text is looked up by its
  // beginning.
  const std::string upper = ToUpper(name.substr(0, kMaxNameLength));
  const int number = FindVariable(MainModule(), upper);
  if (number == 0) return std::nullopt;

  std::vector<FoundItem> found;
  const auto add = [&](FoundKind kind, DiagramItemId id) {
    // An item can match in more than one way, as a text does that both shows the variable and is
    // placed by it, but it is listed once.
    if (std::ranges::find(found, FoundItem{kind, id}) == found.end()) found.push_back({kind, id});
  };
  // Texts take two passes: those that show the variable or name it in their entries come first,
  // then those it only places, hides or colours. Static texts can match only in the second pass.
  for (const DiagramTextRec& text : diagram.TextList) {
    if (text.Kind != TextItemKind::Static && (text.VarNo == number || EntriesName(text, upper)))
      add(FoundKind::Text, text.Id);
  }
  for (const DiagramTextRec& text : diagram.TextList) {
    if (Binds({text.LeftVar, text.TopVar, text.HideVar, text.ColorVar}, number))
      add(FoundKind::Text, text.Id);
  }
  for (const DiagramObject& item : diagram.ObjectList) {
    const PlotObjectRec& object = item.Object;
    if (Binds(object.PositionVar, number) ||
        Binds({object.LineColorVar, object.FillColorVar, object.AngleVar, object.HideVar}, number))
      add(FoundKind::Object, item.Id);
  }
  for (const CheckBoxRec& box : diagram.CheckBoxList) {
    if (NamesIn(box.CheckedStatements, upper) || NamesIn(box.UncheckedStatements, upper) ||
        box.HideVar == number || Binds(box.PositionVar, number))
      add(FoundKind::CheckBox, box.Id);
  }
  for (const RadioGroupRec& group : diagram.RadioGroupList) {
    // A match in one button's statements reports the whole group, since single radio buttons have
    // no kind of their own in a finding.
    const bool in_statements = std::ranges::any_of(
        group.Buttons, [&](const RadioButtonRec& button) { return NamesIn(button.Statements, upper); });
    if (in_statements || group.HideVar == number || Binds(group.PositionVar, number))
      add(FoundKind::RadioGroup, group.Id);
  }
  for (const PlotButtonRec& button : diagram.ButtonList) {
    if (button.HideVar == number || Binds(button.PositionVar, number)) add(FoundKind::Button, button.Id);
  }
  return found;
}

std::optional<int> WindowOfFoundItem(const DiagramRec& diagram, const FoundItem& found) {
  // Stays empty when the visitor is never called, that is, when no item has the id.
  std::optional<int> window;
  VisitFound(diagram, found, [&](int window_no, const bool&) { window = window_no; });
  return window;
}

// Only sets this item's flag; other items stay selected, so a caller that wants it alone must
// clear them first.
bool SelectFoundItem(DiagramRec& diagram, const FoundItem& found) {
  return VisitFound(diagram, found, [](int, bool& selected) { selected = true; });
}

}  // namespace zor
