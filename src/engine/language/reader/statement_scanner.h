#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/equations/source_text.h"
#include "engine/language/reader/statement.h"

namespace zor {

// Cuts a text into statements. A statement ends at a separator or with its line, unless the line ends in "&".
// Comments are dropped: {...}, which nest, "...", and what follows a "//" at the start of a statement. The
// first two kinds may span lines. Neither comment marks nor separators count inside a 'string'.
class StatementScanner {
 public:
  // The comments that are passed are added to `colors`, if given.
  explicit StatementScanner(std::string text, std::vector<ColorSpan>* colors = nullptr);

  bool AtEnd() const { return position_ >= text_.size(); }
  bool InComment() const { return comment_depth_ > 0; }

  // What is left of the line, without its leading blanks.
  std::string_view PeekLine() const;

  // Passes over what is left of the line without looking into it.
  TextRange SkipLine();

  // The text is empty where there were only blanks and comments.
  Statement NextStatement() { return Scan(/*split=*/true); }
  Statement NextLineAsStatement() { return Scan(/*split=*/false); }

  // From the mark that opened the comment to the end of the text, while one is open.
  std::optional<Statement> OpenComment() const;

  // Goes on in an edited text. The edits must lie before the point reached.
  void FollowEdit(const std::string& text);

 private:
  Statement Scan(bool split);
  void ScanCommentCharacter(Statement& statement);
  void EndComment(Statement& statement);
  void Take(Statement& statement, size_t count);
  size_t LengthOfToken() const;
  bool AtSeparator(const std::string& statement_so_far) const;
  bool SkipContinuation();
  void FindLineEnd();
  void StartNextLine();

  std::string text_;
  std::vector<ColorSpan>* colors_;
  size_t position_ = 0;
  size_t line_end_ = 0;  // of the line with its continuations
  int line_ = 1;

  int comment_depth_ = 0;
  size_t comment_start_ = 0;
  int comment_line_ = 0;
};

}  // namespace zor
