/*
 * Turns the positions in g_layout into the list of windows to show, back to front, and decides
 * between maximizing and cascading. It expects g_layout to be filled by a read and leaves it
 * unchanged. In distributable mode the variant's flags then override the saved arrangement.
 */
#include "engine/documents/window_layout.h"

#include <algorithm>

#include "engine/core/run_state.h"
#include "engine/documents/distributable/distributable_record.h"

namespace zor {

namespace {

// A distributable program shows its model as its author chose for the variant.
void ArrangeForVariant(WindowArrangement& arrangement) {
  std::vector<ChildWindowTag>& order = arrangement.BackToFront;
  // Replaces the whole list, so the diagram shows alone, even if it was saved as hidden.
  if (g_distributable.Allows(SlotFlag::DiagramForemost)) order = {ChildWindowTag::Diagram};
  if (!g_distributable.Allows(SlotFlag::EquationsVisible)) std::erase(order, ChildWindowTag::Equations);
  if (!g_distributable.Allows(SlotFlag::FormattedVisible))
    std::erase(order, ChildWindowTag::FormattedEquations);
  const bool diagram = std::find(order.begin(), order.end(), ChildWindowTag::Diagram) != order.end();
  // With neither diagram nor equations in the list, the equations are brought to the front if the
  // variant allows them.
  if (!diagram && g_distributable.Allows(SlotFlag::EquationsVisible) &&
      std::find(order.begin(), order.end(), ChildWindowTag::Equations) == order.end()) {
    order.push_back(ChildWindowTag::Equations);
  }
  arrangement.Maximize =
      g_distributable.Allows(SlotFlag::MaximizeWindows) && !arrangement.Cascade && !order.empty();
}

}  // namespace

WindowArrangement ArrangeWindowsAfterRead(int screen_width, int screen_height) {
  WindowArrangement arrangement;
  std::vector<ChildWindowTag>& order = arrangement.BackToFront;
  for (int number = 1; number <= kDocumentWindowCount; ++number) {
    const auto tag = static_cast<ChildWindowTag>(number);
    const WindowPlacement& window = g_layout.Of(tag);
    if (window.Position <= 0) continue;
    order.push_back(tag);
    if (window.Bounds && (window.Bounds->Width() > screen_width || window.Bounds->Height() > screen_height)) {
      arrangement.Cascade = true;
    }
  }
  // Position 1 is the front and belongs last: positions 1, 3, 2 end as 3, 2, 1. Windows that share
  // a position stay in tag order.
  std::stable_sort(order.begin(), order.end(), [](ChildWindowTag first, ChildWindowTag second) {
    return g_layout.Of(first).Position > g_layout.Of(second).Position;
  });

  if (g_mode.DistributableMode) {
    ArrangeForVariant(arrangement);
    return arrangement;
  }
  // Documents hold no position for the Report window.
  if (g_layout.Active == ChildWindowTag::Report) {
    std::erase(order, ChildWindowTag::Report);
    order.push_back(ChildWindowTag::Report);
  }
  arrangement.Maximize = g_layout.Maximized && !arrangement.Cascade && !order.empty();
  return arrangement;
}

}  // namespace zor
