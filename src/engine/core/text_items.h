#pragma once

// Quotes, brackets and items in the text of equations, directives and macro commands.

#include <string>
#include <string_view>

namespace zor {

// Unlike ReplaceAll, searches from the start again after each replacement, so that "  " to " " collapses a
// run of any length. A replacement that contains the pattern is made in one pass.
std::string ReplaceAllText(std::string_view text, std::string_view pattern, std::string_view replacement);

std::string RemoveSpaces(std::string_view text);

// A text that begins with "[" loses its first and last character.
std::string StripSquareBrackets(std::string_view text);
// Drops a leading and a trailing "'" when both are there.
std::string StripOuterQuotes(std::string_view text);
// Deletes every "'". Any number of them but none or two sets the error.
std::string RemoveQuoteMarks(std::string_view text);

// Whether `position` (from 0) lies between an opening "'" and its closing one, both included.
bool IsInsideQuotes(std::string_view text, size_t position);

// Takes the first item off `text`. It ends at a blank, tab, line feed, ":", ";", "=" or list separator that
// is outside quotes and square brackets; that character and the blanks after it are dropped.
std::string ExtractFirstItem(std::string& text);

}  // namespace zor
