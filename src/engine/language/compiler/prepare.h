#pragma once

// The checks that give the common typing mistakes a precise message before a text is translated. They also
// tidy its operators: "**" becomes "^" and a run of signs becomes one.

#include <optional>
#include <string>
#include <string_view>

namespace zor {

struct PreparedEquation {
  std::string Text;
  size_t EqualSign = 0;

  std::string_view Left() const { return std::string_view(Text).substr(0, EqualSign); }
  std::string_view Right() const { return std::string_view(Text).substr(EqualSign + 1); }
};

// Both take a normalised text.
std::optional<PreparedEquation> PrepareEquationText(std::string_view text);
// For a text that needs no equal sign, such as the argument list of a CALL.
std::optional<std::string> PrepareExpressionText(std::string_view text);

}  // namespace zor
