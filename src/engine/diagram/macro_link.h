#pragma once

// A diagram link that plays a macro names the file and its arguments in one text: "PUMP.EMF 5, T_in".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zor {

struct MacroLink {
  std::string File;  // in upper case, up to and including ".EMF"
  std::vector<std::string> Arguments;
};

// Takes the next argument off the front of `rest`. It ends at a blank, or at `separator` outside square
// brackets, which nest; the separator is taken with it.
std::string SplitMacroArgument(std::string& rest, char separator);

// The file and the arguments, each name of a main-program variable replaced by its value in the variable's
// own format. Fails without ".EMF" and for an argument with "(" or ")".
std::optional<MacroLink> ReadMacroLink(std::string_view target);

}  // namespace zor
