#pragma once

#include <optional>
#include <string_view>

#include "engine/platform/real.h"

namespace zor {

// Reads the text of a user's property file, where each line begins with its numbers and may end in a remark.
class NumberLines {
 public:
  // The text must outlive the reader.
  explicit NumberLines(std::string_view text) : rest_(text) {}

  // The next word, on whatever line it is. Nothing when that is no number.
  std::optional<Real> Number();
  // What is left of the current line, without its end.
  std::string_view RestOfLine();
  bool AtEnd() const { return rest_.empty(); }

 private:
  std::string_view Take(size_t size);

  std::string_view rest_;
};

}  // namespace zor
