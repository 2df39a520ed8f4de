/*
 * Takes apart the name lists of directives and turns array ranges into element names. SplitItems
 * cuts a list with FindItemEnd, and ExpandItemRange hands the text after an item's bracket to
 * ParseIndexRanges, which gets each bound from IndexBoundValue. Faults are left pending through
 * Fail, and a failed bound still yields 0, so the pending error must be tested before the number
 * is used.
 */
#include "engine/language/directives/item_lists.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/number_parse.h"
#include "engine/core/separators.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/platform/text.h"
#include "engine/units/constants.h"

namespace zor {
namespace {

constexpr std::string_view kRangeMark = "..";
constexpr size_t kMaxDimensions = 3;
constexpr Real kLargestIndex = 1E9L;

int BadBound() {
  Fail(Msg::BadArrayRange);
  return 0;
}

int RoundedBound(Real value) {
  // A NaN fails this comparison too and is reported, and the limit keeps the cast within int.
  // Halves go to the even neighbour in the default rounding mode, so 2.5 gives 2.
  return std::abs(value) <= kLargestIndex ? static_cast<int>(std::lrint(value)) : BadBound();
}

}  // namespace

size_t FindItemEnd(std::string_view text) {
  int depth = 0;
  bool quoted = false;
  for (size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '\'') quoted = !quoted;
    if (quoted) continue;
    if (c == '[') ++depth;
    if (c == ']') --depth;
    if (depth == 0 && (c == ' ' || c == g_separators.ListSeparator)) return at;
  }
  return text.size();
}

std::vector<std::string_view> SplitItems(std::string_view text) {
  std::vector<std::string_view> items;
  while (!text.empty()) {
    const size_t end = FindItemEnd(text);
    if (end > 0) items.push_back(text.substr(0, end));
    // A separator at the front gives an end of 0; dropping at least one character keeps the loop
    // moving.
    text.remove_prefix(std::max<size_t>(end, 1));
  }
  return items;
}

int IndexBoundValue(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return BadBound();
  if (IsDigitChar(text.front()) || text.front() == '-') {
    const std::optional<Real> number = TryParseNumber(text);
    return number ? RoundedBound(*number) : BadBound();
  }
  for (const ModuleRec* module : {&CurrentModule(), &MainModule()}) {
    const VariableRec* variable = module->Variables.Find(FindVariable(*module, text));
    // The current module goes first, and a variable found there without a value is an error, not a
    // reason to look in the main module.
    if (variable) return variable->IsKnown() ? RoundedBound(variable->Value) : BadBound();
  }
  const std::optional<size_t> constant = FindConstantIndex(text);
  return constant ? RoundedBound(GetConstantValue(g_constants.ConstantList[*constant]).Value) : 0;
}

std::optional<std::vector<IndexRange>> ParseIndexRanges(std::string_view text) {
  const size_t close = text.find(']');
  if (close == text.npos || !Contains(text.substr(0, close), kRangeMark)) {
    Fail(Msg::SyntaxError);
    return {};
  }
  std::vector<IndexRange> ranges;
  for (const std::string& entry : Split(text.substr(0, close), g_separators.ListSeparator)) {
    const size_t mark = entry.find(kRangeMark);
    const int low = IndexBoundValue(entry.substr(0, mark));
    ranges.push_back(
        {low, mark == entry.npos ? low : IndexBoundValue(entry.substr(mark + kRangeMark.size()))});
  }
  if (Failed()) return {};
  return ranges;
}

std::optional<std::vector<std::string>> ExpandItemRange(std::string_view item) {
  const size_t open = item.find('[');
  const auto ranges = ParseIndexRanges(open == item.npos ? "" : item.substr(open + 1));
  if (!ranges) return {};
  if (ranges->size() > kMaxDimensions) {
    Fail(Msg::CommonArrayDimensions);
    return {};
  }

  // Each pass lengthens the names by one index: with a comma as separator, X[1..2, 1..3] starts as
  // "X[", becomes "X[1," and "X[2,", then six names from X[1,1] to X[2,3].
  std::vector<std::string> names = {std::string(item.substr(0, open + 1))};
  for (const IndexRange& range : *ranges) {
    // Tested before the list grows, in 64 bits so that wide bounds cannot overflow. A reversed
    // range such as 3..1 counts as -1, passes, and leaves no names.
    if (std::ssize(names) * (int64_t{range.High} - range.Low + 1) > kVariableCapacity) {
      Fail(Msg::BadArrayRange);
      return {};
    }
    const char after = &range == &ranges->back() ? ']' : g_separators.ListSeparator;
    std::vector<std::string> longer;
    for (const std::string& start : names) {
      for (int index = range.Low; index <= range.High; ++index) {
        longer.push_back(fmt::format("{}{}{}", start, index, after));
      }
    }
    names = std::move(longer);
  }
  return names;
}

}  // namespace zor
