#pragma once

// Finding one's way in the equation text: words, brackets, lines and tab stops.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/settings.h"
#include "engine/core/statement.h"

namespace zor {

// A word reaches from one operator or blank to the next, so x[i] is one. Empty on a delimiter.
TextRange WordAt(std::string_view text, int position);
int PreviousWordStart(std::string_view text, int position);
int NextWordEnd(std::string_view text, int position);

// The first ")" without a partner, or else the innermost "(" that is still open.
std::optional<int> FindUnmatchedBracket(std::string_view line);

// "L2 C1:L3 C7", as macros name a range: the line and column, from 1, of its first and its last character.
std::string DescribeRange(std::string_view text, TextRange range);
// Nothing when the description is malformed or names a line that the text lacks. Columns end with their line.
std::optional<TextRange> ParseRange(std::string_view text, std::string_view description);

// In pixels. The last spacing of the options' stops is repeated.
using TabPositionList = std::array<int, 15>;
TabPositionList TabPositions(const OptionsRec& options);

}  // namespace zor
