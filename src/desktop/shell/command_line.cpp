#include "desktop/shell/command_line.h"

#include "engine/core/separators.h"
#include "engine/platform/encoding.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr std::string_view kMacroExtension = ".EMF";

constexpr int kLongestVariantDigits = 3;

// "/12" chooses a document of a distributable program; "/.5" is taken for one too, and dropped.
bool IsVariantSwitch(std::string_view argument) {
  return argument.size() >= 2 && argument.size() <= 3 && argument[0] == '/' &&
         (IsDigit(argument[1]) || argument[1] == g_separators.DecimalSeparator);
}

bool ApplySwitch(std::string_view argument, CommandLine& line, bool distributable) {
  if (distributable && EqualsNoCase(argument, "/SOLVE")) {
    line.Solve = SolveOnStart::Solve;
  } else if (distributable && EqualsNoCase(argument, "/SOLVETABLE")) {
    line.Solve = SolveOnStart::SolveTable;
  } else if (EqualsNoCase(argument, "/HIDE")) {
    line.StartHidden = true;
  } else if (EqualsNoCase(argument, "/NOSPLASH")) {
    line.ShowSplash = false;
  } else if (EqualsNoCase(argument, "/MULT")) {
    // A switch; "/MULT" is looked for inside every argument, this one too.
  } else {
    return IsVariantSwitch(argument);
  }
  return true;
}

}  // namespace

int ParseVariantSwitch(const std::vector<std::string>& arguments) {
  int variant = 1;
  for (const std::string& argument : arguments) {
    const std::string_view text = Trim(argument);
    if (text.size() < 2 || text[0] != '/' || text[1] < '1' || text[1] > '9') continue;
    const std::string_view digits = text.substr(1, kLongestVariantDigits);
    const size_t count = std::find_if_not(digits.begin(), digits.end(), IsDigit) - digits.begin();
    const int number = std::stoi(std::string(digits.substr(0, count)));
    variant = number <= 100 ? number : 1;
    // A letter among the digits read ends the scan; of several plain numbers the last counts.
    if (count < digits.size()) break;
  }
  return variant;
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments, bool distributable) {
  CommandLine line;
  std::vector<std::string> words;
  for (const std::string& argument : arguments) {
    if (FileExists(argument) || !ApplySwitch(Trim(argument), line, distributable)) words.push_back(argument);
    line.AllowMultiple = line.AllowMultiple || ContainsNoCase(argument, "/MULT");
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
