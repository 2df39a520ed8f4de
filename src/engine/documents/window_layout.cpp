#include "engine/documents/window_layout.h"

#include <algorithm>

namespace zor {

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
  std::stable_sort(order.begin(), order.end(), [](ChildWindowTag first, ChildWindowTag second) {
    return g_layout.Of(first).Position > g_layout.Of(second).Position;
  });

  // Documents hold no position for the Report window.
  if (g_layout.Active == ChildWindowTag::Report) {
    std::erase(order, ChildWindowTag::Report);
    order.push_back(ChildWindowTag::Report);
  }
  arrangement.Maximize = g_layout.Maximized && !arrangement.Cascade && !order.empty();
  return arrangement;
}

}  // namespace zor
