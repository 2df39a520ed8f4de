#include "desktop/shell/command_line.h"

#include "engine/platform/encoding.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr std::string_view kMacroExtension = ".EMF";

// "/12" chooses a document of a distributable program, and means nothing to this one.
bool IsVariantSwitch(std::string_view argument) {
  return argument.size() >= 2 && argument.size() <= 3 && argument[0] == '/' && IsDigit(argument[1]);
}

bool ApplySwitch(std::string_view argument, CommandLine& line) {
  if (EqualsNoCase(argument, "/HIDE")) {
    line.StartHidden = true;
  } else if (EqualsNoCase(argument, "/NOSPLASH")) {
    line.ShowSplash = false;
  } else if (EqualsNoCase(argument, "/MULT")) {
    line.AllowMultiple = true;
  } else {
    return IsVariantSwitch(argument);
  }
  return true;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  std::vector<std::string> words;
  for (const std::string& argument : arguments) {
    if (FileExists(argument) || !ApplySwitch(Trim(argument), line)) words.push_back(argument);
  }
  if (words.empty()) return line;

  // A path with blanks that was given without quotes arrives as several words.
  const auto macro = std::find_if(words.begin(), words.end(), [](const std::string& word) {
    return HasExtension(word, kMacroExtension);
  });
  const auto last = macro != words.end() ? macro : words.end() - 1;
  const Path whole = Join({words.begin(), last + 1}, " ");
  const Path file = !FileExists(whole) && FileExists(*last) ? Path(*last) : whole;
  if (macro == words.end()) {
    line.StartFile = file;
    return line;
  }
  line.StartMacroFile = file;
  for (auto word = macro + 1; word != words.end(); ++word) line.MacroArguments.push_back(TextFromPath(*word));
  return line;
}

}  // namespace zor
