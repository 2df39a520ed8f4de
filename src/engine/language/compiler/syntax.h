#pragma once

// Finding one's way in the text of a statement. Nothing here sets an error, and quoted text is always passed
// over. "Top level" means outside quotes, parentheses and square brackets.

#include <string>
#include <string_view>
#include <vector>

namespace zor {

inline constexpr size_t kNotFound = std::string_view::npos;

// Parentheses, subscripts and calls may lie this deep inside one another.
inline constexpr int kMaxNesting = 255;

// Stands for a blank between two units, or inside a subscript.
inline constexpr char kMiddleDot = '\xB7';

// The ")" or "]" that closes the "(" or "[" at `open`, or kNotFound.
size_t FindClosing(std::string_view text, size_t open);

// The first top-level occurrence of any of `characters` at or after `from`, or kNotFound.
size_t FindTopLevel(std::string_view text, std::string_view characters, size_t from = 0);

// The first top-level occurrence of `word`, in any case, with a blank or parenthesis on each side.
size_t FindTopLevelWord(std::string_view text, std::string_view word, size_t from = 0);

// The pieces between top-level list separators. An empty text has none.
std::vector<std::string_view> SplitArguments(std::string_view text);

// The first ":" outside quotes and square brackets, or kNotFound.
size_t FindInputOutputColon(std::string_view text);

// Whether a statement begins with `keyword` as a word of its own that is not the target of an assignment.
bool StartsWithKeyword(std::string_view statement, std::string_view keyword);

// The length of a leading "10:" with the blanks after it; 0 when there is no label.
size_t LabelLength(std::string_view text);

// Whether `name`, found at `position` of `text`, is neither part of a longer name nor the base of an array
// element.
bool IsWholeNameAt(std::string_view name, std::string_view text, size_t position);

bool IsQuoted(std::string_view text);
// The text between the quotes, or all of it when it is not quoted.
std::string_view Unquoted(std::string_view text);
std::string Quoted(std::string_view text);

bool IsAllDigits(std::string_view text);

// `text` with every whole-name occurrence of the loop index `name` replaced by `value`. Quoted text, the
// units of a number and indicators such as "T=" are left alone; a negative value is put in parentheses where
// its sign could go astray.
std::string SubstituteIndex(std::string_view text, std::string_view name, int value);
// `text` with each occurrence that SubstituteIndex would replace replaced by one character instead: the first
// mark where the index opens a subscript or a range, the other where a negative value would be put in
// parentheses.
std::string MarkIndexUses(std::string_view text, std::string_view name, char opening_mark, char other_mark);

}  // namespace zor
