#pragma once

// What Copy takes from a window, what Delete removes there, and how Paste puts copies in.

#include <vector>

#include "engine/diagram/diagram.h"

namespace zor {

inline constexpr int kPasteOffset = 10;

struct CopiedItems {
  std::vector<const DiagramObject*> Objects;
  std::vector<const DiagramTextRec*> Texts;
  std::vector<const PlotButtonRec*> Buttons;
};

// The selected items of the window, each list in its order.
CopiedItems SelectedItemsOf(const DiagramRec& diagram, int window_no);

// Removes the selected texts, objects and controls of the window.
void DeleteSelected(DiagramRec& diagram, int window_no);

struct PastedItems {
  std::vector<DiagramObject> Objects;
  std::vector<DiagramTextRec> Texts;
  std::vector<PlotButtonRec> Buttons;
};

// New items in the window, a little right of and below where they were copied, unlocked and selected.
void PasteItems(DiagramRec& diagram, int window_no, PastedItems items);

}  // namespace zor
