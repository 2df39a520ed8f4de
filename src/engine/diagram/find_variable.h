#pragma once

// Find in a diagram: the items of every window that show, place, colour or hide a variable, or whose
// statements name it.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/diagram/diagram.h"

namespace zor {

enum class FoundKind { Text, Object, CheckBox, RadioGroup, Button };

struct FoundItem {
  FoundKind Kind = FoundKind::Text;
  DiagramItemId Id = 0;

  bool operator==(const FoundItem&) const = default;
};

// Each item once, texts first, then objects, check boxes, radio groups and buttons, each in list order.
// Statements and drop-down entries match by substring, so "T" is found in "TANK". None when the main
// program has no variable of that name.
std::optional<std::vector<FoundItem>> FindVariableUses(const DiagramRec& diagram, std::string_view name);

// The window that the item lies in; none when it is gone.
std::optional<int> WindowOfFoundItem(const DiagramRec& diagram, const FoundItem& found);

// Selects the item; false when it is gone.
bool SelectFoundItem(DiagramRec& diagram, const FoundItem& found);

}  // namespace zor
