/*
 * Edits the shared g_source and checks its text, colour spans and highlights, while an undo ring
 * steps it back and forward. The ring is driven by its caller: a snapshot before a change, then
 * NoteEdit after it. Ranges are offsets whose end is not included, and a line break counts as two
 * characters. The TextPlacesTest cases need no engine state, since they pass their own text or tab
 * settings.
 */
#include "engine/equations/editing/text_edits.h"
#include "engine/equations/editing/text_places.h"
#include "engine/equations/editing/undo_ring.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using testing::ElementsAre;

class EditingTest : public EngineTest {
 protected:
  // Replaces the empty range at the end of the text, then reports the edit, which is what makes
  // the ring drop its redo steps.
  void Append(std::string_view text) {
    const int end = static_cast<int>(g_source.Text.size());
    EditEquationText({end, end}, text);
    ring_.NoteEdit();
  }

  UndoRing ring_;
};

TEST_F(EditingTest, EveryUndoneStepCanBeRedone) {
  for (char letter = 'a'; letter < 'a' + 20; ++letter) {
    ring_.TakeSnapshot({});
    Append({&letter, 1});
  }
  int steps = 0;
  while (ring_.Undo({})) ++steps;
  // Twenty snapshots were taken but 15 can be undone, so the oldest five are gone and 20 - 15 = 5
  // letters remain.
  EXPECT_EQ(steps, 15);
  EXPECT_EQ(g_source.Text, "abcde");

  // Two redos and an undo leave six letters, and the later steps must survive that. The text
  // ending in "t" was never given to TakeSnapshot, so Undo itself has to keep it for Redo to
  // reach.
  ring_.Redo();
  ring_.Redo();
  ring_.Undo({});
  while (ring_.Redo()) continue;
  EXPECT_EQ(g_source.Text, "abcdefghijklmnopqrst");
}

TEST_F(EditingTest, OnlyAnEditDiscardsTheRedoSteps) {
  SetEquationText("{a}\nb");
  SetColorSpans({{{0, 3}, TextClass::Comment}});
  ring_.RestartUndo();
  EXPECT_FALSE(ring_.CanUndo());
  // The view and selection stored here come back from Undo. Offsets 5 to 6 are the "b", counted
  // with the line break as two characters.
  ring_.TakeSnapshot({1, {5, 6}});
  ToggleComment({0, 3}, kBraces);
  ring_.NoteEdit();

  const EditorPlace place = ring_.Undo({}).value();
  EXPECT_EQ(place.FirstLine, 1);
  EXPECT_EQ(place.Selection, (TextRange{5, 6}));
  EXPECT_THAT(g_source.ColorSpans, ElementsAre(ColorSpan{{0, 3}, TextClass::Comment}));
  // A snapshot without an edit must leave the redo step in place; the Append below is what removes
  // it.
  ring_.TakeSnapshot({});
  EXPECT_TRUE(ring_.CanRedo());
  Append("c");
  EXPECT_FALSE(ring_.CanRedo());
}

TEST_F(EditingTest, SearchHonoursItsOptions) {
  // The underscore is a word character, so a whole-word search skips x_ab at 9. Case folding
  // reaches beyond ASCII: \xC9 finds \xE9. A search does not wrap round, and a start past the end
  // finds nothing.
  constexpr std::string_view kText = "abc Ab x_ab ab \xE9";
  EXPECT_EQ(SearchText(kText, 0, "AB", {}), (TextRange{0, 2}));
  EXPECT_EQ(SearchText(kText, 0, "ab", {.WholeWord = true}), (TextRange{4, 6}));
  EXPECT_EQ(SearchText(kText, 0, "ab", {.WholeWord = true, .MatchCase = true}), (TextRange{12, 14}));
  EXPECT_EQ(SearchText(kText, 0, "\xC9", {}), (TextRange{15, 16}));
  EXPECT_FALSE(SearchText(kText, 13, "ab", {}));
  EXPECT_FALSE(SearchText(kText, 99, "ab", {}));
}

TEST_F(EditingTest, ReplaceAllSkipsNoMatchAndDoesNotSearchItsOwnText) {
  SetEquationText("aa=a+b", {{{2, 4}, 0x00FFFF}});
  // The result is the offset just after the last replacement: "aaaa=aa" is 7 characters long. The
  // inserted "aa" is not searched again, or the loop would never end.
  EXPECT_EQ(ReplaceAllMatches(0, "a", "aa", {}), 7);
  EXPECT_EQ(g_source.Text, "aaaa=aa+b");
  EXPECT_EQ(TextOf(g_source.Highlights.at(0).Range), "=aa");
}

TEST_F(EditingTest, ACommentClosesBeforeTheLineEnd) {
  SetEquationText("x=1\ny=2");
  // The range takes in the line break, yet the closing quote goes before it. The second call also
  // includes the break and still finds the comment to remove.
  EXPECT_EQ(ToggleComment({0, 5}, kQuotes), (TextRange{0, 5}));
  EXPECT_EQ(g_source.Text, "\"x=1\"\r\ny=2");
  ToggleComment({0, 7}, kQuotes);
  EXPECT_EQ(g_source.Text, "x=1\r\ny=2");
  EXPECT_TRUE(g_source.ColorSpans.empty());
}

TEST_F(EditingTest, HighlightsCutEachOther) {
  SetEquationText("0123456789");
  SetHighlight({1, 9}, 0x00FFFF);
  SetHighlight({3, 5}, 0x00FF00);
  // Clearing 4 to 7 trims the second highlight to 3 to 4 and the right-hand rest of the first to 7
  // to 9.
  SetHighlight({4, 7}, kNoHighlight);
  EXPECT_THAT(g_source.Highlights, ElementsAre(Highlight{{1, 3}, 0x00FFFF}, Highlight{{3, 4}, 0x00FF00},
                                               Highlight{{7, 9}, 0x00FFFF}));
}

TEST_F(EditingTest, UnitsAreBareOnlyAsAnArgument) {
  SetEquationText("x=convert(  ,     ");
  EXPECT_EQ(UnitsToInsert(2, "m"), "[m]");
  EXPECT_EQ(UnitsToInsert(12, "m"), "m");
  EXPECT_EQ(UnitsToInsert(17, "m"), "m");
  EXPECT_EQ(UnitsToInsert(18, "m"), "[m]");
}

TEST(TextPlacesTest, WordsAndBrackets) {
  constexpr std::string_view kText = "x[i]+y \r\nz";
  // A subscript belongs to its word, so offset 2, inside the brackets, selects the whole of x[i].
  EXPECT_EQ(WordAt(kText, 2), (TextRange{0, 4}));
  EXPECT_EQ(WordAt(kText, 5), (TextRange{5, 6}));
  EXPECT_EQ(NextWordEnd(kText, 4), 6);
  EXPECT_EQ(NextWordEnd(kText, 6), 10);
  EXPECT_EQ(PreviousWordStart(kText, 9), 5);
  EXPECT_EQ(PreviousWordStart(kText, 0), 0);

  EXPECT_EQ(FindUnmatchedBracket("f(a,(b)"), 1);
  EXPECT_EQ(FindUnmatchedBracket("a))"), 1);
  EXPECT_FALSE(FindUnmatchedBracket("g(x)"));
}

TEST(TextPlacesTest, RangesAreDescribedAndReadBack) {
  constexpr std::string_view kText = "x=1\r\ny=22\r\n";
  EXPECT_EQ(DescribeRange(kText, {2, 8}), "L1 C3:L2 C3");
  EXPECT_EQ(ParseRange(kText, "l1 c3:l2 c3"), (TextRange{2, 8}));
  EXPECT_EQ(ParseRange(kText, "L2 C1:L2 C99"), (TextRange{5, 9}));
  for (const char* bad : {"L1 C1", "L1 C1:L4 C1", "L2 C1:L1 C1", "L1 C0:L1 C1", "L1 C1:L1 C1 x"}) {
    EXPECT_FALSE(ParseRange(kText, bad)) << bad;
  }
}

TEST(TextPlacesTest, TabStopsRepeatTheirLastSpacing) {
  EXPECT_EQ(TabPositions({.TabStops = {4800}}).back(), 720);
  // The stops are 1000 / 100 = 10 and 5000 / 100 = 50, then the spacing of 40 repeats: 90, 130.
  // The zero ends the list, so 9900 has no effect.
  EXPECT_EQ(TabPositions({.TabStops = {1000, 5000, 0, 9900}})[3], 130);
  EXPECT_EQ(TabPositions({.TabStops = {}})[9], 200);
}

}  // namespace
}  // namespace zor
