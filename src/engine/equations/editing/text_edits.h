#pragma once

// What the editor's commands do to the equation text. The caller sees to the lock and to Undo.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/equations/editing/text_search.h"
#include "engine/equations/source_text.h"

namespace zor {

inline constexpr int kMaxTextLength = 1'310'720;  // as the editor counts, with a line end as one
inline constexpr uint32_t kNoHighlight = 0xFFFFFF;

std::string_view TextOf(TextRange range);
TextRange WithoutTrailingLineEnds(TextRange range);

struct TextChange {
  TextRange Range;
  std::string_view Replacement;
};

// The same change without the start and the end that it would leave as they are.
TextChange NarrowChange(TextRange range, std::string_view replacement);

struct CommentMarks {
  char Opening;
  char Closing;
};
inline constexpr CommentMarks kBraces{'{', '}'};
inline constexpr CommentMarks kQuotes{'"', '"'};

// Line ends at the end of the range stay outside the comment.
bool IsComment(TextRange range, CommentMarks marks);
// Puts the marks around the range, or takes them away. Gives the range that the text has afterwards.
TextRange ToggleComment(TextRange range, CommentMarks marks);

// Whether the range begins in a highlight.
bool HasHighlight(TextRange range);
void SetHighlight(TextRange range, uint32_t color);

// The units as they are to be inserted at that position: bare as an argument, otherwise in brackets.
std::string UnitsToInsert(int position, std::string_view units);

// Replaces every match at or after `from`, and gives the end of the last replacement, if there was one.
std::optional<int> ReplaceAllMatches(int from, std::string_view pattern, std::string_view replacement,
                                     FindOptions options);

// The text is no longer what was compiled, and the document is changed.
void MarkEquationsEdited();

}  // namespace zor
