#pragma once

// The program-wide table of texts. A string value is the number (from 1) of its text here. Entries are never
// removed, so numbers and references stay valid until InitCore.

#include <string>
#include <string_view>

#include "engine/platform/real.h"

namespace zor {

inline constexpr int kMaxStrings = 32766;
inline constexpr int kUnknownString = 1;  // the entry "??"

// Texts compare exactly. Adding beyond kMaxStrings sets the error and still gives a valid entry.
int FindOrAddName(std::string_view text);
// "??" for a number that is no entry.
const std::string& NameByIndex(int index);
// The text that a string variable or cell with this value holds.
const std::string& NameByValue(Real value);

int StringTableSize();
void ResetStringTable();

}  // namespace zor
