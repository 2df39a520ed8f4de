/*
 * Edits text around a highlight and checks which characters it covers afterwards. Insertions at
 * its edges stay outside, while one within it makes it grow.
 */
#include "engine/equations/source_text.h"

#include "tests/support/engine_test.h"

namespace zor {
namespace {

using SourceTextTest = EngineTest;

TEST_F(SourceTextTest, AHighlightFollowsItsText) {
  const struct {
    TextRange edited;
    const char* replacement;
    const char* highlighted;
  } kCases[] = {
      {{0, 0}, "xx", "cde"}, {{2, 2}, "xx", "cde"}, {{3, 3}, "xx", "cxxde"}, {{5, 5}, "xx", "cde"},
      {{1, 3}, "", "de"},    {{4, 7}, "", "cd"},    {{1, 6}, "", ""},        {{3, 4}, "\n", "c\r\ne"},
  };
  for (const auto& edit : kCases) {
    SetEquationText("abcdefg", {{.Range = {2, 5}}});
    EditEquationText(edit.edited, edit.replacement);
    // Deleting 1 to 6 removes the highlight altogether, so an empty range stands in for it.
    const TextRange range = g_source.Highlights.empty() ? TextRange{} : g_source.Highlights[0].Range;
    EXPECT_EQ(g_source.Text.substr(range.Start, range.Length()), edit.highlighted) << g_source.Text;
  }
}

}  // namespace
}  // namespace zor
