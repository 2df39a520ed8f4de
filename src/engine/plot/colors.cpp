/*
 * Translates between colour positions and their names in kColorNames.
 */
#include "engine/plot/colors.h"

#include "engine/platform/text.h"

namespace zor {

std::string ColorName(int color_index) {
  // Position 0 takes the fallback too, which is its own name.
  return std::string(color_index >= 1 && color_index < std::ssize(kColorNames) ? kColorNames[color_index]
                                                                               : "Black");
}

std::optional<int> ColorByName(std::string_view name) {
  for (int index = 0; index < std::ssize(kColorNames); ++index) {
    if (EqualsNoCase(kColorNames[index], name)) return index;
  }
  return std::nullopt;
}

}  // namespace zor
