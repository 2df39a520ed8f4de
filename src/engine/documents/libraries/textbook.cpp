/*
 * Reads a textbook file in two ways: once for the menu of chapters and sections, and again for the
 * problems of one chosen entry. The number that the menu gives an entry is the link between the
 * two, since the second reading counts entry lines until it reaches that number. Both go through
 * Lines, a cursor over the trimmed-on-use lines of the file. TextbookPath then turns a file name
 * written in a problem into a place on disk.
 */
#include "engine/documents/libraries/textbook.h"

#include <charconv>

#include "engine/platform/encoding.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr std::string_view kHeadingMark = "@@@@@";
constexpr size_t kBodyStart = 6;

struct Lines {
  std::vector<std::string> All;
  size_t Next = 0;
  bool AtEnd() const { return Next >= All.size(); }
  // Gives an empty view past the end, so the fixed opening lines of a short file can be taken
  // without a check. The views point into All, which must stay unchanged while they are in use.
  std::string_view Take() { return AtEnd() ? std::string_view() : std::string_view(All[Next++]); }
};

std::optional<Lines> ReadLines(const Path& file) {
  const std::optional<Path> found = FindFile(file);
  if (!found) return std::nullopt;
  FileText text = ReadFileText(*found);
  if (!text) return std::nullopt;
  return Lines{SplitLines(text.Text)};
}

bool IsEntry(std::string_view line) { return line.starts_with('>'); }

// "caption|file|" with an optional "help|fourth|".
std::optional<TextbookProblem> ReadProblem(std::string_view line) {
  // Two bars are required. "Fin|fin.txt|" has an empty help, "Fin|fin.txt|fin.chm|x|" has
  // "fin.chm" and its fourth part is dropped, and "Fin|fin.txt" is refused.
  const size_t first = line.find('|');
  if (first == std::string_view::npos) return std::nullopt;
  const size_t second = line.find('|', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  TextbookProblem problem{std::string(line.substr(0, first)),
                          std::string(line.substr(first + 1, second - first - 1))};
  const std::string_view rest = line.substr(second + 1);
  problem.Help = rest.substr(0, rest.find('|'));
  return problem;
}

}  // namespace

std::optional<TextbookMenu> ReadTextbookMenu(const Path& file) {
  std::optional<Lines> lines = ReadLines(file);
  if (!lines) {
    Fail(Msg::FileNotFound, TextFromPath(file));
    return std::nullopt;
  }
  TextbookMenu menu{std::string(Trim(lines->Take()))};
  const std::string_view format = Trim(lines->Take());
  int number = 0;
  const auto [end, error] = std::from_chars(format.data(), format.data() + format.size(), number);
  // The whole line has to be the number: "1" passes, while "1.0", "12" and an empty line fail.
  if (error != std::errc() || end != format.data() + format.size() || number != 1) {
    Fail(Msg::BadTextbookFile);
    return std::nullopt;
  }
  // This may lie past the end of a short file; AtEnd compares with >=, so the menu then simply has
  // no chapters.
  lines->Next = kBodyStart;
  int count = 0;
  while (!lines->AtEnd()) {
    const std::string_view line = Trim(lines->Take());
    // Tested before IsEntry, which is true for ">>" as well. One count runs through both kinds:
    // ">A", ">>B", ">C" get 1, 2 and 3, with B inside A.
    if (line.starts_with(">>")) {
      TextbookEntry section{std::string(Trim(line.substr(2))), ++count};
      if (menu.Chapters.empty()) {
        menu.Chapters.push_back(std::move(section));
      } else {
        menu.Chapters.back().Sections.push_back(std::move(section));
      }
    } else if (IsEntry(line)) {
      menu.Chapters.push_back({std::string(Trim(line.substr(1))), ++count});
    }
  }
  return menu;
}

TextbookChapter ReadTextbookChapter(const Path& file, int number) {
  TextbookChapter chapter;
  std::optional<Lines> lines = ReadLines(file);
  if (!lines) return chapter;
  lines->Take();
  lines->Take();
  for (std::string& heading : chapter.Headings) heading = Trim(lines->Take());
  int count = 0;
  while (count < number && !lines->AtEnd()) {
    const std::string_view line = Trim(lines->Take());
    if (IsEntry(line)) {
      ++count;
    } else if (line.find(kHeadingMark) != std::string_view::npos) {
      // The new headings replace the old ones, so the set last met before the wanted entry is the
      // one returned.
      for (std::string& heading : chapter.Headings) heading = Trim(lines->Take());
      lines->Take();
    }
  }
  // The file has fewer entries than asked for; the result has headings but no problems.
  if (count < number) return chapter;
  while (!lines->AtEnd()) {
    const std::string_view line = Trim(lines->Take());
    if (IsEntry(line)) break;
    if (line.empty() || line.starts_with(';')) continue;
    std::optional<TextbookProblem> problem = ReadProblem(line);
    if (!problem) {
      // The problems read before the bad line are kept.
      chapter.Malformed = true;
      break;
    }
    chapter.Problems.push_back(std::move(*problem));
  }
  return chapter;
}

Path TextbookPath(std::string_view written, const Path& textbook_folder, const Path& program_folder) {
  const std::string text(Trim(written));
  if (text.starts_with("../") || text.starts_with("..\\")) {
    // Both spellings of the prefix have three characters: "../fins/a.txt" becomes "fins/a.txt" in
    // the program folder. Only one such step is removed.
    return WithForwardSlashes(program_folder / PathFromText(text.substr(3)));
  }
  if (text.size() >= 2 && text[1] == ':') return {};  // a drive of another system
  if (text.starts_with('/') || text.starts_with('\\')) return WithForwardSlashes(PathFromText(text));
  return WithForwardSlashes(textbook_folder / PathFromText(text));
}

}  // namespace zor
