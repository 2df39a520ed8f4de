#pragma once

#include <QColor>
#include <iterator>

namespace zor {

struct NamedColor {
  const char* Name;
  QColor Color;
};

// The choices of the highlight button, by g_preferences.HighlightColor. White takes a highlight off.
inline constexpr NamedColor kHighlightColors[] = {
    {"None", {255, 255, 255}}, {"Yellow", {255, 255, 0}},  {"Buff", {255, 255, 206}},
    {"Aqua", {0, 255, 255}},   {"Lime", {0, 255, 0}},      {"Gray", {192, 192, 192}},
    {"Teal", {0, 128, 128}},   {"Fuchsia", {255, 0, 255}}, {"Light blue", {206, 238, 255}},
};

// Yellow for an index that is none of them.
inline QColor HighlightColor(int index) {
  return kHighlightColors[index >= 0 && index < std::ssize(kHighlightColors) ? index : 1].Color;
}

}  // namespace zor
