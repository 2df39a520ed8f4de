/*
 * Turns a help number into a page and heading by way of a text file that is read once, when
 * HelpContexts is built. A missing file, number or page is no error: PlaceOf falls back to the
 * contents page.
 */
#include "engine/documents/help_contexts.h"

#include <charconv>

#include "engine/platform/text.h"

namespace zor {
namespace {

// The next word of `rest`, which loses it and the blanks before it.
std::string_view NextWord(std::string_view& rest) {
  rest = TrimLeft(rest);
  const size_t end = std::min(rest.find_first_of(" \t"), rest.size());
  const std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end);
  return word;
}

}  // namespace

std::map<int, HelpPlace> ParseHelpContexts(std::string_view text) {
  std::map<int, HelpPlace> places;
  for (const std::string& line : SplitLines(text)) {
    std::string_view rest = Trim(line);
    if (rest.empty() || rest.front() == '#') continue;
    const std::string_view number_text = NextWord(rest);
    int number = 0;
    const auto [end, error] =
        std::from_chars(number_text.data(), number_text.data() + number_text.size(), number);
    // The whole word must be a number that fits an int, so "12a" is skipped.
    if (error != std::errc() || end != number_text.data() + number_text.size()) continue;
    const std::string_view page = NextWord(rest);
    if (page.empty()) continue;
    // Of two lines with the same number the first one stays, as emplace does not overwrite.
    places.emplace(number, HelpPlace{std::string(page), std::string(Trim(rest))});
  }
  return places;
}

Path HelpFolder(const Path& program_folder, std::string_view locale_name) {
  if (StartsWithNoCase(locale_name, "fr")) {
    if (std::optional<Path> french = FindFolder(program_folder / "help_fr")) return *french;
  }
  return program_folder / "help";
}

HelpContexts::HelpContexts(Path folder) : folder_(std::move(folder)) {
  // The parameter has been moved from, so the path is taken from folder_.
  if (FileText file = ReadFileText(folder_ / kHelpContextsFile)) places_ = ParseHelpContexts(file.Text);
}

HelpPlace HelpContexts::PlaceOf(int help_number) const {
  const auto found = places_.find(help_number);
  // Has can be true for a number that still opens the contents, because only here is the page
  // looked for.
  if (found == places_.end() || !FileExists(folder_ / found->second.Page)) {
    return {std::string(kHelpContentsPage), {}};
  }
  return found->second;
}

}  // namespace zor
