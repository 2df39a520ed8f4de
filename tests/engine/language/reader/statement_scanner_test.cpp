/*
 * Feeds texts to StatementScanner and checks how it cuts them into statements, what it strips as
 * comments and which positions it records. ScanAll drives the scanner to its end and TextsOf
 * reduces the result to the bare texts. The separators are global state, so the test for the
 * decimal comma sets them before it scans.
 */
#include "engine/language/reader/statement_scanner.h"

#include "engine/core/separators.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using Texts = std::vector<std::string>;
using StatementScannerTest = EngineTest;

std::vector<Statement> ScanAll(const std::string& text, std::vector<ColorSpan>* colors = nullptr) {
  std::vector<Statement> statements;
  for (StatementScanner scanner(text, colors); !scanner.AtEnd();) {
    // A stretch that holds only blanks or comments can yield a statement without text, which is
    // left out here.
    if (Statement next = scanner.NextStatement(); !next.Text.empty()) statements.push_back(next);
  }
  return statements;
}

Texts TextsOf(const std::string& text) {
  Texts texts;
  for (const Statement& statement : ScanAll(text)) texts.push_back(statement.Text);
  return texts;
}

TEST_F(StatementScannerTest, DropsCommentsAndSplitsStatements) {
  // A comment of one kind hides the marks of the other, so a brace within quotes opens nothing.
  // The last case gives its length, 10, because the string would otherwise end at the zero byte.
  const std::pair<std::string, Texts> kCases[] = {
      {"x = 1; y = 2\r\n\r\n\tz\t= 3;", {"x = 1", "y = 2", "z = 3"}},
      {"x=3{first {nested} still}+1", {"x=3+1"}},
      {"x=3\"a { b\"+1 {a \" b}+2", {"x=3+1 +2"}},
      {"a=1 {one\r\nb=2\r\nthree} c=3", {"a=1", "c=3"}},
      {"x=3 {kg; roughly} +1", {"x=3  +1"}},
      {"// a=1; {b=2\r\nc=3; // d=4\r\ne=5", {"c=3", "e=5"}},
      {"x=1+&\r\n2+&\r\n3\r\ny=4&", {"x=1+2+3", "y=4"}},
      {"A$='a{b}c;\"d'; B$='e'", {"A$='a{b}c;\"d'", "B$='e'"}},
      {"x=1 {it's} ; y=2 {it's}", {"x=1", "y=2"}},
      {"x=1}", {"x=1}"}},
      {"a=1\nb=2\x1A", {"a=1", "b=2"}},
      {std::string("x = 1 +\0 2", 10), {"x = 1 +  2"}},
  };
  for (const auto& [text, statements] : kCases) EXPECT_EQ(TextsOf(text), statements) << text;
}

TEST_F(StatementScannerTest, TellsTheColonsApartUnderTheDecimalComma) {
  g_separators = kDecimalComma;
  // A colon separates statements here, but not after a leading number, in :=, within a call's
  // parentheses, in a string or in a comment.
  const std::pair<std::string, Texts> kCases[] = {
      {"x=1,5: y=f(a;b):", {"x=1,5", "y=f(a;b)"}},
      {"10: x := y: z := 2", {"10: x := y", "z := 2"}},
      {"a=1: CALL P(a: b)", {"a=1", "CALL P(a: b)"}},
      {"F$='C:x' \"Note: a\": b=2", {"F$='C:x'", "b=2"}},
  };
  for (const auto& [text, statements] : kCases) EXPECT_EQ(TextsOf(text), statements) << text;
}

TEST_F(StatementScannerTest, KnowsWhereEachStatementAndCommentStands) {
  const std::string text = "{!top} a=1 ;  b=&\r\n2 \" [m/s] speed\"\r\n// c\r\nd=4";
  const auto part = [&](TextRange range) { return text.substr(range.Start, range.Length()); };
  std::vector<ColorSpan> colors;
  const std::vector<Statement> statements = ScanAll(text, &colors);

  ASSERT_EQ(statements.size(), 3u);
  EXPECT_EQ(part(statements[0].Range), "a=1");
  // The range covers the source as typed, with the & and the line break that the joined text
  // lacks.
  EXPECT_EQ(part(statements[1].Range), "b=&\r\n2");
  EXPECT_EQ(statements[1].Line, 1);
  EXPECT_EQ(statements[2].Line, 4);
  EXPECT_EQ(statements[0].CommentUnits, "");
  // The unit is found in brackets at the head of the comment, past a leading blank.
  EXPECT_EQ(statements[1].CommentUnits, "m/s");

  ASSERT_EQ(colors.size(), 3u);
  EXPECT_EQ(colors[0], (ColorSpan{{0, 6}, TextClass::HighlightedComment}));
  EXPECT_EQ(part(colors[1].Range), "\" [m/s] speed\"");
  EXPECT_EQ(part(colors[2].Range), "// c");
}

}  // namespace
}  // namespace zor
