#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zor {

// 0xBBGGRR, or a system colour with the top bit set.
using ColorRef = uint32_t;
inline constexpr ColorRef kBlack = 0x000000;
inline constexpr ColorRef kWhite = 0xFFFFFF;
inline constexpr ColorRef kButtonFaceColor = 0x8000000F;

// The list of colours that settings, plots and texts name by position: black, blue, red, green, purple,
// maroon, yellow, lime, olive, aqua, gray, fuchsia, navy, teal, silver, orange and white.
inline constexpr std::array<ColorRef, 17> kIndexedColors = {
    0x000000, 0xFF0000, 0x0000FF, 0x008000, 0x800080, 0x000080, 0x00FFFF, 0x00FF00, 0x008080,
    0xFFFF00, 0x808080, 0xFF00FF, 0x800000, 0x808000, 0xC0C0C0, 0x4080FF, 0xFFFFFF};

constexpr ColorRef GetColorOfIndex(int index) {
  return index >= 0 && index < static_cast<int>(kIndexedColors.size()) ? kIndexedColors[index] : kBlack;
}

// Their names in macro lines.
inline constexpr std::array<std::string_view, kIndexedColors.size()> kColorNames = {
    "Black", "Blue", "Red",     "Green", "Purple", "Maroon", "Yellow", "Lime", "Olive",
    "Aqua",  "Gray", "Fuchsia", "Navy",  "Teal",   "Silver", "Orange", "White"};

// The macro word of a colour: "Blue" for 1, through "White" for 16; anything else is "Black".
std::string ColorName(int color_index);
// The colour of a name, whatever its case.
std::optional<int> ColorByName(std::string_view name);

}  // namespace zor
