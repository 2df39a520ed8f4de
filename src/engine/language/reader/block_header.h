#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zor {

// "name(in, X[1..3]: out)", what follows the keyword in the header of a routine or module.
struct BlockHeader {
  std::string Name;
  std::vector<std::string> Inputs;  // without a colon, all the arguments
  std::vector<std::string> Outputs;
  bool HasColon = false;
};

// The text has no blanks. Empty arguments are dropped; the others are not looked at.
std::optional<BlockHeader> ParseBlockHeader(std::string_view text);

}  // namespace zor
