/*
 * Scales a diagram down to a page, never up, and centres it across the width.
 */
#include "engine/diagram/print_fit.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

TEST(PrintFitTest, ALargeDiagramShrinksToFitAndASmallOneKeepsItsSize) {
  // The width decides: 700 / 1400 = 0.5.
  const PrintFit wide = FitToPage(1400, 100, 700, 900, 20);
  EXPECT_DOUBLE_EQ(wide.Scale, 0.5);
  EXPECT_DOUBLE_EQ(wide.Left, 0);
  EXPECT_EQ(wide.Lines, 2);  // 50 units of 20 cover two whole lines

  // Here the height decides: 900 / 1800 = 0.5.
  const PrintFit tall = FitToPage(100, 1800, 700, 900, 20);
  EXPECT_DOUBLE_EQ(tall.Scale, 0.5);

  const PrintFit small = FitToPage(300, 100, 700, 900, 20);
  EXPECT_DOUBLE_EQ(small.Scale, 1);
  EXPECT_DOUBLE_EQ(small.Left, 200);  // centred
  EXPECT_EQ(small.Lines, 5);
}

}  // namespace
}  // namespace zor
