#pragma once

// The whole numbers that are worked out while compiling: subscripts, array ranges and loop limits.
//
// Where one of them needs a variable that has no value yet, the first pass fails with RecompileRequested set,
// which tells the reader to drop the error and read the text again.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zor {

// The length of a range whose end is a local, and so not known before the routine runs.
inline constexpr int kOpenArrayLength = 100;

// An index expression. One that depends on a local gives its present value, or else kOpenArrayLength.
std::optional<int> EvalSubscript(std::string_view text);

// A limit of DUPLICATE, SUM or PRODUCT, which `limit_name` names in a message. Division truncates.
std::optional<int> EvalLoopLimit(std::string_view text, std::string_view limit_name);

struct ElementName {
  std::string Name;
  bool AtRunTime = false;  // the subscript depends on a local and is still as it was written
};

// "X[i+1]" becomes "X[3]". A name without a subscript is returned as it is.
std::optional<ElementName> ProcessSubscript(std::string_view name);

// Whether `text` is a name whose subscript holds a range, such as "X[1..n,2]".
bool IsArrayRange(std::string_view text);

// The elements of a range, the last index running fastest; for any other text, that text alone.
std::optional<std::vector<std::string>> ExpandRanges(std::string_view text);

// Whether every bound of the range has a value now.
bool RangeIsDetermined(std::string_view text);

}  // namespace zor
