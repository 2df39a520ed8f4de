/*
 * Cuts equation text into statements, taking out comments and joining continued lines. The caller
 * calls Scan repeatedly; each call returns at most one statement and stops at a separator or at
 * the end of the logical line, which may span several physical ones. position_, line_end_ and
 * line_ hold the place between calls, and comment_depth_ lets a comment run across lines. Where a
 * colour list is given, the ranges of finished comments are added to it.
 */
#include "engine/language/reader/statement_scanner.h"

#include <algorithm>

#include "engine/core/separators.h"
#include "engine/equations/variable.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr char kContinuationMark = '&';
constexpr char kEndOfFileMark = '\x1A';

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\0' || c == '\r' || c == '\n' || c == kEndOfFileMark;
}

TextRange RangeOf(size_t start, size_t end) { return {static_cast<int>(start), static_cast<int>(end)}; }

std::optional<std::string_view> UnitsInComment(std::string_view comment) {
  comment = TrimLeft(comment);
  const size_t close = comment.find(']');
  // The bracket must open the comment: "[m] length" yields "m", but "length [m]" yields nothing.
  // Longer units are cut to kMaxUnitsLength.
  if (!comment.starts_with('[') || close == comment.npos) return {};
  return comment.substr(1, close - 1).substr(0, kMaxUnitsLength);
}

}  // namespace

StatementScanner::StatementScanner(std::string text, std::vector<ColorSpan>* colors)
    : text_(std::move(text)), colors_(colors) {
  FindLineEnd();
}

std::string_view StatementScanner::PeekLine() const {
  return TrimLeft(std::string_view(text_).substr(position_, line_end_ - position_));
}

TextRange StatementScanner::SkipLine() {
  // Taken before moving on. Counting back from the line's end leaves the leading blanks out of the
  // range.
  const TextRange range = RangeOf(line_end_ - PeekLine().size(), line_end_);
  StartNextLine();
  return range;
}

std::optional<Statement> StatementScanner::OpenComment() const {
  if (!InComment()) return {};
  return Statement{.Range = RangeOf(comment_start_, text_.size()), .Line = comment_line_};
}

void StatementScanner::FollowEdit(const std::string& text) {
  // Places are measured from the end of the text, because an edit ahead of position_ leaves what
  // follows unchanged. With 100 characters and position 40, 60 remain; if the edit adds 5, the new
  // position is 105 - 60 = 45. The line number is kept, so the edit must not add or remove line
  // breaks.
  const size_t remaining = text_.size() - position_;
  const size_t line_length = line_end_ - position_;
  const size_t after_comment_start = text_.size() - comment_start_;
  text_ = text;
  position_ = text_.size() - std::min(remaining, text_.size());
  line_end_ = std::min(position_ + line_length, text_.size());
  comment_start_ = text_.size() - std::min(after_comment_start, text_.size());
}

Statement StatementScanner::Scan(bool split) {
  Statement statement;
  if (!InComment() && PeekLine().starts_with("//")) {
    const TextRange comment = SkipLine();
    if (colors_) colors_->push_back({comment, TextClass::Comment});
    return statement;
  }

  bool separated = false;
  while (position_ < line_end_ && !separated) {
    const char c = text_[position_];
    // Tested before anything else, so that a line can be continued inside a comment too.
    if (SkipContinuation()) continue;
    if (InComment()) {
      ScanCommentCharacter(statement);
    } else if (c == '{' || c == '"') {
      comment_depth_ = 1;
      comment_line_ = line_;
      comment_start_ = position_++;
    } else if (split && AtSeparator(statement.Text)) {
      separated = true;
      ++position_;
    } else {
      Take(statement, LengthOfToken());
    }
  }
  // After a separator the rest of the line waits for the next call. If nothing is left of it, that
  // call returns an empty statement and moves on.
  if (!separated) StartNextLine();
  // For a text without other characters, npos + 1 wraps to 0 and everything is erased.
  statement.Text.erase(statement.Text.find_last_not_of(' ') + 1);
  return statement;
}

void StatementScanner::ScanCommentCharacter(Statement& statement) {
  const char c = text_[position_++];
  const bool in_braces = text_[comment_start_] == '{';
  // Braces nest, quotes do not: "{a {b} c}" takes the depth through 1, 2, 1 and 0, while the next
  // '"' ends a comment that began with one.
  if (in_braces && c == '{') ++comment_depth_;
  if (c == (in_braces ? '}' : '"') && --comment_depth_ == 0) EndComment(statement);
}

void StatementScanner::EndComment(Statement& statement) {
  // Leaves out both delimiters: "{m}" at 0 ends with position_ at 3, so 3 - 0 - 2 = 1 character
  // remains.
  const std::string_view content =
      std::string_view(text_).substr(comment_start_ + 1, position_ - comment_start_ - 2);
  // If several comments of a statement give units, the last one counts.
  if (const auto units = UnitsInComment(content)) statement.CommentUnits = *units;
  if (!colors_) return;
  const TextClass kind = content.starts_with('!') ? TextClass::HighlightedComment : TextClass::Comment;
  colors_->push_back({RangeOf(comment_start_, position_), kind});
}

void StatementScanner::Take(Statement& statement, size_t count) {
  for (const size_t end = position_ + count; position_ < end;) {
    if (SkipContinuation()) continue;
    const char c = text_[position_++];
    if (IsBlank(c)) {
      // Blanks before the first character are dropped; later ones, tabs included, each become one
      // space.
      if (!statement.Text.empty()) statement.Text += ' ';
      continue;
    }
    if (statement.Text.empty()) {
      // position_ has already moved past the character, hence the 1. The end is set anew with each
      // non-blank, so trailing blanks stay out of the range.
      statement.Range.Start = static_cast<int>(position_) - 1;
      statement.Line = line_;
    }
    statement.Text += c;
    statement.Range.End = static_cast<int>(position_);
  }
}

// A whole string, else one character. A quote that its line does not close begins no string.
size_t StatementScanner::LengthOfToken() const {
  if (text_[position_] != '\'') return 1;
  // The search stops at the end of the logical line. Taking a string whole keeps braces, double
  // quotes and separators in it from being read as such.
  const size_t close = std::string_view(text_).substr(0, line_end_).find('\'', position_ + 1);
  return close == text_.npos ? 1 : close + 1 - position_;
}

bool StatementScanner::AtSeparator(const std::string& statement_so_far) const {
  const char separator = g_separators.StatementSeparator;
  if (text_[position_] != separator) return false;
  if (!g_separators.UsesDecimalComma()) return true;
  const char next = position_ + 1 < line_end_ ? text_[position_ + 1] : ' ';
  // With a decimal comma the separator character alone does not decide. FindStatementSeparator
  // judges it from the text so far and the next character, with a blank standing in at the line's
  // end.
  return FindStatementSeparator(statement_so_far + separator + next) == statement_so_far.size();
}

bool StatementScanner::SkipContinuation() {
  if (text_[position_] != kContinuationMark) return false;
  const std::string_view rest = std::string_view(text_).substr(position_ + 1);
  // The mark continues a line only directly before a line break or the end of the text; elsewhere
  // it is an ordinary character.
  if (!rest.empty() && !rest.starts_with('\n') && !rest.starts_with(kLineEnd)) return false;
  // Skips the mark and the break: with a bare line feed, find gives 0 and the position moves by 2.
  position_ += rest.empty() ? 1 : rest.find('\n') + 2;
  ++line_;
  return true;
}

void StatementScanner::FindLineEnd() {
  for (size_t start = position_;;) {
    const size_t feed = text_.find('\n', start);
    if (feed == text_.npos) {
      line_end_ = text_.size();
      return;
    }
    line_end_ = feed > start && text_[feed - 1] == '\r' ? feed - 1 : feed;
    // A line ending in the mark runs on: in "a&\nb\n" the end is the second line feed, at 4. The
    // test for an empty line comes first, as the character before it belongs to the previous line.
    if (line_end_ == start || text_[line_end_ - 1] != kContinuationMark) return;
    start = feed + 1;
  }
}

void StatementScanner::StartNextLine() {
  // Without a further line feed the minimum gives size - 1, so `next` is the size of the text; for
  // an empty text the wrap-around gives 0.
  const size_t next = std::min(text_.find('\n', line_end_), text_.size() - 1) + 1;
  // Counts from position_, since SkipContinuation has already counted the breaks before it; those
  // of continued lines skipped unread are included.
  line_ += static_cast<int>(std::count(text_.begin() + position_, text_.begin() + next, '\n'));
  position_ = next;
  FindLineEnd();
}

}  // namespace zor
