/*
 * Checks the table that keeps each distinct text under a number, and the helpers that split,
 * unquote and replace text. Failures show up in g_error, while the functions tested for them still
 * return a text or an index that can be used.
 */
#include "engine/core/string_table.h"
#include "engine/core/text_items.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using Strings = EngineTest;

TEST_F(Strings, TextsKeepTheirEntryAndTheirCase) {
  ResetStringTable();
  EXPECT_EQ(FindOrAddName("a long text with a middle"), 2);
  EXPECT_EQ(FindOrAddName("a long TEXT with a middle"), 3);
  EXPECT_EQ(FindOrAddName("a long text with a middle"), 2);
  EXPECT_EQ(NameByValue(2.9L), "a long TEXT with a middle");
  for (const Real value : {-2.0L, 0.0L, 1.0L, 4.0L, 1e100L}) EXPECT_EQ(NameByValue(value), "??");
}

TEST_F(Strings, AFullTableFailsButKeepsTheText) {
  while (StringTableSize() < kMaxStrings) FindOrAddName(std::to_string(StringTableSize()));
  EXPECT_FALSE(Failed());
  EXPECT_EQ(NameByIndex(FindOrAddName("one more")), "one more");
  EXPECT_EQ(g_error.ErrorNumber, Msg::TooManyStrings);
  EXPECT_EQ(g_error.ErrorArgs[0], "32766");
}

TEST_F(Strings, FirstItemEndsOutsideQuotesAndBrackets) {
  const std::array<const char*, 3> cases[] = {
      {" PLOT [a b] 'x y'; rest", "PLOT", "[a b] 'x y'; rest"},
      {"A[1, 2] = 3", "A[1, 2]", "= 3"},
      {"'a[ b',c", "'a[ b'", "c"},
      {"word", "word", ""},
  };
  for (const auto& [text, first, rest] : cases) {
    // Copied because ExtractFirstItem cuts the item off the string it is given.
    std::string remaining = text;
    EXPECT_EQ(ExtractFirstItem(remaining), first);
    EXPECT_EQ(remaining, rest);
  }
}

TEST_F(Strings, QuotesComeInPairs) {
  EXPECT_EQ(RemoveQuoteMarks("'a b'"), "a b");
  EXPECT_FALSE(Failed());
  EXPECT_EQ(RemoveQuoteMarks("it's"), "its");
  EXPECT_EQ(g_error.ErrorNumber, Msg::UnmatchedQuotes);
  EXPECT_EQ(StripOuterQuotes("'"), "'");
  EXPECT_EQ(StripSquareBrackets("["), "");

  EXPECT_TRUE(IsInsideQuotes("'a b' 'c d", 2));
  // Blank 5 lies between the quoted parts, and 8 follows a quote that is never closed.
  for (const size_t blank : {5, 8}) EXPECT_FALSE(IsInsideQuotes("'a b' 'c d", blank));
}

TEST_F(Strings, RepeatedReplacementFindsNewMatchesAndEnds) {
  EXPECT_EQ(ReplaceAllText("a     b", "  ", " "), "a b");
  // Each removal brings the next pair together: x((())), x(()), x(), x.
  EXPECT_EQ(ReplaceAllText("x((()))", "()", ""), "x");
  // The new text contains the old one, so searching it again would never end.
  EXPECT_EQ(ReplaceAllText("aba", "a", "aa"), "aabaa");
}

}  // namespace
}  // namespace zor
