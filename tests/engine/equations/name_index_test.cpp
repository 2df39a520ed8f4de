#include "engine/equations/name_index.h"

#include <gtest/gtest.h>

#include <string>

namespace zor {
namespace {

// Names that collide in the low bits of their hashes as often as any do, across several growths.
TEST(NameIndexTest, FindsEveryNameWithTheNumberItWasFirstGiven) {
  NameIndex index;
  EXPECT_EQ(index.Find("X"), 0);
  for (int number = 1; number <= 5000; ++number) index.Add("U[" + std::to_string(number) + "]", number);
  index.Add("U[17]", 99);  // already there: it keeps 17
  EXPECT_EQ(index.Size(), 5000);
  for (int number = 1; number <= 5000; ++number) {
    ASSERT_EQ(index.Find("U[" + std::to_string(number) + "]"), number) << number;
  }
  EXPECT_EQ(index.Find("U[0]"), 0);
  EXPECT_EQ(index.Find("U[17"), 0);
  EXPECT_EQ(index.Find(""), 0);

  index.Clear();
  EXPECT_EQ(index.Find("U[1]"), 0);
  index.Add("", 3);
  EXPECT_EQ(index.Find(""), 3);
}

}  // namespace
}  // namespace zor
