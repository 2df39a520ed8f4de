/*
 * Checks that colour indices become macro-line names and that names lead back to indices; 17 and
 * -3 read as Black just as 0 does, and an unknown name gives no value.
 */
#include "engine/plot/colors.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

TEST(ColorNameTest, MacroLinesNameTheIndexedColoursAndReadThemBackInAnyCase) {
  const std::pair<int, const char*> kCases[] = {
      {1, "Blue"}, {2, "Red"}, {15, "Orange"}, {16, "White"}, {0, "Black"}, {17, "Black"}, {-3, "Black"},
  };
  for (const auto& [index, name] : kCases) EXPECT_EQ(ColorName(index), name) << index;
  EXPECT_EQ(ColorByName("red"), 2);
  EXPECT_EQ(ColorByName("FUCHSIA"), 11);
  EXPECT_EQ(ColorByName("Black"), 0);
  EXPECT_EQ(ColorByName("Mauve"), std::nullopt);
}

}  // namespace
}  // namespace zor
