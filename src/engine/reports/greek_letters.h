#pragma once

// The letters of the Symbol font that names and units are shown in, as LaTeX and Unicode write them.

#include <string_view>

namespace zor {

struct SymbolLetter {
  char Symbol;
  std::string_view Latex;
  char32_t Unicode;
};

// Null for a character that the Symbol font does not change.
const SymbolLetter* FindSymbolLetter(char symbol);

}  // namespace zor
