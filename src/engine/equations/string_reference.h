#pragma once

#include <string>
#include <string_view>

namespace zor {

struct StringReference {
  int Index = 0;  // in the string table; 0 when the name holds no string
  std::string Text;
};

// The text that the string variable `name` holds: a local of the current routine, if there is one, else a
// variable of the current set. Any other name stands for itself.
StringReference ResolveStringReference(std::string_view name);

}  // namespace zor
