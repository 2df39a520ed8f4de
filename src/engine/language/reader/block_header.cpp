/*
 * Splits the header of a routine or module into its name and its input and output arguments. The
 * shape and the name are checked first, and a header that fails leaves an error pending and gives
 * no result.
 */
#include "engine/language/reader/block_header.h"

#include "engine/core/errors.h"
#include "engine/language/compiler/names.h"
#include "engine/language/compiler/syntax.h"

namespace zor {
namespace {

std::vector<std::string> ArgumentsOf(std::string_view list) {
  std::vector<std::string> arguments;
  for (const std::string_view argument : SplitArguments(list)) {
    if (!argument.empty()) arguments.emplace_back(argument);
  }
  return arguments;
}

}  // namespace

std::optional<BlockHeader> ParseBlockHeader(std::string_view text) {
  const size_t open = text.find('(');
  if (open == kNotFound || open == 0 || !text.ends_with(')') || !CheckVariableName(text.substr(0, open))) {
    Fail(Msg::RoutineHeaderSyntax);
    return {};
  }
  // The closing bracket is known to be there, so the length cannot go below zero. "f(a,b:c)" has 8
  // characters with the bracket at 1, which leaves 5: "a,b:c".
  const std::string_view list = text.substr(open + 1, text.size() - open - 2);
  const size_t colon = FindInputOutputColon(list);
  BlockHeader header = {.Name = std::string(text.substr(0, open).substr(0, kMaxNameLength)),
                        .Inputs = ArgumentsOf(list.substr(0, colon)),
                        .HasColon = colon != kNotFound};
  if (header.HasColon) header.Outputs = ArgumentsOf(list.substr(colon + 1));
  return header;
}

}  // namespace zor
