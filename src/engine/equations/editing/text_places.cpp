/*
 * Turns offsets in the equation text into words, brackets and line and column names, and such
 * names back into offsets. The functions keep no state and work on the text they are given; a word
 * search that finds nothing settles at the start or the end of it. ParseRange is the counterpart
 * of DescribeRange, the one resting on PositionOf and the other on LineAndOffset. TabPositions
 * stands apart and only extends the tab stops of the options.
 */
#include "engine/equations/editing/text_places.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/platform/text.h"

namespace zor {
namespace {

using namespace std::string_view_literals;

// The sv suffix keeps the \0 and what follows it, where a plain literal would end. The comma
// splits x[1,2] into two words.
constexpr std::string_view kWordDelimiters = "+-*/^<> ()=:;\"\t\n\r\0,'"sv;
constexpr int kDefaultTabSpacing = 20;

int OrEnd(std::string_view text, size_t position) {
  return static_cast<int>(std::min(position, text.size()));
}

int WordStart(std::string_view text, size_t position) {
  return static_cast<int>(text.substr(0, position).find_last_of(kWordDelimiters) + 1);
}

// The line from 1, and the number of characters before the position in it.
std::pair<int, int> LineAndOffset(std::string_view text, int position) {
  const std::string_view before = text.substr(0, position);
  return {1 + std::count(before.begin(), before.end(), '\n'), before.size() - (before.rfind('\n') + 1)};
}

std::optional<int> PositionOf(std::string_view text, int line, int offset) {
  if (line < 1 || offset < 0) return std::nullopt;
  size_t start = 0;
  for (int number = 1; number < line; ++number) {
    start = text.find('\n', start);
    // The test sees the value before the increment, which then steps past the line feed.
    if (start++ == text.npos) return std::nullopt;
  }
  // A column past its line stops at the \r, or at the end of the text when no \r follows.
  return OrEnd(text, std::min(start + offset, text.find('\r', start)));
}

}  // namespace

TextRange WordAt(std::string_view text, int position) {
  if (position >= std::ssize(text) || Contains(kWordDelimiters, text[position])) return {position, position};
  return {WordStart(text, position), OrEnd(text, text.find_first_of(kWordDelimiters, position))};
}

int PreviousWordStart(std::string_view text, int position) {
  // Goes back over delimiters first: in "ab + cd", position 5 gives 0, while 6, inside cd, gives
  // 5.
  return WordStart(text, text.substr(0, position).find_last_not_of(kWordDelimiters) + 1);
}

int NextWordEnd(std::string_view text, int position) {
  return OrEnd(text, text.find_first_of(kWordDelimiters, text.find_first_not_of(kWordDelimiters, position)));
}

std::optional<int> FindUnmatchedBracket(std::string_view line) {
  std::vector<int> open;
  for (int at = 0; at < std::ssize(line); ++at) {
    if (line[at] == '(') open.push_back(at);
    if (line[at] != ')') continue;
    if (open.empty()) return at;
    open.pop_back();
  }
  return open.empty() ? std::nullopt : std::optional(open.back());
}

std::string DescribeRange(std::string_view text, TextRange range) {
  const auto [first_line, first_offset] = LineAndOffset(text, range.Start);
  const auto [last_line, last_offset] = LineAndOffset(text, range.End);
  // The range's end is one past its last character, so its offset already is that character's
  // column from 1. A range over the whole second line cd gives L2 C1:L2 C2.
  return fmt::format("L{} C{}:L{} C{}", first_line, first_offset + 1, last_line, last_offset);
}

std::optional<TextRange> ParseRange(std::string_view text, std::string_view description) {
  const std::string upper = ToUpper(Trim(description));
  int first_line = 0, first_column = 0, last_line = 0, last_column = 0, used = 0;
  // Nine digits fit in an int. %n does not count among the four values read; it shows whether
  // anything is left over behind them.
  const int read = std::sscanf(upper.c_str(), "L%9d C%9d : L%9d C%9d%n", &first_line, &first_column,
                               &last_line, &last_column, &used);
  if (read != 4 || used != std::ssize(upper)) return std::nullopt;
  const std::optional<int> start = PositionOf(text, first_line, first_column - 1);
  const std::optional<int> end = PositionOf(text, last_line, last_column);
  if (!start || !end || *end < *start) return std::nullopt;
  return TextRange{*start, *end};
}

TabPositionList TabPositions(const OptionsRec& options) {
  TabPositionList positions{};
  int previous = 0;
  int spacing = kDefaultTabSpacing;
  bool listed = true;
  for (size_t stop = 0; stop < positions.size(); ++stop) {
    // The first stop that is missing or not positive ends the list, even if others follow. Stops
    // of 2000 and 5000 give 20, 50, 80, 110 and so on; no stops give 20, 40, 60.
    listed = listed && stop < options.TabStops.size() && options.TabStops[stop] > 0;
    if (listed) spacing = options.TabStops[stop] / 100 - previous;
    positions[stop] = previous += spacing;
  }
  return positions;
}

}  // namespace zor
