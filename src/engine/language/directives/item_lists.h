#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The lists of names that $COMMON, $INTEGRALTABLE, $IMPORT and $EXPORT take.

namespace zor {

// The position of the first blank or list separator outside square brackets and quotes, or the length.
size_t FindItemEnd(std::string_view text);

// The items of the list, without empty ones. They point into the text.
std::vector<std::string_view> SplitItems(std::string_view text);

// A number, a known variable or a named constant, rounded. An unknown name gives 0.
int IndexBoundValue(std::string_view text);

struct IndexRange {
  int Low = 0;
  int High = 0;
};

// The ranges of "2, 1..N]", the text after an item's "[". What follows the "]" is ignored.
std::optional<std::vector<IndexRange>> ParseIndexRanges(std::string_view text);

// The element names of "X[1..2, 1..3]", the first index varying slowest. Up to three dimensions.
std::optional<std::vector<std::string>> ExpandItemRange(std::string_view item);

}  // namespace zor
