/*
 * Reads a textbook file in two steps and resolves the file names found in it. The menu reader
 * numbers chapters and sections, and that number is what the chapter reader takes to find the
 * problems of one entry. The path tests need no files, as they work on names alone.
 */
#include "engine/documents/libraries/textbook.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/engine_test.h"

namespace zor {
namespace {

using testing::ElementsAre;

// The title and the format number are followed by four heading lines. One > opens a chapter, two
// open a section, and bars end the fields of a problem. A line of @@@@@ starts a new set of four
// headings for the entries after it.
constexpr std::string_view kBook =
    "Pumps and Fans\r\n"
    "1\r\n"
    "Chapter problems\r\n"
    "of the first part\r\n"
    "choose one\r\n"
    "-\r\n"
    "   >Chapter 1\r\n"
    ">>Part A\r\n"
    "P1 head|p1.zor|p1.pdf|x|\r\n"
    "; a comment\r\n"
    "\r\n"
    "P2 flow|../EXAMPLES/p2.zor|\r\n"
    ">>Part B\r\n"
    "Notes|-|notes.txt|\r\n"
    "@@@@@\r\n"
    "Second part\r\n"
    "b\r\n"
    "c\r\n"
    "skipped\r\n"
    ">Chapter 2\r\n"
    "Broken line|without end\r\n"
    "After|a.zor|\r\n";

class TextbookTest : public EngineTest {};

TEST_F(TextbookTest, MenuOfChaptersAndSections) {
  const std::optional<TextbookMenu> menu = ReadTextbookMenu(WriteFile("Book/book.TXB", kBook));
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->Title, "Pumps and Fans");
  // Chapters and sections share one count in file order, so Part B is 3 and Chapter 2 is 4.
  EXPECT_THAT(menu->Chapters,
              ElementsAre(TextbookEntry{"Chapter 1", 1, {{"Part A", 2, {}}, {"Part B", 3, {}}}},
                          TextbookEntry{"Chapter 2", 4, {}}));

  // A section with no chapter before it is listed as a chapter itself.
  const std::optional<TextbookMenu> orphan =
      ReadTextbookMenu(WriteFile("orphan.TXB", "T\n1\n\n\n\n\n>>Alone\n>Chapter\n"));
  ASSERT_TRUE(orphan);
  EXPECT_THAT(orphan->Chapters, ElementsAre(TextbookEntry{"Alone", 1, {}}, TextbookEntry{"Chapter", 2, {}}));
}

TEST_F(TextbookTest, UnreadableOrOfAnotherFormat) {
  EXPECT_FALSE(ReadTextbookMenu(folder_ / "none.TXB"));
  EXPECT_TRUE(FailedWith(Msg::FileNotFound));
  // Without this the next check could pass on the error of the previous read.
  ClearError();
  for (const std::string_view format : {"2", "one", "1.0", ""}) {
    EXPECT_FALSE(ReadTextbookMenu(WriteFile("b.TXB", "T\n" + std::string(format) + "\n\n\n\n\n>C\n")))
        << format;
    EXPECT_TRUE(FailedWith(Msg::BadTextbookFile));
    ClearError();
  }
}

TEST_F(TextbookTest, ProblemsOfAnEntryWithTheirHeadings) {
  const Path book = WriteFile("Book/book.TXB", kBook);
  const TextbookChapter part_a = ReadTextbookChapter(book, 2);
  EXPECT_EQ(part_a.Headings[0], "Chapter problems");
  // The comment and the blank line are skipped, the fourth field of P1 is ignored, and the field
  // P2 lacks comes back empty.
  EXPECT_THAT(part_a.Problems, ElementsAre(TextbookProblem{"P1 head", "p1.zor", "p1.pdf"},
                                           TextbookProblem{"P2 flow", "../EXAMPLES/p2.zor", ""}));
  EXPECT_FALSE(part_a.Malformed);
  EXPECT_THAT(ReadTextbookChapter(book, 3).Problems, ElementsAre(TextbookProblem{"Notes", "-", "notes.txt"}));

  const TextbookChapter second = ReadTextbookChapter(book, 4);
  EXPECT_EQ(second.Headings[0], "Second part");
  // The first problem line has no closing bar. Reading ends there, so the well-formed line after
  // it is not returned either.
  EXPECT_TRUE(second.Malformed);
  EXPECT_TRUE(second.Problems.empty());
  EXPECT_TRUE(ReadTextbookChapter(book, 9).Problems.empty());
}

TEST_F(TextbookTest, PathsOfTheProgramTheBookAndElsewhere) {
  const Path book = "/home/u/Book";
  const Path program = "/opt/zor";
  // A leading .. stands for the program's folder, not for the parent of the book's folder, which
  // would give /home/u/EXAMPLES.
  EXPECT_EQ(TextbookPath("..\\EXAMPLES\\P1.ZOR", book, program), Path("/opt/zor/EXAMPLES/P1.ZOR"));
  EXPECT_EQ(TextbookPath("../EXAMPLES/p1.zor", book, program), Path("/opt/zor/EXAMPLES/p1.zor"));
  EXPECT_EQ(TextbookPath("p1.zor", book, program), Path("/home/u/Book/p1.zor"));
  EXPECT_EQ(TextbookPath("sub\\p1.zor", book, program), Path("/home/u/Book/sub/p1.zor"));
  EXPECT_EQ(TextbookPath("/srv/p1.zor", book, program), Path("/srv/p1.zor"));
  // A path with a drive letter has no counterpart here and gives an empty path.
  EXPECT_EQ(TextbookPath("C:\\M\\P1.ZOR", book, program), Path());
}

}  // namespace
}  // namespace zor
