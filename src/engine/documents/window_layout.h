#pragma once

// How the person has arranged the workspace. The desktop fills g_layout before a save and applies it after a
// read.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/host.h"
#include "engine/plot/plot_object.h"

namespace zor {

inline constexpr int kDocumentWindowCount = 12;

struct WindowPlacement {
  std::optional<SmallRectRec> Bounds;  // in the workspace; without them the window chooses its place
  int Position = 0;                    // among the shown windows, from 1 for the front one; 0 when hidden

  bool operator==(const WindowPlacement&) const = default;
};

struct WindowLayout {
  std::array<WindowPlacement, kDocumentWindowCount> Windows = {WindowPlacement{.Position = 1}};
  ChildWindowTag Active = ChildWindowTag::Equations;
  bool Maximized = false;
  int DiagramSetting = 0;
  int ScreenWidth = 0;     // of the screen the windows stood on when saved; 0 when there was none
  bool Landscape = false;  // the printer's orientation

  // For the tags from Equations to Report.
  WindowPlacement& Of(ChildWindowTag tag) { return Windows[static_cast<int>(tag) - 1]; }
  const WindowPlacement& Of(ChildWindowTag tag) const { return Windows[static_cast<int>(tag) - 1]; }

  bool operator==(const WindowLayout&) const = default;
};
inline WindowLayout g_layout;

// The colour dialog's own colours, each as "ColorA=BBGGRR". They outlast a problem, until a document brings
// others.
inline std::vector<std::string> g_custom_colors;

struct WindowArrangement {
  std::vector<ChildWindowTag> BackToFront;  // the windows to show; all others are hidden
  bool Maximize = false;                    // the front one
  bool Cascade = false;                     // as one of them does not fit the screen
};

WindowArrangement ArrangeWindowsAfterRead(int screen_width, int screen_height);

}  // namespace zor
