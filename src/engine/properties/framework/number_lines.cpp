/*
 * Each read cuts its piece off the front of one shrinking view, so numbers and remainders of lines
 * may be asked for in turn.
 */
#include "engine/properties/framework/number_lines.h"

#include "engine/core/number_parse.h"
#include "engine/platform/text.h"

namespace zor {

std::optional<Real> NumberLines::Number() {
  rest_ = TrimLeft(rest_);
  return ParsePlainNumber(Take(rest_.find_first_of(" \t\r\n{\"")));
}

std::string_view NumberLines::RestOfLine() {
  const std::string_view line = Take(rest_.find_first_of("\r\n"));
  Take(rest_.starts_with("\r\n") ? 2 : 1);
  return line;
}

// A size past the end, npos included, takes all that is left.
std::string_view NumberLines::Take(size_t size) {
  const std::string_view taken = rest_.substr(0, size);
  rest_.remove_prefix(taken.size());
  return taken;
}

}  // namespace zor
