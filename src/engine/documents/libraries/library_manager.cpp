#include "engine/documents/libraries/library_manager.h"

#include <set>

#include "engine/core/settings.h"
#include "engine/platform/text.h"

namespace zor {

Path LibraryManagerFile() { return g_folders.ProgramFolder / "USERLIB" / "LibraryManager.txt"; }

std::vector<LibraryChoice> ParseLibraryChoices(std::string_view text) {
  // Sorted without regard to case, as the file is rewritten.
  const auto before = [](const std::string& a, const std::string& b) {
    const int order = CompareNoCase(a, b);
    return order != 0 ? order < 0 : a < b;
  };
  std::set<std::string, decltype(before)> lines(before);
  for (const std::string& line : SplitLines(text)) lines.emplace(TrimLeft(line));
  std::vector<LibraryChoice> choices;
  for (const std::string& line : lines) {
    if (line.size() <= 2) continue;
    LibraryChoice choice{std::string(line.substr(0, line.size() - 2)), ToUpper(line.back()) == 'Y'};
    choice.System = ToUpper(choice.File).find("ZOR_SYSTEM") != std::string::npos;
    choice.Load = choice.Load || choice.System;
    choices.push_back(std::move(choice));
  }
  return choices;
}

std::vector<LibraryChoice> ReadLibraryChoices(const Path& file) {
  const std::optional<Path> found = FindFile(file);
  if (!found) return {};
  return ParseLibraryChoices(ReadFileText(*found).Text);
}

std::string LibraryChoicesText(const std::vector<LibraryChoice>& choices) {
  std::vector<std::string> lines;
  lines.reserve(choices.size());
  for (const LibraryChoice& choice : choices) lines.push_back(choice.File + (choice.Load ? " Y" : " N"));
  return JoinLines(lines);
}

}  // namespace zor
