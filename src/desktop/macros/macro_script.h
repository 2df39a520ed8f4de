#pragma once

// A macro's text, cut into commands.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/files.h"

namespace zor {

struct MacroStatement {
  std::string Text;
  int Line = 0;                     // from 1
  std::optional<size_t> LoopStart;  // of an UNTIL: where its REPEAT stands
};

struct MacroScript {
  std::vector<MacroStatement> Statements;
  std::map<int, size_t> Labels;  // the statement that each one marks
};

// Drops the comments and pairs each UNTIL with its REPEAT. Fails before anything has run when they do not
// pair up, a comment is left open or a label is used twice.
std::optional<MacroScript> ParseMacro(std::string_view text);

// Puts argument N in the place of each "%%N". Fails when there is no such argument.
std::optional<std::string> SubstituteArguments(std::string_view text,
                                               const std::vector<std::string>& arguments);

// A macro file as engine text in which paths keep letters that the engine has no code for.
FileText ReadMacroFile(const Path& file);
// The same for text in UTF-8.
std::string MacroTextFromUtf8(std::string_view utf8);

}  // namespace zor
