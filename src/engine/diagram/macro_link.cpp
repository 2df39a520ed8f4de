#include "engine/diagram/macro_link.h"

#include "engine/core/errors.h"
#include "engine/core/number_format.h"
#include "engine/core/separators.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr std::string_view kMacroExtension = ".EMF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

void DropBlanks(std::string& text) { text.erase(0, std::min(text.find_first_not_of(" \t"), text.size())); }

std::string ArgumentValue(const std::string& argument) {
  if (argument.empty() || !IsLetter(argument[0])) return argument;
  const ModuleRec& main = MainModule();
  const int number = FindModuleVariable(main, argument);
  ClearError();
  if (number == 0) return argument;
  const VariableRec& variable = main.Variables[number];
  return FormatNumberUngrouped(variable.Format, variable.Value);
}

}  // namespace

std::string SplitMacroArgument(std::string& rest, char separator) {
  DropBlanks(rest);
  int depth = 0;
  size_t end = 0;
  for (; end < rest.size(); ++end) {
    const char c = rest[end];
    if (IsBlank(c) || (c == separator && depth == 0)) break;
    if (c == '[') ++depth;
    if (c == ']' && depth > 0) --depth;
  }
  std::string argument = rest.substr(0, end);
  rest.erase(0, end);
  // "5 , x" is two arguments, as "5,x" is.
  DropBlanks(rest);
  if (!rest.empty() && rest[0] == separator) rest.erase(0, 1);
  return argument;
}

std::optional<MacroLink> ReadMacroLink(std::string_view target) {
  const std::string text = ToUpper(target);
  const size_t extension = text.find(kMacroExtension);
  if (extension == text.npos) return Fail(Msg::MacroFileExtension), std::nullopt;
  MacroLink link{.File = std::string(Trim(text.substr(0, extension + kMacroExtension.size())))};
  std::string rest(Trim(std::string_view(text).substr(extension + kMacroExtension.size())));
  while (!rest.empty()) {
    const std::string argument = SplitMacroArgument(rest, g_separators.ListSeparator);
    if (const size_t bracket = argument.find_first_of("()"); bracket != argument.npos)
      return Fail(Msg::IllegalVariableName, std::string(1, argument[bracket])), std::nullopt;
    link.Arguments.push_back(ArgumentValue(argument));
  }
  return link;
}

}  // namespace zor
